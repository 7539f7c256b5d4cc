#include "app/components/task_cards/task_cover.h"

#include <QGuiApplication>
#include <QImageReader>

namespace cadmora {

namespace {

qreal devicePixelRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

QSize coverPixels()
{
    return kTaskCoverSize * devicePixelRatio();
}

} // namespace

QImage defaultTaskCover()
{
    // One decoded picture for every card; decoded again only when the
    // screens' pixel ratio has changed.
    static QImage cover;
    static QSize size;
    const QSize wanted = coverPixels();
    if (cover.isNull() || size != wanted) {
        cover = readTaskCover(QString::fromLatin1(kDefaultCoverPath));
        size = wanted;
    }
    return cover;
}

QImage readTaskCover(const QString &path)
{
    // A full frame is decoded straight to the few pixels the card shows.
    QImageReader reader(path);
    reader.setScaledSize(coverPixels());
    return reader.read();
}

} // namespace cadmora
