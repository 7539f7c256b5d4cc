#pragma once

#include "window_frame/linux/native_interfaces.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class QWindow;

namespace bezelle {

// Hands moves and resizes to the window manager; where it refuses (no window
// manager, as under a bare X server), follows the pointer until release instead.
// A move is handed over only once the pointer has travelled the drag distance:
// a window manager that grabs the pointer at the press would swallow the
// release and so the double-click that maximises.
class LinuxMoveResize final : public SystemMoveResize
{
public:
    void startSystemMove(QWidget *window, const QPoint &globalPos) override;
    void startSystemResize(QWidget *window, const QPoint &globalPos, Qt::Edges edges) override;
};

// Moves (no edges) or resizes (edges) a top-level widget by the pointer's travel
// from the start position until every mouse button is released. With a pending
// system move it first offers the move to the window manager, once the pointer
// has travelled the drag distance.
class PointerDragTracker final : public QObject
{
    Q_OBJECT
public:
    PointerDragTracker(QWidget *window, const QPoint &globalStart, Qt::Edges edges, bool systemMovePending = false);
    ~PointerDragTracker() override;

    static QRect resizedGeometry(const QRect &start, const QPoint &delta, Qt::Edges edges,
                                 const QSize &minimum, const QSize &maximum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QPointer<QWidget> m_window;
    QPoint m_globalStart;
    QRect m_startGeometry;
    Qt::Edges m_edges;
    bool m_systemMovePending;
    bool m_finished = false;
};

// Without a window-manager border a frameless window still resizes from a
// press close to its edges, unless its size is fixed.
class FramelessEdgeResizer final : public QObject
{
    Q_OBJECT
public:
    static constexpr int EDGE_MARGIN = 5;

    explicit FramelessEdgeResizer(QWidget *window);

    static Qt::Edges edgesAt(const QPoint &pos, const QSize &size, int margin = EDGE_MARGIN);
    bool isResizable() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachToHandle();
    void updateCursor(Qt::Edges edges);

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    bool m_cursorOverridden = false;
    QCursor m_savedCursor;
};

} // namespace bezelle
