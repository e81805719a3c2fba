#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The scales the program's own pictures are drawn at: 1x, and for dense
// screens 1.5x and 2x, each a drawing of its own beside the 1x file
// ("tool_up_0.png", "tool_up_0@1.5x.png", "tool_up_0@2x.png").
enum class PictureScale { One, OneAndAHalf, Two };

// The drawing to show on a screen of this device pixel ratio: the coarsest
// one at least as fine as the screen, else the finest there is. A picture
// a little finer than the screen, shrunk, stays smoother than a coarser one
// blown up.
PictureScale pictureScaleFor(qreal devicePixelRatio);

// How many device pixels a drawing at that scale gives one pixel of its
// 1x picture.
qreal ratioOf(PictureScale scale);

// One of the program's own pictures (a PNG from its resources). Read as the
// PNG it is: a reader that may guess the format first loads every image
// plugin installed to ask each whether it knows the file, which is a good
// share of the first window's start-up.
QPixmap readPicture(const QString &path);

// The same picture as drawn at a scale, its device pixel ratio set so that
// it takes the 1x picture's place, pixel for device pixel.
QPixmap readPicture(const QString &path, PictureScale scale);

// An icon (a window's) holding the picture as drawn at each scale up to
// this one, for the toolkit to pick from: on a 1x screen the 1x picture
// alone, so that nothing more is read than that screen shows.
QIcon readIcon(const QString &path, PictureScale scale);

// The picture, or the window icon, as drawn for a screen of this device
// pixel ratio: read the first time it is asked for at that scale, then kept
// for the whole program.
const QPixmap &keptPicture(const QString &path, qreal devicePixelRatio);
const QIcon &keptIcon(const QString &path, qreal devicePixelRatio);
