#pragma once

#include "shell/fileidentity.h"
#include "shell/programplace.h"
#include "shell/settingsfile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class Platform;

// The program's global state: one copy per process, owned by main, and a
// fresh one for every test. Every number starts at 0, every text empty.
struct AppState {
    AppState(Platform &platform, ProgramPlace place);
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    Platform &platform;

    // Where the program lies: found before its first window, never changed.
    const ProgramPlace place;
    SettingsFile settingsFile; // at place.settingsPath()

    // What each note file was when this program last read or wrote it, by
    // its name in upper case: a file that still is what we left needs no
    // second look when the folder changes.
    QHash<QString, FileIdentity> knownFiles;
};
