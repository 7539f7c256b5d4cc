#include "toolkit/components/widgets/activation_handback.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace lumetta {

ActivationHandback::ActivationHandback(QWidget *popup) : QObject(popup), popup(popup)
{
    popup->installEventFilter(this);
}

void ActivationHandback::takeOpener()
{
    opener = QApplication::activeWindow();
}

bool ActivationHandback::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == popup) {
        // Hidden with the keys, or given them once hidden: no window would have them.
        const bool keysLeft = e->type() == QEvent::Hide && QGuiApplication::focusWindow() == popup->windowHandle();
        if (keysLeft || (e->type() == QEvent::WindowActivate && !popup->isVisible()))
            handBack();
    } else if (watched == opener && e->type() == QEvent::WindowActivate) {
        opener->removeEventFilter(this);
        // Queued: the opener's focus widget gets its focus-in after this event.
        QMetaObject::invokeMethod(this, [this] { handingBack = false; }, Qt::QueuedConnection);
    }
    return false;
}

void ActivationHandback::handBack()
{
    if (!opener || opener == popup || !opener->isVisible())
        return;
    // An opener still active gets no activation event: nothing to wait for.
    if (QApplication::activeWindow() != opener && !handingBack) {
        handingBack = true;
        opener->installEventFilter(this);
    }
    opener->activateWindow();
}

} // namespace lumetta
