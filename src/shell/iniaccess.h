#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct AppState;

// The program's only way to the settings file (AppState::settingsFile). Text is
// converted to and from Windows-1252. A failed write shows
// "Erreur pendant l'écriture du fichier INI" (style 48, titled with the
// executable's base name) after setting the default pointer, and returns.

// The stored value, or the default; at most 254 characters. Reports nothing.
QString readIni(AppState &app, const QString &section, const QString &key, const QString &defaultValue);

// The stored values, or their defaults, of several keys of one section, in
// the order asked, from a single read of the file; each as readIni gives it.
QStringList readIniKeys(AppState &app, const QString &section, const QList<QPair<QString, QString>> &keyDefaults);

// Stores one key. Returns whether the write succeeded (the warning has been
// shown when it did not).
bool writeIni(AppState &app, const QString &section, const QString &key, const QString &value);

// Stores several keys of one section with a single replace of the file. On
// failure the warning is shown once per key, as that many single writes
// would have shown it. Returns whether the write succeeded.
bool writeIniKeys(AppState &app, const QString &section, const QList<QPair<QString, QString>> &keyValues);

// Deletes a whole section. A missing section is no failure and shows nothing.
bool eraseIniSection(AppState &app, const QString &section);

// While one lives, the settings writes of the calls made meanwhile go to a
// copy of the file kept in memory, and reads see that copy; the file is
// replaced once, when the batch ends. Closing many windows at once (each
// storing its own section) thus writes the file once instead of once per
// window. Should that one write fail, the warnings the single writes would
// have shown are shown then. A batch opened inside another is part of it.
class IniWriteBatch {
public:
    explicit IniWriteBatch(AppState &app);
    ~IniWriteBatch();
    IniWriteBatch(const IniWriteBatch &) = delete;
    IniWriteBatch &operator=(const IniWriteBatch &) = delete;

private:
    AppState &m_app;
    bool m_outermost;
};

// While one lives, the settings file is read once, at the first read, and
// the reads after it are served from that copy; a write made meanwhile drops
// the copy, so the read after it sees the file as written. Opening many
// notes at once, each reading its own section, thus reads the file (and,
// when there is none, looks for it in the folder) once instead of once per
// note. A cache opened inside another is part of it.
class IniReadCache {
public:
    explicit IniReadCache(AppState &app);
    ~IniReadCache();
    IniReadCache(const IniReadCache &) = delete;
    IniReadCache &operator=(const IniReadCache &) = delete;

private:
    AppState &m_app;
    bool m_outermost;
};
