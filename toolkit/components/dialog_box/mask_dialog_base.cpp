#include "toolkit/components/dialog_box/mask_dialog_base.h"

#include "toolkit/common/animation.h"
#include "toolkit/common/config.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QResizeEvent>

MaskDialogBase::MaskDialogBase(QWidget *parent)
    : QDialog(parent)
    , windowMask(nullptr)
    , widget(nullptr)
    , _hBoxLayout(new QHBoxLayout(this))
{
    // The size and the window to follow come from the parent.
    Q_ASSERT(parent);

    // Created before the frame, so the mask lies beneath it.
    windowMask = new QWidget(this);
    widget = new QFrame(this);
    widget->setObjectName(QStringLiteral("centerWidget"));

    // Replacing the dialog window type re-parents and hides the dialog: the
    // geometry comes after it, and being explicit it keeps QDialog from centring it.
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    if (parent)
        setGeometry(0, 0, parent->width(), parent->height());

    const int c = lumetta::isDarkTheme() ? DARK_MASK_CHANNEL : LIGHT_MASK_CHANNEL;
    windowMask->resize(size());
    windowMask->setStyleSheet(QStringLiteral("background:rgba(%1, %1, %1, %2)").arg(c).arg(MASK_OPACITY));
    _hBoxLayout->addWidget(widget);
    setShadowEffect();

    window()->installEventFilter(this);
    windowMask->installEventFilter(this);
}

void MaskDialogBase::setShadowEffect(int blurRadius, const QPointF &offset, const QColor &color)
{
    lumetta::installDropShadow(widget, blurRadius, offset, color);
}

void MaskDialogBase::setMaskColor(const QColor &color)
{
    windowMask->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4)")
                                  .arg(color.red())
                                  .arg(color.green())
                                  .arg(color.blue())
                                  .arg(color.alpha()));
}

QPropertyAnimation *MaskDialogBase::startFade(double from, double to, int duration)
{
    // A fade still running stops short of its end, so its finished handler never runs.
    if (m_fade)
        m_fade->stop();
    auto *effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setStartValue(from);
    fade->setEndValue(to);
    fade->setDuration(duration);
    m_fade = fade;
    return fade;
}

void MaskDialogBase::showEvent(QShowEvent *e)
{
    QPropertyAnimation *fade = startFade(0, 1, FADE_IN_DURATION);
    fade->setEasingCurve(QEasingCurve::InSine);
    connect(fade, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    QDialog::showEvent(e);
}

void MaskDialogBase::done(int code)
{
    // The shadow goes for good: a dialog shown again has none unless it is set anew.
    widget->setGraphicsEffect(nullptr);
    QPropertyAnimation *fade = startFade(1, 0, FADE_OUT_DURATION);
    connect(fade, &QPropertyAnimation::finished, this, [this, code] { _onDone(code); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void MaskDialogBase::_onDone(int code)
{
    setGraphicsEffect(nullptr);
    QDialog::done(code);
}

bool MaskDialogBase::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == window()) {
        if (e->type() == QEvent::Resize)
            resize(static_cast<QResizeEvent *>(e)->size());
    } else if (obj == windowMask) {
        // The release goes to the widget that took the press, so a press that
        // began inside the centre frame never reaches here.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            m_maskPressed = static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            const bool pressedHere = m_maskPressed;
            m_maskPressed = false;
            if (pressedHere && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton
                && isClosableOnMaskClicked())
                reject();
        }
    }
    return QDialog::eventFilter(obj, e);
}

void MaskDialogBase::resizeEvent(QResizeEvent *)
{
    windowMask->resize(size());
}
