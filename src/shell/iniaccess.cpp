/*
 * Text passes through here between the program's strings and the settings file's Windows-1252
 * bytes. Reads and writes of one key go through the versions for several, which encode the names,
 * let IniFile find or edit the bytes and leave loading and replacing the file to app.settingsFile.
 * Failed writes end in one shared warning routine. The two guard classes open a batch or a cache
 * on that same settings file, so calls made during their lifetime share one copy.
 */
#include "shell/iniaccess.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "text/codepage.h"
#include "text/inifile.h"

#include <algorithm>

namespace {

using Edit = SettingsFile::Edit;

// The caller's 255-character buffer, less its terminating zero.
constexpr qsizetype kMaxValue = 254;

void warnWriteFailed(AppState &app, qsizetype times)
{
    for (qsizetype i = 0; i < times; ++i) {
        app.platform.setDefaultPointer();
        app.platform.messageBox(QStringLiteral("Erreur pendant l'écriture du fichier INI"),
                                MsgBox::StyleExclamation, app.place.baseName());
    }
}

// Trailing spaces go first, then the length is capped, so padding never uses up the limit: 250
// letters and 10 spaces give 250 characters. With 300 letters the cut falls at 254, or at 253 when
// the 254th unit is the first half of a pair.
QString defaultResult(const QString &defaultValue)
{
    qsizetype n = defaultValue.size();
    while (n > 0 && defaultValue[n - 1] == QLatin1Char(' '))
        --n;
    n = std::min(n, kMaxValue);
    // Never leave half of a character that needs two UTF-16 units.
    if (n > 0 && n < defaultValue.size() && defaultValue[n - 1].isHighSurrogate())
        --n;
    return defaultValue.left(n);
}

} // namespace

QString readIni(AppState &app, const QString &section, const QString &key, const QString &defaultValue)
{
    return readIniKeys(app, section, {{key, defaultValue}}).constFirst();
}

QStringList readIniKeys(AppState &app, const QString &section, const QList<QPair<QString, QString>> &keyDefaults)
{
    QStringList values;
    values.reserve(keyDefaults.size());
    QByteArray sectionBytes;
    QByteArray file;
    // A section name Windows-1252 cannot hold cannot be in the file either.
    const bool haveFile = CodePage::encode(section, &sectionBytes) && app.settingsFile.read(&file);
    // A key that cannot be encoded or found falls back to its own default without affecting the
    // others, so the result has one value per key asked.
    for (const auto &kd : keyDefaults) {
        QByteArray keyBytes;
        QByteArray value;
        if (haveFile && CodePage::encode(kd.first, &keyBytes)
            && IniFile::findValue(file, sectionBytes, keyBytes, &value))
            values.append(CodePage::decode(value));
        else
            values.append(defaultResult(kd.second));
    }
    return values;
}

bool writeIni(AppState &app, const QString &section, const QString &key, const QString &value)
{
    return writeIniKeys(app, section, {{key, value}});
}

bool writeIniKeys(AppState &app, const QString &section, const QList<QPair<QString, QString>> &keyValues)
{
    if (keyValues.isEmpty())
        return true;

    QByteArray sectionBytes;
    if (!CodePage::encode(section, &sectionBytes) || !IniFile::isWritableSection(sectionBytes)) {
        warnWriteFailed(app, keyValues.size());
        return false;
    }

    // A key refused on its own fails on its own, as a single write would;
    // the others still go into the one replace of the file.
    QList<QPair<QByteArray, QByteArray>> accepted;
    qsizetype refused = 0;
    for (const auto &kv : keyValues) {
        QByteArray k;
        QByteArray v;
        if (CodePage::encode(kv.first, &k) && CodePage::encode(kv.second, &v)
            && IniFile::isWritableKey(k) && IniFile::isWritableValue(v))
            accepted.append({k, v});
        else
            ++refused;
    }

    if (!accepted.isEmpty()) {
        // The lambda holds copies because an open batch keeps it and runs it again when the batch
        // closes, after this function has returned. With three keys and one refused, 2 warnings
        // are declared here; if the store fails at once, refused becomes 3.
        const bool written = app.settingsFile.store(accepted.size(), [sectionBytes, accepted](QByteArray *file, bool) {
            return IniFile::writeValues(file, sectionBytes, accepted) ? Edit::Changed : Edit::Failed;
        });
        if (!written)
            refused += accepted.size();
    }
    warnWriteFailed(app, refused);
    return refused == 0;
}

bool eraseIniSection(AppState &app, const QString &section)
{
    QByteArray sectionBytes;
    if (!CodePage::encode(section, &sectionBytes) || !IniFile::isWritableSection(sectionBytes)) {
        warnWriteFailed(app, 1);
        return false;
    }
    const bool stored = app.settingsFile.store(1, [sectionBytes](QByteArray *file, bool missing) {
        // With no file there is nothing to erase, and answering Unchanged keeps an empty one from
        // being created.
        if (missing)
            return Edit::Unchanged;
        const qsizetype before = file->size();
        IniFile::eraseSection(file, sectionBytes);
        // Nothing of that section was there: the file stays as it is.
        return file->size() == before ? Edit::Unchanged : Edit::Changed;
    });
    if (!stored) {
        warnWriteFailed(app, 1);
        return false;
    }
    return true;
}

IniWriteBatch::IniWriteBatch(AppState &app) : m_app(app), m_outermost(app.settingsFile.openBatch()) {}

IniWriteBatch::~IniWriteBatch()
{
    // Only the guard that opened the batch closes it, so an inner one ending early writes nothing.
    // Message boxes may appear from this destructor, and app must outlive the guard.
    if (m_outermost)
        warnWriteFailed(m_app, m_app.settingsFile.closeBatch());
}

IniReadCache::IniReadCache(AppState &app) : m_app(app), m_outermost(app.settingsFile.openCache()) {}

IniReadCache::~IniReadCache()
{
    if (m_outermost)
        m_app.settingsFile.closeCache();
}
