#include "platform/pictures.h"

#include <QImage>
#include <QImageReader>

namespace {

const char *suffixOf(PictureScale scale)
{
    switch (scale) {
    case PictureScale::OneAndAHalf:
        return "@1.5x";
    case PictureScale::Two:
        return "@2x";
    case PictureScale::One:
        break;
    }
    return "";
}

// "<folder>/<name>.png" as drawn at a scale: "<folder>/<name>@2x.png".
QString fileAt(const QString &path, PictureScale scale)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QLatin1String(suffixOf(scale)) + path.mid(dot);
}

QImage readImage(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

PictureScale pictureScaleFor(qreal devicePixelRatio)
{
    // A ratio computed from a screen's dots per inch may miss 1, 1.5 or 2
    // by a rounding error.
    constexpr qreal slack = 0.01;
    if (devicePixelRatio <= 1 + slack)
        return PictureScale::One;
    if (devicePixelRatio <= 1.5 + slack)
        return PictureScale::OneAndAHalf;
    return PictureScale::Two;
}

qreal ratioOf(PictureScale scale)
{
    switch (scale) {
    case PictureScale::OneAndAHalf:
        return 1.5;
    case PictureScale::Two:
        return 2;
    case PictureScale::One:
        break;
    }
    return 1;
}

QPixmap readPicture(const QString &path)
{
    return QPixmap::fromImage(readImage(path));
}

QPixmap readPicture(const QString &path, PictureScale scale)
{
    QImage image = readImage(fileAt(path, scale));
    image.setDevicePixelRatio(ratioOf(scale));
    return QPixmap::fromImage(std::move(image));
}

QIcon readIcon(const QString &path, PictureScale scale)
{
    QIcon icon(readPicture(path));
    // Each size as the plain pixels it is: the icon tells sizes apart by
    // their pixels and gives the one it picks the ratio it is shown at.
    for (PictureScale finer : {PictureScale::OneAndAHalf, PictureScale::Two}) {
        if (finer > scale)
            break;
        QImage image = readImage(fileAt(path, finer));
        image.setDevicePixelRatio(1); // the reader makes a "@2x" file's 2
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}
