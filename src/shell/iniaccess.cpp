#include "shell/iniaccess.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "text/codepage.h"
#include "shell/filehelpers.h"
#include "text/inifile.h"

#include <QFileInfo>

#include <algorithm>

// The settings file's insides, for the functions of this file only.
class SettingsFileAccess {
public:
    using Pending = SettingsFile::Pending;
    using Cached = SettingsFile::Cached;
    static SettingsFile::Pending &pending(AppState &app) { return app.settingsFile.m_pending; }
    static SettingsFile::Cached &cached(AppState &app) { return app.settingsFile.m_cached; }
};

namespace {

using Pending = SettingsFileAccess::Pending;
using Cached = SettingsFileAccess::Cached;

Pending &pendingOf(AppState &app)
{
    return SettingsFileAccess::pending(app);
}

Cached &cachedOf(AppState &app)
{
    return SettingsFileAccess::cached(app);
}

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

// The settings file as it stands. A missing file is an empty one; a file that
// exists but cannot be read must not be replaced by what we would build from
// nothing, so that is a failure.
bool loadForWrite(const AppState &app, QByteArray *bytes, bool *missing)
{
    bytes->clear();
    *missing = false;
    if (readWholeFile(app.settingsFile.path(), bytes))
        return true;
    bytes->clear();
    if (QFileInfo::exists(resolveFileName(app.settingsFile.path())))
        return false;
    *missing = true;
    return true;
}

// The settings file for reading: the batch's copy while it holds one, else
// the cached copy while a cache is open, else the file.
bool readSettings(AppState &app, QByteArray *file)
{
    const Pending &p = pendingOf(app);
    if (p.open && p.loaded && (p.changed || !p.missing)) {
        *file = p.bytes;
        return true;
    }
    Cached &c = cachedOf(app);
    if (!c.open)
        return readWholeFile(app.settingsFile.path(), file);
    if (!c.loaded) {
        c.present = readWholeFile(app.settingsFile.path(), &c.bytes);
        c.loaded = true;
    }
    if (c.present)
        *file = c.bytes;
    return c.present;
}

// After a write, tried or done, the cached copy may no longer be the file.
void dropCachedSettings(AppState &app)
{
    cachedOf(app).loaded = false;
    cachedOf(app).bytes.clear();
}

enum class Edit { Failed = -1, Unchanged = 0, Changed = 1 };

// Runs edit on the settings file's bytes (missing: there is no file yet) and
// stores the result, at once or, while a batch is open, in its copy.
// warnings: how many the caller owes should the batch's final write fail.
template <typename EditFn>
bool storeEdit(AppState &app, qsizetype warnings, EditFn &&edit)
{
    Pending &p = pendingOf(app);
    if (p.open) {
        if (!p.loaded) {
            if (!loadForWrite(app, &p.bytes, &p.missing))
                return false;
            p.loaded = true;
        }
        const Edit e = edit(&p.bytes, p.missing && !p.changed);
        if (e == Edit::Failed)
            return false;
        if (e == Edit::Changed) {
            p.changed = true;
            p.warnings += warnings;
            p.edits.append([edit](QByteArray *file, bool missing) { return int(edit(file, missing)); });
        }
        return true;
    }
    QByteArray file;
    bool missing = false;
    if (!loadForWrite(app, &file, &missing))
        return false;
    const Edit e = edit(&file, missing);
    if (e == Edit::Failed)
        return false;
    if (e == Edit::Unchanged)
        return true;
    dropCachedSettings(app);
    return writeFileAtomically(app.settingsFile.path(), file);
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
    const bool haveFile = CodePage::encode(section, &sectionBytes) && readSettings(app, &file);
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
        const bool written = storeEdit(app, accepted.size(), [sectionBytes, accepted](QByteArray *file, bool) {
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
    const bool stored = storeEdit(app, 1, [sectionBytes](QByteArray *file, bool missing) {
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

IniWriteBatch::IniWriteBatch(AppState &app) : m_app(app), m_outermost(!pendingOf(app).open)
{
    if (m_outermost) {
        pendingOf(m_app) = Pending{};
        pendingOf(m_app).open = true;
    }
}

IniWriteBatch::~IniWriteBatch()
{
    if (!m_outermost)
        return;
    const Pending done = std::move(pendingOf(m_app));
    pendingOf(m_app) = Pending{};
    if (!done.changed)
        return;
    dropCachedSettings(m_app);
    // The edits again, on a fresh read: only the sections this batch changed
    // are replaced, whatever else the file came to hold meanwhile.
    QByteArray file;
    bool missing = false;
    if (!loadForWrite(m_app, &file, &missing)) {
        warnWriteFailed(m_app, done.warnings);
        return;
    }
    bool changed = false;
    for (const auto &edit : done.edits)
        changed = edit(&file, missing && !changed) == int(Edit::Changed) || changed;
    if (changed && !writeFileAtomically(m_app.settingsFile.path(), file))
        warnWriteFailed(m_app, done.warnings);
}

IniReadCache::IniReadCache(AppState &app) : m_app(app), m_outermost(!cachedOf(app).open)
{
    if (m_outermost) {
        cachedOf(m_app) = Cached{};
        cachedOf(m_app).open = true;
    }
}

IniReadCache::~IniReadCache()
{
    if (m_outermost)
        cachedOf(m_app) = Cached{};
}
