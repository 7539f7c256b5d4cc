#include "toolkit/components/widgets/scroll_area.h"

#include "toolkit/components/widgets/info_bar.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollArea::updateHeaderScroll);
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

// Between the view's edge and the bars beyond it.
constexpr int kInfoBarRoomGap = lumetta::InfoBarManager::SPACING / 2;

bool standsAtTop(lumetta::InfoBarPosition position)
{
    using P = lumetta::InfoBarPosition;
    return position == P::TOP || position == P::TOP_LEFT || position == P::TOP_RIGHT;
}

bool standsAtFoot(lumetta::InfoBarPosition position)
{
    using P = lumetta::InfoBarPosition;
    return position == P::BOTTOM || position == P::BOTTOM_LEFT || position == P::BOTTOM_RIGHT;
}

// A widget's rectangle in the frame of another of the same window.
QRect rectIn(const QWidget *frame, const QWidget *widget)
{
    const QWidget *window = frame->window();
    return QRect(frame->mapFrom(window, widget->mapTo(window, QPoint(0, 0))), widget->size());
}

// Clips the widget to `sight` (in its parent's frame) while `clip` holds and
// it reaches out of it; otherwise it is whole.
void clipTo(QWidget *widget, const QRect &sight, bool clip)
{
    const QRect shown = widget->geometry();
    if (clip && !sight.contains(shown))
        widget->setMask(QRegion(sight.intersected(shown).translated(-shown.topLeft())));
    else if (!widget->mask().isEmpty())
        widget->clearMask();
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

} // namespace

void ScrollArea::setViewportMargins(int left, int top, int right, int bottom)
{
    setViewportMargins(QMargins(left, top, right, bottom));
}

void ScrollArea::setViewportMargins(const QMargins &margins)
{
    m_ownMargins = margins;
    applyViewportMargins();
    scheduleInfoBarRoom();
}

void ScrollArea::setMinimumClearViewHeight(int height)
{
    if (height == m_minimumClearView)
        return;
    m_minimumClearView = height;
    scheduleInfoBarRoom();
}

void ScrollArea::setViewClearOfInfoBars(bool clear)
{
    if (clear == m_clearOfBars)
        return;
    m_clearOfBars = clear;
    if (clear) {
        // Also a control reached from outside the area (Tab from the
        // navigation): Qt scrolls only for moves inside it.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (m_clearOfBars && now && isAncestorOf(now))
                ensureControlVisible(now);
        });
        for (InfoBar *bar : findChildren<InfoBar *>(Qt::FindDirectChildrenOnly))
            bar->installEventFilter(this);
    }
    scheduleInfoBarRoom();
}

void ScrollArea::setHeldInfoBarRoom(int top, int bottom)
{
    const QMargins room(0, std::max(top, 0), 0, std::max(bottom, 0));
    if (room == m_heldRoom)
        return;
    m_heldRoom = room;
    scheduleInfoBarRoom();
}

bool ScrollArea::event(QEvent *e)
{
    if (e->type() == QEvent::ChildRemoved)
        m_headerParts.remove(static_cast<QChildEvent *>(e)->child());
    if (m_clearOfBars && (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)) {
        auto *child = static_cast<QChildEvent *>(e)->child();
        if (e->type() == QEvent::ChildAdded && child->inherits("InfoBar"))
            child->installEventFilter(this);
        scheduleInfoBarRoom();
    } else if (e->type() == QEvent::ChildPolished && m_lead > 0) {
        // Polished at its first show, whole by then: one that comes while the
        // header scrolls (a bar at the top) goes with it from its first move.
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child());
        if (child && ridesWithHeader(child))
            placeHeaderPart(child);
    } else if (e->type() == QEvent::Resize) {
        scheduleInfoBarRoom();
    }
    return QScrollArea::event(e);
}

bool ScrollArea::eventFilter(QObject *watched, QEvent *e)
{
    if (watched->parent() == this && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
        auto *part = static_cast<QWidget *>(watched);
        const auto it = m_headerParts.find(part);
        if (it != m_headerParts.end()) {
            // Moved by its layout or its owner: that is where it rests now.
            if (e->type() == QEvent::Move && part->pos() != it->shownAt)
                it->rest = part->pos();
            placeHeaderPart(part);
        }
    }
    if (m_clearOfBars && watched->parent() == this && watched->inherits("InfoBar")) {
        const QEvent::Type type = e->type();
        // A bar is taken by its manager in its own show handling, after this
        // filter, and let go on its close: both are counted a turn later.
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Resize || type == QEvent::Close)
            scheduleInfoBarRoom();
    }
    return QScrollArea::eventFilter(watched, e);
}

void ScrollArea::scheduleInfoBarRoom()
{
    if (m_roomPending)
        return;
    m_roomPending = true;
    QTimer::singleShot(0, this, [this] {
        m_roomPending = false;
        updateInfoBarRoom();
    });
}

void ScrollArea::updateInfoBarRoom()
{
    QMargins room = m_heldRoom;
    if (m_clearOfBars) {
        int topEnd = 0;
        int footStart = height();
        for (InfoBar *bar : findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
            if (bar->isHidden())
                continue;
            lumetta::InfoBarManager *manager = lumetta::InfoBarManager::find(bar->position);
            // Only a bar its manager holds has a resting place; one closing is let go.
            if (!manager || !manager->infoBars(this).contains(bar))
                continue;
            const QPoint rest = manager->pos(bar);
            if (standsAtTop(bar->position))
                topEnd = std::max(topEnd, rest.y() + bar->height());
            else if (standsAtFoot(bar->position))
                footStart = std::min(footStart, rest.y());
        }
        if (topEnd > 0)
            room.setTop(std::max(room.top(), topEnd + kInfoBarRoomGap - m_ownMargins.top()));
        if (footStart < height())
            room.setBottom(std::max(room.bottom(), height() - footStart + kInfoBarRoomGap - m_ownMargins.bottom()));
    }
    // What stands above and below the view, against what is left for it.
    int lead = 0;
    if (m_clearOfBars && m_minimumClearView > 0) {
        const int top = m_ownMargins.top() + room.top();
        const int foot = m_ownMargins.bottom() + room.bottom();
        if (top > 0 && contentsRect().height() - top - foot < m_minimumClearView)
            lead = top;
    }
    if (room == m_barRoom && lead == m_lead)
        return;
    m_barRoom = room;
    m_lead = lead;
    applyViewportMargins();
    // The control with the focus stays in sight in the smaller view, once
    // the content has been laid out for it.
    QTimer::singleShot(0, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus))
            ensureControlVisible(focus);
    });
}

void ScrollArea::applyViewportMargins()
{
    QMargins margins = m_ownMargins + m_barRoom;
    // The header and the top bars scroll above the content, in the view.
    if (m_lead > 0)
        margins.setTop(0);
    QScrollArea::setViewportMargins(margins);
    setContentLead(m_lead);
    const int scroll = m_headerScroll;
    updateHeaderScroll();
    // The sight changes with the margins even where the scroll stays.
    if (scroll == m_headerScroll) {
        placeHeader();
        emit headerMoved();
    }
}

void ScrollArea::setContentLead(int lead)
{
    QWidget *content = widget();
    if (content != m_leadContent) {
        m_leadContent = content;
        m_appliedLead = 0;
    }
    if (!content || lead == m_appliedLead)
        return;
    // The widget's own margins, which its layout keeps clear: the content's
    // size and the scroll range grow with them.
    QMargins margins = content->contentsMargins();
    margins.setTop(margins.top() - m_appliedLead + lead);
    m_appliedLead = lead;
    content->setContentsMargins(margins);
}

void ScrollArea::updateHeaderScroll()
{
    const int scroll = m_lead > 0 ? std::clamp(verticalScrollBar()->value(), 0, m_lead) : 0;
    if (scroll == m_headerScroll)
        return;
    m_headerScroll = scroll;
    placeHeader();
    emit headerMoved();
}

QRect ScrollArea::headerSight() const
{
    QRect sight = rect();
    if (m_lead > 0)
        sight.setBottom(viewport()->geometry().bottom());
    return sight;
}

bool ScrollArea::ridesWithHeader(const QWidget *child) const
{
    if (child == viewport() || child->isWindow() || qobject_cast<const ScrollBar *>(child)
        || child->objectName().startsWith(QLatin1String("qt_scrollarea")))
        return false;
    // The bars at the foot stand where they are, under the column.
    if (const auto *bar = qobject_cast<const InfoBar *>(child))
        return !standsAtFoot(bar->position);
    return true;
}

void ScrollArea::placeHeaderPart(QWidget *child)
{
    auto it = m_headerParts.find(child);
    if (it == m_headerParts.end()) {
        it = m_headerParts.insert(child, HeaderPart{child->pos(), child->pos()});
        child->installEventFilter(this);
    }
    const QPoint to = it->rest - QPoint(0, m_headerScroll);
    it->shownAt = to;
    if (child->pos() != to)
        child->move(to);
    clipTo(child, headerSight(), m_lead > 0);
}

void ScrollArea::placeHeader()
{
    if (m_lead == 0 && m_headerParts.isEmpty())
        return;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (ridesWithHeader(child))
            placeHeaderPart(child);
    }
    // Standing again, at their rests: their layouts and owners place them.
    if (m_lead == 0)
        m_headerParts.clear();
}

void ScrollArea::placeWithHeader(QWidget *widget, const QPoint &rest) const
{
    widget->move(rest - QPoint(0, m_headerScroll));
    QWidget *parent = widget->parentWidget();
    if (!parent)
        return;
    const QRect sight = headerSight();
    const QWidget *window = this->window();
    clipTo(widget, QRect(parent->mapFrom(window, mapTo(window, sight.topLeft())), sight.size()), m_lead > 0);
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
    if (!control || !control->isVisible() || control->window() != window())
        return;
    const QRect rect = rectIn(this, control);
    const QRect view = clearView();
    if (widget() && widget()->isAncestorOf(control)) {
        const int dx = sightShift(rect.left(), rect.right() + 1, view.left(), view.right() + 1, margin);
        const int dy = sightShift(rect.top(), rect.bottom() + 1, view.top(), view.bottom() + 1, margin);
        if (dx != 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
        if (dy != 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
        return;
    }
    // A part of the header, while it scrolls: moved by the scroll, up to the
    // header's whole height.
    if (m_lead == 0)
        return;
    const QRect sight = headerSight().intersected(QRect(rect.left(), 0, rect.width(), view.bottom() + 1));
    const int dy = sightShift(rect.top(), rect.bottom() + 1, sight.top(), sight.bottom() + 1, margin);
    if (dy == 0)
        return;
    const int scroll = std::clamp(m_headerScroll + dy, 0, m_lead);
    if (scroll != m_headerScroll)
        verticalScrollBar()->setValue(scroll < m_lead ? scroll : std::max(verticalScrollBar()->value(), scroll));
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
