/*
 * Provides two sliders that jump to the pressed point, the thumb of the first, and a proxy style
 * that paints horizontal sliders itself. In Slider, presses and moves become a value through
 * _posToValue, and the value's change signal then brings the thumb along through _adjustHandlePos.
 * Both work over grooveLength, so thumb, filled groove and pointer agree. The thumb handles press
 * and release itself but leaves mouse moves to its parent Slider. ClickableSlider keeps QSlider's
 * painting and adds the jump. HollowHandleStyle works out its rectangles in subControlRect and
 * draws from those same rectangles.
 */
#include "toolkit/components/widgets/slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QStyleOptionSlider>

#include <algorithm>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/components/widgets/button.h"

namespace {

// A real-valued slider value, clamped into the range before the cast, so an
// off-range press never overflows the integer.
int clampedValue(double value, int minimum, int maximum)
{
    // The cast drops the fraction, so 25.5 becomes 25. std::clamp needs minimum <= maximum.
    return static_cast<int>(std::clamp(value, double(minimum), double(maximum)));
}

} // namespace

// ---------------------------------------------------------------- handle

SliderHandle::SliderHandle(QSlider *parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    // The animation finds getRadius and setRadius through the Q_PROPERTY of this name; the string
    // must match the declaration.
    radiusAni = new QPropertyAnimation(this, "radius", this);
    radiusAni->setDuration(kRadiusDuration);
}

// Called for each animation step, so the repaint requested here is what makes the dot's growth
// visible.
void SliderHandle::setRadius(int radius)
{
    _radius = radius;
    update();
}

void SliderHandle::enterEvent(QEnterEvent *)
{
    _startAni(kHoverRadius);
}

void SliderHandle::leaveEvent(QEvent *)
{
    _startAni(kRestRadius);
}

// The base handler is not called, so the press stays accepted and the thumb holds the mouse. Moves
// are not handled here: QWidget ignores them, they pass to the parent Slider, and its
// mouseMoveEvent does the dragging.
void SliderHandle::mousePressEvent(QMouseEvent *)
{
    _startAni(kPressedRadius);
    emit pressed();
}

void SliderHandle::mouseReleaseEvent(QMouseEvent *)
{
    _startAni(kHoverRadius);
    emit released();
}

// Starts from the radius shown now, not from a fixed one, so a change of direction halfway does
// not jump: leaving while the dot is at 6 runs 6 to 5, and pressing then runs from wherever it
// stands to 4.
void SliderHandle::_startAni(int radius)
{
    radiusAni->stop();
    radiusAni->setStartValue(getRadius());
    radiusAni->setEndValue(radius);
    radiusAni->start();
}

void SliderHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    const bool dark = lumetta::isDarkTheme();
    painter.setPen(QColor(0, 0, 0, dark ? 90 : 25));
    painter.setBrush(dark ? QColor(69, 69, 69) : QColor(Qt::white));
    // Inset by a pixel so that the outline is not cut off at the widget's edge.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));

    painter.setBrush(lumetta::themeColor());
    // (11, 11) is the middle of the 22 px thumb; a change of kSize needs a new centre here.
    painter.drawEllipse(QPoint(11, 11), _radius, _radius);
}

// ---------------------------------------------------------------- slider

Slider::Slider(QWidget *parent) : QSlider(parent)
{
    _postInit();
}

Slider::Slider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    _postInit();
}

// Shared by both constructors. The thumb comes first, since resizing, painting and value mapping
// all read its width or move it.
void Slider::_postInit()
{
    handle = new SliderHandle(this);
    // Passes the current orientation through this class's own setter, which sets the minimum
    // thickness that the QSlider constructor knows nothing of.
    setOrientation(orientation());
    // Signal to signal: presses on the thumb never reach QSlider's own press handling, so its
    // sliderPressed and sliderReleased are sent from here.
    connect(handle, &SliderHandle::pressed, this, &QAbstractSlider::sliderPressed);
    connect(handle, &SliderHandle::released, this, &QAbstractSlider::sliderReleased);
    connect(this, &QAbstractSlider::valueChanged, this, &Slider::_adjustHandlePos);
}

void Slider::setOrientation(Qt::Orientation orientation)
{
    QSlider::setOrientation(orientation);
    if (orientation == Qt::Horizontal)
        setMinimumHeight(SliderHandle::kSize);
    else
        setMinimumWidth(SliderHandle::kSize);
}

// The distance the thumb's leading edge can travel, not the painted widget length: 222 px less a
// 22 px thumb gives 200. It turns negative when the slider is shorter than the thumb; _posToValue
// guards against that.
int Slider::grooveLength() const
{
    const int length = orientation() == Qt::Horizontal ? width() : height();
    return length - handle->width();
}

// Places the thumb by the share of the range passed. With 0 to 100 over a 200 px travel, value 25
// gives 50, so the thumb covers 50 to 72 and its middle is at 61.
void Slider::_adjustHandlePos()
{
    // At least 1, so an empty range divides 0 by 1 and leaves the thumb at the start.
    const int total = std::max(maximum() - minimum(), 1);
    const int delta = static_cast<int>(double(value() - minimum()) / total * grooveLength());
    if (orientation() == Qt::Vertical)
        handle->move(0, delta);
    else
        handle->move(delta, 0);
}

// The inverse of _adjustHandlePos. Half a thumb is taken off because the value belongs to the
// thumb's middle: with a travel of 200 and a range of 0 to 100, x = 61 gives (61 - 11) / 200 * 100
// = 25. A press at x = 0 gives -5.5 and is clamped to 0.
int Slider::_posToValue(const QPoint &pos) const
{
    const double pd = handle->width() / 2.0;
    const int gs = std::max(grooveLength(), 1);
    const int v = orientation() == Qt::Horizontal ? pos.x() : pos.y();
    // The range is subtracted as doubles, since the difference of two far-apart integers could
    // overflow.
    return clampedValue((v - pd) / gs * (double(maximum()) - minimum()) + minimum(), minimum(), maximum());
}

// Replaces QSlider's handling, so there is no page step and the slider is not marked as down. The
// thumb follows through valueChanged; clicked is sent even when the value stays the same.
void Slider::mousePressEvent(QMouseEvent *e)
{
    setValue(_posToValue(e->position().toPoint()));
    emit clicked(value());
}

// Also receives the moves of a drag that began on the thumb, with the position already mapped to
// this widget.
void Slider::mouseMoveEvent(QMouseEvent *e)
{
    setValue(_posToValue(e->position().toPoint()));
    emit sliderMoved(value());
}

void Slider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The brush for the whole groove; the helpers paint it first and switch to the theme colour
    // for the filled part.
    painter.setBrush(lumetta::isDarkTheme() ? QColor(255, 255, 255, 115) : QColor(0, 0, 0, 100));
    if (orientation() == Qt::Horizontal)
        _drawHorizonGroove(&painter);
    else
        _drawVerticalGroove(&painter);
}

// The groove runs from thumb middle to thumb middle, half a thumb in from both ends. For a width
// of 222 and value 25 of 0 to 100, the fill is 0.25 * 200 = 50 long and ends at x = 61, under the
// thumb's middle.
void Slider::_drawHorizonGroove(QPainter *painter)
{
    const qreal r = handle->width() / 2.0;
    painter->drawRoundedRect(QRectF(r, r - 2, width() - r * 2, 4), 2, 2);
    // An empty range has no filled share; going on would divide by zero.
    if (maximum() - minimum() == 0)
        return;
    painter->setBrush(lumetta::themeColor());
    const qreal filled = double(value() - minimum()) / (double(maximum()) - minimum()) * (width() - r * 2);
    painter->drawRoundedRect(QRectF(r, r - 2, filled, 4), 2, 2);
}

// The same layout turned: the fill starts at the top, matching _adjustHandlePos, where larger
// values lie lower.
void Slider::_drawVerticalGroove(QPainter *painter)
{
    const qreal r = handle->width() / 2.0;
    painter->drawRoundedRect(QRectF(r - 2, r, 4, height() - r * 2), 2, 2);
    if (maximum() - minimum() == 0)
        return;
    painter->setBrush(lumetta::themeColor());
    const qreal filled = double(value() - minimum()) / (double(maximum()) - minimum()) * (height() - r * 2);
    painter->drawRoundedRect(QRectF(r - 2, r, 4, filled), 2, 2);
}

// The value is unchanged but the travel is not, so the thumb must be placed anew.
void Slider::resizeEvent(QResizeEvent *)
{
    _adjustHandlePos();
}

// ---------------------------------------------------------------- clickable slider

void ClickableSlider::mousePressEvent(QMouseEvent *e)
{
    // QSlider goes first, so the jump below has the last word over any step it made.
    QSlider::mousePressEvent(e);

    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    // A slider without length has no point to jump to.
    if (length <= 0)
        return;
    const QPointF pos = e->position();
    // Vertical positions count from the bottom: at length 200, y = 50 gives 150 / 200 = 0.75,
    // while x = 50 on a horizontal slider gives 0.25.
    const double fraction = horizontal ? pos.x() / length : (length - pos.y()) / length;
    setValue(clampedValue(fraction * maximum(), minimum(), maximum()));
    emit clicked(value());
}

// ---------------------------------------------------------------- hollow handle

namespace lumetta {

HollowHandleStyle::HollowHandleStyle(const QVariantMap &config) : QProxyStyle(nullptr)
{
    // The parameter hides the member of the same name, hence this-> throughout. These defaults are
    // overwritten key by key below.
    this->config = {
        {QStringLiteral("groove.height"), 3},
        {QStringLiteral("sub-page.color"), QColor(255, 255, 255, 255)},
        {QStringLiteral("add-page.color"), QColor(255, 255, 255, 64)},
        {QStringLiteral("handle.color"), QColor(255, 255, 255, 255)},
        {QStringLiteral("handle.ring-width"), 4},
        {QStringLiteral("handle.hollow-radius"), 6},
        {QStringLiteral("handle.margin"), 4},
    };
    for (auto it = config.cbegin(); it != config.cend(); ++it)
        this->config.insert(it.key(), it.value());
    // Computed after the merge so that the caller's measures count. The defaults give 4 + 4 + 6 =
    // 14, a handle of 28 by 28.
    const int m = this->config.value(QStringLiteral("handle.margin")).toInt()
        + this->config.value(QStringLiteral("handle.ring-width")).toInt()
        + this->config.value(QStringLiteral("handle.hollow-radius")).toInt();
    this->config.insert(QStringLiteral("handle.size"), QSize(2 * m, 2 * m));
}

namespace {

// The slider this style draws itself: a horizontal one; anything else is the base style's.
const QSlider *hollowSlider(QStyle::ComplexControl cc, const QWidget *widget)
{
    // The cast also yields null for a null widget, which then goes to the base style.
    const auto *slider = qobject_cast<const QSlider *>(widget);
    if (cc != QStyle::CC_Slider || !slider || slider->orientation() != Qt::Horizontal)
        return nullptr;
    return slider;
}

} // namespace

QRect HollowHandleStyle::subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                                        const QWidget *widget) const
{
    const QSlider *slider = hollowSlider(cc, widget);
    if (!slider || sc == SC_SliderTickmarks)
        return QProxyStyle::subControlRect(cc, opt, sc, widget);

    const QRect rect = slider->rect();
    if (sc == SC_SliderGroove) {
        const int g = config.value(QStringLiteral("groove.height")).toInt();
        return QRectF(0, lumetta::floorHalf(rect.height() - g), rect.width(), g).toRect();
    }
    if (sc == SC_SliderHandle) {
        const QSize size = config.value(QStringLiteral("handle.size")).toSize();
        const int w = rect.width();
        // Taken from the widget's own value, not from the style option. At width 228 with a 28 px
        // handle, value 50 of 0 to 100 gives p = 114 and x = 114 * 200 / 228 = 100; at the maximum
        // x is 200 and the handle ends at 228.
        const int p = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), slider->value(), w);
        // Scaled so that the handle stays inside at both ends; nothing to scale without width.
        const double x = w > 0 ? double(p) * (w - size.width()) / w : 0.0;
        return QRectF(x, 0, size.width(), size.height()).toRect();
    }
    return QRect();
}

void HollowHandleStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt,
                                           QPainter *painter, const QWidget *widget) const
{
    const QSlider *slider = hollowSlider(cc, widget);
    if (!slider) {
        QProxyStyle::drawComplexControl(cc, opt, painter, widget);
        return;
    }

    const QRect grooveRect = subControlRect(cc, opt, SC_SliderGroove, widget);
    const QRect handleRect = subControlRect(cc, opt, SC_SliderHandle, widget);
    const QSize handleSize = config.value(QStringLiteral("handle.size")).toSize();
    const int g = config.value(QStringLiteral("groove.height")).toInt();

    painter->setRenderHints(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // The translation serves the groove alone; the ring below is drawn in widget coordinates.
    painter->save();
    painter->translate(grooveRect.topLeft());
    const int w = handleRect.x() - grooveRect.x();
    painter->setBrush(config.value(QStringLiteral("sub-page.color")).value<QColor>());
    painter->drawRect(0, 0, w, g);
    // The groove is left out for the handle's full width, so no line shows through the hollow.
    // With a handle at 100 in a 228 px groove, the first part covers 0 to 100 and the second 128
    // to 228.
    const int addStart = w + handleSize.width();
    painter->setBrush(config.value(QStringLiteral("add-page.color")).value<QColor>());
    painter->drawRect(addStart, 0, grooveRect.width() - addStart, g);
    painter->restore();

    const int ringWidth = config.value(QStringLiteral("handle.ring-width")).toInt();
    const int hollowRadius = config.value(QStringLiteral("handle.hollow-radius")).toInt();
    const qreal outer = ringWidth + hollowRadius;
    // QRect::center rounds down for even sizes: 28 px from 100 gives 113, and the added 1 makes it
    // the true middle, 114.
    const QPointF c = QPointF(handleRect.center()) + QPointF(1, 1);
    QPainterPath path;
    // The inner circle lies inside both ellipses, so the odd-even rule leaves it empty and only
    // the ring is filled.
    path.setFillRule(Qt::OddEvenFill);
    path.addEllipse(c, outer, outer);
    path.addEllipse(c, hollowRadius, hollowRadius);

    QColor color = config.value(QStringLiteral("handle.color")).value<QColor>();
    // Replaces any alpha configured in handle.color: translucent while the handle is the active
    // sub-control, opaque otherwise.
    color.setAlpha(opt && opt->activeSubControls == SC_SliderHandle ? 153 : 255);
    painter->setBrush(color);
    painter->drawPath(path);

    // While held, an opaque disc over the full handle rectangle, margin included, covers the ring
    // and its hollow.
    if (slider->isSliderDown()) {
        color.setAlpha(255);
        painter->setBrush(color);
        painter->drawEllipse(handleRect);
    }
}

} // namespace lumetta
