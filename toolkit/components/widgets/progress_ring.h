#pragma once

#include "toolkit/components/widgets/progress_bar.h"

#include <QParallelAnimationGroup>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

class QPainter;

namespace lumetta {

// Qt arc angles are sixteenths of a degree.
constexpr int kFullCircle = 5760;
constexpr int kTwelveOClock = 1440;

// The ring's stroke centre line: a circle at the widget's left, centred vertically.
QRectF ringRect(const QSize &size, int strokeWidth);

} // namespace lumetta

// A circular determinate indicator: everything but the painting is ProgressBar's.
class ProgressRing : public ProgressBar
{
    Q_OBJECT
    Q_PROPERTY(int strokeWidth READ getStrokeWidth WRITE setStrokeWidth)
public:
    static constexpr int RING_SIZE = 100;
    static constexpr int STROKE_WIDTH = 6;
    static constexpr QColor LIGHT_TRACK_COLOR{0, 0, 0, 34};
    static constexpr QColor DARK_TRACK_COLOR{255, 255, 255, 34};

    explicit ProgressRing(QWidget *parent = nullptr, bool useAni = true);

    int getStrokeWidth() const { return _strokeWidth; }
    void setStrokeWidth(int w);
    // Whole degrees of the value arc, clockwise from twelve o'clock.
    int arcDegrees() const;

protected:
    virtual void _drawText(QPainter *painter, const QString &text);
    void paintEvent(QPaintEvent *e) override;

private:
    int _strokeWidth = STROKE_WIDTH;
};

// A spinner: an arc that turns clockwise while it grows to half a circle and back.
class IndeterminateProgressRing : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(int startAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(int spanAngle READ spanAngle WRITE setSpanAngle)
    Q_PROPERTY(int strokeWidth READ getStrokeWidth WRITE setStrokeWidth)
public:
    static constexpr int RING_SIZE = 80;
    static constexpr int STROKE_WIDTH = 6;
    static constexpr int HALF_CYCLE = 1000;
    static constexpr int START_MIDDLE = 450;
    static constexpr int START_END = 1080;
    static constexpr int SPAN_MIDDLE = 180;

    explicit IndeterminateProgressRing(QWidget *parent = nullptr, bool start = true);

    // Whole degrees; a start angle s begins the arc at Qt angle 180 − s.
    int startAngle() const { return _startAngle; }
    void setStartAngle(int angle);
    int spanAngle() const { return _spanAngle; }
    void setSpanAngle(int angle);
    int getStrokeWidth() const { return _strokeWidth; }
    void setStrokeWidth(int w);

    void start();
    void stop();

    virtual QColor lightBarColor() const;
    virtual QColor darkBarColor() const;
    void setCustomBarColor(const QColor &light, const QColor &dark);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);

    // The arc Qt draws now: start and span in sixteenths of a degree.
    QPair<int, int> qtArc() const;

    QColor lightBackgroundColor{0, 0, 0, 0};
    QColor darkBackgroundColor{255, 255, 255, 0};
    QPropertyAnimation *startAngleAni1;
    QPropertyAnimation *startAngleAni2;
    QPropertyAnimation *spanAngleAni1;
    QPropertyAnimation *spanAngleAni2;
    QSequentialAnimationGroup *startAngleAniGroup;
    QSequentialAnimationGroup *spanAngleAniGroup;
    QParallelAnimationGroup *aniGroup;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor _lightBarColor;
    QColor _darkBarColor;
    int _strokeWidth = STROKE_WIDTH;
    int _startAngle = -180;
    int _spanAngle = 0;
};
