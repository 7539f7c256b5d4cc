/*
 * Opens the colour dialog over a plain window on X, compares a few pixels with the colours
 * expected for the theme and saves a picture. Each row carries the theme with its two expected
 * colours, one for the dialog's face and one for its button bar. All points are mapped into the
 * parent window, because the picture shows that window with the dialog in it.
 */
#include "dialog_fixture.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/color_dialog.h"

#include <QtTest>

using namespace lumetta;
using namespace dialogtest;

// The colour dialog on a real X window, in both themes.
class tst_X11ColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void screenshot_data();
    void screenshot();
};

void tst_X11ColorDialog::screenshot_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("bar");

    QTest::newRow("light") << Theme::LIGHT << QColor(255, 255, 255) << QColor(243, 243, 243);
    QTest::newRow("dark") << Theme::DARK << QColor(43, 43, 43) << QColor(32, 32, 32);
}

void tst_X11ColorDialog::screenshot()
{
    QFETCH(Theme, theme);
    QFETCH(QColor, face);
    QFETCH(QColor, bar);

    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY(setTheme(theme));
    PlainWindow window(QColor(200, 220, 240), QSize(720, 840));
    window.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ColorDialog dialog(QColor(0, 159, 170, 200), "Choose color", &window, true);
    dialog.show();
    // Pixels are read only once the dialog has no graphics effect left, as an effect still in
    // place could alter the colours drawn.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.graphicsEffect(), 5000);

    const QPoint barAt = dialog.buttonGroup->mapTo(&window, QPoint(5, 5));
    QImage shot;
    // Grabs again on each poll until the bar has its colour; the checks below then use that last
    // picture.
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenShot(window), near(shot.pixelColor(barAt), bar)), 5000);
    QVERIFY(shot.save(QStringLiteral("color_dialog_%1.png").arg(QTest::currentDataTag())));

    QVERIFY(near(shot.pixelColor(dialog.widget->mapTo(&window, QPoint(dialog.widget->width() - 12, 30))), face));
    // The panel shows its picture: red at the top left, white along the bottom.
    const QPoint panel = dialog.huePanel->mapTo(&window, QPoint(0, 0));
    QVERIFY(near(shot.pixelColor(panel + QPoint(30, 4)), QColor::fromHsv(43, 251, 255), 8));
    QVERIFY(near(shot.pixelColor(panel + QPoint(200, 252)), QColor(255, 255, 255), 8));
    // The new swatch shows the colour with its alpha, over the checkerboard.
    const QPoint swatch = dialog.newColorCard->mapTo(&window, QPoint(9, 9));
    QVERIFY(!near(shot.pixelColor(swatch), face, 6));
}

QTEST_MAIN(tst_X11ColorDialog)
#include "tst_x11_color_dialog.moc"
