#pragma once

#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <deque>

class QAbstractScrollArea;
class QWheelEvent;

namespace lumetta {

// Per-tick profile of a wheel glide.
enum class SmoothMode { NO_SMOOTH = 0, CONSTANT = 1, LINEAR = 2, QUADRATI = 3, COSINE = 4 };

// What a scroll area's own wheel handling does with a turn: the native bar of the
// turn's main direction takes it. Calling the area's wheelEvent instead would
// re-enter a subclass's override.
void sendToNativeScrollBar(QAbstractScrollArea *area, QWheelEvent *e);

// Spreads each whole wheel notch over a glide of timer ticks, each tick sending
// its share to the area's native scroll bar as a synthetic wheel event. One
// instance serves one orientation of one scroll area; its owner hands it the
// wheel events to smooth.
class SmoothScroll
{
public:
    static constexpr int STAMP_WINDOW_MS = 500;
    static constexpr double ACCELERATION_NOTCHES = 15;

    struct GlideEntry
    {
        double delta;
        double stepsLeft;
    };

    explicit SmoothScroll(QAbstractScrollArea *widget, Qt::Orientation orient = Qt::Vertical);
    ~SmoothScroll();
    SmoothScroll(const SmoothScroll &) = delete;
    SmoothScroll &operator=(const SmoothScroll &) = delete;

    void setSmoothMode(SmoothMode smoothMode);
    // Neither accepts nor ignores the event: the caller decides.
    void wheelEvent(QWheelEvent *e);
    // Ends the glide under way: the view stays where it is now.
    void stop();

    QPointer<QAbstractScrollArea> widget;
    Qt::Orientation orient;
    int fps = 60;
    int duration = 400;
    double stepsTotal = 0;
    double stepRatio = 1.5;
    double acceleration = 1;
    std::deque<qint64> scrollStamps;
    std::deque<GlideEntry> stepsLeftQueue;
    // A Qt child of the area, removed with this object so it never ticks into a dead one.
    QPointer<QTimer> smoothMoveTimer;
    SmoothMode smoothMode = SmoothMode::LINEAR;
    QPointF lastWheelPos;
    QPointF lastWheelGlobalPos;

private:
    void smoothMove();
    double subDelta(double delta, double stepsLeft) const;
};

} // namespace lumetta
