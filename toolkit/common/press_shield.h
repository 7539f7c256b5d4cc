#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lumetta {

// A press that lands on what came under a still pointer by a change of
// layout (a bar came or went, the page moved, a box opened), not by a move
// of the pointer, is not taken for a moment, as browsers hold back a new prompt:
// the second click meant for what stood there does not act on what stands
// there now. Once the moment is over, or the pointer has moved, presses go
// through; what the user's own wheel brought under the pointer is theirs, and
// so is what their own key or press showed inside the control it went to (a
// field's clear button that typing shows).
// One object for the application, watching every pointer move, press and
// change of layout from its first use on; every button of the toolkit
// starts it.
class PressShield : public QObject
{
    Q_OBJECT
public:
    // How long what came under the pointer takes no press.
    static constexpr int kShieldMs = 600;
    // What moves under the pointer this long after a turn of the wheel is
    // the wheel's doing (a smooth scroll glides on after the turn).
    static constexpr int kWheelMs = 500;
    // What shows this long after a key or a press, inside the control it
    // went to, is that input's doing.
    static constexpr int kInputMs = 250;

    static PressShield *instance();

    // The widget the last press that went through landed on, while it lives.
    QWidget *lastPressed() const { return m_lastPressed; }

signals:
    // What lies under the pointer changed, by a move of the pointer or of
    // what stands under it (a scroll, a change of layout): Qt tells a
    // widget that the pointer left it only at the pointer's next move.
    void underPointerChanged(QWidget *now, QWidget *before);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    PressShield();

    // Notes what lies under the pointer now, and whether a change of layout brought it.
    void sample();
    // A press (or double click) at `at`: whether it is kept from its receiver.
    bool shields(const QPointF &at);
    // The user's key or press went to `receiver` just now.
    void noteInput(QWidget *receiver);
    // Whether `widget` lies in what the user's own input showed just now.
    bool shownByInput(const QWidget *widget);

    bool m_pointerKnown = false;
    QPointF m_pointer;
    QPointer<QWidget> m_under;
    bool m_cameByLayout = false;
    QElapsedTimer m_came;
    QElapsedTimer m_wheel;
    QPointer<QWidget> m_wheeled;
    QElapsedTimer m_clock;
    // The control the user's last key or press went to, and when.
    QPointer<QWidget> m_inputReceiver;
    qint64 m_inputAt = 0;
    struct Shown
    {
        QPointer<QWidget> widget;
        qint64 at;
    };
    QList<Shown> m_shownByInput;
    QTimer m_sampleSoon;
    Qt::MouseButtons m_kept;
    QPointer<QWidget> m_lastPressed;
    // The press seen last, so that one handed up to the parents is judged once.
    ulong m_pressTime = 0;
    QPointer<QWidget> m_pressReceiver;
    bool m_pressKept = false;
};

} // namespace lumetta
