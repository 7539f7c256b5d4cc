#include "toolkit/components/widgets/scroll_area.h"

#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace lumetta {

void enableTransparentScrollAreaBackground(QScrollArea *area)
{
    area->setStyleSheet(QStringLiteral("QScrollArea{border: none; background: transparent}"));
    if (QWidget *content = area->widget())
        content->setStyleSheet(QStringLiteral("QWidget{background: transparent}"));
}

} // namespace lumetta

ScrollArea::ScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , scrollDelagate(new lumetta::SmoothScrollDelegate(this))
{
    setFocusPolicy(Qt::NoFocus);
    lumetta::FocusOrigin::instance();
    // Content that has grown wider moves the controls of its right side: one
    // with the focus may be under the vertical scroll bar now.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollArea::keepFocusInSight);
    // The room a band left is given back as the user scrolls, or as the content grows.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollArea::releaseBandRoom);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollArea::releaseBandRoom);
}

void ScrollArea::enableTransparentBackground()
{
    lumetta::enableTransparentScrollAreaBackground(this);
}

void ScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    scrollDelagate->setVerticalScrollBarPolicy(policy);
}

void ScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    scrollDelagate->setHorizontalScrollBarPolicy(policy);
}

namespace {

// A widget's rectangle in the frame of another of the same window.
QRect rectIn(const QWidget *frame, const QWidget *widget)
{
    const QWidget *window = frame->window();
    return QRect(frame->mapFrom(window, widget->mapTo(window, QPoint(0, 0))), widget->size());
}

// How far the content must move along one axis (forward when positive) for
// [start, end) to lie in [low, high): none where it does, else to `margin`
// inside it where there is room; a part longer than the sight shows its start.
int sightShift(int start, int end, int low, int high, int margin)
{
    if (start >= low && end <= high)
        return 0;
    const int spare = std::clamp(((high - low) - (end - start)) / 2, 0, margin);
    if (end - start > high - low || start < low)
        return start - low - spare;
    return end - high + spare;
}

// Whether some of the control is seen on its screen, not cut off by a part
// of its window (a scroll area's view) nor by the window's edge.
bool isSeen(const QWidget *control)
{
    const QWidget *window = control->window();
    QRect seen(control->mapTo(window, QPoint(0, 0)), control->size());
    for (const QWidget *part = control->parentWidget(); part && part != window; part = part->parentWidget())
        seen &= QRect(part->mapTo(window, QPoint(0, 0)), part->size());
    seen &= window->rect();
    const QScreen *screen = control->screen();
    return !seen.isEmpty() && screen
        && screen->geometry().intersects(QRect(window->mapToGlobal(seen.topLeft()), seen.size()));
}

} // namespace

bool lumetta::bringIntoSight(QWidget *control)
{
    if (!control)
        return false;
    // One seen in part stays where it is: it may be under the pointer. One
    // not on show has no place on the screen to be brought to.
    if (!control->isVisible() || isSeen(control))
        return true;
    // The innermost first: each one further out sees where the last one put it.
    for (QWidget *part = control->parentWidget(); part && !part->isWindow(); part = part->parentWidget()) {
        if (auto *area = qobject_cast<ScrollArea *>(part))
            area->ensureControlVisible(control);
        else if (auto *area = qobject_cast<QScrollArea *>(part))
            area->ensureWidgetVisible(control);
    }
    return isSeen(control);
}

void ScrollArea::setViewportMargins(int left, int top, int right, int bottom)
{
    setViewportMargins(QMargins(left, top, right, bottom));
}

void ScrollArea::setViewportMargins(const QMargins &margins)
{
    m_ownMargins = margins;
    if (m_barArea)
        m_barArea->setBottom(margins.bottom());
    applyViewportMargins();
}

lumetta::InfoBarArea *ScrollArea::enableInfoBarArea()
{
    if (m_barArea)
        return m_barArea;
    m_barArea = new lumetta::InfoBarArea(this);
    constexpr int side = lumetta::InfoBarManager::MARGIN;
    m_barArea->setMargins(QMargins(side, lumetta::InfoBarArea::SPACING, side, 0));
    m_barArea->setBottom(m_ownMargins.bottom());
    connect(m_barArea, &lumetta::InfoBarArea::heightChanged, this, &ScrollArea::applyViewportMargins);
    return m_barArea;
}

void ScrollArea::setFocusKeptInSight(bool keep)
{
    if (keep == m_keepFocus)
        return;
    m_keepFocus = keep;
    // Also a control reached from outside the area (Tab from the
    // navigation): Qt scrolls only for moves inside it.
    if (keep)
        connect(qApp, &QApplication::focusChanged, this, &ScrollArea::keepFocusInSight, Qt::UniqueConnection);
}

bool ScrollArea::event(QEvent *e)
{
    // A page shown again (a page switch back to it) gets back the focus it
    // had: the view stays where the user left it, the control in sight or not.
    if (e->type() == QEvent::Hide) {
        QWidget *focus = focusWidget();
        m_focusComingBack = focus && widget() && widget()->isAncestorOf(focus) ? focus : nullptr;
    } else if (e->type() == QEvent::Show && m_focusComingBack) {
        QTimer::singleShot(0, this, [this] { m_focusComingBack = nullptr; });
    }
    // A wheel turned over the header or a bar, which take none: the view
    // scrolls as under the pointer. One from the view itself came up unused
    // (at an end of the range): it stops here.
    if (e->type() == QEvent::Wheel && !m_forwardingWheel) {
        auto *wheel = static_cast<QWheelEvent *>(e);
        if (viewport()->geometry().contains(wheel->position().toPoint()))
            return QScrollArea::event(e);
        QScopedValueRollback<bool> forwarding(m_forwardingWheel, true);
        QWheelEvent forwarded(viewport()->mapFrom(this, wheel->position()), wheel->globalPosition(),
                              wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                              wheel->phase(), wheel->inverted(), wheel->source());
        QCoreApplication::sendEvent(viewport(), &forwarded);
        e->accept();
        return true;
    }
    return QScrollArea::event(e);
}

void ScrollArea::applyViewportMargins()
{
    QMargins margins = m_ownMargins;
    // The band takes its room at the foot: what the view shows above it stays where it is.
    const int band = m_barArea ? m_barArea->height() : 0;
    margins.setBottom(margins.bottom() + band);
    // A band that shrinks grows the view at its foot: at the end of the range
    // Qt would take the content down with it, under the pointer. Of the room
    // it leaves, what the view cannot fill from below stays empty instead.
    const int freed = viewportMargins().bottom() - margins.bottom();
    QScrollBar *bar = verticalScrollBar();
    m_bandRoom = freed > 0 ? std::clamp(bar->value() - std::max(0, bar->maximum() - freed), 0, freed) : 0;
    margins.setBottom(margins.bottom() + m_bandRoom);
    if (margins == viewportMargins())
        return;
    // Only a control the keyboard brought the user to and that they see
    // (some of) is kept in sight: one clicked, or scrolled away from, does
    // not pull the view to it.
    QWidget *focus = QApplication::focusWidget();
    const bool seen = m_keepFocus && focus && widget() && widget()->isAncestorOf(focus)
        && lumetta::FocusOrigin::isFromKeyboard(focus) && viewport()->geometry().intersects(rectIn(this, focus));
    // The view and the content take their new sizes here and now.
    QScopedValueRollback<bool> applying(m_applyingMargins, true);
    QScrollArea::setViewportMargins(margins);
    if (seen)
        keepFocusInSight();
}

bool ScrollArea::focusNextPrevChild(bool next)
{
    if (!isVisible())
        return QAbstractScrollArea::focusNextPrevChild(next);
    return QScrollArea::focusNextPrevChild(next);
}

void ScrollArea::releaseBandRoom()
{
    if (m_bandRoom <= 0 || m_applyingMargins)
        return;
    // What the view can now show from below without moving the content.
    QScrollBar *bar = verticalScrollBar();
    const int release = std::min(m_bandRoom, bar->maximum() - bar->value());
    if (release <= 0)
        return;
    m_bandRoom -= release;
    QMargins margins = viewportMargins();
    margins.setBottom(margins.bottom() - release);
    QScopedValueRollback<bool> applying(m_applyingMargins, true);
    QScrollArea::setViewportMargins(margins);
}

void ScrollArea::keepFocusInSight()
{
    if (!m_keepFocus)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus == m_focusComingBack && isVisible())
        return;
    // The pointer is where a click put the focus: nothing moves under it.
    if (focus && isAncestorOf(focus) && lumetta::FocusOrigin::isFromKeyboard(focus))
        ensureControlVisible(focus);
}

QRect ScrollArea::clearView() const
{
    QRect view = viewport()->geometry();
    for (const ScrollBar *bar : {scrollDelagate->vScrollBar, scrollDelagate->hScrollBar}) {
        const QRect over = bar->geometry();
        if (!bar->isVisibleTo(this) || !over.intersects(view))
            continue;
        if (bar->orientation() == Qt::Vertical)
            view.setRight(std::min(view.right(), over.left() - 1));
        else
            view.setBottom(std::min(view.bottom(), over.top() - 1));
    }
    return view;
}

void ScrollArea::ensureControlVisible(QWidget *control, int margin)
{
    if (!control || !control->isVisible() || control->window() != window() || !widget()
        || !widget()->isAncestorOf(control))
        return;
    // A wheel's glide or a bar's slide still under way would carry the
    // control away again: the view rests where it shows it.
    scrollDelagate->stop();
    const QRect rect = rectIn(this, control);
    const QRect view = clearView();
    const int dx = sightShift(rect.left(), rect.right() + 1, view.left(), view.right() + 1, margin);
    const int dy = sightShift(rect.top(), rect.bottom() + 1, view.top(), view.bottom() + 1, margin);
    if (dx != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (dy != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

SingleDirectionScrollArea::SingleDirectionScrollArea(QWidget *parent, Qt::Orientation orientation)
    : QScrollArea(parent)
    , orient(orientation)
    , smoothScroll(std::make_unique<lumetta::SmoothScroll>(this, orientation))
    , vScrollBar(new SmoothScrollBar(Qt::Vertical, this))
    , hScrollBar(new SmoothScrollBar(Qt::Horizontal, this))
{
    setFocusPolicy(Qt::NoFocus);
}

SingleDirectionScrollArea::~SingleDirectionScrollArea() = default;

void SingleDirectionScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    QScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

void SingleDirectionScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    QScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hScrollBar->setForceHidden(policy == Qt::ScrollBarAlwaysOff);
}

void SingleDirectionScrollArea::setSmoothMode(lumetta::SmoothMode mode)
{
    smoothScroll->setSmoothMode(mode);
}

void SingleDirectionScrollArea::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)
        return;
    QScrollArea::keyPressEvent(e);
}

void SingleDirectionScrollArea::wheelEvent(QWheelEvent *e)
{
    if (e->angleDelta().x() != 0)
        return;
    // The pass-through goes straight to the native bar, never back into this override.
    smoothScroll->wheelEvent(e);
    e->setAccepted(true);
}

void SingleDirectionScrollArea::enableTransparentBackground()
{
    lumetta::enableTransparentScrollAreaBackground(this);
}

SmoothScrollArea::SmoothScrollArea(QWidget *parent)
    : QScrollArea(parent)
    , delegate(new lumetta::SmoothScrollDelegate(this, true))
{
    setFocusPolicy(Qt::NoFocus);
}

void SmoothScrollArea::setScrollAnimation(Qt::Orientation orient, int duration, const QEasingCurve &easing)
{
    SmoothScrollBar *bar = orient == Qt::Horizontal ? delegate->hScrollBar : delegate->vScrollBar;
    bar->setScrollAnimation(duration, easing);
}

void SmoothScrollArea::enableTransparentBackground()
{
    lumetta::enableTransparentScrollAreaBackground(this);
}

void SmoothScrollArea::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    delegate->setVerticalScrollBarPolicy(policy);
}

void SmoothScrollArea::setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    delegate->setHorizontalScrollBarPolicy(policy);
}
