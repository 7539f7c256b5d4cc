#include "toolkit/common/hover_follow.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace lumetta {

namespace {

class HoverFollow : public QObject
{
public:
    explicit HoverFollow(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        // Where the pointer is while it is over the widget, as the window system told it.
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Enter:
            m_pointer = static_cast<QEnterEvent *>(e)->globalPosition();
            m_over = true;
            break;
        case QEvent::MouseMove:
            m_pointer = static_cast<QMouseEvent *>(e)->globalPosition();
            m_over = true;
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            m_over = false;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Once the layout that moved it is through.
            if (m_over && !m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(this, [this] { check(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check()
    {
        m_pending = false;
        if (!m_over || !m_widget->underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton
            || m_widget->rect().contains(m_widget->mapFromGlobal(m_pointer).toPoint()))
            return;
        QWindow *window = m_widget->window()->windowHandle();
        if (!window)
            return;
        // What Qt sends for a show or a hide: a move where the pointer
        // stands, which tells the widget it left and the one there now that
        // the pointer came; the pointer has not moved for the pointer guard.
        QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(m_pointer), m_pointer, Qt::NoButton, Qt::NoButton,
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(window, &move);
    }

    QWidget *m_widget;
    QPointF m_pointer;
    bool m_over = false;
    bool m_pending = false;
};

} // namespace

void followHoverOnMove(QWidget *widget)
{
    if (widget)
        new HoverFollow(widget);
}

} // namespace lumetta
