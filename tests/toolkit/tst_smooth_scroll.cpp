/*
 * Feeds hand-made wheel events to a SmoothScroll and checks what it sends on to the scroll bars of
 * a QScrollArea. A smoothed notch queues an entry in stepsLeftQueue and starts smoothMoveTimer,
 * whose ticks send synthetic wheel events while the test spins the event loop. A WheelRecorder on
 * the bar stores them and can call back into the test during a tick, which is how overlaps, mode
 * changes and destruction in mid-glide are staged. A glide of 24 ticks at 16 ms takes about 0.4 s,
 * well inside the 3 s timeouts.
 */
#include "toolkit/common/smooth_scroll.h"

#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using lumetta::SmoothMode;
using lumetta::SmoothScroll;

namespace {

// Copies of the fields under test, as the event itself is gone after delivery. eventFilter() fills
// them by position, so the member order must match its list.
struct Recorded
{
    QPoint angle;
    QPoint pixel;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    Qt::ScrollPhase phase;
    bool inverted;
};

// Records the wheel events that reach a scroll bar, leaving them unhandled.
class WheelRecorder : public QObject
{
public:
    explicit WheelRecorder(QObject *target) { target->installEventFilter(this); }
    QList<Recorded> events;
    // Runs inside the delivery, after the event is appended, so events.size() already counts the
    // current tick. It may delete the target, so nothing after the call may touch that.
    std::function<void()> afterEvent;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Wheel)
            return false;
        auto *w = static_cast<QWheelEvent *>(e);
        events.append({w->angleDelta(), w->pixelDelta(), w->buttons(), w->modifiers(), w->phase(), w->inverted()});
        if (afterEvent)
            afterEvent();
        // Returning true ends the delivery, so the bar itself never handles the event.
        return true;
    }
};

QWheelEvent wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QWheelEvent(QPointF(10, 20), QPointF(110, 220), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                       false);
}

// The x part carries the tick even when the vertical bar receives it; syntheticEventFields() pins
// this down.
QList<int> xs(const QList<Recorded> &events)
{
    QList<int> result;
    for (const Recorded &r : events)
        result << r.angle.x();
    return result;
}

} // namespace

Q_DECLARE_METATYPE(SmoothMode)

class tst_SmoothScroll : public QObject
{
    Q_OBJECT

private slots:
    void workedExample_data();
    void workedExample();
    void syntheticEventFields_data();
    void syntheticEventFields();
    void passThrough_data();
    void passThrough();
    void entryDelta_data();
    void entryDelta();
    void overlappingGlides();
    void modeChangeWhileGliding_data();
    void modeChangeWhileGliding();
    void timerDiesWithObject();
    void areaDestroyedMidGlide_data();
    void areaDestroyedMidGlide();
    void hugeTickKeepsDirection_data();
    void hugeTickKeepsDirection();
};

void tst_SmoothScroll::hugeTickKeepsDirection_data()
{
    QTest::addColumn<int>("angle");
    QTest::newRow("down") << -120;
    QTest::newRow("up") << 120;
}

// Converting a double beyond the int range is undefined in C++, so a tick has to be clamped first.
// The limits are symmetric: 2147483647 upward and -2147483647 downward, one above the int minimum.
void tst_SmoothScroll::hugeTickKeepsDirection()
{
    QFETCH(int, angle);

    QScrollArea area;
    WheelRecorder recorder(area.verticalScrollBar());
    SmoothScroll scroll(&area);
    scroll.setSmoothMode(SmoothMode::CONSTANT);
    // One share of the glide is far past the int range.
    scroll.stepRatio = 1e12;
    QWheelEvent e = wheel(QPoint(0, angle));
    scroll.wheelEvent(&e);
    QTRY_VERIFY_WITH_TIMEOUT(!scroll.smoothMoveTimer->isActive(), 3000);

    QVERIFY(!recorder.events.isEmpty());
    for (const int x : xs(recorder.events))
        QCOMPARE(x, angle > 0 ? std::numeric_limits<int>::max() : -std::numeric_limits<int>::max());
}

void tst_SmoothScroll::workedExample_data()
{
    QTest::addColumn<SmoothMode>("mode");
    QTest::addColumn<QList<int>>("deltas");

    // A constant glide sends 192 / 24 = 8 per tick. The other rows fit curves over d, the distance
    // from the thirteenth tick, rounded to whole numbers. Linear is 16 * (1 - d / 12): the second
    // tick has d = 11, and 1.33 is sent as 1.
    QTest::newRow("constant") << SmoothMode::CONSTANT << QList<int>(24, 8);
    QTest::newRow("linear") << SmoothMode::LINEAR
                            << QList<int>{0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 15, 13, 12, 11, 9, 8, 7, 5, 4, 3, 1};
    // Fits 12 * (1 - d * d / 144); d = 11 gives 1.92, sent as 2. Rounding each tick lets the sum
    // drift, here to 194 instead of 192.
    QTest::newRow("quadratic") << SmoothMode::QUADRATI
                               << QList<int>{0, 2, 4, 5, 7, 8, 9, 10, 11, 11, 12, 12, 12, 12, 12, 11, 11, 10, 9, 8, 7, 5, 4, 2};
    // Fits 8 * (1 + cos(pi * d / 12)); d = 11 gives 0.27, and the resulting 0 is still sent.
    QTest::newRow("cosine") << SmoothMode::COSINE
                            << QList<int>{0, 0, 1, 2, 4, 6, 8, 10, 12, 14, 15, 16, 16, 16, 15, 14, 12, 10, 8, 6, 4, 2, 1, 0};
}

void tst_SmoothScroll::workedExample()
{
    QFETCH(SmoothMode, mode);
    QFETCH(QList<int>, deltas);

    QScrollArea area;
    WheelRecorder recorder(area.verticalScrollBar());
    SmoothScroll scroll(&area);
    scroll.setSmoothMode(mode);

    QWheelEvent e = wheel(QPoint(0, 120));
    scroll.wheelEvent(&e);
    // The entry is queued before wheelEvent() returns. Its delta is 192 and not 120 because the
    // notch is scaled and accelerated; entryDelta() takes that apart.
    QCOMPARE(scroll.stepsLeftQueue.size(), size_t(1));
    QCOMPARE(scroll.stepsLeftQueue.front().delta, 192.0);
    QCOMPARE(scroll.stepsTotal, 24.0);
    QCOMPARE(scroll.smoothMoveTimer->interval(), 16);

    QTRY_VERIFY_WITH_TIMEOUT(!scroll.smoothMoveTimer->isActive(), 3000);
    QCOMPARE(xs(recorder.events), deltas);
    QVERIFY(scroll.stepsLeftQueue.empty());
}

void tst_SmoothScroll::syntheticEventFields_data()
{
    QTest::addColumn<Qt::Orientation>("orient");
    QTest::newRow("vertical") << Qt::Vertical;
    QTest::newRow("horizontal") << Qt::Horizontal;
}

void tst_SmoothScroll::syntheticEventFields()
{
    QFETCH(Qt::Orientation, orient);

    QScrollArea area;
    WheelRecorder vertical(area.verticalScrollBar());
    WheelRecorder horizontal(area.horizontalScrollBar());
    SmoothScroll scroll(&area, orient);
    scroll.setSmoothMode(SmoothMode::CONSTANT);

    // Each field differs from what the synthetic event must carry, so a value copied from the
    // source would show up.
    QWheelEvent e(QPointF(3, 4), QPointF(30, 40), QPoint(5, 5), QPoint(0, -120), Qt::RightButton,
                  Qt::ControlModifier, Qt::ScrollUpdate, true);
    scroll.wheelEvent(&e);
    QTRY_VERIFY_WITH_TIMEOUT(!scroll.smoothMoveTimer->isActive(), 3000);

    const QList<Recorded> &events = orient == Qt::Vertical ? vertical.events : horizontal.events;
    QCOMPARE((orient == Qt::Vertical ? horizontal : vertical).events.size(), 0);
    QCOMPARE(events.size(), 24);
    const Recorded &r = events.first();
    // -192 / 24 = -8, on the angle's x for both orientations, while the pixel delta moves to y for
    // the horizontal bar.
    QCOMPARE(r.angle, QPoint(-8, 0));
    QCOMPARE(r.pixel, orient == Qt::Vertical ? QPoint(-8, 0) : QPoint(0, -8));
    QCOMPARE(r.buttons, Qt::MouseButtons(Qt::LeftButton));
    QCOMPARE(r.modifiers, Qt::KeyboardModifiers(Qt::NoModifier));
    QCOMPARE(r.phase, Qt::ScrollBegin);
    QCOMPARE(r.inverted, false);
}

void tst_SmoothScroll::passThrough_data()
{
    QTest::addColumn<SmoothMode>("mode");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<bool>("smoothed");
    QTest::addColumn<bool>("toHorizontalBar");

    // The smoothing decision looks at y, or at x when y is 0, and needs a multiple of 120. So (90,
    // 0) is judged by 90, and (120, 60) by 60 although its x would qualify.
    QTest::newRow("no smoothing") << SmoothMode::NO_SMOOTH << QPoint(0, 120) << false << false;
    QTest::newRow("half notch") << SmoothMode::LINEAR << QPoint(0, 60) << false << false;
    QTest::newRow("touchpad 100") << SmoothMode::LINEAR << QPoint(0, 100) << false << false;
    QTest::newRow("horizontal fine turn goes to horizontal bar") << SmoothMode::LINEAR << QPoint(90, 0) << false << true;
    // QAbstractScrollArea routes by the larger part, 120 against 60, hence the horizontal bar.
    QTest::newRow("y wins over x") << SmoothMode::LINEAR << QPoint(120, 60) << false << true;
    QTest::newRow("two notches back") << SmoothMode::LINEAR << QPoint(0, -240) << true << false;
    QTest::newRow("three notches") << SmoothMode::LINEAR << QPoint(0, 360) << true << false;
    QTest::newRow("horizontal notch") << SmoothMode::LINEAR << QPoint(120, 0) << true << false;
    QTest::newRow("zero") << SmoothMode::LINEAR << QPoint(0, 0) << true << false;
}

void tst_SmoothScroll::passThrough()
{
    QFETCH(SmoothMode, mode);
    QFETCH(QPoint, angle);
    QFETCH(bool, smoothed);
    QFETCH(bool, toHorizontalBar);

    QScrollArea area;
    WheelRecorder vertical(area.verticalScrollBar());
    WheelRecorder horizontal(area.horizontalScrollBar());
    SmoothScroll scroll(&area);
    scroll.setSmoothMode(mode);

    QWheelEvent e = wheel(angle);
    scroll.wheelEvent(&e);
    QCOMPARE(scroll.smoothMoveTimer->isActive(), smoothed);
    QCOMPARE(scroll.scrollStamps.size(), size_t(smoothed ? 1 : 0));
    if (!smoothed) {
        // Handed on at once, unchanged, to the bar the area's own handling picks.
        const QList<Recorded> &got = toHorizontalBar ? horizontal.events : vertical.events;
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().angle, angle);
        QCOMPARE((toHorizontalBar ? vertical : horizontal).events.size(), 0);
    } else {
        // wheelEvent() sends nothing itself; the first tick waits for the timer. The ticks go to
        // the vertical bar even for a horizontal notch, and a zero notch still runs all 24.
        QCOMPARE(vertical.events.size() + horizontal.events.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!scroll.smoothMoveTimer->isActive(), 3000);
        QCOMPARE(vertical.events.size(), 24);
    }
}

void tst_SmoothScroll::entryDelta_data()
{
    QTest::addColumn<int>("recentStamps");
    QTest::addColumn<int>("staleStamps");
    QTest::addColumn<double>("accelerationWeight");
    QTest::addColumn<double>("delta");

    // The deltas fit 180 + 12 * n * acceleration, where n counts the recent stamps with the new
    // one and stops at 15: 192 for one, 204 for two, 360 for fifteen or more.
    QTest::newRow("isolated notch") << 0 << 0 << 1.0 << 192.0;
    QTest::newRow("second notch") << 1 << 0 << 1.0 << 204.0;
    QTest::newRow("stale stamps are dropped") << 0 << 20 << 1.0 << 192.0;
    QTest::newRow("fifteenth notch") << 14 << 0 << 1.0 << 360.0;
    QTest::newRow("beyond fifteen") << 30 << 0 << 1.0 << 360.0;
    QTest::newRow("no acceleration") << 30 << 0 << 0.0 << 180.0;
}

void tst_SmoothScroll::entryDelta()
{
    QFETCH(int, recentStamps);
    QFETCH(int, staleStamps);
    QFETCH(double, accelerationWeight);
    QFETCH(double, delta);

    QScrollArea area;
    SmoothScroll scroll(&area);
    scroll.acceleration = accelerationWeight;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Stale stamps go in first to keep the list in time order, oldest at the front.
    for (int i = 0; i < staleStamps; ++i)
        scroll.scrollStamps.push_back(now - 10000);
    for (int i = 0; i < recentStamps; ++i)
        scroll.scrollStamps.push_back(now - 100);

    QWheelEvent e = wheel(QPoint(0, 120));
    scroll.wheelEvent(&e);
    QCOMPARE(scroll.stepsLeftQueue.back().delta, delta);
    // The cap of 15 limits the delta, not the list, which holds 31 stamps in the longest rows.
    QCOMPARE(scroll.scrollStamps.size(), size_t(recentStamps + 1));
}

void tst_SmoothScroll::overlappingGlides()
{
    QScrollArea area;
    WheelRecorder recorder(area.verticalScrollBar());
    SmoothScroll scroll(&area);
    scroll.setSmoothMode(SmoothMode::CONSTANT);

    // The second notch comes right after the sixth tick of the first glide.
    size_t pending = 0;
    double secondDelta = 0;
    // The size check lets the second notch happen once, while the sixth event is still being
    // delivered, so wheelEvent() is re-entered from a running tick. The new entry must not join
    // that tick: its 24 ticks are numbers 7 to 30.
    recorder.afterEvent = [&] {
        if (recorder.events.size() != 6)
            return;
        QWheelEvent second = wheel(QPoint(0, 120));
        scroll.wheelEvent(&second);
        pending = scroll.stepsLeftQueue.size();
        secondDelta = scroll.stepsLeftQueue.back().delta;
    };
    QWheelEvent first = wheel(QPoint(0, 120));
    scroll.wheelEvent(&first);

    QTRY_VERIFY_WITH_TIMEOUT(!scroll.smoothMoveTimer->isActive(), 3000);
    // The glide ends 24 ticks after the second notch; both shares add up meanwhile.
    QCOMPARE(pending, size_t(2));
    QCOMPARE(secondDelta, 204.0);
    QCOMPARE(recorder.events.size(), 30);
    QCOMPARE(recorder.events.at(6).angle.x(), 16);   // 8 + 8.5 -> 16 (half to even)
    QCOMPARE(recorder.events.last().angle.x(), 8);   // 8.5 alone -> 8
}

void tst_SmoothScroll::modeChangeWhileGliding_data()
{
    QTest::addColumn<SmoothMode>("switchTo");
    QTest::addColumn<QList<int>>("deltas");

    // Six constant ticks, then the pending entry's remaining ticks in the new profile.
    QTest::newRow("no smoothing: the entry runs out with empty ticks")
        << SmoothMode::NO_SMOOTH << QList<int>(6, 8) + QList<int>(18, 0);
    // The entry keeps its position, so the cosine profile is entered at its seventh value. The
    // total distance is not preserved: 6 * 8 + 179 = 227 instead of 192.
    QTest::newRow("cosine: the rest follows the new profile")
        << SmoothMode::COSINE
        << QList<int>(6, 8) + QList<int>{8, 10, 12, 14, 15, 16, 16, 16, 15, 14, 12, 10, 8, 6, 4, 2, 1, 0};
}

void tst_SmoothScroll::modeChangeWhileGliding()
{
    QFETCH(SmoothMode, switchTo);
    QFETCH(QList<int>, deltas);

    QScrollArea area;
    WheelRecorder recorder(area.verticalScrollBar());
    SmoothScroll scroll(&area);
    scroll.setSmoothMode(SmoothMode::CONSTANT);
    recorder.afterEvent = [&] {
        if (recorder.events.size() == 6)
            scroll.setSmoothMode(switchTo);
    };
    QWheelEvent e = wheel(QPoint(0, 120));
    scroll.wheelEvent(&e);

    QTRY_VERIFY_WITH_TIMEOUT(!scroll.smoothMoveTimer->isActive(), 3000);
    QCOMPARE(xs(recorder.events), deltas);
    QVERIFY(scroll.stepsLeftQueue.empty());
}

void tst_SmoothScroll::timerDiesWithObject()
{
    QScrollArea area;
    QPointer<QTimer> timer;
    {
        SmoothScroll scroll(&area);
        timer = scroll.smoothMoveTimer;
        QWheelEvent e = wheel(QPoint(0, 120));
        scroll.wheelEvent(&e);
        QVERIFY(timer->isActive());
    }
    QVERIFY(!timer);

    // The other way round: the area goes first and takes the timer along.
    auto area2 = std::make_unique<QScrollArea>();
    SmoothScroll scroll(area2.get());
    QWheelEvent e = wheel(QPoint(0, 120));
    scroll.wheelEvent(&e);
    // The destructor of scroll still runs at the end of the test, after its area and timer are
    // gone, so both pointers must have cleared by then.
    area2.reset();
    QVERIFY(!scroll.smoothMoveTimer);
    QVERIFY(!scroll.widget);
}

void tst_SmoothScroll::areaDestroyedMidGlide_data()
{
    QTest::addColumn<bool>("ownedByArea");
    QTest::newRow("glide owned by a child of the area") << true;
    QTest::newRow("glide outlives the area") << false;
}

// With the holder, deleting the area also deletes the SmoothScroll whose tick is running, so the
// code after the send may use neither its members nor the bar. Without it the object survives and
// must notice that its widget and timer are gone.
void tst_SmoothScroll::areaDestroyedMidGlide()
{
    QFETCH(bool, ownedByArea);

    // A child of the area that owns the glide, as a delegate does.
    struct Holder : QObject
    {
        using QObject::QObject;
        std::unique_ptr<SmoothScroll> scroll;
    };

    auto area = std::make_unique<QScrollArea>();
    std::unique_ptr<SmoothScroll> outside;
    SmoothScroll *scroll = nullptr;
    if (ownedByArea) {
        auto *holder = new Holder(area.get());
        holder->scroll = std::make_unique<SmoothScroll>(area.get());
        scroll = holder->scroll.get();
    } else {
        outside = std::make_unique<SmoothScroll>(area.get());
        scroll = outside.get();
    }
    // In the owned case scroll dangles after the reset, so the test waits on this guarded pointer
    // instead.
    const QPointer<QTimer> timer = scroll->smoothMoveTimer;

    // The receiver of the third tick destroys the area, and with it the bar being sent to.
    auto *recorder = new WheelRecorder(area->verticalScrollBar());
    int received = 0;
    recorder->afterEvent = [&] {
        if (++received == 3)
            area.reset();
    };
    QWheelEvent e = wheel(QPoint(0, 120));
    scroll->wheelEvent(&e);

    QTRY_VERIFY_WITH_TIMEOUT(!timer, 3000);
    QCOMPARE(received, 3);
    if (!ownedByArea) {
        QVERIFY(!outside->widget);
        QVERIFY(!outside->smoothMoveTimer);
    }
    delete recorder;
}

QTEST_MAIN(tst_SmoothScroll)
#include "tst_smooth_scroll.moc"
