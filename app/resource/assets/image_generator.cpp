// Build-time painter of the application's raster pictures: its logo, the
// downloader's logo and icon file, the default task cover and the packager
// image. Shapes only (no fonts), so the output is the same on every machine.
//   cadmora_image_generator <output folder>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The square pictures are drawn with literal coordinates for this side: a tile at 8 with a width
// of 240 leaves 8 free at both edges. Another size needs new coordinates.
constexpr int kIconSize = 256;
constexpr QSize kCoverSize(480, 270);

// A new QImage holds undefined pixels, so the fill is needed; it also keeps the corners around a
// rounded tile transparent.
QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Leaves the painter without a pen and with the gradient as its brush, so callers set what they
// need next. The colours run from corner to corner, and a side of 240 gets a corner radius of
// 52.8.
void roundedTile(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(r, r.width() * 0.22, r.height() * 0.22);
}

// A cloud with an arrow pointing down into it: the program's own mark.
QImage appLogo()
{
    QImage image = canvas(QSize(kIconSize, kIconSize));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    roundedTile(p, QRectF(8, 8, 240, 240), QColor(0x00, 0xc2, 0xcf), QColor(0x00, 0x6d, 0x78));

    QPainterPath cloud;
    // With the default odd-even rule, the overlaps of the circles would be left as holes in the
    // cloud.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(52, 104, 76, 76));
    cloud.addEllipse(QRectF(88, 66, 96, 96));
    cloud.addEllipse(QRectF(140, 100, 70, 70));
    cloud.addRoundedRect(QRectF(70, 130, 124, 50), 25, 25);
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(cloud.simplified());

    // Symmetric about x = 128, the middle of the picture. The tip at 190 reaches 10 below the
    // cloud's foot at 180.
    QPainterPath arrow;
    arrow.moveTo(118, 96);
    arrow.lineTo(138, 96);
    arrow.lineTo(138, 150);
    arrow.lineTo(158, 150);
    arrow.lineTo(128, 190);
    arrow.lineTo(98, 150);
    arrow.lineTo(118, 150);
    arrow.closeSubpath();
    p.setBrush(QColor(0x00, 0x7f, 0x8a));
    p.drawPath(arrow);
    return image;
}

// A console prompt on an indigo tile: the outside downloader. The tile is
// bright enough to stand out from a dark card as well as from a light one.
QImage downloaderLogo()
{
    QImage image = canvas(QSize(kIconSize, kIconSize));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    roundedTile(p, QRectF(8, 8, 240, 240), QColor(0x4f, 0x5b, 0xd5), QColor(0x2c, 0x33, 0x8c));

    QPen pen(QColor(0x7c, 0xe3, 0x8b), 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The tile's gradient is still the brush, and drawPath() would fill the open chevron with it.
    p.setBrush(Qt::NoBrush);
    QPainterPath chevron;
    chevron.moveTo(66, 82);
    chevron.lineTo(116, 128);
    chevron.lineTo(66, 174);
    p.drawPath(chevron);
    // The painter keeps its own copy of the pen, so the new colour counts only after another
    // setPen().
    pen.setColor(QColor(0xf5, 0xf5, 0xf5));
    p.setPen(pen);
    p.drawLine(QPointF(136, 176), QPointF(190, 176));
    return image;
}

// A dim film frame with a play mark, shown until a task has its own cover.
QImage defaultCover()
{
    // JPEG stores no transparency, so this picture has no alpha; the gradient covers every pixel
    // and makes a first fill unnecessary.
    QImage image(kCoverSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, kCoverSize.width(), kCoverSize.height());
    gradient.setColorAt(0, QColor(0x4b, 0x50, 0x5c));
    gradient.setColorAt(1, QColor(0x22, 0x25, 0x2c));
    p.fillRect(image.rect(), gradient);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // The holes start at 12, 48 and so on up to 444, which ends at 464; the next would be 480, the
    // width itself. Both rows keep 10 from their edge.
    for (int x = 12; x < kCoverSize.width(); x += 36) {
        p.drawRoundedRect(QRectF(x, 10, 20, 14), 3, 3);
        p.drawRoundedRect(QRectF(x, kCoverSize.height() - 24, 20, 14), 3, 3);
    }
    const QPointF c(kCoverSize.width() / 2.0, kCoverSize.height() / 2.0);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(c, 56, 56);
    QPainterPath play;
    play.moveTo(c + QPointF(-18, -28));
    play.lineTo(c + QPointF(30, 0));
    play.lineTo(c + QPointF(-18, 28));
    play.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPath(play);
    return image;
}

// An isometric parcel: the packaging decryption engine.
QImage packagerImage()
{
    QImage image = canvas(QSize(kIconSize, kIconSize));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The three faces share these corners, so they meet without gaps. Each lower corner lies 96
    // below its upper one.
    const QPointF top(128, 40), left(40, 88), right(216, 88), mid(128, 136);
    const QPointF leftBottom(40, 184), rightBottom(216, 184), bottom(128, 232);
    p.setPen(QPen(QColor(0x5d, 0x3a, 0x1a), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xe8, 0xb0, 0x6b));
    p.drawPolygon(QPolygonF({top, right, mid, left}));
    p.setBrush(QColor(0xc9, 0x8a, 0x45));
    p.drawPolygon(QPolygonF({left, mid, bottom, leftBottom}));
    p.setBrush(QColor(0xa8, 0x6d, 0x32));
    p.drawPolygon(QPolygonF({mid, right, rightBottom, bottom}));
    // The tape joins the middles of edges: (84, 64) lies halfway between top and left, (172, 112)
    // between right and mid, (172, 208) between rightBottom and bottom. Flat caps end it at these
    // points.
    p.setPen(QPen(QColor(0x2f, 0x7d, 0xd1), 14, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(84, 64), QPointF(172, 112));
    p.drawLine(QPointF(172, 112), QPointF(172, 208));
    return image;
}

bool save(const QImage &image, const QString &path, const char *format)
{
    QImageWriter writer(path, format);
    if (qstrcmp(format, "jpg") == 0)
        writer.setQuality(88);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

// Exits with 0 when every picture is written, 1 when a folder or a picture fails, and 2 for a
// wrong number of arguments, so a build step can stop on it.
int main(int argc, char *argv[])
{
    // Has to exist before pictures are saved: Qt looks for image format plugins in the
    // application's library paths.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath() also makes the output folder itself if needed, and succeeds for folders already
    // there.
    if (!out.mkpath(QStringLiteral("ico")) || !out.mkpath(QStringLiteral("png")))
        return 1;

    const QImage downloader = downloaderLogo();
    // The chain stops at the first failure: later pictures are not written, and those already
    // saved stay.
    const bool ok = save(appLogo(), out.filePath(QStringLiteral("logo.png")), "png")
        && save(downloader, out.filePath(QStringLiteral("Z3I8ZE.png")), "png")
        && save(downloader, out.filePath(QStringLiteral("ico/Z3I8ZE.ico")), "ico")
        && save(defaultCover(), out.filePath(QStringLiteral("DefaultCover.jpg")), "jpg")
        && save(packagerImage(), out.filePath(QStringLiteral("png/ShakaPackager.png")), "png");
    return ok ? 0 : 1;
}
