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

} // namespace

void ScrollArea::setViewportMargins(int left, int top, int right, int bottom)
{
    setViewportMargins(QMargins(left, top, right, bottom));
}

void ScrollArea::setViewportMargins(const QMargins &margins)
{
    m_ownMargins = margins;
    QScrollArea::setViewportMargins(m_ownMargins + m_barRoom);
    scheduleInfoBarRoom();
}

void ScrollArea::setViewClearOfInfoBars(bool clear)
{
    if (clear == m_clearOfBars)
        return;
    m_clearOfBars = clear;
    if (clear) {
        // A control reached from outside the area (Tab from the navigation)
        // is brought into sight too: Qt scrolls only for moves inside it.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (!m_clearOfBars || !now || !widget() || !widget()->isAncestorOf(now))
                return;
            const QRect inView(now->mapTo(viewport(), QPoint(0, 0)), now->size());
            if (!viewport()->rect().contains(inView))
                ensureWidgetVisible(now, 0, 0);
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
    if (m_clearOfBars && (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)) {
        auto *child = static_cast<QChildEvent *>(e)->child();
        if (e->type() == QEvent::ChildAdded && child->inherits("InfoBar"))
            child->installEventFilter(this);
        scheduleInfoBarRoom();
    } else if (e->type() == QEvent::Resize) {
        scheduleInfoBarRoom();
    }
    return QScrollArea::event(e);
}

bool ScrollArea::eventFilter(QObject *watched, QEvent *e)
{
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
    if (room == m_barRoom)
        return;
    m_barRoom = room;
    QScrollArea::setViewportMargins(m_ownMargins + m_barRoom);
    // The control with the focus stays in sight in the smaller view, once
    // the content has been laid out for it.
    QTimer::singleShot(0, this, [this] {
        QWidget *focus = QApplication::focusWidget();
        if (focus && widget() && widget()->isAncestorOf(focus))
            ensureWidgetVisible(focus, 0, 0);
    });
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
