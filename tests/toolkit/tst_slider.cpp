/*
 * Sends mouse events to slider widgets, often without showing them, and reads back values,
 * signals, handle positions and painted pixels. Slider maps a press over its length less the 22 px
 * handle, so a length of 122 leaves 100 px of travel and makes expected values easy to work out,
 * whereas ClickableSlider maps over its full length. HollowHandleStyle is called directly with a
 * style option filled in by the test. Because some of the paint is translucent, it is drawn over a
 * known grey or black and compared with the blended colour.
 */
#include "button_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/components/widgets/slider.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QtTest>

#include <climits>

using lumetta::HollowHandleStyle;

namespace {

// A mid grey shows translucent paint of either kind: the dark theme's white track lifts it to
// about 185, the light theme's black one lowers it to about 78.
const QColor kHost(128, 128, 128);

// The parent owns the slider. Across its direction the slider is 22 px, the size of the handle;
// along it the length is fixed, so the handle's travel is length minus 22.
Slider *makeSlider(QWidget *parent, Qt::Orientation o, int min, int max, int length)
{
    auto *slider = new Slider(o, parent);
    slider->setRange(min, max);
    if (o == Qt::Horizontal)
        slider->setFixedSize(length, 22);
    else
        slider->setFixedSize(22, length);
    return slider;
}

// Calls the style straight on an image, so no window is needed. The active sub-controls are passed
// in because they stand for the hover state, which a slider that is not shown cannot get from a
// real pointer.
QImage drawHollow(HollowHandleStyle &style, QSlider &slider, QStyle::SubControls active)
{
    QImage image(slider.size(), QImage::Format_ARGB32);
    // Over black, the red channel of white paint equals its alpha, so alpha 64 reads as 64 in the
    // checks.
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionSlider opt;
    // initFrom() fills the general fields such as rectangle, state and palette, but not the
    // slider's range or value. The style has to take those from the slider handed over as the
    // widget.
    opt.initFrom(&slider);
    opt.activeSubControls = active;
    style.drawComplexControl(QStyle::CC_Slider, &opt, &painter, &slider);
    return image;
}

} // namespace

class tst_Slider : public QObject
{
    Q_OBJECT

private slots:
    // Some rows of handlePaint and groovePaint run in the dark theme; this puts the next case back
    // on light before it starts.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void handleConstruction();
    void handleTargets_data();
    void handleTargets();
    void handleAnimationContinues();
    void handlePaint_data();
    void handlePaint();

    void constructionForms();
    void press_data();
    void press();
    void handlePosition_data();
    void handlePosition();
    void pressOnHandleAndDrag();
    void groovePaint_data();
    void groovePaint();

    void clickable_data();
    void clickable();

    void hollowConfig();
    void hollowRects_data();
    void hollowRects();
    void hollowLeavesOthersToBase();
    void hollowDrawing_data();
    void hollowDrawing();
};

void tst_Slider::handleConstruction()
{
    QSlider slider;
    SliderHandle handle(&slider);
    // The size is fixed, as minimum and maximum show. The positions expected of Slider further
    // down all build on these 22 px.
    QCOMPARE(handle.size(), QSize(22, 22));
    QCOMPARE(handle.minimumSize(), QSize(22, 22));
    QCOMPARE(handle.maximumSize(), QSize(22, 22));
    // Read through the property system, since the animation finds the radius by this name.
    QCOMPARE(handle.property("radius").toInt(), 5);
    QCOMPARE(handle.radiusAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(handle.radiusAni->duration(), 100);
    QCOMPARE(handle.radiusAni->propertyName(), QByteArray("radius"));
}

// The target depends on the kind of event and not on the mouse button, hence the right press and
// the middle release. Release aims at 6 like enter, and only press and release send a signal.
void tst_Slider::handleTargets_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("released");
    QTest::newRow("enter") << "enter" << Qt::NoButton << 6 << 0 << 0;
    QTest::newRow("leave") << "leave" << Qt::NoButton << 5 << 0 << 0;
    QTest::newRow("left press") << "press" << Qt::LeftButton << 4 << 1 << 0;
    QTest::newRow("right press") << "press" << Qt::RightButton << 4 << 1 << 0;
    QTest::newRow("middle release") << "release" << Qt::MiddleButton << 6 << 0 << 1;
}

void tst_Slider::handleTargets()
{
    QFETCH(QString, event);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, target);
    QFETCH(int, pressed);
    QFETCH(int, released);

    QSlider slider;
    SliderHandle handle(&slider);
    QSignalSpy pressedSpy(&handle, &SliderHandle::pressed);
    QSignalSpy releasedSpy(&handle, &SliderHandle::released);
    // The handle is not shown, so no real pointer can enter or leave it; these two events are
    // built by hand.
    if (event == "enter") {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&handle, &e);
    } else if (event == "leave") {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&handle, &e);
    } else if (event == "press") {
        QTest::mousePress(&handle, button);
    } else {
        QTest::mouseRelease(&handle, button);
    }
    // Read before the event loop runs again. Even a leave at rest starts the animation, from 5 to
    // 5, so the Running state holds for every row.
    QCOMPARE(handle.radiusAni->endValue().toInt(), target);
    QCOMPARE(handle.radiusAni->startValue().toInt(), 5);
    QCOMPARE(handle.radiusAni->state(), QAbstractAnimation::Running);
    QCOMPARE(pressedSpy.count(), pressed);
    QCOMPARE(releasedSpy.count(), released);
    // Lets the event loop run, and with it the animation, until the radius itself arrives at the
    // target.
    QTRY_COMPARE(handle.getRadius(), target);
}

// A release in the middle of the press animation has to start from the radius reached by then.
// Starting from the resting 5 would make the handle jump.
void tst_Slider::handleAnimationContinues()
{
    QSlider slider;
    SliderHandle handle(&slider);
    QTest::mousePress(&handle, Qt::LeftButton);
    // Moves the animation on without waiting. Integer steps are truncated, so 60 of 100 ms with
    // linear easing gives 4.4 and a radius of 4; the checks compare with whatever was reached.
    handle.radiusAni->setCurrentTime(60); // part way from 5 to 4... or at 4
    const int reached = handle.getRadius();
    QTest::mouseRelease(&handle, Qt::LeftButton);
    QCOMPARE(handle.radiusAni->startValue().toInt(), reached);
    QCOMPARE(handle.radiusAni->endValue().toInt(), 6);
    QCOMPARE(handle.radiusAni->currentTime(), 0); // a full 100 ms again
    QCOMPARE(handle.getRadius(), reached);
}

void tst_Slider::handlePaint_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QColor>("disc");
    QTest::newRow("light") << false << 5 << QColor(255, 255, 255);
    QTest::newRow("dark, set directly") << true << 7 << QColor(69, 69, 69);
}

void tst_Slider::handlePaint()
{
    QFETCH(bool, dark);
    QFETCH(int, radius);
    QFETCH(QColor, disc);

    probe::ThemeScope scope(dark);
    probe::Host host(kHost);
    host.resize(40, 40);
    auto *slider = new QSlider(&host);
    auto *handle = new SliderHandle(slider);
    // Set without the animation, so 7, which is not one of its targets, can be painted too.
    handle->setRadius(radius);
    const QImage image = handle->grab().toImage();
    QVERIFY(probe::near(image.pixelColor(11, 11), lumetta::themeColor(), 3));
    // Two pixels inside and two outside the edge of the inner disc. With radius 5 these are y 9 -
    // 1 = 8 in the theme colour and y 4 in the outer disc; with radius 7 they are y 6 and y 2.
    QVERIFY(probe::near(image.pixelColor(11, 11 - radius + 2), lumetta::themeColor(), 3));
    QVERIFY(probe::near(image.pixelColor(11, 11 - radius - 2), disc, 3));
    QVERIFY(probe::near(image.pixelColor(2, 11), disc, 3));
}

// Without an orientation the slider is vertical, as QSlider is. The 22 px minimum applies across
// the direction, so the handle always fits there.
void tst_Slider::constructionForms()
{
    QWidget parent;
    Slider vertical(&parent);
    Slider horizontal(Qt::Horizontal, &parent);
    QCOMPARE(vertical.orientation(), Qt::Vertical);
    QCOMPARE(vertical.minimumWidth(), 22);
    QCOMPARE(horizontal.orientation(), Qt::Horizontal);
    QCOMPARE(horizontal.minimumHeight(), 22);
    QCOMPARE(horizontal.handle->parent(), &horizontal);
    QCOMPARE(horizontal.handle->pos(), QPoint(0, 0));
    horizontal.setOrientation(Qt::Vertical);
    QCOMPARE(horizontal.minimumWidth(), 22);
    QCOMPARE(horizontal.minimumHeight(), 22); // the earlier minimum stays
}

// A press is worked out as min + (pos - 11) / (length - 22) * (max - min), then held within the
// range. In the first row that is (60 - 11) / 100 * 100 = 49. Vertical sliders have their minimum
// at the top.
void tst_Slider::press_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("expected");

    QTest::newRow("x 60 of 0..100") << Qt::Horizontal << 0 << 100 << 122 << 60 << 49;
    QTest::newRow("before the start") << Qt::Horizontal << 0 << 100 << 122 << 5 << 0;
    QTest::newRow("past the end") << Qt::Horizontal << 0 << 100 << 122 << 120 << 100;
    // The groove is 40 px, so position 12 gives -10 + 1 / 40 * 20 = -9.5. Truncation makes that
    // -9, where rounding down would make it -10.
    QTest::newRow("truncated toward zero") << Qt::Horizontal << -10 << 10 << 62 << 12 << -9;
    QTest::newRow("vertical top") << Qt::Vertical << 0 << 10 << 122 << 11 << 0;
    QTest::newRow("vertical bottom") << Qt::Vertical << 0 << 10 << 122 << 111 << 10;
    QTest::newRow("empty range") << Qt::Horizontal << 5 << 5 << 122 << 80 << 5;
    // 10 less 22 is negative. Dividing by -12 would give a value below 0 and so end at the
    // minimum, yet a press one pixel past the handle's half has to reach the maximum.
    QTest::newRow("shorter than its handle") << Qt::Horizontal << 0 << 100 << 10 << 12 << 100;
    // 189 / 100 of the range is 3.78 billion, more than an int holds, so the result has to be
    // limited before it is converted.
    QTest::newRow("off-range press, wide range") << Qt::Horizontal << 0 << 2000000000 << 122 << 200
                                                 << 2000000000;
    QTest::newRow("full int range") << Qt::Horizontal << INT_MIN << INT_MAX << 122 << 300 << INT_MAX;
}

void tst_Slider::press()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, length);
    QFETCH(int, pos);
    QFETCH(int, expected);

    QWidget parent;
    Slider *slider = makeSlider(&parent, orientation, min, max, length);
    slider->setValue(min + (max - min) / 3);
    QSignalSpy clicked(slider, &Slider::clicked);
    QSignalSpy pressed(slider, &QAbstractSlider::sliderPressed);
    // The cross coordinate of 15 lies off the middle line on purpose of the check: only the
    // coordinate along the slider may count.
    const QPoint point = orientation == Qt::Horizontal ? QPoint(pos, 15) : QPoint(15, pos);
    QTest::mousePress(slider, Qt::LeftButton, {}, point);
    QCOMPARE(slider->value(), expected);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), expected);
    // A press on the groove moves the value and emits clicked, but it does not begin a drag, so
    // the base class signal stays silent and the slider is not down.
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!slider->isSliderDown());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, point);
}

// The handle's offset is the groove length times the value's share of the range. For 1 of 0..3 on
// a 200 px groove that is 66.67, truncated to 66. An empty range has no share to divide by and
// puts the handle at the start.
void tst_Slider::handlePosition_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("value");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("37 of 0..100") << Qt::Horizontal << 0 << 100 << 122 << 37 << QPoint(37, 0);
    QTest::newRow("1 of 0..3, truncated") << Qt::Horizontal << 0 << 3 << 222 << 1 << QPoint(66, 0);
    QTest::newRow("vertical end") << Qt::Vertical << 0 << 10 << 122 << 10 << QPoint(0, 100);
    QTest::newRow("empty range") << Qt::Horizontal << 5 << 5 << 122 << 5 << QPoint(0, 0);
}

void tst_Slider::handlePosition()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, length);
    QFETCH(int, value);
    QFETCH(QPoint, expected);

    QWidget parent;
    Slider *slider = makeSlider(&parent, orientation, min, max, length);
    slider->setValue(value);
    slider->resize(slider->size()); // resizes place the handle too
    QCOMPARE(slider->handle->pos(), expected);
    QCOMPARE(slider->grooveLength(), length - 22);
}

// The handle is a child widget, so a press on it begins a drag through its own signals instead of
// the slider's press code. The moves that follow have to arrive at the slider all the same.
void tst_Slider::pressOnHandleAndDrag()
{
    QWidget parent;
    Slider *slider = makeSlider(&parent, Qt::Horizontal, 0, 100, 122);
    parent.resize(200, 50);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    slider->setValue(37);

    QSignalSpy clicked(slider, &Slider::clicked);
    QSignalSpy pressed(slider, &QAbstractSlider::sliderPressed);
    QSignalSpy released(slider, &QAbstractSlider::sliderReleased);
    QSignalSpy moved(slider, &QAbstractSlider::sliderMoved);
    QTest::mousePress(slider->handle, Qt::LeftButton, {}, QPoint(11, 11));
    QCOMPARE(pressed.count(), 1);
    // The handle sits at x 37, so its middle is x 48 in the slider, and a press there would also
    // give 48 - 11 = 37. The value alone cannot show which code ran; the missing clicked signal
    // can.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(slider->value(), 37); // the slider's own press did not run

    // Moves over the handle go on to the slider, in its coordinates.
    QMouseEvent move(QEvent::MouseMove, QPointF(11, 11), slider->handle->mapToGlobal(QPointF(11, 11)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // Sent twice to show that sliderMoved goes out per move, even when the value stays 37.
    QApplication::sendEvent(slider->handle, &move);
    QApplication::sendEvent(slider->handle, &move);
    QCOMPARE(moved.count(), 2);
    // Handle position 11 is slider position 48, hence 37. Taken as a slider position without
    // translation, 11 would give 0.
    QCOMPARE(moved.at(1).at(0).toInt(), 37);
    QMouseEvent far(QEvent::MouseMove, QPointF(60, 11), slider->mapToGlobal(QPointF(60, 11)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    // This one goes to the slider itself, as if the pointer had left the handle: 60 - 11 = 49.
    QApplication::sendEvent(slider, &far);
    QCOMPARE(slider->value(), 49);
    QCOMPARE(moved.count(), 3);

    QTest::mouseRelease(slider->handle, Qt::LeftButton, {}, QPoint(11, 11));
    QCOMPARE(released.count(), 1);
    QCOMPARE(clicked.count(), 0);
}

void tst_Slider::groovePaint_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    // A point at (-1, -1) marks a row without a filled part; the test then expects plain track at
    // (30, 11).
    QTest::addColumn<QPoint>("filled");
    QTest::addColumn<QPoint>("track");
    // With 37 of 100 the fill ends under the handle, which starts at x 37, so x 30 is filled and x
    // 100 is not.
    QTest::newRow("light horizontal") << false << Qt::Horizontal << 100 << 37 << QPoint(30, 11) << QPoint(100, 11);
    QTest::newRow("dark horizontal") << true << Qt::Horizontal << 100 << 37 << QPoint(30, 11) << QPoint(100, 11);
    QTest::newRow("vertical grows down") << false << Qt::Vertical << 10 << 5 << QPoint(11, 30) << QPoint(11, 90);
    QTest::newRow("empty range: no fill") << false << Qt::Horizontal << 0 << 0 << QPoint(-1, -1)
                                          << QPoint(100, 11);
}

void tst_Slider::groovePaint()
{
    QFETCH(bool, dark);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QPoint, filled);
    QFETCH(QPoint, track);

    probe::ThemeScope scope(dark);
    probe::Host host(kHost);
    host.resize(200, 200);
    Slider *slider = makeSlider(&host, orientation, 0, max, 122);
    slider->setValue(value);
    slider->handle->hide(); // the groove alone
    // The host is grabbed, not the slider, because the translucent track needs the grey behind it.
    const QImage image = host.grab().toImage();
    const QColor trackColor = dark ? QColor(255, 255, 255, 115) : QColor(0, 0, 0, 100);
    QVERIFY2(probe::near(image.pixelColor(track), probe::over(trackColor, kHost), 3),
             qPrintable(image.pixelColor(track).name()));
    if (filled.x() >= 0)
        QVERIFY(probe::near(image.pixelColor(filled), lumetta::themeColor(), 3));
    else
        QVERIFY(probe::near(image.pixelColor(30, 11), probe::over(trackColor, kHost), 3));
    // Nothing outside the 4 px bar.
    const QPoint off = orientation == Qt::Horizontal ? track + QPoint(0, 5) : track + QPoint(5, 0);
    // Five pixels from the middle line is well past the bar's half width of 2 px.
    QVERIFY(probe::near(image.pixelColor(off), kHost, 1));
}

// The value is pos / length * max, truncated and held within the range, with no allowance for a
// handle. 128 / 256 * 255 = 127.5 gives 127. Vertical sliders count from the bottom, so 25 of 100
// leaves 75 / 100 * 10 = 7.5 and gives 7.
void tst_Slider::clickable_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("clicks");
    QTest::newRow("128 of 256") << Qt::Horizontal << 0 << 255 << 256 << 128 << 127 << 1;
    // 30 / 100 * 100 = 30 is raised to the minimum of 50. Were the minimum part of the sum, the
    // result would be 50 + 0.3 * 50 = 65.
    QTest::newRow("minimum takes no part") << Qt::Horizontal << 50 << 100 << 100 << 30 << 50 << 1;
    QTest::newRow("vertical from the bottom") << Qt::Vertical << 0 << 10 << 100 << 25 << 7 << 1;
    QTest::newRow("huge maximum clamps") << Qt::Horizontal << 0 << INT_MAX << 100 << 150 << INT_MAX << 1;
    // There is no length to divide by, so the press leaves the value at 20 and emits nothing.
    QTest::newRow("zero width: nothing") << Qt::Horizontal << 0 << 100 << 0 << 0 << 20 << 0;
}

void tst_Slider::clickable()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, length);
    QFETCH(int, pos);
    QFETCH(int, expected);
    QFETCH(int, clicks);

    QWidget parent;
    ClickableSlider slider(orientation, &parent);
    slider.setRange(min, max);
    // Set after the range, which limits it: in the row 50..100 the slider starts at 50, and with a
    // maximum of 10 it starts at 10.
    slider.setValue(20);
    if (orientation == Qt::Horizontal)
        slider.setFixedSize(length, 20);
    else
        slider.setFixedSize(20, length);
    QSignalSpy clicked(&slider, &ClickableSlider::clicked);
    const QPoint point = orientation == Qt::Horizontal ? QPoint(pos, 10) : QPoint(10, pos);
    QTest::mousePress(&slider, Qt::LeftButton, {}, point);
    QCOMPARE(slider.value(), expected);
    QCOMPARE(clicked.count(), clicks);
    // The signal has to carry the value after it was limited to the range, not the raw result.
    if (clicks)
        QCOMPARE(clicked.at(0).at(0).toInt(), expected);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, point);
}

void tst_Slider::hollowConfig()
{
    HollowHandleStyle defaults;
    QCOMPARE(defaults.config.value("groove.height").toInt(), 3);
    QCOMPARE(defaults.config.value("sub-page.color").value<QColor>(), QColor(255, 255, 255, 255));
    QCOMPARE(defaults.config.value("add-page.color").value<QColor>(), QColor(255, 255, 255, 64));
    QCOMPARE(defaults.config.value("handle.color").value<QColor>(), QColor(255, 255, 255, 255));
    QCOMPARE(defaults.config.value("handle.size").toSize(), QSize(28, 28));

    // The caller's entries are laid over the defaults, and unknown keys are kept. handle.size is
    // the exception: it is worked out from the other entries, so the 50 by 50 passed in gives way
    // to 24 by 24.
    HollowHandleStyle thin({{"handle.ring-width", 2}, {"handle.size", QSize(50, 50)}, {"extra", 1}});
    QCOMPARE(thin.config.value("handle.size").toSize(), QSize(24, 24));
    QCOMPARE(thin.config.value("handle.hollow-radius").toInt(), 6);
    QCOMPARE(thin.config.value("extra").toInt(), 1);
}

// The groove spans the full width, and its top is (28 - 3) / 2 = 12.5, cut to 12. The handle moves
// over the width less its own 28 px: value 50 puts it at (200 - 28) * 50 / 100 = 86, and 100 puts
// it at 172.
void tst_Slider::hollowRects_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("groove");
    QTest::addColumn<QRect>("handle");
    QTest::newRow("middle") << 200 << 50 << QRect(0, 12, 200, 3) << QRect(86, 0, 28, 28);
    QTest::newRow("end") << 200 << 100 << QRect(0, 12, 200, 3) << QRect(172, 0, 28, 28);
    QTest::newRow("start") << 200 << 0 << QRect(0, 12, 200, 3) << QRect(0, 0, 28, 28);
    // The travel of 0 - 28 is negative here and must not push the handle to the left of 0.
    QTest::newRow("zero width") << 0 << 50 << QRect(0, 12, 0, 3) << QRect(0, 0, 28, 28);
}

void tst_Slider::hollowRects()
{
    QFETCH(int, width);
    QFETCH(int, value);
    QFETCH(QRect, groove);
    QFETCH(QRect, handle);

    // Declared before the slider so that it is destroyed after it: setStyle() does not take
    // ownership, and the slider must not outlive its style.
    HollowHandleStyle style;
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setValue(value);
    slider.setStyle(&style);
    slider.setFixedSize(width, 28);
    QStyleOptionSlider opt;
    opt.initFrom(&slider);
    QCOMPARE(style.subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, &slider), groove);
    QCOMPARE(style.subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &slider), handle);
    // Sub-controls other than groove and handle are left to the base style, so the answer has to
    // equal that of the application's style.
    QCOMPARE(style.subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderTickmarks, &slider),
             QApplication::style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderTickmarks, &slider));
}

// The custom geometry is for horizontal sliders. A vertical one gets the base style's rectangles,
// and so does a call without a widget.
void tst_Slider::hollowLeavesOthersToBase()
{
    HollowHandleStyle style;
    QSlider slider(Qt::Vertical);
    slider.resize(28, 200);
    QStyleOptionSlider opt;
    opt.initFrom(&slider);
    // Has to be set by hand: initFrom() leaves the option horizontal, whatever the slider is. 99
    // is QSlider's default maximum.
    opt.orientation = Qt::Vertical;
    opt.maximum = 99;
    QCOMPARE(style.subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &slider),
             QApplication::style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &slider));
    QCOMPARE(style.subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, nullptr),
             QApplication::style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, nullptr));
}

// The ring column is the brightness of the ring, the hole column that of the centre. Hovering dims
// the ring to 153, which is 60 percent of 255. The last row is hovered and down at once, and down
// wins: the ring is at full strength and the centre is filled.
void tst_Slider::hollowDrawing_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("hole");
    QTest::newRow("resting") << false << false << 255 << 0;
    QTest::newRow("hovered") << true << false << 153 << 0;
    QTest::newRow("down") << true << true << 255 << 255;
}

// At value 50 the 28 px handle starts at x 86 in the 200 px slider, which puts its centre at (100,
// 14). The sample points are chosen around that.
void tst_Slider::hollowDrawing()
{
    QFETCH(bool, hovered);
    QFETCH(bool, down);
    QFETCH(int, ring);
    QFETCH(int, hole);

    HollowHandleStyle style;
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setValue(50);
    slider.setFixedSize(200, 28);
    slider.setSliderDown(down);
    const QImage image = drawHollow(style, slider, hovered ? QStyle::SC_SliderHandle : QStyle::SC_None);

    QCOMPARE(image.pixelColor(40, 13).red(), 255);       // sub-page
    QCOMPARE(image.pixelColor(150, 13).red(), 64);       // add-page, alpha 64 over black
    QCOMPARE(image.pixelColor(40, 16).red(), 0);         // below the 3 px groove
    // The hole has a radius of 6, so 8 px from the centre lies in the ring. The tolerance of 2
    // allows for blending.
    QVERIFY(qAbs(image.pixelColor(100, 6).red() - ring) <= 2); // in the ring, 8 px above the centre
    QCOMPARE(image.pixelColor(100, 14).red(), hole);     // the hole, or the disc while down
    // x 89 is inside the handle's rectangle but outside the resting ring. Black there shows that
    // the groove is interrupted; while down, the filled disc reaches this far.
    QCOMPARE(image.pixelColor(89, 13).red(), down ? 255 : 0); // no groove under the handle
}

QTEST_MAIN(tst_Slider)
#include "tst_slider.moc"
