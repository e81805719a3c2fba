#include "store/fichefiles.h"

#include "text/textrules.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "text/codepage.h"
#include "shell/fileidentity.h"
#include "shell/filehelpers.h"
#include "store/ficheview.h"
#include "store/notefile.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

using TextRules::kCrLf;

// The folder gives its names in no fixed order, and that order decides which
// note goes into which window at start: sort by note number, then by name, so
// that PINVL2 comes before PINVL10 and a folder always opens the same way.
struct SortKey {
    bool numeric = false;
    QString digits; // the number without leading zeros, compared by length first
    QString name;
};

SortKey sortKeyOf(const QString &name)
{
    SortKey key;
    key.name = name;
    const QString number = NoteFile::numberOfName(name);
    key.numeric = TextRules::isAllDigits(number);
    if (key.numeric) {
        qsizetype zeros = 0;
        while (zeros < number.size() - 1 && number[zeros] == QLatin1Char('0'))
            ++zeros;
        key.digits = number.mid(zeros);
    }
    return key;
}

bool keyLess(const SortKey &a, const SortKey &b)
{
    if (a.numeric != b.numeric)
        return a.numeric;
    if (a.numeric) {
        if (a.digits.size() != b.digits.size())
            return a.digits.size() < b.digits.size();
        if (a.digits != b.digits)
            return a.digits < b.digits;
    }
    return a.name < b.name;
}

// The note files of the program's folder, trimmed of spaces and in note
// order. Empty when the folder cannot be entered: listing whatever folder we
// happen to be in would open somebody else's files as notes.
QStringList sortedFicheNames(const AppState &app)
{
    if (!enterAppDir(app))
        return {};
    // One pass over the folder: its first match is what the existence test
    // with the mask would look for, so the listing alone answers both.
    const QStringList found = listMatching(app.place.folder(), NoteFile::mask());
    std::vector<SortKey> keys;
    keys.reserve(size_t(found.size()));
    for (const QString &name : found)
        keys.push_back(sortKeyOf(TextRules::trimSpaces(name)));
    std::sort(keys.begin(), keys.end(), keyLess);
    QStringList names;
    names.reserve(qsizetype(keys.size()));
    for (SortKey &key : keys)
        names.append(std::move(key.name));
    return names;
}

void warn(AppState &app, const QString &prompt)
{
    app.platform.setDefaultPointer();
    app.platform.messageBox(prompt, MsgBox::StyleExclamation, app.place.baseName());
}

} // namespace

int countFicheFiles(AppState &app)
{
    if (!enterAppDir(app))
        return 0;
    return int(listMatching(app.place.folder(), NoteFile::mask()).size());
}

QStringList listFicheFiles(AppState &app)
{
    return sortedFicheNames(app);
}

QStringList listFicheFilesUpper(AppState &app)
{
    QStringList names = sortedFicheNames(app);
    for (QString &name : names)
        name = name.toUpper();
    return names;
}

QStringList removeStaleTemporaries(const AppState &app)
{
    const QString settingsName = QFileInfo(app.settingsFile.path()).fileName();
    return removeTemporaryFiles(app.place.folder(), [&settingsName](const QString &target) {
        return NoteFile::isNoteFileName(target) || target.compare(settingsName, Qt::CaseInsensitive) == 0;
    });
}

bool writeFicheTextUnsettled(AppState &app, FicheView &window, const NoteFile &file)
{
    const QString path = file.path(app.place.folder());
    const QByteArray bytes = CodePage::encodeNote(window.ficheText(), kCrLf);
    if (!writeFileAtomically(path, bytes)) {
        warn(app, QStringLiteral("Erreur lors de la tentative de fermeture du fichier ") + path + QLatin1Char('.'));
        return false;
    }
    window.setNoteFile(file);
    rememberFicheFile(app, &window, path, writtenIdentity(path, bytes));
    return true;
}

bool writeFicheText(AppState &app, FicheView &window, const NoteFile &file)
{
    if (!writeFicheTextUnsettled(app, window, file))
        return false;
    window.setDirty(false);
    return true;
}

void rememberFicheFile(AppState &app, FicheView *window, const QString &path, const FileIdentity &identity)
{
    if (window) {
        NoteFile file = window->noteFile();
        file.setIdentity(identity);
        window->setNoteFile(file);
    }
    app.knownFiles.insert(QFileInfo(path).fileName().toUpper(), identity);
}

void forgetFicheFile(AppState &app, const QString &path)
{
    app.knownFiles.remove(QFileInfo(path).fileName().toUpper());
}

bool readFicheFileQuietly(const QString &path, QString *text, FileIdentity *identity)
{
    QByteArray bytes;
    // Decoded while the bytes' hash is made.
    const auto decode = [text](const QByteArray &read) { *text = CodePage::decodeNote(read); };
    if (!readFileWithIdentity(path, &bytes, identity, decode))
        return false;
    bytes = QByteArray(); // a large note need not be held twice
    // The writer adds one CR LF after the text; dropping it here keeps a
    // read-edit-store cycle from growing the file.
    if (text->endsWith(kCrLf))
        text->chop(kCrLf.size());
    return true;
}

bool readFicheText(AppState &app, FicheView &target)
{
    const QString path = target.noteFile().path(app.place.folder());
    QString text;
    FileIdentity identity;
    if (!readFicheFileQuietly(path, &text, &identity)) {
        warn(app, QStringLiteral("Erreur lors de la tentative d'ouverture du fichier ") + path + QLatin1Char('.'));
        return false;
    }
    target.setFicheText(text);
    text = QString();
    target.setDirty(false);
    rememberFicheFile(app, &target, path, identity);
    return true;
}
