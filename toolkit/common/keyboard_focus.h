#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QPainter;
class QPaintEvent;

namespace lumetta {

// The ring around a control that holds the focus the keyboard gave it.
constexpr double kFocusRingWidth = 2;
// The thin line inside the ring that keeps it apart from an accent fill.
constexpr double kFocusRingGapWidth = 1;
// The corner radius of the toolkit's rounded buttons and boxes.
constexpr double kFocusRingRadius = 5;

// Where a control's ring runs, in the control's coordinates. A control whose
// content reaches its own edge (a link label) gives a shape around it: that
// ring is drawn on the control's parent, over the room around the control.
struct FocusShape
{
    QRectF rect;
    double radius = kFocusRingRadius;
};

// Room between a link label's text and its ring.
constexpr double kFocusRingOutset = 4;

// Paints the ring along the inside of the shape: the accent colour of the
// moment, then the gap line in the theme's background colour.
void paintFocusRing(QPainter *painter, const FocusShape &shape);

class FocusMark;

// The ring itself, laid over the control (or its parent), blind to the mouse.
// A class of its own, so that a sheet's rule for plain QWidget (a switch's
// sheet has one) never paints a background over the control.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    FocusRing(const FocusMark *mark, QWidget *parent);

    // Where the control's origin lies in the ring.
    void setControlOrigin(const QPointF &origin);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    const FocusMark *m_mark;
    QPointF m_origin;
};

// Shows the focus ring on a control while it holds a focus that came from the
// keyboard (Tab, Backtab, a shortcut), not from a click. The ring is a widget
// of its own over the control, so the control's own painting (style sheet or
// paintEvent) stays as it is; without keyboard focus nothing is drawn.
class FocusMark : public QObject
{
    Q_OBJECT
public:
    using ShapeOf = std::function<FocusShape(const QWidget *)>;

    ~FocusMark() override;

    // The control's mark, made on the first call; a later call sets the shape.
    // Without a shape the ring runs around the inside of the whole control.
    static FocusMark *install(QWidget *control, ShapeOf shape = {});
    // The mark installed on the control, or null.
    static FocusMark *of(const QWidget *control);

    // Whether the ring shows now.
    bool isShown() const;
    FocusShape shape() const;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    explicit FocusMark(QWidget *control);
    void _update();
    void _place();

    QWidget *m_control;
    ShapeOf m_shape;
    // Where the control's last focus came from; a focus that comes back from
    // a pop-up or a window switch keeps it.
    bool m_fromKeyboard = false;
    QPointer<FocusRing> m_ring;
};

// Return, or Enter on the keypad, with no modifier: the key that confirms.
bool isEnterKey(const QKeyEvent *e);

// Enter and Return press a focused button as Space does: down at the key's
// press, clicked at its release.
class EnterPress : public QObject
{
    Q_OBJECT
public:
    static void install(QAbstractButton *button);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    explicit EnterPress(QAbstractButton *button);
};

// Tells a clicked() receiver whether the click came from a key: the release
// of Space (or of Enter, see EnterPress) that clicks is handed to the button
// with the tell set, so a pop-up opened from the click knows how it was opened.
class KeyClick : public QObject
{
    Q_OBJECT
public:
    static void install(QAbstractButton *button);
    // Whether the button is being clicked by a key release at this moment.
    static bool isUnderWay(const QAbstractButton *button);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    explicit KeyClick(QAbstractButton *button);

    bool m_underWay = false;
};

// Where the application's focus came from: whether the control that has it
// now got it from the keyboard (Tab, Backtab, a shortcut) rather than from a
// click or the program, kept when it comes back from a pop-up or a window
// switch, and handed on as Qt passes it from a control it hides. One object
// for the application, watching every focus change from its first use on.
class FocusOrigin : public QObject
{
    Q_OBJECT
public:
    // Starts the watch (at the latest before the first focus that matters).
    static FocusOrigin *instance();
    // Whether `control` has the focus, from the keyboard.
    static bool isFromKeyboard(const QWidget *control);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    FocusOrigin();

    QPointer<QWidget> m_control;
    bool m_fromKeyboard = false;
};

// The reason to give the focus that moves on from the control by the
// program's doing: a keyboard one while the control shows its mark, so that
// the control that takes the focus shows one too.
Qt::FocusReason followingFocusReason(const QWidget *control);

// The mark, the Enter key and the tell of a key click together, and the guard
// against a press on what just came under the pointer: what every button of
// the toolkit has.
void setUpKeyboardButton(QAbstractButton *button, FocusMark::ShapeOf shape = {});

// Whether this key release clicks the button, as Qt's own handling does: the
// release of the Space (or Enter, see EnterPress) that pressed it down. Asked
// before the button handles the release.
bool releaseClicks(const QAbstractButton *button, const QKeyEvent *e);

} // namespace lumetta
