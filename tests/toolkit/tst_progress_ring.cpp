#include "support/dark_theme.h"
#include "support/painted_only.h"
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/components/widgets/progress_ring.h"

#include <QImage>
#include <QtMath>
#include <QtTest>

using namespace lumetta;
using testsupport::paintedOnly;
using testsupport::setDarkTheme;

namespace {

// The pixel on the stroke's centre line at a clock angle in degrees (0 = twelve
// o'clock, growing clockwise), for a ring painted into rc.
QColor onRing(const QImage &image, const QRectF &rc, double clockDegrees)
{
    const double a = qDegreesToRadians(clockDegrees);
    const QPointF c = rc.center();
    const double r = rc.width() / 2;
    return image.pixelColor(int(c.x() + r * std::sin(a)), int(c.y() - r * std::cos(a)));
}

} // namespace

class tst_ProgressRing : public QObject
{
    Q_OBJECT

private slots:
    void init() { setDarkTheme(false); }
    void cleanupTestCase() { setDarkTheme(false); }

    void ringRect_data();
    void ringRect();
    void construction();
    void arc_data();
    void arc();
    void stateColors();
    void valueText_data();
    void valueText();

    void spinnerTiming_data();
    void spinnerTiming();
    void spinnerStartStop();
    void spinnerColors_data();
    void spinnerColors();
};

void tst_ProgressRing::ringRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("stroke");
    QTest::addColumn<QRectF>("expected");

    QTest::newRow("ring default") << QSize(100, 100) << 6 << QRectF(3, 3, 94, 94);
    QTest::newRow("ring stroke 10") << QSize(100, 100) << 10 << QRectF(5, 5, 90, 90);
    QTest::newRow("spinner default") << QSize(80, 80) << 6 << QRectF(3, 3, 74, 74);
    QTest::newRow("spinner stroke 10") << QSize(80, 80) << 10 << QRectF(5, 5, 70, 70);
    QTest::newRow("wide sits left") << QSize(200, 100) << 6 << QRectF(3, 3, 94, 94);
    QTest::newRow("tall is centred vertically") << QSize(100, 200) << 6 << QRectF(3, 53, 94, 94);
    QTest::newRow("odd stroke") << QSize(100, 100) << 5 << QRectF(2.5, 2.5, 95, 95);
}

void tst_ProgressRing::ringRect()
{
    QFETCH(QSize, size);
    QFETCH(int, stroke);
    QFETCH(QRectF, expected);
    QCOMPARE(lumetta::ringRect(size, stroke), expected);

    // The painted track follows it: the stroke reaches the rectangle's outer edge.
    ProgressRing ring(nullptr, false);
    ring.setFixedSize(size);
    ring.setStrokeWidth(stroke);
    ring.setRange(0, 0);
    const QImage image = paintedOnly(&ring);
    const QPointF top(expected.center().x(), expected.top());
    QVERIFY(image.pixelColor(top.toPoint()).alpha() > 0);
    const int outside = int(expected.top() - stroke / 2.0) - 2;
    if (outside >= 0)
        QCOMPARE(image.pixelColor(int(top.x()), outside).alpha(), 0);
    const int inside = int(expected.top() + stroke / 2.0) + 2;
    QCOMPARE(image.pixelColor(int(top.x()), inside).alpha(), 0);
}

void tst_ProgressRing::construction()
{
    ProgressRing ring;
    QCOMPARE(ring.size(), QSize(ProgressRing::RING_SIZE, ProgressRing::RING_SIZE));
    QCOMPARE(ring.getStrokeWidth(), ProgressRing::STROKE_WIDTH);
    QCOMPARE(ring.property("strokeWidth").toInt(), ProgressRing::STROKE_WIDTH);
    QVERIFY(!ring.isTextVisible());
    QCOMPARE(ring.font().pixelSize(), 14);
    QCOMPARE(ring.lightBackgroundColor, ProgressRing::LIGHT_TRACK_COLOR);
    QCOMPARE(ring.darkBackgroundColor, ProgressRing::DARK_TRACK_COLOR);
    // The value machinery is the bar's.
    QVERIFY(ring.isUseAni());
    QCOMPARE(ring.ani->propertyName(), QByteArray("val"));
}

void tst_ProgressRing::arc_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("degrees");

    QTest::newRow("zero") << 0 << 100 << 0 << 0;
    QTest::newRow("quarter") << 0 << 100 << 25 << 90;
    QTest::newRow("full") << 0 << 100 << 100 << 360;
    QTest::newRow("half of 50..150") << 50 << 150 << 100 << 180;
    QTest::newRow("one seventh truncates") << 0 << 7 << 1 << 51;
    QTest::newRow("empty range") << 0 << 0 << 0 << 0;
}

void tst_ProgressRing::arc()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, degrees);

    for (bool dark : {false, true}) {
        setDarkTheme(dark);
        ProgressRing ring(nullptr, false);
        ring.setRange(minimum, maximum);
        ring.setValue(value);
        ring.setTextVisible(true);
        QCOMPARE(ring.arcDegrees(), degrees);

        const QImage image = paintedOnly(&ring);
        const QRectF rc = lumetta::ringRect(ring.size(), ring.getStrokeWidth());
        const QColor track = dark ? ProgressRing::DARK_TRACK_COLOR : ProgressRing::LIGHT_TRACK_COLOR;
        // Away from the round caps: inside the arc the bar colour, past it the track.
        for (double clock = 10; clock < 350; clock += 20) {
            const QColor pixel = onRing(image, rc, clock);
            if (maximum > minimum && clock < degrees - 6) {
                QCOMPARE(pixel.rgb(), themeColor().rgb());
            } else if (clock > degrees + 6) {
                QCOMPARE(pixel.rgb() & 0xffffff, track.rgb() & 0xffffff);
                QCOMPARE(pixel.alpha(), track.alpha());
            }
        }
        // An empty range draws no text either.
        if (maximum <= minimum)
            QCOMPARE(image.pixelColor(50, 50).alpha(), 0);
    }
}

void tst_ProgressRing::stateColors()
{
    ProgressRing ring(nullptr, false);
    ring.setValue(50);
    const QRectF rc = lumetta::ringRect(ring.size(), ring.getStrokeWidth());
    ring.pause();
    QImage image = paintedOnly(&ring);
    QCOMPARE(onRing(image, rc, 90).rgb(), kPausedLightColor.rgb());
    QCOMPARE(onRing(image, rc, 270).alpha(), ProgressRing::LIGHT_TRACK_COLOR.alpha());

    ring.setError(true);
    ring.setPaused(false);
    ring.setCustomBackgroundColor(QColor(0, 0, 255, 100), Qt::yellow);
    image = paintedOnly(&ring);
    QCOMPARE(onRing(image, rc, 90).rgb(), kErrorLightColor.rgb());
    QCOMPARE(onRing(image, rc, 270), QColor(0, 0, 255, 100));
}

void tst_ProgressRing::valueText_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("color");

    QTest::newRow("light draws black") << false << QColor(Qt::black);
    QTest::newRow("dark draws white") << true << QColor(Qt::white);
}

void tst_ProgressRing::valueText()
{
    QFETCH(bool, dark);
    QFETCH(QColor, color);

    setDarkTheme(dark);
    ProgressRing ring(nullptr, false);
    ring.setValue(50);
    QCOMPARE(paintedOnly(&ring).copy(25, 30, 50, 40), [] {
        QImage empty(50, 40, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());

    ring.setTextVisible(true);
    const QImage image = paintedOnly(&ring);
    int inked = 0;
    for (int y = 30; y < 70; ++y) {
        for (int x = 20; x < 80; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            ++inked;
            QCOMPARE(c.rgb() & 0xffffff, color.rgb() & 0xffffff);
        }
    }
    QVERIFY2(inked > 0, "the value text was not drawn in the middle");
}

// ---------------------------------------------------------------------- spinner

void tst_ProgressRing::spinnerTiming_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("startAngle");
    QTest::addColumn<int>("spanAngle");
    QTest::addColumn<int>("qtStart");
    QTest::addColumn<int>("qtSpan");

    QTest::newRow("0 ms") << 0 << 0 << 0 << 2880 << 0;
    QTest::newRow("500 ms") << 500 << 225 << 90 << 5040 << -1440;
    QTest::newRow("1000 ms") << 1000 << 450 << 180 << 1440 << -2880;
    QTest::newRow("1500 ms") << 1500 << 765 << 90 << 2160 << -1440;
    QTest::newRow("1999 ms, back where it began") << 1999 << 1079 << 0 << 2896 << 0;
    QTest::newRow("next cycle") << 2500 << 225 << 90 << 5040 << -1440;
}

void tst_ProgressRing::spinnerTiming()
{
    QFETCH(int, time);
    QFETCH(int, startAngle);
    QFETCH(int, spanAngle);
    QFETCH(int, qtStart);
    QFETCH(int, qtSpan);

    IndeterminateProgressRing ring;
    QCOMPARE(ring.size(), QSize(80, 80));
    QCOMPARE(ring.aniGroup->state(), QAbstractAnimation::Running);
    QCOMPARE(ring.aniGroup->loopCount(), -1);
    QCOMPARE(ring.aniGroup->duration(), 2000);
    ring.aniGroup->setCurrentTime(time);
    QCOMPARE(ring.startAngle(), startAngle);
    QCOMPARE(ring.spanAngle(), spanAngle);
    QCOMPARE(ring.qtArc(), qMakePair(qtStart, qtSpan));
}

void tst_ProgressRing::spinnerStartStop()
{
    IndeterminateProgressRing ring(nullptr, false);
    QCOMPARE(ring.aniGroup->state(), QAbstractAnimation::Stopped);
    QCOMPARE(ring.startAngle(), -180);
    QCOMPARE(ring.qtArc(), qMakePair(0, 0));

    ring.start();
    QCOMPARE(ring.aniGroup->state(), QAbstractAnimation::Running);
    ring.stop();
    QCOMPARE(ring.aniGroup->state(), QAbstractAnimation::Stopped);
    QCOMPARE(ring.qtArc(), qMakePair(2880, 0));

    // Floored modulo for angles far past a turn in either direction.
    ring.setStartAngle(1080 + 900);
    QCOMPARE(ring.qtArc().first, 0);
    ring.setStartAngle(-900);
    QCOMPARE(ring.qtArc().first, 0);
    ring.setStartAngle(-720 - 90);
    QCOMPARE(ring.qtArc().first, 270 * 16);
}

void tst_ProgressRing::spinnerColors_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("custom");

    QTest::newRow("light, theme colour") << false << false;
    QTest::newRow("dark, theme colour") << true << false;
    QTest::newRow("light, valid custom colour") << false << true;
    QTest::newRow("dark, invalid custom colour") << true << true;
}

void tst_ProgressRing::spinnerColors()
{
    QFETCH(bool, dark);
    QFETCH(bool, custom);

    setDarkTheme(dark);
    IndeterminateProgressRing ring(nullptr, false);
    if (custom)
        ring.setCustomBarColor(QColor(Qt::red), QColor());
    // Half a circle from twelve o'clock clockwise.
    ring.setStartAngle(90);
    ring.setSpanAngle(180);
    const QRectF rc = lumetta::ringRect(ring.size(), ring.getStrokeWidth());
    QImage image = paintedOnly(&ring);
    const QColor expected = custom && !dark ? QColor(Qt::red) : themeColor();
    QCOMPARE(onRing(image, rc, 90).rgb(), expected.rgb());
    // The default track is fully transparent.
    QCOMPARE(onRing(image, rc, 270).alpha(), 0);

    ring.setCustomBackgroundColor(QColor(0, 0, 0, 34), QColor(255, 255, 255, 34));
    image = paintedOnly(&ring);
    QCOMPARE(onRing(image, rc, 270).alpha(), 34);
}

QTEST_MAIN(tst_ProgressRing)
#include "tst_progress_ring.moc"
