#pragma once

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointF>
#include <QPointer>

class QAbstractButton;
class QPropertyAnimation;

// A modal dialog drawn inside its parent's window: a translucent mask over the
// whole window and a centre frame with a drop shadow that subclasses fill. The
// overlay fades in on show and fades out before the result is delivered, so
// exec(), accepted(), rejected() and finished() come only after the fade-out.
//
// Being no window of its own, it keeps the keyboard to itself: on show the
// focus goes to the default button, Tab and Backtab go round the dialog's
// controls in the order they are laid out (a control in a scroll area is
// scrolled into sight), the window's shortcuts are
// swallowed, Enter presses the default button wherever the focus is (a
// focused button presses itself) and Escape rejects. On hide the focus goes back to the
// control that had it when the dialog opened, with its keyboard mark.
class MaskDialogBase : public QDialog
{
    Q_OBJECT
public:
    static constexpr int SHADOW_BLUR_RADIUS = 60;
    static constexpr QPointF SHADOW_OFFSET{0, 10};
    static constexpr QColor SHADOW_COLOR{0, 0, 0, 100};
    // Colour channel of the mask at construction: white in the light theme, black in the dark one.
    static constexpr int LIGHT_MASK_CHANNEL = 255;
    static constexpr int DARK_MASK_CHANNEL = 0;
    static constexpr double MASK_OPACITY = 0.6;
    static constexpr int FADE_IN_DURATION = 200;
    static constexpr int FADE_OUT_DURATION = 100;
    // The mask most subclasses set instead, the same in both themes.
    static constexpr QColor FIXED_MASK_COLOR{0, 0, 0, 76};

    // parent: the widget whose window the dialog covers; required.
    explicit MaskDialogBase(QWidget *parent = nullptr);

    void setShadowEffect(int blurRadius = SHADOW_BLUR_RADIUS, const QPointF &offset = SHADOW_OFFSET,
                         const QColor &color = SHADOW_COLOR);
    // The mask's background, alpha on the 0 to 255 scale.
    void setMaskColor(const QColor &color);

    // Starts the fade-out; the result is delivered when it ends.
    void done(int code) override;

    // The button that takes the focus on show and that Enter presses; while
    // it is hidden or disabled the first control takes the focus instead.
    void setDefaultButton(QAbstractButton *button);
    QAbstractButton *defaultButton() const;

    bool isClosableOnMaskClicked() const { return m_isClosableOnMaskClicked; }
    void setClosableOnMaskClicked(bool isClosable) { m_isClosableOnMaskClicked = isClosable; }

    bool eventFilter(QObject *obj, QEvent *e) override;

    QWidget *windowMask;
    QFrame *widget;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool focusNextPrevChild(bool next) override;

    // Runs when a fade-out has ended: QDialog's own done.
    void _onDone(int code);

    QHBoxLayout *_hBoxLayout;

private:
    // Replaces a running fade by a new one on a fresh opacity effect.
    QPropertyAnimation *startFade(double from, double to, int duration);
    // The control outside the dialog that has the focus now, if any, becomes
    // the one the focus goes back to.
    void _noteOpener();
    // The controls Tab reaches now, in the order they are laid out.
    QList<QWidget *> _tabStops();

    bool m_isClosableOnMaskClicked = false;
    // A press that began on the mask; only its release may close the dialog.
    bool m_maskPressed = false;
    QPointer<QPropertyAnimation> m_fade;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QWidget> m_opener;
    // A keyboard reason while the opener showed its mark: the dialog's first
    // control shows one too.
    Qt::FocusReason m_openReason = Qt::OtherFocusReason;
    // Holds back the window's shortcuts while the dialog is shown.
    QObject *m_shortcutBlock = nullptr;
};
