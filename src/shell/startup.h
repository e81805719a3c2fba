#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// Whether the command line is the "/D" switch: the arguments joined by
// single spaces, in upper case, equal to "/D". Anything else is ignored.
bool isStartSwitch(const QStringList &arguments);

// Places a window whose outer frame has the given size in the middle of the
// primary screen.
void centerOnScreen(QWidget *window, const QSize &outerSize);

// The text of the refusal of a second copy.
QString secondCopyMessage(const QString &baseName);
