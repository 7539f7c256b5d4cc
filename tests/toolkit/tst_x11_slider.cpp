/*
 * Lays out four sliders in a themed X11 window, clicks on the groove of the first and saves a
 * picture that shows the result. The click is checked through the signal, the value and the
 * handle's place before the screen is read, so a failure tells whether the slider's state or its
 * painting is wrong.
 */
#include "toolkit/base/color.h"
#include "toolkit/components/widgets/slider.h"
#include "x11_gallery.h"

#include <QGridLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class tst_X11Slider : public QObject
{
    Q_OBJECT

private slots:
    void screenshot_data();
    void screenshot();
};

void tst_X11Slider::screenshot_data()
{
    gallery::addThemeRows();
}

void tst_X11Slider::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    gallery::ThemedWindow window(dark);
    auto *grid = new QGridLayout(&window);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(16);

    auto *range = new Slider(Qt::Horizontal, &window);
    range->setRange(0, 100);
    range->setValue(30);
    range->setMinimumWidth(268);
    grid->addWidget(range, 0, 0);

    auto *vertical = new Slider(&window);
    vertical->setRange(0, 10);
    vertical->setValue(4);
    vertical->setFixedHeight(120);
    grid->addWidget(vertical, 0, 1, 3, 1);

    auto *brightness = new ClickableSlider(Qt::Horizontal, &window);
    brightness->setRange(0, 255);
    brightness->setValue(200);
    grid->addWidget(brightness, 1, 0);

    lumetta::HollowHandleStyle hollow({{"sub-page.color", lumetta::themeColor()},
                                       {"handle.color", lumetta::themeColor()},
                                       {"add-page.color", QColor(128, 128, 128, 100)}});
    auto *ring = new QSlider(Qt::Horizontal, &window);
    ring->setStyle(&hollow);
    ring->setRange(0, 100);
    ring->setValue(60);
    ring->setFixedHeight(28);
    grid->addWidget(ring, 2, 0);

    window.move(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A real click on the groove jumps the handle's centre under the pointer.
    QSignalSpy clicked(range, &Slider::clicked);
    // The groove's travel starts 11 px in, at the handle's centre. With a groove length of 246, x
    // is 11 + 184 = 195, and 184 / 246 is 74.8 %, so 74 or 75 is accepted depending on rounding.
    const int x = 11 + range->grooveLength() * 3 / 4;
    QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(x, 11));
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(range->value() == 74 || range->value() == 75);
    // The signal's first argument has to carry the value the slider now holds.
    QCOMPARE(clicked.at(0).at(0).toInt(), range->value());
    QVERIFY(qAbs(range->handle->x() + 11 - x) <= 2);

    QImage shot;
    // Filled up to the new place: the window shows the click, not the old value.
    const QPoint fill = range->mapTo(&window, QPoint(11 + range->grooveLength() * 6 / 10, 11));
    // The comma expression grabs the screen anew on each try. The point at 60 % lies between the
    // old value 30 and the new one near 75, so it takes the accent colour only after the repaint.
    QTRY_VERIFY_WITH_TIMEOUT((shot = window.screen()->grabWindow(window.winId()).toImage(),
                              !shot.isNull() && shot.pixelColor(fill).rgb() == lumetta::themeColor().rgb()),
                             5000);
    QVERIFY(shot.save(dark ? QStringLiteral("slider_dark.png") : QStringLiteral("slider_light.png")));
}

QTEST_MAIN(tst_X11Slider)
#include "tst_x11_slider.moc"
