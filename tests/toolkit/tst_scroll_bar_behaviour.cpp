/*
 * Drives the toolkit's scroll bars and the wheel delegate with synthetic mouse, hover and wheel
 * events, and compares values, signals, thumb geometry and animation state with numbers worked out
 * by hand. A bar is built on a scroll area and mirrors that area's native bar, its partner, so
 * most tests move one side and read the other. Plain bars answer at once, while smooth bars glide
 * through an animation and also keep a separate target that relative scrolling adds to. The pixel
 * numbers rest on the fixed area sizes set here: change a size and the expected values change with
 * it.
 */
#include "toolkit/common/smooth_scroll.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <limits>
#include <memory>

using lumetta::SmoothScrollDelegate;

namespace {

// A shown scroll area. Vertical: 300 x 500, so the bar is 12 x 498; horizontal: 500 x 300.
// The partner's range is set once the bar exists, as hosts that build their bars
// in their constructors see it.
struct Host
{
    // The area is shown before a bar exists, so a bar built later finds its host already laid out
    // at the size the numbers assume.
    explicit Host(Qt::Orientation orient)
        : orient(orient)
    {
        area.resize(orient == Qt::Vertical ? QSize(300, 500) : QSize(500, 300));
        area.show();
    }
    // The area becomes the bar's parent and deletes it, so tests hold the returned pointer without
    // freeing it. The range always starts at 0; a test that needs another minimum builds its bar
    // directly.
    template <typename Bar>
    Bar *bar(int maximum)
    {
        auto *b = new Bar(orient, &area);
        partner()->setRange(0, maximum);
        return b;
    }
    QScrollBar *partner()
    {
        return orient == Qt::Vertical ? area.verticalScrollBar() : area.horizontalScrollBar();
    }
    // A point on the bar: `along` its axis, `across` from its start.
    static QPoint at(Qt::Orientation orient, int along, int across)
    {
        // Lets one data row serve both orientations: along 300, across 2 is the point (2, 300) on
        // a vertical bar and (300, 2) on a horizontal one.
        return orient == Qt::Vertical ? QPoint(across, along) : QPoint(along, across);
    }

    Qt::Orientation orient;
    QAbstractScrollArea area;
};

// Only the angle delta is filled; the pixel delta stays null. In Qt's units 120 is one notch of a
// common wheel, and a negative y scrolls down, a negative x to the right.
QWheelEvent wheel(QPoint angle)
{
    return QWheelEvent(QPointF(20, 20), QPointF(20, 20), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is no test itself:
// it fills the rows for the slot of the same name, so the two names and their column names must
// stay in step.
class tst_ScrollBarBehaviour : public QObject
{
    Q_OBJECT

private slots:
    void press_data();
    void press();
    void drag_data();
    void drag();
    void dragNeverAnimates();
    void shortHoverNeverExpands();
    void handleThickness_data();
    void handleThickness();
    void builtOnScrolledHost();
    void hugeRanges_data();
    void hugeRanges();

    void smoothDuration_data();
    void smoothDuration();
    void smoothTarget_data();
    void smoothTarget();
    void smoothPressKeepsTarget();
    void smoothSetValueDuringGlide_data();
    void smoothSetValueDuringGlide();

    void delegateWheel_data();
    void delegateWheel();
    void delegateWheelToSmoothScroll();
    void delegateOnItemViews();
    void delegatePolicies();
};

// Thumb at value 0 spans 14..169 along (156 long), the slide is 314, the bar 498.
void tst_ScrollBarBehaviour::press_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<int>("startValue");
    QTest::addColumn<int>("along");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("pressedSignal");

    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        const char *name = o == Qt::Vertical ? "vertical" : "horizontal";
        // Far end of the thumb to the pointer: trunc((300 − 156 − 14) / 314 × 1000).
        QTest::addRow("%s: track past the thumb", name) << o << 0 << 300 << 2 << 414 << true;
        // Near end to the pointer: trunc((100 − 14) / 314 × 1000).
        QTest::addRow("%s: track before the thumb", name) << o << 1000 << 100 << 2 << 273 << true;
        // The far end of the thumb is brought to the pointer: 484 − 156 − 14 = 314, the whole
        // slide, hence the maximum.
        QTest::addRow("%s: last pixel of the slide region", name) << o << 0 << 484 << 2 << 1000 << true;
        // Coming from the maximum, the near end goes to the pointer: 14 − 14 = 0 pixels of slide,
        // hence value 0.
        QTest::addRow("%s: first pixel of the slide region", name) << o << 1000 << 14 << 2 << 0 << true;
        // Across 7 matters here: the resting thumb covers only 6..8 of the 12 px, while the across
        // 2 of the other rows misses it even where the along position would match.
        QTest::addRow("%s: on the thumb", name) << o << 0 << 50 << 7 << 0 << false;
        // Pixel 13 is one short of the slide region, which starts at 14. The value must stay at
        // 500, with no pressed signal.
        QTest::addRow("%s: start end zone", name) << o << 500 << 13 << 2 << 500 << false;
        // Pixel 485 is one past the last slide pixel, 484, so this row and the one for 484 pin the
        // boundary from both sides.
        QTest::addRow("%s: far end zone", name) << o << 500 << 485 << 2 << 500 << false;
    }
}

// Presses once at the row's point and checks bar, partner and signals before releasing at the same
// point. The press has to act by itself, without any mouse move.
void tst_ScrollBarBehaviour::press()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(int, startValue);
    QFETCH(int, along);
    QFETCH(int, across);
    QFETCH(int, value);
    QFETCH(bool, pressedSignal);

    Host host(orient);
    auto *bar = host.bar<ScrollBar>(1000);
    // The start value is set on the partner, so the next check also proves that the bar follows
    // its partner without waiting for the event loop.
    host.partner()->setValue(startValue);
    QCOMPARE(bar->value(), startValue);
    QSignalSpy pressed(bar, &ScrollBar::sliderPressed);
    QSignalSpy released(bar, &ScrollBar::sliderReleased);

    const QPoint pos = Host::at(orient, along, across);
    QTest::mousePress(bar, Qt::LeftButton, {}, pos);
    // The slider counts as down in every row, also on the thumb and in the end zones, where no
    // pressed signal is sent.
    QVERIFY(bar->isSliderDown());
    QCOMPARE(bar->value(), value);
    QCOMPARE(host.partner()->value(), value);
    QCOMPARE(pressed.count(), pressedSignal ? 1 : 0);

    QTest::mouseRelease(bar, Qt::LeftButton, {}, pos);
    QVERIFY(!bar->isSliderDown());
    // The release is announced once in every row, so a listener can get a released signal without
    // a pressed one before it.
    QCOMPARE(released.count(), 1);
}

void tst_ScrollBarBehaviour::drag_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("startValue");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("value");

    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        const char *name = o == Qt::Vertical ? "vertical" : "horizontal";
        // 1000 / 314 per pixel: dropping each step's fraction would stop at 942.
        QTest::addRow("%s: pixel by pixel over the slide", name) << o << 1000 << 0 << 1 << 314 << 1000;
        // From the maximum the thumb starts at 14 + 314 = 328, which leaves exactly 314 single
        // steps back to 0.
        QTest::addRow("%s: pixel by pixel back", name) << o << 1000 << 1000 << -1 << 314 << 0;
        // One move of 157 is half of the 314 px slide, so the value is 500, the same as many small
        // steps would give.
        QTest::addRow("%s: half the slide in one move", name) << o << 1000 << 0 << 157 << 1 << 500;
        // 400 px is more than the 314 px slide; the value stops at the maximum and does not run
        // past it.
        QTest::addRow("%s: beyond the end clamps", name) << o << 1000 << 0 << 400 << 1 << 1000;
        // Large range: the 30 px thumb leaves a slide of 440.
        QTest::addRow("%s: slow drag on a long range", name) << o << 100000 << 0 << 1 << 44 << 10000;
    }
}

// Moves the mouse in equal steps from a point on the thumb and checks the sum at the end.
// Fractions must carry over from move to move, or the rows with 1 px steps fall short.
void tst_ScrollBarBehaviour::drag()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(int, maximum);
    QFETCH(int, startValue);
    QFETCH(int, step);
    QFETCH(int, steps);
    QFETCH(int, value);

    Host host(orient);
    auto *bar = host.bar<ScrollBar>(maximum);
    host.partner()->setValue(startValue);
    QSignalSpy moved(bar, &ScrollBar::sliderMoved);

    // Start on the thumb, so the press itself changes nothing.
    const int thumbStart = orient == Qt::Vertical ? bar->handle->y() : bar->handle->x();
    // Ten pixels in is on the thumb for both lengths used, 156 and 30.
    int along = thumbStart + 10;
    QTest::mousePress(bar, Qt::LeftButton, {}, Host::at(orient, along, 7));
    QCOMPARE(bar->value(), startValue);
    for (int i = 0; i < steps; ++i) {
        along += step;
        QTest::mouseMove(bar, Host::at(orient, along, 7));
    }
    // Each mouse move sends one sliderMoved, including the move that ends in a clamp.
    QCOMPARE(moved.count(), steps);
    QCOMPARE(bar->value(), value);
    QCOMPARE(host.partner()->value(), value);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, Host::at(orient, along, 7));
}

// A drag has to take over from a running glide: the animation stops, and the target is pulled to
// the dragged value. A target left behind would make the next relative scroll start from a stale
// place.
void tst_ScrollBarBehaviour::dragNeverAnimates()
{
    Host host(Qt::Vertical);
    auto *bar = host.bar<SmoothScrollBar>(1000);
    bar->setValue(600);
    QCOMPARE(bar->ani->state(), QAbstractAnimation::Running);

    // The glide toward 600 is still under way, so the thumb's place is read at the moment of the
    // press and not calculated from the value.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(7, bar->handle->y() + 5));
    QTest::mouseMove(bar, QPoint(7, bar->handle->y() + 5 + 31));
    QCOMPARE(bar->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(bar->targetValue(), bar->value());
    const int dragged = bar->value();
    // The thumb has followed the first move, so reading its y again gives a point further down the
    // bar. The same expression therefore drags on instead of repeating the old position.
    QTest::mouseMove(bar, QPoint(7, bar->handle->y() + 5 + 31));
    QCOMPARE(bar->ani->state(), QAbstractAnimation::Stopped);
    QVERIFY(bar->value() > dragged);
    QCOMPARE(bar->targetValue(), bar->value());
}

// Expanding and collapsing are both delayed, so a fast change of mind must cancel out in either
// direction. Enter and leave are sent back to back, with no event loop in between for a delayed
// call to run in.
void tst_ScrollBarBehaviour::shortHoverNeverExpands()
{
    Host host(Qt::Vertical);
    auto *bar = host.bar<ScrollBar>(1000);
    QEnterEvent enter(QPointF(5, 50), QPointF(5, 50), bar->mapToGlobal(QPointF(5, 50)));
    QApplication::sendEvent(bar, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);

    // Both delayed calls have run once a later single shot fires.
    QTimer probe;
    probe.setSingleShot(true);
    QSignalSpy fired(&probe, &QTimer::timeout);
    // The probe waits 50 ms longer than the hover delay. Checking earlier would pass merely
    // because the delayed call had not run yet.
    probe.start(ScrollBar::HOVER_DELAY + 50);
    QVERIFY(fired.wait());
    QVERIFY(!bar->isExpanded());
    QCOMPARE(bar->groove->getOpacity(), 0.0);

    // Coming back within the delay keeps an expanded bar expanded.
    QApplication::sendEvent(bar, &enter);
    // The expanded state has to be reached first, otherwise the quick leave and enter below would
    // have nothing to preserve.
    QTRY_VERIFY(bar->isExpanded());
    QApplication::sendEvent(bar, &leave);
    QApplication::sendEvent(bar, &enter);
    probe.start(ScrollBar::HOVER_DELAY + 50);
    QVERIFY(fired.wait());
    QVERIFY(bar->isExpanded());
}

void tst_ScrollBarBehaviour::handleThickness_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("thickness");

    // A 3000 ms fade from 0 to 1: the time in ms is the opacity in thousandths of three.
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        const char *name = o == Qt::Vertical ? "vertical" : "horizontal";
        QTest::addRow("%s: transparent", name) << o << 0 << 3;
        // The thickness is 3 plus the truncated triple of the opacity: 999 / 3000 × 3 = 0.999
        // still adds nothing, while 1000 gives exactly 1 and thus 4 px.
        QTest::addRow("%s: just below a third", name) << o << 999 << 3;
        QTest::addRow("%s: a third", name) << o << 1000 << 4;
        QTest::addRow("%s: just below two thirds", name) << o << 1999 << 4;
        QTest::addRow("%s: two thirds", name) << o << 2000 << 5;
        // 2990 / 3000 × 3 = 2.99, truncated to 2, so the thumb stays at 5 px until the fade is
        // complete.
        QTest::addRow("%s: almost opaque", name) << o << 2990 << 5;
        QTest::addRow("%s: opaque", name) << o << 3000 << 6;
    }
}

void tst_ScrollBarBehaviour::handleThickness()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(int, time);
    QFETCH(int, thickness);

    Host host(orient);
    auto *bar = host.bar<ScrollBar>(1000);
    host.partner()->setValue(500);
    QPropertyAnimation *fade = bar->groove->opacityAni;
    // The test takes over the groove's own animation rather than setting an opacity, so the thumb
    // is resized by the same property writes as in a real fade.
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(3000);
    // A stopped animation writes no property: hold it paused at the moment wanted.
    fade->start();
    // Paused, the animation does not advance with the clock, so the opacity stays exactly at the
    // time set next.
    fade->pause();
    // Every step of the fade thickens the thumb, truncated, and keeps its outer side 3 px in.
    fade->setCurrentTime(time);
    QCOMPARE(bar->groove->getOpacity(), time / 3000.0);
    const QRect thumb = bar->handle->geometry();
    if (orient == Qt::Vertical) {
        QCOMPARE(thumb.width(), thickness);
        // The thumb grows inward only: its last pixel stays at 12 − 3 − 1 = 8, so 3 px cover 6..8
        // and 6 px cover 3..8. The 1 is there because QRect::right() is the last pixel inside the
        // rectangle.
        QCOMPARE(thumb.right(), ScrollBar::THICKNESS - ScrollBar::HANDLE_GAP - 1);
        // Value 500 of 1000 is half of the 314 px slide, added to the 14 px before it; the fade
        // must not shift the thumb along the bar.
        QCOMPARE(thumb.top(), 14 + 157);
    } else {
        QCOMPARE(thumb.height(), thickness);
        QCOMPARE(thumb.bottom(), ScrollBar::THICKNESS - ScrollBar::HANDLE_GAP - 1);
        QCOMPARE(thumb.left(), 14 + 157);
    }
}

void tst_ScrollBarBehaviour::builtOnScrolledHost()
{
    QAbstractScrollArea area;
    area.resize(300, 500);
    // The range is there before the bar is, unlike in Host, so the bar has to take it from the
    // partner on its own instead of learning it from a later change.
    area.verticalScrollBar()->setRange(0, 1000);
    area.show();
    auto *bar = new ScrollBar(Qt::Vertical, &area);
    // The thumb has the length of the placed bar, not of its first size.
    QCOMPARE(bar->handle->geometry(), QRect(6, 14, 3, 156));
    area.verticalScrollBar()->setValue(500);
    QCOMPARE(bar->handle->geometry(), QRect(6, 14 + 157, 3, 156));
}

// ---------------------------------------------------------------- smooth bar

void tst_ScrollBarBehaviour::hugeRanges_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    constexpr int kMax = std::numeric_limits<int>::max();
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        const char *name = o == Qt::Vertical ? "vertical" : "horizontal";
        QTest::addRow("%s: 0 to the largest int", name) << o << 0 << kMax;
        // The span is 4,000,000,000, more than a 32-bit int holds, although both ends fit. A plain
        // maximum − minimum in int would overflow here.
        QTest::addRow("%s: minus to plus two billion", name) << o << -2000000000 << 2000000000;
        QTest::addRow("%s: the whole int", name) << o << std::numeric_limits<int>::min() << kMax;
    }
}

void tst_ScrollBarBehaviour::hugeRanges()
{
    QFETCH(Qt::Orientation, orient);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    Host host(orient);
    // Built without Host::bar, which would set a range starting at 0.
    auto *bar = new ScrollBar(orient, &host.area);
    host.partner()->setRange(minimum, maximum);
    const auto along = [&](const QRect &r) { return orient == Qt::Vertical ? r.y() : r.x(); };
    const auto length = [&](const QRect &r) { return orient == Qt::Vertical ? r.height() : r.width(); };
    const int barLength = orient == Qt::Vertical ? bar->height() : bar->width();

    // The thumb keeps its least length and stays inside the bar, in order.
    QList<int> positions;
    // The bounds are widened before they are added, so the middle is computed in 64 bits. For the
    // whole int it is (−2147483648 + 2147483647) / 2, which truncates to 0.
    for (const qint64 value : {qint64(minimum), (qint64(minimum) + maximum) / 2, qint64(maximum)}) {
        host.partner()->setValue(int(value));
        QCOMPARE(bar->value(), int(value));
        const QRect thumb = bar->handle->geometry();
        QVERIFY2(length(thumb) >= ScrollBar::MIN_HANDLE_LENGTH && length(thumb) < barLength,
                 qPrintable(QString::number(length(thumb))));
        QVERIFY2(along(thumb) >= 0 && along(thumb) + length(thumb) <= barLength,
                 qPrintable(QStringLiteral("%1 + %2").arg(along(thumb)).arg(length(thumb))));
        positions << along(thumb);
    }
    // Strictly rising positions catch a wrapped calculation that happens to land inside the bar,
    // which the bounds checks alone would let through.
    QVERIFY2(positions[0] < positions[1] && positions[1] < positions[2], qPrintable(QString::number(positions[1])));

    // A press on the track past the thumb moves forward, within the range.
    host.partner()->setValue(minimum);
    // Half the bar is 249, well past a shortest thumb resting at the start, and across 2 misses
    // the thumb. The value must land above the minimum, which a wrapped span could turn around.
    QTest::mousePress(bar, Qt::LeftButton, {}, Host::at(orient, barLength / 2, 2));
    QVERIFY2(bar->value() > minimum && bar->value() <= maximum, qPrintable(QString::number(bar->value())));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, Host::at(orient, barLength / 2, 2));
}

void tst_ScrollBarBehaviour::smoothDuration_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<QEasingCurve::Type>("easing");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("expected");

    // Below 50 units the glide is shortened to the truncated duration × distance / 70: 500 × 49 /
    // 70 = 350. At 50 units the full 500 ms apply, so the time jumps between these two rows.
    QTest::newRow("49 units") << -1 << QEasingCurve::OutCubic << 49 << 350;
    QTest::newRow("50 units") << -1 << QEasingCurve::OutCubic << 50 << 500;
    QTest::newRow("1 unit") << -1 << QEasingCurve::OutCubic << 1 << 7;
    // 500 × 10 / 70 = 71.4, truncated to 71.
    QTest::newRow("10 units") << -1 << QEasingCurve::OutCubic << 10 << 71;
    // The curve heads for 1200 while the shown value is held at 1000. OutCubic passes 1000 / 1200
    // of its way after about 225 ms, and the animation still runs its full 500.
    QTest::newRow("beyond the range") << -1 << QEasingCurve::OutCubic << 1200 << 500;
    // 1 × 49 / 70 truncates to 0 ms, so this glide is over before setValue returns.
    QTest::newRow("1 ms, short") << 1 << QEasingCurve::OutCubic << 49 << 0;
    QTest::newRow("1 ms, long") << 1 << QEasingCurve::OutCubic << 50 << 1;
    // 300 × 35 / 70 = 150: the shortening starts from the configured duration, not from the
    // default.
    QTest::newRow("300 ms OutQuad") << 300 << QEasingCurve::OutQuad << 35 << 150;
}

void tst_ScrollBarBehaviour::smoothDuration()
{
    QFETCH(int, duration);
    QFETCH(QEasingCurve::Type, easing);
    QFETCH(int, target);
    QFETCH(int, expected);

    Host host(Qt::Vertical);
    auto *bar = host.bar<SmoothScrollBar>(1000);
    // A duration of −1 in a row means that the bar keeps the duration and easing it was built
    // with.
    if (duration >= 0)
        bar->setScrollAnimation(duration, easing);
    QSignalSpy finished(bar->ani, &QAbstractAnimation::finished);
    // Each value shown, with the glide's own time when it showed: a stalled
    // machine may skip steps, but the glide keeps its clock.
    QList<std::pair<int, int>> steps;
    QObject::connect(bar, &ScrollBar::valueChanged, bar, [&] { steps.append({bar->ani->currentTime(), bar->value()}); });
    bar->setValue(target);
    QCOMPARE(bar->ani->duration(), expected);
    QCOMPARE(bar->ani->easingCurve().type(), easing);
    // The shortened time belongs to this one glide; the configured duration is untouched, so the
    // next long glide gets its full length again.
    QCOMPARE(bar->duration, duration >= 0 ? duration : SmoothScrollBar::DEFAULT_DURATION);
    // A glide of 0 ms has already sent its finished signal, and waiting for another one would run
    // into the timeout.
    if (bar->ani->state() != QAbstractAnimation::Stopped)
        QVERIFY(finished.wait(expected + 10000));
    const int end = std::min(target, 1000);
    QCOMPARE(bar->value(), end);
    QCOMPARE(host.partner()->value(), end);

    // The glide ends on its own time, every value before on the curve at its
    // time (toward the target, held within the range): nothing jumps ahead.
    QCOMPARE(bar->ani->currentTime(), expected);
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.last().second, end);
    const QEasingCurve curve(easing);
    int shown = 0;
    for (const auto &[time, value] : steps) {
        QVERIFY(time >= 0 && time <= expected);
        QVERIFY2(value >= shown, qPrintable(QStringLiteral("%1 after %2").arg(value).arg(shown)));
        // With 0 ms there is no fraction to compute, and dividing by it must be avoided; the only
        // step is the finished glide.
        const double progress = expected > 0 ? curve.valueForProgress(double(time) / expected) : 1.0;
        // The shown value is a whole number, the curve is not, so a gap below 1 is allowed.
        // Halfway through the 49 unit glide the curve is at 49 × 0.875 = 42.875, and 42 passes.
        QVERIFY2(std::abs(value - std::min(target * progress, 1000.0)) < 1.0,
                 qPrintable(QStringLiteral("%1 at %2 ms of %3").arg(value).arg(time).arg(expected)));
        shown = value;
    }
    // The target is not touched by a plain setValue.
    QCOMPARE(bar->targetValue(), 0);
}

void tst_ScrollBarBehaviour::smoothTarget_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<int>("target");

    QTest::newRow("below the minimum") << QStringList{"scrollValue -120"} << 0;
    // The second notch comes while the first glide has hardly begun. It adds to the target of 120,
    // not to the value shown, or fast notches would be lost.
    QTest::newRow("notches add up") << QStringList{"scrollValue 120", "scrollValue 120"} << 240;
    QTest::newRow("scrollTo clamps") << QStringList{"scrollTo 5000"} << 1000;
    // resetValue puts the base for relative scrolling at 300, so 100 more leads to 400.
    QTest::newRow("reset then scroll") << QStringList{"resetValue 300", "scrollValue 100"} << 400;
    // The partner's jump to 700 does not count: the target goes from 100 to 150, and the bar
    // travels back from 700 to reach it.
    QTest::newRow("partner moves leave the target") << QStringList{"scrollValue 100", "partner 700", "scrollValue 50"} << 150;
}

void tst_ScrollBarBehaviour::smoothTarget()
{
    QFETCH(QStringList, ops);
    QFETCH(int, target);

    Host host(Qt::Vertical);
    auto *bar = host.bar<SmoothScrollBar>(1000);
    // The steps run without an event loop between them, so later ones meet glides that are still
    // under way.
    for (const QString &op : ops) {
        const QStringList parts = op.split(' ');
        const int v = parts.at(1).toInt();
        if (parts.at(0) == "scrollValue")
            bar->scrollValue(v);
        else if (parts.at(0) == "scrollTo")
            bar->scrollTo(v);
        else if (parts.at(0) == "resetValue")
            bar->resetValue(v);
        else
            host.partner()->setValue(v);
    }
    QCOMPARE(bar->targetValue(), target);
    // The target is set at once, but the value only arrives when the glide ends, hence the
    // retrying comparison.
    QTRY_COMPARE(bar->value(), target);
}

void tst_ScrollBarBehaviour::smoothPressKeepsTarget()
{
    Host host(Qt::Vertical);
    auto *bar = host.bar<SmoothScrollBar>(1000);
    // Without animation the value is there on return, which gives the press a settled thumb and a
    // known target.
    bar->scrollTo(100, false);
    QCOMPARE(bar->value(), 100);

    // The track jump animates, and the target is the value from before the jump.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 400));
    QCOMPARE(bar->ani->state(), QAbstractAnimation::Running);
    QCOMPARE(bar->targetValue(), 100);
    // 230 / 314 × 1000 = 732.5, truncated to 732: the landing place is computed as for a plain
    // bar, only the way there is animated.
    QTRY_COMPARE(bar->value(), int((400 - 156 - 14) / 314.0 * 1000));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 400));
}

void tst_ScrollBarBehaviour::smoothSetValueDuringGlide_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("useAni");
    QTest::addColumn<bool>("stillGliding");
    QTest::addColumn<int>("valueAfter");
    QTest::addColumn<int>("signalsAfter");
    QTest::addColumn<int>("finalValue");

    // -1: the value the bar holds at that moment.
    QTest::newRow("the current value leaves the glide running") << -1 << true << true << 0 << 0 << 600;
    // Setting the value already shown changes nothing even without animation, so it cannot be used
    // to stop a glide.
    QTest::newRow("the current value without animation") << -1 << false << true << 0 << 0 << 600;
    QTest::newRow("without animation: stops and jumps, clamped") << 1200 << false << false << 1000 << 1 << 1000;
    QTest::newRow("without animation: stops and jumps inside") << 300 << false << false << 300 << 1 << 300;
    // The value is still 0 right after the call, but the glide now ends at 200 and the old end of
    // 600 is forgotten.
    QTest::newRow("animated: restarts toward the new value") << 200 << true << true << 0 << 0 << 200;
}

void tst_ScrollBarBehaviour::smoothSetValueDuringGlide()
{
    QFETCH(int, target);
    QFETCH(bool, useAni);
    QFETCH(bool, stillGliding);
    QFETCH(int, valueAfter);
    QFETCH(int, signalsAfter);
    QFETCH(int, finalValue);

    Host host(Qt::Vertical);
    auto *bar = host.bar<SmoothScrollBar>(1000);
    bar->setValue(600);
    QCOMPARE(bar->ani->state(), QAbstractAnimation::Running);
    // The glide's steps need the event loop, so the value is still 0 here and the rows can name
    // exact values.
    QCOMPARE(bar->value(), 0);

    QSignalSpy changed(bar, &ScrollBar::valueChanged);
    bar->setValue(target < 0 ? bar->value() : target, useAni);
    QCOMPARE(bar->ani->state() == QAbstractAnimation::Running, stillGliding);
    QCOMPARE(bar->value(), valueAfter);
    QCOMPARE(changed.count(), signalsAfter);
    // The one signal carries the clamped value, 1000 for a request of 1200.
    if (signalsAfter)
        QCOMPARE(changed.first().first().toInt(), valueAfter);

    QTRY_COMPARE(bar->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(bar->value(), finalValue);
    QCOMPARE(host.partner()->value(), finalValue);
}

// ------------------------------------------------------------------- delegate

void tst_ScrollBarBehaviour::delegateWheel_data()
{
    QTest::addColumn<int>("vMax");
    QTest::addColumn<int>("hMax");
    QTest::addColumn<int>("vValue");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<int>("vTarget");
    QTest::addColumn<int>("hTarget");

    QTest::newRow("content fits") << 0 << 0 << 0 << QPoint(0, -120) << false << 0 << 0;
    QTest::newRow("down at the bottom") << 1000 << 0 << 1000 << QPoint(0, -120) << false << 0 << 0;
    // 1000 − 120 = 880; the bottom end blocks only turns that lead further down.
    QTest::newRow("up at the bottom") << 1000 << 0 << 1000 << QPoint(0, 120) << true << 880 << 0;
    QTest::newRow("up at the top") << 1000 << 0 << 0 << QPoint(0, 120) << false << 0 << 0;
    QTest::newRow("down from the top") << 1000 << 0 << 0 << QPoint(0, -120) << true << 120 << 0;
    // The sideways part has no range to move in, and that alone refuses the whole event, although
    // there is room to scroll down.
    QTest::newRow("diagonal, no horizontal range") << 1000 << 0 << 0 << QPoint(-120, -120) << false << 0 << 0;
    // With a horizontal range the event is taken, but only its vertical part is used: the
    // horizontal target stays 0.
    QTest::newRow("diagonal scrolls vertically only") << 1000 << 1000 << 0 << QPoint(-120, -120) << true << 120 << 0;
    QTest::newRow("sideways") << 1000 << 1000 << 0 << QPoint(-120, 0) << true << 0 << 120;
    QTest::newRow("no turn at all is consumed") << 1000 << 1000 << 0 << QPoint(0, 0) << true << 0 << 0;
}

void tst_ScrollBarBehaviour::delegateWheel()
{
    QFETCH(int, vMax);
    QFETCH(int, hMax);
    QFETCH(int, vValue);
    QFETCH(QPoint, angle);
    QFETCH(bool, consumed);
    QFETCH(int, vTarget);
    QFETCH(int, hTarget);

    QAbstractScrollArea area;
    area.resize(300, 500);
    area.verticalScrollBar()->setRange(0, vMax);
    area.horizontalScrollBar()->setRange(0, hMax);
    // With true the wheel moves the targets of the delegate's smooth bars, so exact numbers can be
    // checked. The default, used in delegateWheelToSmoothScroll, leaves the bars' animation
    // stopped.
    auto *delegate = new SmoothScrollDelegate(&area, true);
    area.verticalScrollBar()->setValue(vValue);
    QCOMPARE(delegate->vScrollBar->value(), vValue);
    // Moving the partner does not move the target. Without this reset it would still be 0, and the
    // notch up from 1000 would end at 0 instead of 880.
    delegate->vScrollBar->resetValue(vValue);

    QWheelEvent e = wheel(angle);
    // The filter is called directly because its return value is the point: false lets the event go
    // on to the viewport. The target columns are not read for such rows.
    QCOMPARE(delegate->eventFilter(area.viewport(), &e), consumed);
    if (consumed)
        QVERIFY(e.isAccepted());
    if (consumed) {
        QCOMPARE(delegate->vScrollBar->targetValue(), vTarget);
        QCOMPARE(delegate->hScrollBar->targetValue(), hTarget);
        QTRY_COMPARE(area.verticalScrollBar()->value(), vTarget);
        QTRY_COMPARE(area.horizontalScrollBar()->value(), hTarget);
    } else {
        QCOMPARE(delegate->vScrollBar->ani->state(), QAbstractAnimation::Stopped);
        QCOMPARE(area.verticalScrollBar()->value(), vValue);
    }

    // Anything but a wheel is left alone.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QVERIFY(!delegate->eventFilter(area.viewport(), &press));
}

void tst_ScrollBarBehaviour::delegateWheelToSmoothScroll()
{
    QAbstractScrollArea area;
    area.resize(300, 500);
    area.verticalScrollBar()->setRange(0, 1000);
    auto *delegate = new SmoothScrollDelegate(&area);
    area.show();

    QWheelEvent e = wheel(QPoint(0, -120));
    // Sent through the application this time, so the test also depends on the delegate having
    // installed its filter on the viewport.
    QApplication::sendEvent(area.viewport(), &e);
    QVERIFY(e.isAccepted());
    // Nothing moved yet: the steps come on the smooth scroller's timer.
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    QCOMPARE(delegate->vScrollBar->ani->state(), QAbstractAnimation::Stopped);
    QTRY_VERIFY(area.verticalScrollBar()->value() > 0);
    QCOMPARE(delegate->vScrollBar->value(), area.verticalScrollBar()->value());
}

void tst_ScrollBarBehaviour::delegateOnItemViews()
{
    QListWidget list;
    // The view owns the delegate, as the parent check on the table below confirms, so it needs no
    // variable and no delete.
    new SmoothScrollDelegate(&list);
    // Scrolling by item would count rows, and a target of 120 would mean 120 rows; by pixel it is
    // a distance.
    QCOMPARE(list.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(list.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(list.QAbstractScrollArea::horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(list.QAbstractScrollArea::verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The list keeps its native horizontal bar switched on but flattens it to no height, so it
    // takes no room. The table below has it switched off instead.
    QCOMPARE(list.horizontalScrollBar()->styleSheet(), QStringLiteral("QScrollBar:horizontal{height: 0px}"));

    QTableView table;
    auto *delegate = new SmoothScrollDelegate(&table);
    QCOMPARE(table.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(table.QAbstractScrollArea::horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(delegate->vScrollBar->parentWidget(), &table);
    QCOMPARE(delegate->parent(), &table);
}

void tst_ScrollBarBehaviour::delegatePolicies()
{
    QListWidget list;
    list.resize(200, 200);
    for (int i = 0; i < 100; ++i)
        list.addItem(QString::number(i));
    auto *delegate = new SmoothScrollDelegate(&list);
    list.show();
    // The view works out its range when it lays out its items, which may be after show(), so the
    // test has to wait for it.
    QTRY_VERIFY(delegate->vScrollBar->maximum() > 0);
    QVERIFY(delegate->vScrollBar->isVisible());

    // Policies set on the delegate act on its own bar. The native vertical bar stays off in both
    // directions, otherwise AlwaysOn would show two bars side by side.
    delegate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QVERIFY(!delegate->vScrollBar->isVisible());
    QCOMPARE(list.QAbstractScrollArea::verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    delegate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QVERIFY(delegate->vScrollBar->isVisible());
    QCOMPARE(list.QAbstractScrollArea::verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The list view's 0-px native horizontal bar is switched off by the first call.
    delegate->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QCOMPARE(list.QAbstractScrollArea::horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // AsNeeded must not leave the bar forced out of sight, but whether it shows is another matter,
    // so visibility is not checked.
    QVERIFY(!delegate->hScrollBar->isForceHidden());
}

QTEST_MAIN(tst_ScrollBarBehaviour)
#include "tst_scroll_bar_behaviour.moc"
