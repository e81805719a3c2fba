#pragma once

#include <QPixmap>
#include <QString>

// One of the program's own pictures (a PNG from its resources). Read as the
// PNG it is: a reader that may guess the format first loads every image
// plugin installed to ask each whether it knows the file, which is a good
// share of the first window's start-up.
QPixmap readPicture(const QString &path);
