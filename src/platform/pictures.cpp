#include "platform/pictures.h"

#include <QHash>
#include <QImage>
#include <QImageReader>

#include <array>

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

// One read a path and a scale, kept in `kept`.
template <typename Picture, typename Read>
const Picture &keptAt(QHash<QString, std::array<Picture, 3>> &kept, const QString &path, qreal devicePixelRatio,
                      Read read)
{
    const PictureScale scale = pictureScaleFor(devicePixelRatio);
    Picture &picture = kept[path].at(std::size_t(scale));
    if (picture.isNull())
        picture = read(path, scale);
    return picture;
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

const QPixmap &keptPicture(const QString &path, qreal devicePixelRatio)
{
    static QHash<QString, std::array<QPixmap, 3>> kept;
    return keptAt(kept, path, devicePixelRatio,
                  [](const QString &p, PictureScale scale) { return readPicture(p, scale); });
}

const QIcon &keptIcon(const QString &path, qreal devicePixelRatio)
{
    static QHash<QString, std::array<QIcon, 3>> kept;
    return keptAt(kept, path, devicePixelRatio, readIcon);
}
