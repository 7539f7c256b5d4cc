#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/color_dialog.h"

#include <QtTest>

using namespace lumetta;

namespace {

class Ground : public QWidget
{
public:
    explicit Ground(const QColor &colour = Qt::white)
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        resize(300, 300);
    }
};

QImage imageOf(QWidget &ground, QWidget *child)
{
    return ground.grab(child->geometry()).toImage();
}

} // namespace

class tst_ColorControls : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void panelDefaults();
    void panelSetColor_data();
    void panelSetColor();
    void panelPick_data();
    void panelPick();
    void panelDragAndHover();
    void panelShowsWhatItPicks_data();
    void panelShowsWhatItPicks();
    void panelRingColour_data();
    void panelRingColour();

    void cardCheckerboard_data();
    void cardCheckerboard();
};

void tst_ColorControls::init()
{
    QVERIFY(setTheme(Theme::LIGHT));
}

void tst_ColorControls::panelDefaults()
{
    HuePanel panel;
    QCOMPARE(panel.size(), QSize(256, 256));
    QCOMPARE(panel.hue(), 0);
    QCOMPARE(panel.saturation(), 255);
    QCOMPARE(panel.color.value(), 255);
    QCOMPARE(panel.pickerPos, QPoint(0, 0));
    QVERIFY(!panel.huePixmap.isNull());
}

void tst_ColorControls::panelSetColor_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<QPoint>("ring");

    QTest::newRow("dark translucent blue") << QColor(0, 0, 128, 100) << 240 << 255 << QPoint(170, 0);
    QTest::newRow("white") << QColor(Qt::white) << -1 << 0 << QPoint(0, 256);
    QTest::newRow("grey") << QColor(128, 128, 128) << -1 << 0 << QPoint(0, 256);
    QTest::newRow("black") << QColor(Qt::black) << -1 << 0 << QPoint(0, 256);
    QTest::newRow("half-saturated cyan") << QColor::fromHsv(180, 128, 40) << 180 << 128 << QPoint(128, 127);
    QTest::newRow("by name") << QColor("#00ff00") << 120 << 255 << QPoint(85, 0);
}

void tst_ColorControls::panelSetColor()
{
    QFETCH(QColor, colour);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(QPoint, ring);

    HuePanel panel;
    QSignalSpy changed(&panel, &HuePanel::colorChanged);
    panel.setColor(colour);
    QCOMPARE(panel.hue(), hue);
    QCOMPARE(panel.saturation(), saturation);
    QCOMPARE(panel.color.value(), 255);
    QCOMPARE(panel.color.alpha(), 255);
    QCOMPARE(panel.pickerPos, ring);
    QCOMPARE(changed.count(), 0);
}

void tst_ColorControls::panelPick_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");

    QTest::newRow("centre") << QPoint(128, 128) << 180 << 127;
    QTest::newRow("top row") << QPoint(10, 0) << 14 << 255;
    QTest::newRow("second row") << QPoint(10, 1) << 14 << 254;
    // White, but the picked hue stays: it is not the -1 of an achromatic colour.
    QTest::newRow("bottom row") << QPoint(100, 255) << 140 << 0;
    QTest::newRow("below the panel") << QPoint(100, 400) << 140 << 0;
    // 360 is red again.
    QTest::newRow("beyond the top right") << QPoint(300, -20) << 0 << 255;
    QTest::newRow("left of the panel") << QPoint(-5, 64) << 0 << 191;
}

void tst_ColorControls::panelPick()
{
    QFETCH(QPoint, point);
    QFETCH(int, hue);
    QFETCH(int, saturation);

    HuePanel panel(QColor(10, 20, 30));
    QSignalSpy changed(&panel, &HuePanel::colorChanged);
    panel.setPickerPosition(point);
    QCOMPARE(changed.count(), 1);
    const QColor reported = changed.at(0).at(0).value<QColor>();
    QCOMPARE(reported.hue(), hue);
    QCOMPARE(reported.saturation(), saturation);
    QCOMPARE(reported.value(), 255);
    QCOMPARE(reported.alpha(), 255);
    QCOMPARE(panel.hue(), hue);
    // The ring is not clamped to the panel.
    QCOMPARE(panel.pickerPos, point);
}

void tst_ColorControls::panelDragAndHover()
{
    Ground ground;
    auto *panel = new HuePanel(QColor(255, 0, 0), &ground);
    panel->move(20, 20);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QSignalSpy changed(panel, &HuePanel::colorChanged);
    QWindow *window = ground.windowHandle();

    // No button held: nothing.
    QTest::mouseMove(window, QPoint(60, 60));
    QCOMPARE(changed.count(), 0);

    QTest::mousePress(window, Qt::RightButton, {}, QPoint(20 + 128, 20 + 128));
    QCOMPARE(changed.count(), 1);
    // Qt drops a move to the same point; one that reaches the panel reports the same colour again.
    QMouseEvent still(QEvent::MouseMove, QPointF(128, 128), panel->mapToGlobal(QPointF(128, 128)), Qt::NoButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &still);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).value<QColor>().rgba(), changed.at(0).at(0).value<QColor>().rgba());
    // Held, moves outside the panel still count.
    QTest::mouseMove(window, QPoint(290, 5));
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(290, 5));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(panel->pickerPos, QPoint(270, -15));
    QCOMPARE(panel->saturation(), 255);
}

void tst_ColorControls::panelShowsWhatItPicks_data()
{
    QTest::addColumn<QPoint>("point");
    for (const QPoint &p : {QPoint(3, 3), QPoint(64, 30), QPoint(128, 128), QPoint(200, 90), QPoint(250, 12)})
        QTest::newRow(qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()))) << p;
}

void tst_ColorControls::panelShowsWhatItPicks()
{
    QFETCH(QPoint, point);
    HuePanel panel;
    panel.setPickerPosition(point);
    const QColor shown = panel.huePixmap.toImage().pixelColor(point);
    QCOMPARE(shown.alpha(), 255);
    QVERIFY2(qAbs(shown.hsvHue() - panel.hue()) <= 1, qPrintable(shown.name()));
    QVERIFY2(qAbs(shown.hsvSaturation() - panel.saturation()) <= 1, qPrintable(shown.name()));
    QCOMPARE(shown.value(), 255);
}

void tst_ColorControls::panelRingColour_data()
{
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<bool>("black");

    QTest::newRow("saturation 154 at hue 0") << 0 << 154 << true;
    QTest::newRow("saturation 153 at hue 0") << 0 << 153 << false;
    QTest::newRow("saturation 153 at hue 40") << 40 << 153 << false;
    QTest::newRow("saturation 153 at hue 41") << 41 << 153 << true;
    QTest::newRow("saturation 153 at hue 179") << 179 << 153 << true;
    QTest::newRow("saturation 153 at hue 180") << 180 << 153 << false;
    QTest::newRow("white") << -1 << 0 << false;
}

void tst_ColorControls::panelRingColour()
{
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(bool, black);

    Ground ground;
    auto *panel = new HuePanel(QColor(255, 0, 0), &ground);
    panel->setColor(QColor::fromHsv(hue, saturation, 255));
    const QImage image = imageOf(ground, panel);
    // Right of the centre, in the middle of the 3 px stroke.
    const QPoint onRing = panel->pickerPos + QPoint(hue < 0 ? 0 : 8, hue < 0 ? -8 : 0);
    const QColor ring = image.pixelColor(onRing);
    if (black)
        QVERIFY2(ring.red() < 40 && ring.green() < 40 && ring.blue() < 40, qPrintable(ring.name()));
    else
        QVERIFY2(ring.red() > 240 && ring.green() > 240 && ring.blue() > 240, qPrintable(ring.name()));
}

void tst_ColorControls::cardCheckerboard_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("enableAlpha");
    QTest::addColumn<bool>("switchTheme");
    // Sign of (tinted square - clear square): 0 no checkerboard, -1 darker, +1 lighter.
    QTest::addColumn<int>("difference");

    QTest::newRow("light, alpha off") << Theme::LIGHT << false << false << 0;
    QTest::newRow("light, alpha on") << Theme::LIGHT << true << false << -1;
    QTest::newRow("dark, alpha on") << Theme::DARK << true << false << 1;
    QTest::newRow("built light, shown dark") << Theme::LIGHT << true << true << -1;
}

void tst_ColorControls::cardCheckerboard()
{
    QFETCH(Theme, theme);
    QFETCH(bool, enableAlpha);
    QFETCH(bool, switchTheme);
    QFETCH(int, difference);

    QVERIFY(setTheme(theme));
    Ground ground(QColor(128, 128, 128));
    auto *card = new ColorCard(QColor(255, 0, 0, 128), &ground, enableAlpha);
    card->move(10, 10);
    QCOMPARE(card->size(), QSize(44, 128));
    if (switchTheme)
        QVERIFY(setTheme(theme == Theme::LIGHT ? Theme::DARK : Theme::LIGHT));
    const QImage image = imageOf(ground, card);
    // (13, 9) lies in a tinted square of the 8 px tile, (9, 9) in a clear one.
    const QColor tinted = image.pixelColor(13, 9);
    const QColor clear = image.pixelColor(9, 9);
    // Red at alpha 128 over the grey ground.
    QVERIFY2(qAbs(clear.red() - 191) <= 2 && qAbs(clear.green() - 64) <= 2, qPrintable(clear.name()));
    const int delta = tinted.green() - clear.green();
    QCOMPARE(delta == 0 ? 0 : (delta < 0 ? -1 : 1), difference);
}

QTEST_MAIN(tst_ColorControls)
#include "tst_color_controls.moc"
