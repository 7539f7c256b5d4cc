#include "toolkit/components/dialog_box/mask_dialog_base.h"

#include "toolkit/base/config.h"
#include "toolkit/common/animation.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/layout/tab_order.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>

namespace {

// Swallows the shortcuts of the window behind the dialog: it is not to be
// worked from the keyboard either. Other windows keep theirs.
class ShortcutBlock : public QObject
{
public:
    explicit ShortcutBlock(QWidget *dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::Shortcut)
            return false;
        const QList<QWidget *> owners = ownersOf(obj);
        return std::any_of(owners.cbegin(), owners.cend(), [this](const QWidget *w) {
            return windowOf(w) == m_dialog->window() && w != m_dialog && !m_dialog->isAncestorOf(w);
        });
    }

private:
    // The widgets a shortcut belongs to: a shortcut's parent widget, the
    // widgets an action is added to.
    static QList<QWidget *> ownersOf(QObject *obj)
    {
        QList<QWidget *> owners;
        if (auto *action = qobject_cast<QAction *>(obj)) {
            for (QObject *o : action->associatedObjects()) {
                if (auto *w = qobject_cast<QWidget *>(o))
                    owners << w;
            }
            return owners;
        }
        for (QObject *o = obj; o; o = o->parent()) {
            if (auto *w = qobject_cast<QWidget *>(o)) {
                owners << w;
                break;
            }
        }
        return owners;
    }

    // A menu's pop-up belongs to the window it drops from.
    static const QWidget *windowOf(const QWidget *w)
    {
        const QWidget *window = w->window();
        while (window->windowType() == Qt::Popup && window->parentWidget())
            window = window->parentWidget()->window();
        return window;
    }

    QWidget *m_dialog;
};

bool isReachable(const QWidget *w, const QWidget *dialog)
{
    return w && w->isVisibleTo(dialog) && w->isEnabled();
}

} // namespace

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
    // Before a subclass moves the focus into the dialog still hidden.
    _noteOpener();
}

void MaskDialogBase::setDefaultButton(QAbstractButton *button)
{
    m_defaultButton = button;
}

QAbstractButton *MaskDialogBase::defaultButton() const
{
    return m_defaultButton;
}

void MaskDialogBase::_noteOpener()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this || isAncestorOf(focus) || focus->window() != window())
        return;
    m_opener = focus;
    m_openReason = lumetta::followingFocusReason(focus);
}

QList<QWidget *> MaskDialogBase::_tabStops()
{
    QList<QWidget *> stops = lumetta::tabStopsAsLaidOut(this);
    stops.removeIf([this](const QWidget *w) { return !isReachable(w, this); });
    return stops;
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
    // Qt's own show on restoring a minimised window: all is as it was left.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    QPropertyAnimation *fade = startFade(0, 1, FADE_IN_DURATION);
    fade->setEasingCurve(QEasingCurve::InSine);
    connect(fade, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    QDialog::showEvent(e);

    _noteOpener();
    if (!m_shortcutBlock) {
        m_shortcutBlock = new ShortcutBlock(this);
        qApp->installEventFilter(m_shortcutBlock);
    }
    const QList<QWidget *> stops = _tabStops();
    for (QWidget *stop : stops) {
        // Qt's own push buttons of a subclass show the ring and take Enter as
        // well; its check boxes and radio buttons keep Enter for the default button.
        if (stop->metaObject() == &QPushButton::staticMetaObject && !lumetta::FocusMark::of(stop))
            lumetta::setUpKeyboardButton(static_cast<QPushButton *>(stop));
    }
    QWidget *first = isReachable(m_defaultButton, this) ? m_defaultButton.data() : stops.value(0);
    if (first) {
        // Given anew even where a subclass gave it while hidden: the mark
        // follows the reason of this focus.
        if (first->hasFocus())
            first->clearFocus();
        first->setFocus(m_openReason);
    }
}

void MaskDialogBase::hideEvent(QHideEvent *e)
{
    // Qt's own hide on minimising the window: the dialog is still open.
    if (e->spontaneous()) {
        QDialog::hideEvent(e);
        return;
    }
    delete m_shortcutBlock;
    m_shortcutBlock = nullptr;
    // Before Qt moves the focus on from the hidden dialog. A focus given back
    // as a pop-up gives it keeps its keyboard mark.
    if (m_opener && m_opener->isVisible() && m_opener->isEnabled() && m_opener->window() == window()
        && (!QApplication::focusWidget() || isAncestorOf(QApplication::focusWidget())))
        m_opener->setFocus(Qt::PopupFocusReason);
    QDialog::hideEvent(e);
}

void MaskDialogBase::keyPressEvent(QKeyEvent *e)
{
    // What a focused control leaves of Enter presses the default button.
    if (lumetta::isEnterKey(e) && isReachable(m_defaultButton, this)) {
        m_defaultButton->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool MaskDialogBase::focusNextPrevChild(bool next)
{
    if (!isVisible())
        return QDialog::focusNextPrevChild(next);
    const QList<QWidget *> stops = _tabStops();
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget *stop = stops.at(to);
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Qt's own scroll areas scroll only for steps they take themselves: a
    // walk that comes in from outside or goes round scrolls here.
    for (QWidget *w = stop->parentWidget(); w && w != this; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(stop);
    }
    return true;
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
