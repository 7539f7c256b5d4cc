/*
 * Lets the user move and resize frameless windows with the mouse, through the window system where
 * it agrees and by setting the geometry directly where it does not. FramelessEdgeResizer watches
 * the native window, shows resize cursors near its edges and hands a press there to the moveResize
 * facility. LinuxMoveResize asks the system for a resize at once, but leaves a move to a
 * PointerDragTracker, which first waits for a real drag. A tracker filters the whole application's
 * events until the drag ends, then deletes itself.
 */
#include "window_frame/platform/linux_move_resize.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace bezelle {

namespace {

QWindow *handleOf(QWidget *window)
{
    if (!window)
        return nullptr;
    // Null until the top-level widget has a native window; both callers then do nothing.
    return window->window()->windowHandle();
}

} // namespace

void LinuxMoveResize::startSystemMove(QWidget *window, const QPoint &globalPos)
{
    if (!handleOf(window))
        return;
    // Nobody keeps this pointer: the tracker is a child of the window and also removes itself when
    // the drag ends. The system move stays pending, so a plain click moves nothing.
    new PointerDragTracker(window->window(), globalPos, {}, true);
}

void LinuxMoveResize::startSystemResize(QWidget *window, const QPoint &globalPos, Qt::Edges edges)
{
    QWindow *handle = handleOf(window);
    if (!handle || !edges)
        return;
    // A refusal by the window system falls back to resizing by hand from the press position.
    if (!handle->startSystemResize(edges))
        new PointerDragTracker(window->window(), globalPos, edges);
}

PointerDragTracker::PointerDragTracker(QWidget *window, const QPoint &globalStart, Qt::Edges edges,
                                       bool systemMovePending)
    : QObject(window)
    , m_window(window)
    , m_globalStart(globalStart)
    , m_startGeometry(window->geometry())
    , m_edges(edges)
    , m_systemMovePending(systemMovePending && !edges)
{
    qApp->installEventFilter(this);
}

PointerDragTracker::~PointerDragTracker()
{
    // The application object may already be gone when a window is destroyed during shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

// Computes the new rectangle from the geometry at the press, keeping the edge opposite the dragged
// one fixed. For a start at x 100 with width 300, right is 399. Dragging the left edge by 50 gives
// width 250 and left 399 - 250 + 1 = 150. Dragging it by 150 with a minimum of 200 stops at width
// 200 and left 200. The ones appear because QRect's right and bottom are inclusive.
QRect PointerDragTracker::resizedGeometry(const QRect &start, const QPoint &delta, Qt::Edges edges,
                                          const QSize &minimum, const QSize &maximum)
{
    int left = start.left();
    int top = start.top();
    int right = start.right();
    int bottom = start.bottom();
    // The upper bound is raised to the lower one if it is smaller, so qBound gets a valid range
    // and the minimum wins.
    const auto clampLength = [](int length, int lo, int hi) { return qBound(lo, length, qMax(lo, hi)); };
    if (edges & Qt::LeftEdge) {
        const int width = clampLength(start.width() - delta.x(), minimum.width(), maximum.width());
        left = right - width + 1;
    } else if (edges & Qt::RightEdge) {
        const int width = clampLength(start.width() + delta.x(), minimum.width(), maximum.width());
        right = left + width - 1;
    }
    if (edges & Qt::TopEdge) {
        const int height = clampLength(start.height() - delta.y(), minimum.height(), maximum.height());
        top = bottom - height + 1;
    } else if (edges & Qt::BottomEdge) {
        const int height = clampLength(start.height() + delta.y(), minimum.height(), maximum.height());
        bottom = top + height - 1;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool PointerDragTracker::eventFilter(QObject *watched, QEvent *event)
{
    // Watches the native window as well as widgets: after a press taken at a
    // window edge no widget grabs the pointer. Seeing one move twice is harmless,
    // as every step is measured from the start.
    if (m_finished || !(watched->isWidgetType() || watched->isWindowType()))
        return QObject::eventFilter(watched, event);
    if (!m_window) {
        finish();
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A move with no button down means the release was not seen here, so the drag ends instead
        // of the window sticking to the pointer.
        if (mouse->buttons() == Qt::NoButton) {
            finish();
            return false;
        }
        const QPoint delta = mouse->globalPosition().toPoint() - m_globalStart;
        if (m_systemMovePending) {
            // With a drag distance of 10, an offset of (4, 5) sums to 9 and still waits, while (6,
            // 4) starts the move.
            if (delta.manhattanLength() < QApplication::startDragDistance())
                return QObject::eventFilter(watched, event);
            // Cleared before the attempt, so the system is asked just once per drag. If it
            // declines, the code below moves the window by the full offset since the press,
            // catching up with the pointer.
            m_systemMovePending = false;
            QWindow *handle = handleOf(m_window);
            if (handle && handle->startSystemMove()) {
                finish();
                return QObject::eventFilter(watched, event);
            }
        }
        if (!m_edges)
            m_window->move(m_startGeometry.topLeft() + delta);
        else
            m_window->setGeometry(resizedGeometry(m_startGeometry, delta, m_edges,
                                                  m_window->minimumSize(), m_window->maximumSize()));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Releasing one button while another is still held does not end the drag.
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            finish();
    }
    return QObject::eventFilter(watched, event);
}

void PointerDragTracker::finish()
{
    // This runs inside the tracker's own event filter, so deletion has to be deferred; the flag
    // makes it ignore events that arrive before then.
    m_finished = true;
    if (qApp)
        qApp->removeEventFilter(this);
    deleteLater();
}

FramelessEdgeResizer::FramelessEdgeResizer(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
    // There may be no native window yet; the Show and WinIdChange events caught by the filter
    // attach to it later.
    attachToHandle();
}

// Returns the edges within margin of pos, two of them at a corner and none outside the window.
// With size 500 by 400 and margin 5, x from 0 to 4 is left and 495 to 499 is right, so (2, 398)
// gives left and bottom.
Qt::Edges FramelessEdgeResizer::edgesAt(const QPoint &pos, const QSize &size, int margin)
{
    Qt::Edges edges;
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= size.width() || pos.y() >= size.height())
        return edges;
    if (pos.x() < margin)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= size.width() - margin)
        edges |= Qt::RightEdge;
    if (pos.y() < margin)
        edges |= Qt::TopEdge;
    else if (pos.y() >= size.height() - margin)
        edges |= Qt::BottomEdge;
    return edges;
}

bool FramelessEdgeResizer::isResizable() const
{
    if (!m_window)
        return false;
    const Qt::WindowStates states = m_window->windowState();
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    // Equal minimum and maximum sizes mean a fixed-size window, which gets neither resize cursors
    // nor edge presses.
    return m_window->minimumSize() != m_window->maximumSize();
}

void FramelessEdgeResizer::attachToHandle()
{
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (m_handle)
        m_handle->installEventFilter(this);
}

void FramelessEdgeResizer::updateCursor(Qt::Edges edges)
{
    if (!m_handle)
        return;
    if (!edges) {
        if (m_cursorOverridden) {
            m_handle->setCursor(m_savedCursor);
            m_cursorOverridden = false;
        }
        return;
    }
    Qt::CursorShape shape = Qt::SizeAllCursor;
    if (edges == Qt::LeftEdge || edges == Qt::RightEdge)
        shape = Qt::SizeHorCursor;
    else if (edges == Qt::TopEdge || edges == Qt::BottomEdge)
        shape = Qt::SizeVerCursor;
    else if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else
        shape = Qt::SizeBDiagCursor;
    // The original cursor is saved just on entering the edge zone. Saving again when the pointer
    // slides from an edge to a corner would store a resize cursor as the one to restore.
    if (!m_cursorOverridden) {
        m_savedCursor = m_handle->cursor();
        m_cursorOverridden = true;
    }
    m_handle->setCursor(shape);
}

bool FramelessEdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // The native window behind the widget can be replaced; follow it.
        if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
            attachToHandle();
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_handle || !m_window)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // With a button held the cursor stays as it is, so a drag that passes over an edge does
        // not change it.
        if (mouse->buttons() == Qt::NoButton)
            updateCursor(isResizable() ? edgesAt(mouse->position().toPoint(), m_window->size()) : Qt::Edges());
        break;
    }
    case QEvent::Leave:
        updateCursor({});
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !isResizable())
            break;
        const Qt::Edges edges = edgesAt(mouse->position().toPoint(), m_window->size());
        if (!edges)
            break;
        platformFacilities().moveResize->startSystemResize(m_window, mouse->globalPosition().toPoint(), edges);
        // Consumes the press, so the widget beneath the edge does not react to it as a click.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bezelle
