/*
 * Checks the blur and dominant-colour helpers against values worked out by hand or from the
 * Gaussian's own formula. Table-driven cases come in pairs: the slot ending in _data fills rows,
 * and Qt Test runs the slot of the same name once per row, reading the columns with QFETCH.
 * solid() and stepEdge() build the inputs: a flat picture must leave a blur unchanged, which
 * isolates size, format and brightness, while a step exposes the shape of the blur. The slots
 * share no state, and files are written to a temporary directory local to the slot that uses them.
 */
#include <QtTest>

#include <QPainter>

#include <cmath>
#include <limits>
#include <thread>

#include "toolkit/common/image_utils.h"

using namespace lumetta;

// QTest::addColumn stores its values by meta-type, so column types unknown to Qt need this
// declaration. It has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(lumetta::RgbColor)
Q_DECLARE_METATYPE(lumetta::HsvColor)
Q_DECLARE_METATYPE(std::optional<QSize>)

static_assert(GAUSSIAN_BLUR_RADIUS == 18);
// The file cases compare with FALLBACK_COLOR itself and would go on passing if its value changed;
// this assertion is what holds it at 24, 24, 24.
static_assert(DominantColor::FALLBACK_COLOR[0] == 24 && DominantColor::FALLBACK_COLOR[1] == 24
              && DominantColor::FALLBACK_COLOR[2] == 24);
// dominantColorOfFiles uses a picture 401 pixels wide, one more than ANALYSIS_SIZE. If this value
// changes, that width has to change with it to stay just past the limit.
static_assert(DominantColor::ANALYSIS_SIZE == 400 && DominantColor::PALETTE_QUALITY == 9);

namespace {

// The default format has no alpha channel, so a translucent colour keeps its alpha only when the
// caller passes a format such as ARGB32.
QImage solid(QSize size, const QColor &color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    // A new QImage holds uninitialised memory; without the fill the expected pixels would be
    // random.
    image.fill(color);
    return image;
}

// Left half black, right half white: blurred along a row it follows the
// Gaussian's cumulative distribution.
QImage stepEdge(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Declared after the image so that it is destroyed first: a painter must not outlive the
    // device it paints on.
    QPainter painter(&image);
    // The white part takes the remainder of an odd width. At width 1, w / 2 is 0 and the whole
    // picture is white.
    painter.fillRect(QRect(w / 2, 0, w - w / 2, h), Qt::white);
    return image;
}

// A braced list cannot be an operand of <<, so the rows wrap their colours in this call.
QList<RgbColor> palette(std::initializer_list<RgbColor> colors)
{
    return QList<RgbColor>(colors);
}

} // namespace

class tst_ImageUtils : public QObject
{
    Q_OBJECT

private slots:
    void sizeBound_data();
    void sizeBound();
    void channelLayout_data();
    void channelLayout();
    void brightnessAndAlpha();
    void blurFollowsGaussian_data();
    void blurFollowsGaussian();
    void blurSourcesAndErrors();
    void absurdRadius_data();
    void absurdRadius();
    void blurOnWorkerThread();
    void rgbToHsv_data();
    void rgbToHsv();
    void hsvToRgb_data();
    void hsvToRgb();
    void colorfulness_data();
    void colorfulness();
    void pickFromPalette_data();
    void pickFromPalette();
    void dominantColorOfFiles();
};

void tst_ImageUtils::sizeBound_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<std::optional<QSize>>("bound");
    QTest::addColumn<QSize>("blurred");
    // The longer side sets the scale: 450 / 1000 = 0.45, which gives 450 x 225 and keeps the
    // proportions.
    QTest::newRow("halved into the bound") << QSize(1000, 500) << std::optional<QSize>(QSize(450, 450)) << QSize(450, 225);
    // The scale 450 / 591 multiplied back by 591 can land a hair under 450 in floating point;
    // cutting off the fraction then gives 449.
    QTest::newRow("truncated, not rounded") << QSize(591, 591) << std::optional<QSize>(QSize(450, 450)) << QSize(449, 449);
    QTest::newRow("fits already") << QSize(300, 200) << std::optional<QSize>(QSize(450, 450)) << QSize(300, 200);
    QTest::newRow("no bound") << QSize(600, 20) << std::optional<QSize>() << QSize(600, 20);
    // A default QSize is -1 x -1. It has to count as no bound at all, not as a size to shrink to.
    QTest::newRow("empty bound") << QSize(600, 20) << std::optional<QSize>(QSize()) << QSize(600, 20);
}

void tst_ImageUtils::sizeBound()
{
    QFETCH(QSize, source);
    QFETCH(std::optional<QSize>, bound);
    QFETCH(QSize, blurred);
    QPixmap pixmap = QPixmap::fromImage(solid(source, Qt::darkCyan));
    // The ratio of 2 must affect neither the size, which is compared in pixels, nor the result,
    // which comes back with ratio 1.
    pixmap.setDevicePixelRatio(2);
    const QPixmap result = gaussianBlur(pixmap, 3, 1, bound);
    QCOMPARE(result.size(), blurred);
    QCOMPARE(result.devicePixelRatio(), 1.0);
}

void tst_ImageUtils::channelLayout_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QImage::Format>("format");
    QImage grey(20, 10, QImage::Format_Grayscale8);
    grey.fill(120);
    // One grey channel goes in, yet three are expected out: the blur's result is RGB888 for opaque
    // input, whatever the source layout was.
    QTest::newRow("grey") << grey << QImage::Format_RGB888;
    QTest::newRow("opaque colour") << solid({20, 10}, QColor(10, 20, 30)) << QImage::Format_RGB888;
    QTest::newRow("with alpha") << solid({20, 10}, QColor(10, 20, 30, 40), QImage::Format_ARGB32)
                                << QImage::Format_RGBA8888;
}

void tst_ImageUtils::channelLayout()
{
    QFETCH(QImage, source);
    QFETCH(QImage::Format, format);
    QTemporaryDir dir;
    const QString file = dir.filePath("source.png");
    QVERIFY(source.save(file));

    const QImage fromFile = gaussianBlurImage(file, 2);
    const QPixmap pixmap = QPixmap::fromImage(source);
    const QImage fromPixmap = gaussianBlur(pixmap, 2).toImage();
    QCOMPARE(fromFile.format(), format);
    QCOMPARE(fromFile.size(), source.size());
    // The source is flat, so blurring must not alter the pixel. Converting to ARGB32 first puts
    // grey, opaque and translucent sources into one comparable form.
    const QColor expected = source.convertToFormat(QImage::Format_ARGB32).pixelColor(5, 5);
    QCOMPARE(fromFile.pixelColor(5, 5).rgba(), expected.rgba());
    // A pixmap with alpha is stored premultiplied: compare with what it holds.
    QCOMPARE(fromPixmap.convertToFormat(QImage::Format_ARGB32).pixelColor(5, 5).rgba(),
             pixmap.toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(5, 5).rgba());
}

void tst_ImageUtils::brightnessAndAlpha()
{
    // Each channel is multiplied by 0.85: 200, 100, 40 become 170, 85, 34. The corner is checked
    // as well as the middle, because a blur that mixed in black from outside the picture would
    // darken it.
    const QImage darker = gaussianBlurImage(solid({30, 30}, QColor(200, 100, 40)), 18, 0.85);
    QCOMPARE(darker.pixelColor(15, 15), QColor(170, 85, 34));
    QCOMPARE(darker.pixelColor(0, 29), QColor(170, 85, 34));

    // A gradient of alpha comes out as it went in, while the colours are blurred.
    QImage source(40, 8, QImage::Format_RGBA8888);
    // Alpha climbs by 6 per column, from 0 to 234 at x = 39, while red jumps from 0 to 255 at x =
    // 20. The two patterns differ, so blurring the wrong channel shows.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixelColor(x, y, QColor(x < 20 ? 0 : 255, 0, 0, x * 6));
    const QImage result = gaussianBlurImage(source, 4, 0.85);
    QCOMPARE(result.format(), QImage::Format_RGBA8888);
    for (int x = 0; x < source.width(); ++x) {
        // In RGBA8888 a pixel takes four bytes in the order red, green, blue, alpha, so offset 3
        // is alpha and offset 0, used below, is red.
        QCOMPARE(result.constScanLine(3)[x * 4 + 3], source.constScanLine(3)[x * 4 + 3]);
    }
    // Column 19 is the last black one. With sigma 4 it lies 0.125 sigma before the step, where the
    // Gaussian gives about 0.45 of 255, or some 98 after the factor 0.85. An unblurred picture
    // would give 0.
    const int edge = result.constScanLine(3)[19 * 4];
    QVERIFY2(edge > 40 && edge < 216 * 0.85, qPrintable(QString::number(edge)));
}

void tst_ImageUtils::blurFollowsGaussian_data()
{
    QTest::addColumn<int>("sigma");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("small, sampled kernel") << 1 << 2;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("acrylic radius") << 30 << 6;
    QTest::newRow("default radius") << 18 << 6;
}

void tst_ImageUtils::blurFollowsGaussian()
{
    QFETCH(int, sigma);
    QFETCH(int, tolerance);
    // This leaves 8 sigma plus 20 pixels on each side of the step, so the picture's borders have
    // no noticeable influence on the transition. Sigma 18 gives a width of 328.
    const int w = 16 * sigma + 40;
    const QImage result = gaussianBlurImage(stepEdge(w, 5), sigma);
    int worst = 0;
    for (int x = 0; x < w; ++x) {
        // Pixel centres lie at x + 0.5, and the distance from the step is counted in sigmas. For
        // sigma 1 the width is 56, so x = 28 is at 0.5 and about 176 is expected.
        const double distance = (x + 0.5 - w / 2.0) / sigma;
        const double expected = 255 * 0.5 * std::erfc(-distance / std::sqrt(2.0));
        const int got = result.pixelColor(x, 2).red();
        // Adding 0.5 before the cast rounds to the nearest level, so a deviation of 2.4 counts as
        // 2 and passes a tolerance of 2.
        worst = std::max(worst, int(std::abs(got - expected) + 0.5));
        // Every row alike, and the three channels alike.
        QCOMPARE(result.pixelColor(x, 0).red(), got);
        QCOMPARE(result.pixelColor(x, 4).blue(), got);
    }
    QVERIFY2(worst <= tolerance, qPrintable(QStringLiteral("worst deviation %1").arg(worst)));
}

void tst_ImageUtils::blurSourcesAndErrors()
{
    // A resource path never goes to the file system.
    const QImage glyph = gaussianBlurImage(QStringLiteral(":/lumetta/images/icons/Add_black.svg"), 1);
    QCOMPARE(glyph.size(), QSize(16, 16));
    QCOMPARE(glyph.format(), QImage::Format_RGBA8888);

    // A missing file, a missing resource, a null pixmap and a null image all have to end in the
    // same exception type; a bound given with the null image must not change that.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, gaussianBlur(QStringLiteral("/no/such/file.png")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, gaussianBlur(QStringLiteral(":/no/such/resource.png")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, gaussianBlur(QPixmap()));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, gaussianBlur(QImage(), 18, 1, QSize(450, 450)));

    // The in-memory round trip keeps alpha only where there was one.
    QVERIFY(fromqpixmap(solid({4, 4}, QColor(1, 2, 3, 4), QImage::Format_ARGB32)).hasAlphaChannel());
    const QImage opaque = fromqpixmap(QPixmap::fromImage(solid({4, 4}, QColor(1, 2, 3))));
    QVERIFY(!opaque.hasAlphaChannel());
    QCOMPARE(opaque.pixelColor(1, 1), QColor(1, 2, 3));
}

void tst_ImageUtils::absurdRadius_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<QSize>("size");

    QTest::newRow("ten million") << 10000000 << QSize(40, 30);
    // At this value even radius + 1 leaves the range of int, so sizes derived from the radius must
    // be limited or computed in a wider type.
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << QSize(40, 30);
    QTest::newRow("largest int, one pixel") << std::numeric_limits<int>::max() << QSize(1, 1);
    QTest::newRow("largest int, one row") << std::numeric_limits<int>::max() << QSize(64, 1);
    QTest::newRow("wider than the image") << 500 << QSize(40, 30);
}

void tst_ImageUtils::absurdRadius()
{
    QFETCH(int, radius);
    QFETCH(QSize, size);

    // A flat image stays flat at any radius.
    const QImage flat = gaussianBlurImage(solid(size, QColor(200, 100, 40)), radius);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(flat.pixelColor(x, y), QColor(200, 100, 40));

    // A step stays within its two levels and ordered from dark to light.
    const QImage step = gaussianBlurImage(stepEdge(size.width(), size.height()), radius);
    // Each column may equal the one before it but not fall below it. Starting at 0 also makes the
    // first column check the lower level.
    int previous = 0;
    for (int x = 0; x < size.width(); ++x) {
        const int v = step.pixelColor(x, 0).red();
        QVERIFY2(v >= previous && v <= 255, qPrintable(QStringLiteral("%1 at %2").arg(v).arg(x)));
        previous = v;
    }
}

void tst_ImageUtils::blurOnWorkerThread()
{
    QImage result;
    // Input and result are QImages, which may be used off the GUI thread, unlike pixmaps. The
    // result is read only after join(), so the two threads never touch it at the same time.
    std::thread worker([&result] { result = gaussianBlurImage(stepEdge(200, 200), 30, 0.85, QSize(100, 100)); });
    worker.join();
    QCOMPARE(result.size(), QSize(100, 100));
}

void tst_ImageUtils::rgbToHsv_data()
{
    QTest::addColumn<RgbColor>("rgb");
    QTest::addColumn<HsvColor>("hsv");
    // Hue is in degrees, while saturation and value run from 0 to 1. Colours without a hue, such
    // as black and grey, are expected to report 0.
    QTest::newRow("red") << RgbColor{255, 0, 0} << HsvColor{0, 1, 1};
    QTest::newRow("black") << RgbColor{0, 0, 0} << HsvColor{0, 0, 0};
    QTest::newRow("yellow: red wins the tie") << RgbColor{255, 255, 0} << HsvColor{60, 1, 1};
    QTest::newRow("cyan: green before blue") << RgbColor{0, 255, 255} << HsvColor{180, 1, 1};
    QTest::newRow("grey") << RgbColor{128, 128, 128} << HsvColor{0, 0, 128 / 255.0};
    QTest::newRow("blue side") << RgbColor{0, 0, 255} << HsvColor{240, 1, 1};
}

void tst_ImageUtils::rgbToHsv()
{
    QFETCH(RgbColor, rgb);
    QFETCH(HsvColor, hsv);
    const HsvColor got = DominantColor::rgb2hsv(rgb);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(got[i] - hsv[i]) < 1e-9, qPrintable(QString::number(got[i])));
}

void tst_ImageUtils::hsvToRgb_data()
{
    QTest::addColumn<HsvColor>("hsv");
    QTest::addColumn<RgbColor>("rgb");
    // Value 0.5 gives 127.5 and the two weaker channels 0.25 * 255 = 63.75; cutting the fractions
    // leaves 127 and 63.
    QTest::newRow("truncated") << HsvColor{120, 0.5, 0.5} << RgbColor{63, 127, 63};
    QTest::newRow("full circle") << HsvColor{360, 1, 1} << RgbColor{255, 0, 0};
    // Hue wraps around the circle: -30 is the same as 330, halfway between magenta and red, so
    // blue is 127.5 cut to 127.
    QTest::newRow("negative hue") << HsvColor{-30, 1, 1} << RgbColor{255, 0, 127};
}

void tst_ImageUtils::hsvToRgb()
{
    QFETCH(HsvColor, hsv);
    QFETCH(RgbColor, rgb);
    QCOMPARE(DominantColor::hsv2rgb(hsv[0], hsv[1], hsv[2]), rgb);
}

void tst_ImageUtils::colorfulness_data()
{
    QTest::addColumn<RgbColor>("rgb");
    QTest::addColumn<double>("value");
    // For one colour the expected value is 0.3 times the length of (r - g, (r + g) / 2 - b). Red
    // gives (255, 127.5), length 285.1, and so 85.53.
    QTest::newRow("red") << RgbColor{255, 0, 0} << 85.5296;
    QTest::newRow("green") << RgbColor{0, 255, 0} << 85.5296;
    QTest::newRow("blue") << RgbColor{0, 0, 255} << 76.5;
    QTest::newRow("yellow") << RgbColor{255, 255, 0} << 76.5;
    QTest::newRow("grey") << RgbColor{77, 77, 77} << 0.0;
}

void tst_ImageUtils::colorfulness()
{
    QFETCH(RgbColor, rgb);
    QFETCH(double, value);
    QVERIFY(std::abs(DominantColor::colorfulness(rgb[0], rgb[1], rgb[2]) - value) < 1e-4);

    // Over arrays the spread counts too.
    const double spread = DominantColor::colorfulness({255, 0}, {0, 0}, {0, 0});
    QVERIFY(spread > DominantColor::colorfulness(127.5, 0, 0));
}

void tst_ImageUtils::pickFromPalette_data()
{
    QTest::addColumn<QList<RgbColor>>("colors");
    QTest::addColumn<RgbColor>("picked");
    // Both colours score 76.5, so the earlier one wins. Its value of 1 is then lowered by the
    // factor 0.8, and 255 becomes 204.
    QTest::newRow("tie keeps palette order") << palette({{255, 255, 0}, {0, 0, 255}}) << RgbColor{204, 204, 0};
    QTest::newRow("tie, other order") << palette({{0, 0, 255}, {255, 255, 0}}) << RgbColor{0, 0, 204};
    QTest::newRow("greys removed until two remain")
        << palette({{255, 255, 255}, {128, 128, 128}, {0, 0, 0}, {30, 120, 200}, {200, 160, 40}})
        << RgbColor{28, 113, 189};
    // White and the first mid grey are dropped, which leaves blue and black. The walk ends there,
    // so black stays in but loses with a score of 0.
    QTest::newRow("walk stops with two left")
        << palette({{255, 255, 255}, {30, 120, 200}, {128, 128, 128}, {0, 0, 0}}) << RgbColor{28, 113, 189};
    QTest::newRow("only greys") << palette({{255, 255, 255}, {128, 128, 128}, {0, 0, 0}, {20, 20, 20}})
                                << RgbColor{0, 0, 0};
    // The red scores about 50 against 38 for the green and would win if it competed. Unlike greys,
    // it is removed even when only two colours are there.
    QTest::newRow("muted red removed") << palette({{200, 50, 50}, {60, 180, 75}}) << RgbColor{56, 171, 71};
    QTest::newRow("value between 0.7 and 0.8") << palette({{10, 200, 30}}) << RgbColor{9, 189, 28};
    QTest::newRow("value of exactly 0.8 takes 0.95") << palette({{0, 204, 0}}) << RgbColor{0, 193, 0};
    QTest::newRow("value between 0.8 and 0.9") << palette({{0, 220, 0}}) << RgbColor{0, 198, 0};
    QTest::newRow("value up to 0.7 stays") << palette({{0, 150, 0}}) << RgbColor{0, 150, 0};
    // The pure green would win easily with 85.5, but it is in sixth place. Among the first five
    // the largest score is 6, for 110, 90, 100.
    QTest::newRow("sixth never competes")
        << palette({{90, 100, 110}, {100, 110, 90}, {110, 90, 100}, {95, 100, 105}, {100, 105, 95}, {0, 255, 0}})
        << RgbColor{110, 90, 100};
}

void tst_ImageUtils::pickFromPalette()
{
    QFETCH(QList<RgbColor>, colors);
    QFETCH(RgbColor, picked);
    QCOMPARE(DominantColor::pickFromPalette(colors), picked);
}

void tst_ImageUtils::dominantColorOfFiles()
{
    // The only colour is a red that gets removed, so nothing is left to pick. That has to throw
    // just like an empty palette, while getDominantColor turns the same situation into the
    // fallback.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DominantColor::pickFromPalette(palette({{250, 20, 20}})));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DominantColor::pickFromPalette({}));

    QTemporaryDir dir;
    const QString blue = dir.filePath("blue.png");
    QVERIFY(solid({401, 10}, QColor(30, 120, 200)).save(blue));
    QCOMPARE(DominantColor::getDominantColor(blue), (RgbColor{28, 113, 189}));

    const QString red = dir.filePath("red.png");
    QVERIFY(solid({40, 40}, QColor(250, 20, 20)).save(red));
    QCOMPARE(DominantColor::getDominantColor(red), DominantColor::FALLBACK_COLOR);
    QCOMPARE(DominantColor::getDominantColor(dir.filePath("missing.png")), DominantColor::FALLBACK_COLOR);
    QCOMPARE(DominantColor::getDominantColor(QStringLiteral(":/lumetta/images/icons/Add_black.svg")),
             DominantColor::FALLBACK_COLOR);

    // Two areas: the more colourful one wins over the larger grey one.
    QImage mixed = solid({100, 100}, QColor(120, 120, 120));
    QPainter painter(&mixed);
    painter.fillRect(QRect(0, 0, 100, 30), QColor(40, 160, 60));
    // Painting has to be finished before the picture is saved, since the painter would otherwise
    // still be active on it.
    painter.end();
    const QString mixedFile = dir.filePath("mixed.png");
    QVERIFY(mixed.save(mixedFile));
    const RgbColor picked = DominantColor::getDominantColor(mixedFile);
    // Green covers 30 of 100 rows. Only its clear lead is checked, because colours averaged into a
    // palette need not match the painted ones exactly.
    QVERIFY2(picked[1] > picked[0] + 50 && picked[1] > picked[2] + 50,
             qPrintable(QStringLiteral("%1 %2 %3").arg(picked[0]).arg(picked[1]).arg(picked[2])));
}

// The generated main creates the application object before it runs the slots; the pixmap cases
// cannot work without one.
QTEST_MAIN(tst_ImageUtils)
#include "tst_image_utils.moc"
