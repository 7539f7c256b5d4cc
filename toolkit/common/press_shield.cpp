#include "toolkit/common/press_shield.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace lumetta {

namespace {

// The widget a press at the global point would go to: through a window the
// pointer passes through (a tooltip), to its owner's window.
QWidget *underPointer(const QPointF &at)
{
    const QPoint point = at.toPoint();
    QWidget *window = QApplication::topLevelAt(point);
    if (window && (window->testAttribute(Qt::WA_TransparentForMouseEvents)
                   || window->windowFlags().testFlag(Qt::WindowTransparentForInput))) {
        window = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
        if (window && !QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(point))
            window = nullptr;
    }
    if (!window)
        return nullptr;
    QWidget *child = window->childAt(window->mapFromGlobal(point));
    return child ? child : window;
}

// The same point for the window system, whose positions are whole pixels at any zoom.
bool samePoint(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) < 1 && qAbs(a.y() - b.y()) < 1;
}

} // namespace

PressShield::PressShield() : QObject(qApp)
{
    m_clock.start();
    m_sampleSoon.setSingleShot(true);
    m_sampleSoon.setInterval(0);
    connect(&m_sampleSoon, &QTimer::timeout, this, &PressShield::sample);
    qApp->installEventFilter(this);
}

PressShield *PressShield::instance()
{
    // A child of the application object: it goes with it.
    static QPointer<PressShield> shield;
    if (!shield && qApp)
        shield = new PressShield;
    return shield;
}

void PressShield::sample()
{
    if (!m_pointerKnown)
        return;
    QWidget *now = underPointer(m_pointer);
    if (now == m_under)
        return;
    QWidget *const before = m_under;
    m_under = now;
    // Scrolled there by the user's own wheel, or shown by their own key or
    // press: theirs.
    const bool wheeled = m_wheel.isValid() && m_wheel.elapsed() < kWheelMs && m_wheeled && now
        && m_wheeled->isAncestorOf(now);
    m_cameByLayout = !wheeled && !shownByInput(now);
    m_came.start();
    emit underPointerChanged(now, before);
}

void PressShield::noteInput(QWidget *receiver)
{
    m_inputReceiver = receiver;
    m_inputAt = m_clock.elapsed();
}

bool PressShield::shownByInput(const QWidget *widget)
{
    const qint64 now = m_clock.elapsed();
    m_shownByInput.removeIf([now](const Shown &shown) { return !shown.widget || now - shown.at >= kShieldMs; });
    if (!widget)
        return false;
    return std::any_of(m_shownByInput.cbegin(), m_shownByInput.cend(), [widget](const Shown &shown) {
        return shown.widget == widget || shown.widget->isAncestorOf(widget);
    });
}

bool PressShield::shields(const QPointF &at)
{
    // Pressed where no move of the pointer led (a press the program made):
    // nothing is known of what stood there before.
    if (!m_pointerKnown || !samePoint(at, m_pointer))
        return false;
    // What changed since the last look changed just now.
    sample();
    return m_cameByLayout && m_came.isValid() && m_came.elapsed() < kShieldMs;
}

bool PressShield::eventFilter(QObject *obj, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseMove: {
        const QPointF at = static_cast<QMouseEvent *>(e)->globalPosition();
        if (!m_pointerKnown || !samePoint(at, m_pointer)) {
            // What a change of layout brought under the pointer before it moved.
            if (m_sampleSoon.isActive()) {
                m_sampleSoon.stop();
                sample();
            }
            m_pointerKnown = true;
            m_pointer = at;
            // Moved within what came under it, the pointer has not yet been
            // brought to it: only onto something else.
            QWidget *now = underPointer(at);
            if (now != m_under) {
                QWidget *const before = m_under;
                m_under = now;
                m_cameByLayout = false;
                emit underPointerChanged(now, before);
            }
        }
        break;
    }
    case QEvent::Wheel:
        // The view the wheel turns over (handed up, the one around it): what
        // it brings under the pointer is the user's.
        if (obj->isWidgetType()) {
            QWidget *view = static_cast<QWidget *>(obj);
            while (view && !qobject_cast<QAbstractScrollArea *>(view))
                view = view->parentWidget();
            if (view)
                m_wheeled = view;
        }
        m_wheel.start();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The user's key (not one the program sends) goes to the focus.
        if (e->spontaneous() && obj->isWidgetType())
            noteInput(QApplication::focusWidget());
        break;
    case QEvent::Show:
        // Shown inside the control the user's key or press went to, as its answer.
        if (obj->isWidgetType() && m_inputReceiver && m_clock.elapsed() - m_inputAt < kInputMs) {
            auto *shown = static_cast<QWidget *>(obj);
            if (!shown->isWindow() && (shown == m_inputReceiver || m_inputReceiver->isAncestorOf(shown)))
                m_shownByInput.append({shown, m_clock.elapsed()});
        }
        Q_FALLTHROUGH();
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
        if (m_pointerKnown && obj->isWidgetType() && !m_sampleSoon.isActive())
            m_sampleSoon.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!obj->isWidgetType())
            break;
        auto *mouse = static_cast<QMouseEvent *>(e);
        auto *widget = static_cast<QWidget *>(obj);
        // Handed up to the parents (or to the widget again, for a pop-up it
        // opened), a press comes by again: judged once.
        const bool handedUp = m_pressReceiver && mouse->timestamp() == m_pressTime
            && (widget == m_pressReceiver || widget->isAncestorOf(m_pressReceiver));
        if (!handedUp) {
            // A release that never came (the window lost the pointer) keeps no later one.
            m_kept &= ~mouse->button();
            m_pressTime = mouse->timestamp();
            m_pressReceiver = widget;
            m_pressKept = shields(mouse->globalPosition());
            if (!m_pressKept) {
                m_lastPressed = widget;
                if (e->spontaneous())
                    noteInput(widget);
            }
        }
        if (m_pressKept) {
            m_kept |= mouse->button();
            mouse->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Kept from the widget only: its window keeps count of the buttons down.
        if (!obj->isWidgetType())
            break;
        auto *mouse = static_cast<QMouseEvent *>(e);
        if (m_kept & mouse->button()) {
            m_kept &= ~mouse->button();
            mouse->accept();
            return true;
        }
        // A click acts at its release.
        if (e->spontaneous() && m_pressReceiver)
            noteInput(m_pressReceiver);
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace lumetta
