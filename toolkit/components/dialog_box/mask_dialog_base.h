#pragma once

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointF>
#include <QPointer>

class QPropertyAnimation;

// A modal dialog drawn inside its parent's window: a translucent mask over the
// whole window and a centre frame with a drop shadow that subclasses fill. The
// overlay fades in on show and fades out before the result is delivered, so
// exec(), accepted(), rejected() and finished() come only after the fade-out.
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

    bool isClosableOnMaskClicked() const { return m_isClosableOnMaskClicked; }
    void setClosableOnMaskClicked(bool isClosable) { m_isClosableOnMaskClicked = isClosable; }

    bool eventFilter(QObject *obj, QEvent *e) override;

    QWidget *windowMask;
    QFrame *widget;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    // Runs when a fade-out has ended: QDialog's own done.
    void _onDone(int code);

    QHBoxLayout *_hBoxLayout;

private:
    // Replaces a running fade by a new one on a fresh opacity effect.
    QPropertyAnimation *startFade(double from, double to, int duration);

    bool m_isClosableOnMaskClicked = false;
    // A press that began on the mask; only its release may close the dialog.
    bool m_maskPressed = false;
    QPointer<QPropertyAnimation> m_fade;
};
