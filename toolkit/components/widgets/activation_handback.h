#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lumetta {

// Gives a pop-up's window activation back to the window that opened it when
// the pop-up hides with the keyboard, or when the window system hands it the
// keyboard after it has hidden (a key closed it before its own activation
// landed): else no window has the keys.
class ActivationHandback : public QObject
{
    Q_OBJECT
public:
    explicit ActivationHandback(QWidget *popup);

    // The window active now, taken as the opener: a pop-up is never the active window.
    void takeOpener();

    // True from the hand-back until the opener's activation has been delivered:
    // the focus-in that activation brings is no one's new focus.
    bool isHandingBack() const { return handingBack; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void handBack();

    QWidget *popup;
    QPointer<QWidget> opener;
    bool handingBack = false;
};

} // namespace lumetta
