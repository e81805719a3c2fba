#include "platform/pictures.h"

#include <QImage>
#include <QImageReader>

QPixmap readPicture(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
