#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;
struct AppState;

// Whether the command line is the "/D" switch: the arguments joined by
// single spaces, in upper case, equal to "/D". Anything else is ignored.
bool isStartSwitch(const QStringList &arguments);

// The state part of the once-only initialisation: CrLf, the program's
// folder (ending in "/"), the settings-file path and the help file (set
// only when it exists).
void initAppState(AppState &app);

// Places a window whose outer frame has the given size in the middle of the
// primary screen.
void centerOnScreen(QWidget *window, const QSize &outerSize);

// The text of the refusal of a second copy.
QString secondCopyMessage(const QString &baseName, const QString &crLf);
