/*
 * Paints two circular indicators, one showing a value and one spinning, as an arc laid over a full
 * track circle. Both paint handlers take the same path: ringRect fits the circle to the widget,
 * drawRingTrack strokes it, and the returned pen, recoloured, strokes the arc. The first ring
 * derives its arc from the range and getVal() at paint time. The second has a looping animation
 * group write its angles through the property setters, which ask for the repaint, and qtArc()
 * converts them.
 */
#include "toolkit/components/widgets/progress_ring.h"

#include "toolkit/base/config.h"
#include "toolkit/common/font.h"

#include <QPainter>
#include <QPen>

namespace lumetta {

QRectF ringRect(const QSize &size, int strokeWidth)
{
    const double cw = strokeWidth;
    // The pen straddles the path, so the circle is inset by half a stroke per side or its outer
    // edge would be clipped: 100 by 100 with stroke 6 gives (3, 3, 94, 94).
    const double w = std::min(size.height(), size.width()) - cw;
    return QRectF(cw / 2, size.height() / 2.0 - w / 2, w, w);
}

} // namespace lumetta

namespace {

// Draws the full-circle track and hands back its pen: the arc is the same pen recoloured.
QPen drawRingTrack(QPainter &painter, const QRectF &rc, const QColor &color, int width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawArc(rc, 0, lumetta::kFullCircle);
    return pen;
}

} // namespace

// ------------------------------------------------------------------ ProgressRing

ProgressRing::ProgressRing(QWidget *parent, bool useAni)
    : ProgressBar(parent, useAni)
{
    lightBackgroundColor = LIGHT_TRACK_COLOR;
    darkBackgroundColor = DARK_TRACK_COLOR;
    _strokeWidth = STROKE_WIDTH;
    setTextVisible(false);
    setFixedSize(RING_SIZE, RING_SIZE);
    lumetta::setFont(this);
}

void ProgressRing::setStrokeWidth(int w)
{
    _strokeWidth = w;
    update();
}

int ProgressRing::arcDegrees() const
{
    // Must precede the division: a range of 0 to 0 would divide by zero.
    if (maximum() <= minimum())
        return 0;
    return int((getVal() - minimum()) / (maximum() - minimum()) * 360);
}

void ProgressRing::_drawText(QPainter *painter, const QString &text)
{
    painter->setFont(font());
    painter->setPen(lumetta::isDarkTheme() ? Qt::white : Qt::black);
    painter->drawText(rect(), Qt::AlignCenter, text);
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);

    const QRectF rc = lumetta::ringRect(size(), _strokeWidth);
    QPen pen = drawRingTrack(painter, rc, lumetta::isDarkTheme() ? darkBackgroundColor : lightBackgroundColor,
                             _strokeWidth);

    // An empty range leaves the bare track, without arc or text.
    if (maximum() <= minimum())
        return;

    pen.setColor(barColor());
    painter.setPen(pen);
    // Qt counts positive spans counter-clockwise, so the minus makes the arc grow clockwise: 90
    // degrees become -1440.
    painter.drawArc(rc, lumetta::kTwelveOClock, -arcDegrees() * 16);

    if (isTextVisible())
        _drawText(&painter, valText());
}

// ----------------------------------------------------- IndeterminateProgressRing

IndeterminateProgressRing::IndeterminateProgressRing(QWidget *parent, bool start)
    : QProgressBar(parent)
{
    // The names must match the Q_PROPERTY declarations, through which each frame reaches the
    // setters.
    startAngleAni1 = new QPropertyAnimation(this, "startAngle", this);
    startAngleAni2 = new QPropertyAnimation(this, "startAngle", this);
    spanAngleAni1 = new QPropertyAnimation(this, "spanAngle", this);
    spanAngleAni2 = new QPropertyAnimation(this, "spanAngle", this);
    startAngleAniGroup = new QSequentialAnimationGroup(this);
    spanAngleAniGroup = new QSequentialAnimationGroup(this);
    aniGroup = new QParallelAnimationGroup(this);

    startAngleAni1->setDuration(HALF_CYCLE);
    startAngleAni1->setStartValue(0);
    startAngleAni1->setEndValue(START_MIDDLE);
    startAngleAni2->setDuration(HALF_CYCLE);
    startAngleAni2->setStartValue(START_MIDDLE);
    // 1080 is three whole turns, so the jump back to 0 on looping is not seen.
    startAngleAni2->setEndValue(START_END);
    startAngleAniGroup->addAnimation(startAngleAni1);
    startAngleAniGroup->addAnimation(startAngleAni2);

    spanAngleAni1->setDuration(HALF_CYCLE);
    spanAngleAni1->setStartValue(0);
    spanAngleAni1->setEndValue(SPAN_MIDDLE);
    spanAngleAni2->setDuration(HALF_CYCLE);
    spanAngleAni2->setStartValue(SPAN_MIDDLE);
    spanAngleAni2->setEndValue(0);
    spanAngleAniGroup->addAnimation(spanAngleAni1);
    spanAngleAniGroup->addAnimation(spanAngleAni2);

    // Both sequences last two half cycles, so angle and span stay in step over the loops.
    aniGroup->addAnimation(startAngleAniGroup);
    aniGroup->addAnimation(spanAngleAniGroup);
    aniGroup->setLoopCount(-1);

    setFixedSize(RING_SIZE, RING_SIZE);
    // The parameter hides the method of the same name, hence the explicit this.
    if (start)
        this->start();
}

void IndeterminateProgressRing::setStartAngle(int angle)
{
    _startAngle = angle;
    update();
}

void IndeterminateProgressRing::setSpanAngle(int angle)
{
    _spanAngle = angle;
    update();
}

void IndeterminateProgressRing::setStrokeWidth(int w)
{
    _strokeWidth = w;
    update();
}

void IndeterminateProgressRing::start()
{
    // Fields only: the first animation frame repaints.
    _startAngle = 0;
    _spanAngle = 0;
    aniGroup->start();
}

void IndeterminateProgressRing::stop()
{
    // Stopped before the reset, or a later frame would overwrite the zeros.
    aniGroup->stop();
    setStartAngle(0);
    setSpanAngle(0);
}

QColor IndeterminateProgressRing::lightBarColor() const
{
    return lumetta::customOrThemeColor(_lightBarColor);
}

QColor IndeterminateProgressRing::darkBarColor() const
{
    return lumetta::customOrThemeColor(_darkBarColor);
}

void IndeterminateProgressRing::setCustomBarColor(const QColor &light, const QColor &dark)
{
    _lightBarColor = light;
    _darkBarColor = dark;
    update();
}

// Both colours start with alpha 0, so the track stays invisible until set here. Writing the public
// fields directly asks for no repaint.
void IndeterminateProgressRing::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    lightBackgroundColor = light;
    darkBackgroundColor = dark;
    update();
}

QPair<int, int> IndeterminateProgressRing::qtArc() const
{
    // Floored modulo: the start angle grows past 360 and may be negative.
    int a = (180 - _startAngle) % 360;
    // C++ keeps the dividend's sign: start 450 gives -270, then 90, so with span 180 the result is
    // {1440, -2880}.
    if (a < 0)
        a += 360;
    return {a * 16, -_spanAngle * 16};
}

void IndeterminateProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);

    const QRectF rc = lumetta::ringRect(size(), _strokeWidth);
    QPen pen = drawRingTrack(painter, rc, lumetta::isDarkTheme() ? darkBackgroundColor : lightBackgroundColor,
                             _strokeWidth);

    pen.setColor(lumetta::isDarkTheme() ? darkBarColor() : lightBarColor());
    painter.setPen(pen);
    const auto [start, span] = qtArc();
    painter.drawArc(rc, start, span);
}
