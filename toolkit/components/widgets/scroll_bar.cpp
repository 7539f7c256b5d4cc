/*
 * Lays slim overlay bars on a scroll area and turns wheel, arrow and drag input into moves of its
 * native bars. A native bar's range and value feed ScrollBar, whose valueChanged goes back to the
 * native bar, and val() is where both directions meet. SmoothScrollBar puts an animation in front
 * of val() and keeps a target that successive wheel steps add to. SmoothScrollDelegate filters the
 * viewport's wheel events and hands them to a bar or to a SmoothScroll, as useAni says.
 */
#include "toolkit/components/widgets/scroll_bar.h"

#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/smooth_scroll.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

ArrowButton::ArrowButton(const lumetta::SorvelIcon &icon, QWidget *parent)
    : QToolButton(parent)
    , _icon(&icon)
{
    setFixedSize(SIZE, SIZE);
    // Part of the bar, which the keyboard never visits either.
    setFocusPolicy(Qt::NoFocus);
}

void ArrowButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

QRectF ArrowButton::glyphRect() const
{
    const double s = isDown() ? 7 : 8;
    const double x = (width() - s) / 2;
    return QRectF(x, x, s, s);
}

void ArrowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    _icon->render(&painter, glyphRect(), lumetta::Theme::AUTO, std::nullopt,
                  {{QStringLiteral("fill"), QString::fromLatin1(GLYPH_COLOR)}});
}

ScrollBarGroove::ScrollBarGroove(Qt::Orientation orient, QWidget *parent)
    : QWidget(parent)
{
    _opacity = 1;
    QBoxLayout *layout = nullptr;
    Qt::Alignment alignment;
    if (orient == Qt::Vertical) {
        setFixedWidth(THICKNESS);
        upButton = new ArrowButton(lumetta::SorvelIcon::CARE_UP_SOLID, this);
        downButton = new ArrowButton(lumetta::SorvelIcon::CARE_DOWN_SOLID, this);
        layout = new QVBoxLayout(this);
        alignment = Qt::AlignHCenter;
    } else {
        setFixedHeight(THICKNESS);
        upButton = new ArrowButton(lumetta::SorvelIcon::CARE_LEFT_SOLID, this);
        downButton = new ArrowButton(lumetta::SorvelIcon::CARE_RIGHT_SOLID, this);
        layout = new QHBoxLayout(this);
        alignment = Qt::AlignVCenter;
    }
    layout->addWidget(upButton, 0, alignment);
    layout->addStretch(1);
    layout->addWidget(downButton, 0, alignment);
    // The 3-pixel margin and the 10-pixel arrow take 13 pixels, within the 14 the bar keeps free
    // of the thumb at each end.
    if (orient == Qt::Vertical)
        layout->setContentsMargins(0, 3, 0, 3);
    else
        layout->setContentsMargins(3, 0, 3, 0);

    opacityAni = new QPropertyAnimation(this, "opacity", this);
    setOpacity(0);
}

// Starts from the opacity shown now, so a reversed fade does not jump: turned back at 0.4, it runs
// from 0.4 to 0.
void ScrollBarGroove::fadeTo(double end)
{
    opacityAni->stop();
    opacityAni->setStartValue(getOpacity());
    opacityAni->setEndValue(end);
    opacityAni->setDuration(FADE_DURATION);
    opacityAni->start();
}

void ScrollBarGroove::fadeIn()
{
    fadeTo(1);
}

void ScrollBarGroove::fadeOut()
{
    fadeTo(0);
}

void ScrollBarGroove::setOpacity(double opacity)
{
    _opacity = opacity;
    upButton->setOpacity(opacity);
    downButton->setOpacity(opacity);
    update();
}

void ScrollBarGroove::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setOpacity(_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lumetta::isDarkTheme() ? DARK_COLOR : LIGHT_COLOR);
    painter.drawRoundedRect(rect(), 6, 6);
}

ScrollBarHandle::ScrollBarHandle(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , orient(orientation)
{
    if (orient == Qt::Vertical)
        setFixedWidth(THICKNESS);
    else
        setFixedHeight(THICKNESS);
}

void ScrollBarHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double r = orient == Qt::Vertical ? width() / 2.0 : height() / 2.0;
    painter.setBrush(lumetta::isDarkTheme() ? DARK_COLOR : LIGHT_COLOR);
    painter.drawRoundedRect(rect(), r, r);
}

// The groove is created before the handle, so the handle stacks above it and childAt() finds it on
// a press.
ScrollBar::ScrollBar(Qt::Orientation orient, QAbstractScrollArea *parent)
    : QWidget(parent)
    , groove(new ScrollBarGroove(orient, this))
    , handle(new ScrollBarHandle(orient, this))
    , timer(new QTimer(this))
    , _orientation(orient)
{
    // Qt's own policy setters: a host's same-named ones would force-hide this bar.
    if (orient == Qt::Vertical) {
        partnerBar = parent->verticalScrollBar();
        parent->QAbstractScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        partnerBar = parent->horizontalScrollBar();
        parent->QAbstractScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    initWidget(parent);
}

void ScrollBar::initWidget(QAbstractScrollArea *parent)
{
    connect(groove->upButton, &QAbstractButton::clicked, this, &ScrollBar::_onPageUp);
    connect(groove->downButton, &QAbstractButton::clicked, this, &ScrollBar::_onPageDown);
    connect(groove->opacityAni, &QVariantAnimation::valueChanged, this, &ScrollBar::_onOpacityAniValueChanged);

    connect(partnerBar, &QAbstractSlider::rangeChanged, this, &ScrollBar::setRange);
    // These two connections form a loop that ends by itself: the native bar moves to 40, val(40)
    // stores and emits it, and the native setValue(40) finds nothing to change.
    connect(partnerBar, &QAbstractSlider::valueChanged, this, &ScrollBar::_onValueChanged);
    connect(this, &ScrollBar::valueChanged, partnerBar, &QAbstractSlider::setValue);

    parent->installEventFilter(this);
    // The view moves and changes its size inside the area too: a header or
    // a band of bars above it takes more room or less.
    parent->viewport()->installEventFilter(this);

    // A native range of 0 to 0 equals this bar's defaults and makes setRange return early, so
    // visibility and position are set explicitly below.
    setRange(partnerBar->minimum(), partnerBar->maximum());
    setVisible(maximum() > 0 && !_isForceHidden);
    _adjustPos();
    // On a host that already scrolls, the range above sized the thumb before the
    // bar had its length.
    if (maximum() > minimum()) {
        _adjustHandleSize();
        _adjustHandlePos();
    }
}

QAbstractScrollArea *ScrollBar::area() const
{
    return static_cast<QAbstractScrollArea *>(parentWidget());
}

// setValue is virtual, so on a SmoothScrollBar the click slides. The result may leave the range,
// as 30 - 50 = -20, and val() clamps it.
void ScrollBar::_onPageUp()
{
    setValue(value() - pageStep());
}

void ScrollBar::_onPageDown()
{
    setValue(value() + pageStep());
}

void ScrollBar::_onValueChanged(int value)
{
    val(value);
}

void ScrollBar::val(int value)
{
    if (value == this->value())
        return;
    value = std::max(minimum(), std::min(value, maximum()));
    // Stored before the signal goes out: the native bar answers with its own valueChanged, and
    // only the value already in place lets the check above end that echo.
    _value = value;
    emit valueChanged(value);
    _adjustHandlePos();
}

void ScrollBar::setValue(int value)
{
    val(value);
}

void ScrollBar::setMinimum(int min)
{
    if (min == minimum())
        return;
    _minimum = min;
    emit rangeChanged({min, maximum()});
}

void ScrollBar::setMaximum(int max)
{
    if (max == maximum())
        return;
    _maximum = max;
    emit rangeChanged({minimum(), max});
}

// Ignores an inverted range. The value is not clamped here: a native bar whose range shrinks
// corrects its own value after rangeChanged, and that arrives through _onValueChanged.
void ScrollBar::setRange(int min, int max)
{
    if (min > max || (min == minimum() && max == maximum()))
        return;
    setMinimum(min);
    setMaximum(max);
    // Size before position, because the thumb's travel depends on its length.
    _adjustHandleSize();
    _adjustHandlePos();
    setVisible(max > 0 && !_isForceHidden);
    // Comes on top of the signals from the two setters: going from 0..100 to 10..200 emits
    // 10..100, then 10..200 twice.
    emit rangeChanged({min, max});
}

void ScrollBar::setPageStep(int step)
{
    if (step >= 1)
        _pageStep = step;
}

void ScrollBar::setSingleStep(int step)
{
    if (step >= 1)
        _singleStep = step;
}

void ScrollBar::setSliderDown(bool isDown)
{
    _isPressed = isDown;
    if (isDown)
        emit sliderPressed();
    else
        emit sliderReleased();
}

void ScrollBar::setForceHidden(bool isHidden)
{
    // The flag is kept so that a later range change does not show the bar again.
    _isForceHidden = isHidden;
    setVisible(maximum() > 0 && !isHidden);
}

// Called HOVER_DELAY after the pointer enters, when it may be gone again. If it leaves after 100
// ms, expand() finds isEnter false at 200 and collapse() finds nothing expanded at 300.
void ScrollBar::expand()
{
    if (_isExpanded || !isEnter)
        return;
    _isExpanded = true;
    groove->fadeIn();
}

void ScrollBar::collapse()
{
    if (!_isExpanded || isEnter)
        return;
    _isExpanded = false;
    groove->fadeOut();
}

void ScrollBar::enterEvent(QEnterEvent *)
{
    isEnter = true;
    timer->stop();
    // One-shot calls of their own: an earlier one still runs, the flags decide.
    QTimer::singleShot(HOVER_DELAY, this, &ScrollBar::expand);
}

void ScrollBar::leaveEvent(QEvent *)
{
    isEnter = false;
    timer->stop();
    QTimer::singleShot(HOVER_DELAY, this, &ScrollBar::collapse);
}

bool ScrollBar::eventFilter(QObject *obj, QEvent *e)
{
    const bool view = obj == area()->viewport() && (e->type() == QEvent::Resize || e->type() == QEvent::Move);
    if (view || (obj == parent() && e->type() == QEvent::Resize))
        _adjustPos();
    return QWidget::eventFilter(obj, e);
}

void ScrollBar::resizeEvent(QResizeEvent *)
{
    groove->resize(size());
    // The thumb's length and place are shares of the groove's.
    _adjustHandleSize();
    _adjustHandlePos();
}

// The bar is a child of the area, not of the viewport, so the wheel is sent on to where
// SmoothScrollDelegate's filter sees it.
void ScrollBar::wheelEvent(QWheelEvent *e)
{
    if (QAbstractScrollArea *a = area())
        QApplication::sendEvent(a->viewport(), e);
}

void ScrollBar::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    // The base handler ignores the press; it is the bar's, not the scroll area's.
    e->accept();
    const QPoint pos = e->position().toPoint();
    // The drag state is set before the return below, so a press on the thumb can start a drag
    // without moving it.
    _isPressed = true;
    _pressedPos = pos;
    _dragCarry = 0;
    if (childAt(pos) == handle || !_isSlideResion(pos))
        return;

    const bool vertical = _orientation == Qt::Vertical;
    const int along = vertical ? pos.y() : pos.x();
    const QRect thumb = handle->geometry();
    const int thumbEnd = vertical ? thumb.bottom() : thumb.right();
    const int thumbLength = vertical ? thumb.height() : thumb.width();
    // Past the thumb its far end comes to the pointer, before it its near end.
    const int offset = along > thumbEnd ? along - thumbLength - _padding : along - _padding;
    // In 64 bits: a range of the whole int does not fit an int.
    const double span = double(qint64(maximum()) - minimum());
    // Take a vertical bar of 314 pixels, a range of 0..25600 and a 30-pixel thumb at 14..43. A
    // press at 100 gives an offset of 100 - 30 - 14 = 56; the slide is 256, so the value is 56 /
    // 256 × 25600 = 5600 and the thumb comes to 70..99.
    const double value = double(minimum()) + std::trunc(double(offset) / std::max(_slideLength(), 1) * span);
    // On a bar too short for its thumb the slide counts as 1 and the quotient can overshoot, so it
    // is clamped before the cast to int.
    setValue(int(std::clamp(value, double(minimum()), double(maximum()))));
    emit sliderPressed();
}

void ScrollBar::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const int d = _orientation == Qt::Vertical ? pos.y() - _pressedPos.y() : pos.x() - _pressedPos.x();
    // d / slide × span in whole numbers, the truncated rest carried to the next step.
    const qint64 slide = std::max(_slideLength(), 1);
    // The carry is counted in fractions of the slide length and means nothing once that length
    // changes.
    if (slide != _dragSlide) {
        _dragCarry = 0;
        _dragSlide = slide;
    }
    // With a slide of 200 and a range of 0..100, the first pixel gives 100 / 200 = 0 and carries
    // 100, the second gives 200 / 200 = 1 and carries 0. Division truncates toward zero, so a
    // backward drag carries a negative rest in the same way.
    const qint64 exact = qint64(d) * (qint64(maximum()) - minimum()) + _dragCarry;
    const int dv = int(exact / slide);
    _dragCarry = exact - qint64(dv) * slide;
    // Never the animated override: a drag follows the pointer at once.
    ScrollBar::setValue(value() + dv);
    // Distances run from one event to the next. Past an end the value stays clamped, and turning
    // back moves the thumb at once.
    _pressedPos = pos;
    emit sliderMoved();
}

void ScrollBar::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    e->accept();
    _isPressed = false;
    emit sliderReleased();
}

void ScrollBar::_adjustPos()
{
    // Along the view only, a pixel inside the area's edge: never over what
    // stands beside the view, as a header above it.
    const QRect side = area()->rect().adjusted(1, 1, -1, -1) & area()->viewport()->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. In a 200 × 100 area filled by its
    // viewport, side spans x 1..198 and the vertical bar starts at 198 + 1 - 12 = 187.
    if (_orientation == Qt::Vertical)
        setGeometry(side.right() + 1 - THICKNESS, side.top(), THICKNESS, side.height());
    else
        setGeometry(side.left(), side.bottom() + 1 - THICKNESS, side.width(), THICKNESS);
}

void ScrollBar::_adjustHandleSize()
{
    // What the view shows of the whole.
    const QWidget *view = area()->viewport();
    const int extent = _orientation == Qt::Vertical ? view->height() : view->width();
    const qint64 total = qint64(maximum()) - minimum() + extent;
    // A groove of 286, a view of 300 and a range of 0..300 give 286 × 300 / 600 = 143. The floor
    // of 1 avoids dividing by zero when view and range are both empty.
    const int s = int(_grooveLength() * double(extent) / double(std::max<qint64>(total, 1)));
    if (_orientation == Qt::Vertical)
        handle->setFixedHeight(std::max(MIN_HANDLE_LENGTH, s));
    else
        handle->setFixedWidth(std::max(MIN_HANDLE_LENGTH, s));
}

void ScrollBar::_adjustHandlePos()
{
    const qint64 span = std::max<qint64>(qint64(maximum()) - minimum(), 1);
    // Scaled over the slide, not the groove, so a thumb held at its minimum length still ends
    // flush at the maximum. Value 6400 in 0..25600 with a slide of 256 gives 64, and the thumb
    // starts at 14 + 64 = 78.
    const int delta = int(double(qint64(value()) - minimum()) / double(span) * _slideLength());
    if (_orientation == Qt::Vertical)
        handle->move(width() - handle->width() - HANDLE_GAP, _padding + delta);
    else
        handle->move(_padding + delta, height() - handle->height() - HANDLE_GAP);
}

int ScrollBar::_grooveLength() const
{
    return (_orientation == Qt::Vertical ? height() : width()) - 2 * _padding;
}

// Zero or negative when the thumb fills or exceeds the groove; the mouse handlers, which divide by
// it, take at least 1.
int ScrollBar::_slideLength() const
{
    return _grooveLength() - (_orientation == Qt::Vertical ? handle->height() : handle->width());
}

bool ScrollBar::_isSlideResion(const QPoint &pos) const
{
    const int along = _orientation == Qt::Vertical ? pos.y() : pos.x();
    const int length = _orientation == Qt::Vertical ? height() : width();
    return _padding <= along && along <= length - _padding;
}

// Ties the thumb's thickness to the groove's fade: opacity 0 gives 3 pixels, 0.5 gives 4 and 1
// gives 6. The thumb must then be placed again: on a vertical bar its x goes from 12 - 3 - 3 = 6
// to 12 - 6 - 3 = 3, so it grows away from the outer edge.
void ScrollBar::_onOpacityAniValueChanged()
{
    const double opacity = groove->getOpacity();
    const int thickness = int(3 + 3 * opacity);
    if (_orientation == Qt::Vertical)
        handle->setFixedWidth(thickness);
    else
        handle->setFixedHeight(thickness);
    _adjustHandlePos();
}

// The animation writes the val property and so calls val(), not setValue(), which would stop and
// restart the animation at every step.
SmoothScrollBar::SmoothScrollBar(Qt::Orientation orient, QAbstractScrollArea *parent)
    : ScrollBar(orient, parent)
    , ani(new QPropertyAnimation(this, "val", this))
{
    duration = DEFAULT_DURATION;
    ani->setEasingCurve(QEasingCurve::OutCubic);
    ani->setDuration(DEFAULT_DURATION);
    m_target = value();
}

void SmoothScrollBar::setValue(int value, bool useAni)
{
    if (value == this->value())
        return;
    ani->stop();
    if (!useAni) {
        val(value);
        return;
    }
    // Short moves take less time: with the default duration, 35 steps take 500 × 35 / 70 = 250 ms,
    // and 50 or more take all 500.
    const int dv = std::abs(value - this->value());
    if (dv < SHORT_DISTANCE)
        ani->setDuration(int(duration * dv / SHORT_DISTANCE_SCALE));
    else
        ani->setDuration(duration);
    ani->setStartValue(this->value());
    ani->setEndValue(value);
    ani->start();
}

void SmoothScrollBar::scrollValue(int value, bool useAni)
{
    // Adds to the target, not to the value shown, so quick steps add up: on the way to 120,
    // another 120 aims at 240. Clamping keeps steps past an end from piling up and delaying the
    // way back.
    m_target += value;
    m_target = std::max(minimum(), m_target);
    m_target = std::min(maximum(), m_target);
    setValue(m_target, useAni);
}

void SmoothScrollBar::scrollTo(int value, bool useAni)
{
    m_target = value;
    m_target = std::max(minimum(), m_target);
    m_target = std::min(maximum(), m_target);
    setValue(m_target, useAni);
}

void SmoothScrollBar::resetValue(int value)
{
    m_target = value;
}

void SmoothScrollBar::stop()
{
    ani->stop();
    // Otherwise the next wheel step would count from the abandoned target.
    m_target = value();
}

void SmoothScrollBar::mousePressEvent(QMouseEvent *e)
{
    ani->stop();
    ScrollBar::mousePressEvent(e);
    // A jump just started has not moved the value yet: the target stays put.
    m_target = value();
}

void SmoothScrollBar::mouseMoveEvent(QMouseEvent *e)
{
    // A jump still sliding would overwrite the dragged value at its next step.
    ani->stop();
    ScrollBar::mouseMoveEvent(e);
    m_target = value();
}

void SmoothScrollBar::setScrollAnimation(int newDuration, const QEasingCurve &easing)
{
    // Kept apart from the animation's own duration, which setValue rewrites for each slide.
    duration = newDuration;
    ani->setDuration(newDuration);
    ani->setEasingCurve(easing);
}

namespace lumetta {

SmoothScrollDelegate::SmoothScrollDelegate(QAbstractScrollArea *parent, bool ani)
    : QObject(parent)
    , useAni(ani)
    , vScrollBar(new SmoothScrollBar(Qt::Vertical, parent))
    , hScrollBar(new SmoothScrollBar(Qt::Horizontal, parent))
    , verticalSmoothScroll(std::make_unique<SmoothScroll>(parent, Qt::Vertical))
    , horizonSmoothScroll(std::make_unique<SmoothScroll>(parent, Qt::Horizontal))
{
    if (auto *view = qobject_cast<QAbstractItemView *>(parent)) {
        // In per-item mode a value step is a whole item, so a wheel delta of 120 would ask for 120
        // items.
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    if (auto *list = qobject_cast<QListView *>(parent)) {
        // Must follow the construction of hScrollBar, which switches this policy off.
        list->QAbstractScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->horizontalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:horizontal{height: 0px}"));
    }
    parent->viewport()->installEventFilter(this);
}

// Defined here because unique_ptr needs the complete SmoothScroll to delete it, and the header
// only declares that type.
SmoothScrollDelegate::~SmoothScrollDelegate() = default;

QAbstractScrollArea *SmoothScrollDelegate::area() const
{
    return static_cast<QAbstractScrollArea *>(parent());
}

bool SmoothScrollDelegate::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::Wheel)
        return QObject::eventFilter(obj, e);

    auto *wheel = static_cast<QWheelEvent *>(e);
    const int y = wheel->angleDelta().y();
    const int x = wheel->angleDelta().x();
    const bool verticalAtEnd = (y < 0 && vScrollBar->value() == vScrollBar->maximum())
        || (y > 0 && vScrollBar->value() == vScrollBar->minimum());
    const bool horizontalAtEnd = (x < 0 && hScrollBar->value() == hScrollBar->maximum())
        || (x > 0 && hScrollBar->value() == hScrollBar->minimum());
    // One exhausted axis is enough to leave the whole event to the view's own handling. A bar with
    // an empty range counts as at its end in both directions.
    if (verticalAtEnd || horizontalAtEnd)
        return false;

    // A vertical delta wins and the horizontal one is dropped. Deltas are negated because a y of
    // -120 must raise the value by 120.
    if (y != 0) {
        if (!useAni)
            verticalSmoothScroll->wheelEvent(wheel);
        else
            vScrollBar->scrollValue(-y);
    } else {
        if (!useAni)
            horizonSmoothScroll->wheelEvent(wheel);
        else
            hScrollBar->scrollValue(-x);
    }
    e->setAccepted(true);
    return true;
}

bool SmoothScrollDelegate::isScrolling() const
{
    const auto gliding = [](const SmoothScroll &glide) {
        return glide.smoothMoveTimer && glide.smoothMoveTimer->isActive();
    };
    const auto sliding = [](const SmoothScrollBar *bar) { return bar->ani->state() == QAbstractAnimation::Running; };
    return gliding(*verticalSmoothScroll) || gliding(*horizonSmoothScroll) || sliding(vScrollBar) || sliding(hScrollBar);
}

void SmoothScrollDelegate::stop()
{
    // Both kinds are stopped whatever useAni says: an arrow click slides its bar even when the
    // wheel does not use it.
    verticalSmoothScroll->stop();
    horizonSmoothScroll->stop();
    vScrollBar->stop();
    hScrollBar->stop();
}

void SmoothScrollDelegate::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    area()->QAbstractScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The native bar stays off under every policy. Only ScrollBarAlwaysOff hides the overlay;
    // otherwise the range decides.
    vScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

void SmoothScrollDelegate::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    area()->QAbstractScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

} // namespace lumetta
