#include "shell/iniaccess.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/codepage.h"
#include "shell/filehelpers.h"
#include "shell/inifile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The caller's 255-character buffer, less its terminating zero.
constexpr qsizetype kMaxValue = 254;

void warnWriteFailed(AppState &app, qsizetype times)
{
    for (qsizetype i = 0; i < times; ++i) {
        app.platform.setDefaultPointer();
        app.platform.messageBox(QStringLiteral("Erreur pendant l'écriture du fichier INI"),
                                MsgBox::StyleExclamation, app.baseName());
    }
}

// The settings file as it stands. A missing file is an empty one; a file that
// exists but cannot be read must not be replaced by what we would build from
// nothing, so that is a failure.
bool loadForWrite(const AppState &app, QByteArray *bytes, bool *missing)
{
    bytes->clear();
    *missing = false;
    if (readWholeFile(app.iniPath, bytes))
        return true;
    bytes->clear();
    if (QFileInfo::exists(resolveFileName(app.iniPath)))
        return false;
    *missing = true;
    return true;
}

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
    const bool haveFile = CodePage::encode(section, &sectionBytes) && readWholeFile(app.iniPath, &file);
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
        QByteArray file;
        bool missing = false;
        const bool written = loadForWrite(app, &file, &missing)
                             && IniFile::writeValues(&file, sectionBytes, accepted)
                             && writeFileAtomically(app.iniPath, file);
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
    QByteArray file;
    bool missing = false;
    if (!loadForWrite(app, &file, &missing)) {
        warnWriteFailed(app, 1);
        return false;
    }
    if (missing)
        return true;
    const qsizetype before = file.size();
    IniFile::eraseSection(&file, sectionBytes);
    if (file.size() == before) // nothing of that section was there
        return true;
    if (!writeFileAtomically(app.iniPath, file)) {
        warnWriteFailed(app, 1);
        return false;
    }
    return true;
}
