/*
 * Checks AcrylicBrush in two ways. Some cases build a brush on a bare widget and read its fields,
 * its texture tile or its blurred image; the others put a Device, whose paintEvent() draws the
 * brush, on an acrylic::Backdrop and compare the pixels grabbed from that host. Warnings go to a
 * counter shared by all cases, so a case that checks it sets it to zero first.
 */
#include "acrylic_probe.h"

#include "toolkit/components/widgets/acrylic_label.h"

using lumetta::AcrylicBrush;

namespace {

// A device that paints its brush, either through a painter of its own or
// through one it hands in after disturbing its state.
class Device : public QWidget
{
public:
    // blurRadius() relies on the radius of 10 given here when it sets the same value again.
    explicit Device(QWidget *parent = nullptr) : QWidget(parent), brush(this, 10) {}

    AcrylicBrush brush;
    bool handPainter = false;
    // Lets a case tell whether a change to the brush led to a repaint.
    int paints = 0;
    // The handed painter's state after the brush drew through it.
    qreal opacityAfter = 0;
    QTransform transformAfter;
    bool clippingAfter = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        if (!handPainter) {
            brush.paint();
            return;
        }
        QPainter painter(this);
        // Opacity, origin and clip are all set to values that would spoil the picture if the brush
        // drew with them. The clip is given in translated coordinates: -7 + 7 and -3 + 3 make it
        // the 4 by 4 square at the widget's top-left corner.
        painter.setOpacity(0.3);
        painter.translate(7, 3);
        painter.setClipRect(-7, -3, 4, 4);
        brush.paint(&painter);
        // Read while the painter is still active, to show that the brush put back what it changed.
        opacityAfter = painter.opacity();
        transformAfter = painter.transform();
        clippingAfter = painter.hasClipping();
    }
};

// Paints only the image layer: a texture that adds nothing.
void clearTexture(AcrylicBrush &brush)
{
    brush.tintColor = QColor(0, 0, 0, 0);
    brush.luminosityColor = QColor(0, 0, 0, 0);
    brush.noiseOpacity = 0;
}

// The size is in device pixels: 200 by 100 at a ratio of 2 stands for 100 by 50 logical pixels.
QPixmap solid(const QSize &size, const QColor &color, qreal ratio = 1)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

class tst_AcrylicBrush : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first case, so the counter works for all of them.
    void initTestCase() { qInstallMessageHandler(acrylic::countWarnings); }

    void availableWithoutWarning();
    void construction();
    void texture_data();
    void texture();
    void noImagePaintsTexture();
    void blurRadius();
    void nullImageKeepsPicture_data();
    void nullImageKeepsPicture();
    void uniformStaysUniform();
    void blursAtLogicalSize();
    void coversDevice_data();
    void coversDevice();
    void clipPathLimitsBothLayers();
    void handedPainterGivesSamePixels();
    void grabsTheScreen();
};

void tst_AcrylicBrush::availableWithoutWarning()
{
    acrylic::warnings() = 0;
    QWidget w;
    AcrylicBrush brush(&w, 5);
    QVERIFY(brush.isAvailable());
    QVERIFY(lumetta::checkAcrylicAvailability());
    // Setting a picture makes the brush process it, so warnings from that step are counted as
    // well.
    brush.setImage(solid(QSize(20, 20), Qt::red));
    QCOMPARE(acrylic::warnings().load(), 0);
}

void tst_AcrylicBrush::construction()
{
    // Only the device and the radius are passed, so the colours, noise opacity and noise image
    // below are the brush's defaults. The two colours are repeated in the "brush defaults" row of
    // texture_data() and have to change together with it.
    QWidget w;
    AcrylicBrush brush(&w, 12);
    QCOMPARE(brush.device.data(), &w);
    QCOMPARE(brush.blurRadius, 12);
    QCOMPARE(brush.tintColor, QColor(242, 242, 242, 150));
    QCOMPARE(brush.luminosityColor, QColor(255, 255, 255, 10));
    QCOMPARE(brush.noiseOpacity, 0.03);
    QCOMPARE(brush.noiseImage.size(), QSize(800, 600));
    QVERIFY(brush.noiseImage.hasAlphaChannel());
    QVERIFY(brush.originalImage.isNull());
    QVERIFY(brush.image.isNull());
    QVERIFY(brush.clipPath.isEmpty());
}

// Without noise the tile is the tint blended over the luminosity colour.
void tst_AcrylicBrush::texture_data()
{
    QTest::addColumn<QColor>("luminosity");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QColor>("expected");
    // Source-over blending gives an alpha of 150 + 10 * (255 - 150) / 255, about 154. The weak
    // white layer shifts the colour by less than half a step, so it stays 242.
    QTest::newRow("brush defaults") << QColor(255, 255, 255, 10) << QColor(242, 242, 242, 150)
                                    << QColor(242, 242, 242, 154);
    QTest::newRow("widget light") << QColor(255, 255, 255, 0) << QColor(255, 255, 255, 180)
                                  << QColor(255, 255, 255, 180);
    QTest::newRow("widget dark") << QColor(0, 0, 0, 0) << QColor(32, 32, 32, 200) << QColor(32, 32, 32, 200);
    // Alpha is 160 + 50 * (255 - 160) / 255 = 178.6, rounded to 179.
    QTest::newRow("menu light") << QColor(255, 255, 255, 50) << QColor(255, 255, 255, 160)
                                << QColor(255, 255, 255, 179);
}

void tst_AcrylicBrush::texture()
{
    QFETCH(QColor, luminosity);
    QFETCH(QColor, tint);
    QFETCH(QColor, expected);
    QWidget w;
    // The constructor takes the tint before the luminosity colour, the reverse of the column order
    // in the data. The last argument switches the noise off, which makes the tile one flat colour.
    AcrylicBrush brush(&w, 5, tint, luminosity, 0);
    const QImage tile = brush.textureImage();
    QCOMPARE(tile.size(), QSize(64, 64));
    QCOMPARE(tile.format(), QImage::Format_ARGB32_Premultiplied);
    // One step of tolerance allows for the rounding of premultiplied colours.
    for (const QPoint &p : {QPoint(0, 0), QPoint(31, 40), QPoint(63, 63)})
        QVERIFY2(acrylic::near(tile.pixelColor(p), expected, 1), qPrintable(tile.pixelColor(p).name(QColor::HexArgb)));
}

void tst_AcrylicBrush::noImagePaintsTexture()
{
    acrylic::Backdrop host(Qt::white);
    auto *device = new Device(&host);
    device->resize(150, 100);
    device->brush.noiseOpacity = 0;
    // An opaque tint hides the luminosity colour and the white host, so the result must be exactly
    // red.
    device->brush.tintColor = QColor(255, 0, 0, 255);
    const QImage image = host.grab(QRect(0, 0, 150, 100)).toImage();
    // The tile is 64 by 64, so the second and third points show that it is repeated over the whole
    // device.
    for (const QPoint &p : {QPoint(0, 0), QPoint(100, 70), QPoint(149, 99)})
        QCOMPARE(image.pixelColor(p), QColor(255, 0, 0));
}

void tst_AcrylicBrush::blurRadius()
{
    Device device;
    device.resize(40, 40);
    device.show();
    QVERIFY(QTest::qWaitForWindowExposed(&device));
    // The first paint and the one caused by setImage() must both be over before counting, or a
    // late one would look like the effect of setBlurRadius().
    QTRY_VERIFY(device.paints > 0);
    int paints = device.paints;
    device.brush.setImage(solid(QSize(40, 40), Qt::blue));
    QTRY_VERIFY(device.paints > paints);
    // The cache key changes when the pixmap is replaced or modified, so an equal key means that no
    // new blur was made.
    const qint64 before = device.brush.image.cacheKey();
    paints = device.paints;

    // The radius is already 10: nothing may be computed again, and processing the events would
    // deliver a repaint if one had been scheduled.
    device.brush.setBlurRadius(10);
    QCoreApplication::processEvents();
    QCOMPARE(device.brush.image.cacheKey(), before);
    QCOMPARE(device.paints, paints);

    device.brush.setBlurRadius(4);
    QCOMPARE(device.brush.blurRadius, 4);
    QVERIFY(device.brush.image.cacheKey() != before);
    QTRY_VERIFY(device.paints > paints);
}

void tst_AcrylicBrush::nullImageKeepsPicture_data()
{
    // The kind is a string because each row needs a different overload of setImage().
    QTest::addColumn<QString>("kind");
    QTest::newRow("null pixmap") << "pixmap";
    QTest::newRow("null image") << "image";
    QTest::newRow("unreadable path") << "path";
}

void tst_AcrylicBrush::nullImageKeepsPicture()
{
    QFETCH(QString, kind);
    QWidget w;
    AcrylicBrush brush(&w, 3);
    // A real picture has to be in place first, otherwise there would be nothing to keep.
    brush.setImage(QStringLiteral(":/lumetta/images/acrylic/noise.png"));
    QVERIFY(!brush.originalImage.isNull());
    const qint64 picture = brush.image.cacheKey();
    // Reset after the successful load, so that only the null input is judged.
    acrylic::warnings() = 0;
    if (kind == "pixmap")
        brush.setImage(QPixmap());
    else if (kind == "image")
        brush.setImage(QImage());
    else
        brush.setImage(QStringLiteral("/nonexistent/picture.png"));
    // The source is cleared while the processed picture stays: the two fields deliberately differ
    // after null input.
    QVERIFY(brush.originalImage.isNull());
    QCOMPARE(brush.image.cacheKey(), picture);
    QCOMPARE(acrylic::warnings().load(), 0);
}

void tst_AcrylicBrush::uniformStaysUniform()
{
    QWidget w;
    AcrylicBrush brush(&w, 30);
    const QColor colour(200, 100, 50);
    brush.setImage(solid(QSize(120, 80), colour));
    const QImage image = brush.image.toImage();
    QCOMPARE(image.size(), QSize(120, 80));
    // The samples include the first row and both outer columns (x = 119 is 17 * 7), where a blur
    // that mixed in pixels from outside the picture would change the colour.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            QVERIFY2(acrylic::near(image.pixelColor(x, y), colour, 2), qPrintable(image.pixelColor(x, y).name()));
}

// A grab of a scaled screen is blurred at its logical size, and still covers
// the whole device when painted.
void tst_AcrylicBrush::blursAtLogicalSize()
{
    acrylic::Backdrop host(Qt::white);
    auto *device = new Device(&host);
    device->resize(100, 50);
    clearTexture(device->brush);
    // 200 by 100 pixels at a ratio of 2 must become a 100 by 50 picture with a ratio of 1.
    device->brush.setImage(solid(QSize(200, 100), QColor(0, 0, 200), 2));
    QCOMPARE(device->brush.originalImage.devicePixelRatio(), 2.0);
    QCOMPARE(device->brush.image.size(), QSize(100, 50));
    QCOMPARE(device->brush.image.devicePixelRatio(), 1.0);
    const QImage shown = host.grab(QRect(0, 0, 100, 50)).toImage();
    // The four corners show that the smaller picture still reaches every edge of the device.
    for (const QPoint &p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49)})
        QVERIFY2(acrylic::near(shown.pixelColor(p), QColor(0, 0, 200)), qPrintable(shown.pixelColor(p).name()));
}

// The picture keeps its aspect ratio and covers the device from its top-left
// corner; the excess right or below is not seen.
void tst_AcrylicBrush::coversDevice_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("device");
    // Scaled by 2 to 400 by 100, of which the red half is 200 wide; the device shows the first
    // 100. A centred picture would show x from 150 to 250 and turn blue at 200.
    QTest::newRow("wide picture") << QSize(200, 50) << QSize(100, 100);
    // Scaled by 2.5 to 100 by 400, with the upper 200 rows red.
    QTest::newRow("tall picture") << QSize(40, 160) << QSize(100, 100);
}

void tst_AcrylicBrush::coversDevice()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, device);
    // Left or top half red, the rest blue: only red may show.
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary painter ends with this statement, so the image is free to be used afterwards.
    QPainter(&image).fillRect(picture.width() > picture.height() ? QRect(0, 0, picture.width() / 2, picture.height())
                                                                 : QRect(0, 0, picture.width(), picture.height() / 2),
                              Qt::red);
    lumetta::setAcrylicUnavailableForTest(true); // the unblurred picture keeps the halves sharp
    acrylic::Backdrop host(Qt::white);
    auto *d = new Device(&host);
    d->resize(device);
    clearTexture(d->brush);
    d->brush.setImage(image);
    // Switched back before the checks, because a failing one returns at once and would leave the
    // setting on for later cases.
    lumetta::setAcrylicUnavailableForTest(false);
    const QImage shown = host.grab(QRect(QPoint(), device)).toImage();
    for (const QPoint &p : {QPoint(0, 0), QPoint(device.width() - 1, device.height() - 1)})
        QVERIFY2(acrylic::near(shown.pixelColor(p), Qt::red), qPrintable(shown.pixelColor(p).name()));
}

void tst_AcrylicBrush::clipPathLimitsBothLayers()
{
    acrylic::Backdrop host(Qt::white);
    auto *device = new Device(&host);
    device->resize(60, 60);
    device->brush.noiseOpacity = 0;
    device->brush.tintColor = QColor(0, 0, 255, 128);
    device->brush.luminosityColor = QColor(0, 0, 0, 0);
    device->brush.setImage(solid(QSize(60, 60), Qt::red));
    QPainterPath clip;
    clip.addRect(10, 10, 20, 20);
    device->brush.setClipPath(clip);
    const QImage shown = host.grab(QRect(0, 0, 60, 60)).toImage();
    // White outside the clip means that neither the red picture nor the blue tint got there.
    QCOMPARE(shown.pixelColor(40, 40), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(5, 20), QColor(Qt::white));
    // Blue at alpha 128 over red leaves 255 - 128 = 127 of red and adds 128 of blue.
    QVERIFY2(acrylic::near(shown.pixelColor(20, 20), QColor(127, 0, 128), 2), qPrintable(shown.pixelColor(20, 20).name()));
}

void tst_AcrylicBrush::handedPainterGivesSamePixels()
{
    acrylic::Backdrop host(Qt::white);
    auto *device = new Device(&host);
    device->resize(130, 70);
    QImage picture(130, 70, QImage::Format_RGB32);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 130; ++x)
            picture.setPixelColor(x, y, QColor(x * 2 % 256, y * 3, 90));
    // The colour changes along both axes, so a shifted or scaled picture would not compare equal.
    device->brush.setImage(picture);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(2, 2, 120, 60), 8, 8);
    device->brush.clipPath = clip;

    const QImage own = host.grab(QRect(0, 0, 130, 70)).toImage();
    // From here on paintEvent() hands over its disturbed painter; the pixels must match those of
    // the brush's own painter exactly, including the rounded clip edge.
    device->handPainter = true;
    const QImage handed = host.grab(QRect(0, 0, 130, 70)).toImage();
    QCOMPARE(handed, own);
    QCOMPARE(device->opacityAfter, 0.3);
    QCOMPARE(device->transformAfter, QTransform::fromTranslate(7, 3));
    QVERIFY(device->clippingAfter);
}

void tst_AcrylicBrush::grabsTheScreen()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    QWidget w;
    AcrylicBrush brush(&w, 3);
    const QRect rect(120, 230, 90, 40);
    brush.grabImage(rect);
    QCOMPARE(brush.originalImage.size(), rect.size());
    // The backdrop's colours encode screen positions, so a pixel tells where it was grabbed.
    QCOMPARE(acrylic::grabbedAt(brush.originalImage), rect.topLeft());
    // Pixel (89, 39) is the last of the 90 by 40 grab and must decode to (120 + 89, 230 + 39) =
    // (209, 269), which rules out scaling as well as an offset.
    QCOMPARE(acrylic::decode(brush.originalImage.toImage().pixelColor(89, 39)), rect.bottomRight());
    QVERIFY(!brush.image.isNull());
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(tst_AcrylicBrush)
#include "tst_acrylic_brush.moc"
