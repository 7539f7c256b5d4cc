/*
 * Turns whole wheel notches into glides: wheelEvent queues each notch with its distance and tick
 * count, and a timer runs smoothMove, which adds up the shares of all queued notches and sends the
 * sum to the area's scroll bar. Turns that are not smoothed go straight to the native bar. The
 * timer runs only while the queue holds something.
 */
#include "toolkit/common/smooth_scroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDateTime>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumetta {

void sendToNativeScrollBar(QAbstractScrollArea *area, QWheelEvent *e)
{
    if (!area)
        return;
    const QPoint angle = e->angleDelta();
    QScrollBar *bar = qAbs(angle.x()) > qAbs(angle.y()) ? area->horizontalScrollBar() : area->verticalScrollBar();
    if (bar)
        QCoreApplication::sendEvent(bar, e);
}

SmoothScroll::SmoothScroll(QAbstractScrollArea *area, Qt::Orientation orientation)
    : widget(area)
    , orient(orientation)
    , smoothMoveTimer(new QTimer(area))
{
    // The timer is also the context object, so the connection that captures this ends with it.
    QObject::connect(smoothMoveTimer, &QTimer::timeout, smoothMoveTimer, [this] { smoothMove(); });
}

SmoothScroll::~SmoothScroll()
{
    delete smoothMoveTimer.data();
}

void SmoothScroll::setSmoothMode(SmoothMode mode)
{
    smoothMode = mode;
}

void SmoothScroll::wheelEvent(QWheelEvent *e)
{
    const QPoint angle = e->angleDelta();
    double delta = angle.y() != 0 ? angle.y() : angle.x();
    // A turn that is no multiple of 120, as fine-grained devices send, is already smooth and goes
    // to the native bar.
    if (smoothMode == SmoothMode::NO_SMOOTH || std::abs(int(delta)) % 120 != 0) {
        sendToNativeScrollBar(widget, e);
        return;
    }

    const qint64 now = QDateTime::currentDateTime().toMSecsSinceEpoch();
    scrollStamps.push_back(now);
    // The stamp just pushed ends this loop, so the deque is never empty here.
    while (now - scrollStamps.front() > STAMP_WINDOW_MS)
        scrollStamps.pop_front();
    const double ratio = std::min(double(scrollStamps.size()) / ACCELERATION_NOTCHES, 1.0);

    lastWheelPos = e->position();
    lastWheelGlobalPos = e->globalPosition();

    stepsTotal = double(fps) * duration / 1000;
    // A lone notch of 120 becomes 180, then gains 180 * 1 * 1/15 = 12, so 192 in all; from 15
    // notches within the window on, the gain is the full 180.
    delta *= stepRatio;
    if (acceleration > 0)
        delta += delta * acceleration * ratio;

    stepsLeftQueue.push_back({delta, stepsTotal});
    if (smoothMoveTimer)
        smoothMoveTimer->start(int(1000 / fps));
}

void SmoothScroll::stop()
{
    // The stamps stay, so a notch soon after still counts the earlier ones towards its
    // acceleration.
    stepsLeftQueue.clear();
    if (smoothMoveTimer)
        smoothMoveTimer->stop();
}

void SmoothScroll::smoothMove()
{
    double totalDelta = 0;
    for (GlideEntry &entry : stepsLeftQueue) {
        totalDelta += subDelta(entry.delta, entry.stepsLeft);
        entry.stepsLeft -= 1;
    }
    // The exact comparison relies on a whole stepsTotal, such as 60 * 400 / 1000 = 24.
    while (!stepsLeftQueue.empty() && stepsLeftQueue.front().stepsLeft == 0)
        stepsLeftQueue.pop_front();

    // Halves go to the even neighbour; the lost fraction is not carried over.
    // Clamped first: a sum past the int range would convert to INT_MIN and scroll the wrong way.
    constexpr double kLimit = std::numeric_limits<int>::max();
    const int t = int(std::nearbyint(std::clamp(totalDelta, -kLimit, kLimit)));
    const QPoint pixelDelta = orient == Qt::Vertical ? QPoint(t, 0) : QPoint(0, t);
    QWheelEvent e(lastWheelPos, lastWheelGlobalPos, pixelDelta, QPoint(t, 0), Qt::LeftButton, Qt::NoModifier,
                  Qt::ScrollBegin, false);

    if (widget) {
        QScrollBar *bar = orient == Qt::Vertical ? widget->verticalScrollBar() : widget->horizontalScrollBar();
        // The receiver may destroy the area, and this object with it (which takes the timer along).
        const QPointer<QTimer> alive = smoothMoveTimer;
        if (bar)
            QApplication::sendEvent(bar, &e);
        if (!alive)
            return;
    }

    if (stepsLeftQueue.empty() && smoothMoveTimer)
        smoothMoveTimer->stop();
}

double SmoothScroll::subDelta(double delta, double stepsLeft) const
{
    const double m = stepsTotal / 2;
    // The distance from the middle of the glide. With 24 steps m is 12, so LINEAR gives 0 at the
    // first tick and delta / 12 at the middle one, and its 24 shares add up to delta.
    const double x = std::abs(stepsTotal - stepsLeft - m);

    switch (smoothMode) {
    case SmoothMode::NO_SMOOTH:
        return 0;
    case SmoothMode::CONSTANT:
        return delta / stepsTotal;
    case SmoothMode::LINEAR:
        return (2 * delta / stepsTotal) * (m - x) / m;
    case SmoothMode::QUADRATI:
        return (0.75 / m) * (1 - x * x / m / m) * delta;
    case SmoothMode::COSINE:
        return (std::cos(x * M_PI / m) + 1) / (2 * m) * delta;
    }
    return 0;
}

} // namespace lumetta
