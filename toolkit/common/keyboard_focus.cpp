#include "toolkit/common/keyboard_focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/press_shield.h"

namespace lumetta {

namespace {

QRectF inset(const QRectF &rect, double by)
{
    return rect.adjusted(by, by, -by, -by);
}

bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// A focus handed back when a pop-up closes or the window comes back to the
// front keeps the origin the control had.
bool keepsOrigin(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason;
}

} // namespace

bool isEnterKey(const QKeyEvent *e)
{
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == 0;
}

void paintFocusRing(QPainter *painter, const FocusShape &shape)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(1);
    painter->setBrush(Qt::NoBrush);

    const double half = kFocusRingWidth / 2;
    painter->setPen(QPen(themeColor(), kFocusRingWidth));
    const double outer = std::max(0.0, shape.radius - half);
    painter->drawRoundedRect(inset(shape.rect, half), outer, outer);

    const double gap = kFocusRingWidth + kFocusRingGapWidth / 2;
    painter->setPen(QPen(isDarkTheme() ? QColor(Qt::black) : QColor(Qt::white), kFocusRingGapWidth));
    const double inner = std::max(0.0, shape.radius - gap);
    painter->drawRoundedRect(inset(shape.rect, gap), inner, inner);
    painter->restore();
}

// ---------------------------------------------------------------- ring

FocusRing::FocusRing(const FocusMark *mark, QWidget *parent) : QWidget(parent), m_mark(mark)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::setControlOrigin(const QPointF &origin)
{
    m_origin = origin;
    update();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    FocusShape shape = m_mark->shape();
    shape.rect.translate(m_origin);
    paintFocusRing(&painter, shape);
}

// ---------------------------------------------------------------- mark

FocusMark::FocusMark(QWidget *control) : QObject(control), m_control(control)
{
    setObjectName(QStringLiteral("lumettaFocusMark"));
    control->installEventFilter(this);
}

FocusMark::~FocusMark()
{
    // A ring on the parent outlives the control otherwise.
    delete m_ring;
}

FocusMark *FocusMark::install(QWidget *control, ShapeOf shape)
{
    FocusMark *mark = of(control);
    if (!mark)
        mark = new FocusMark(control);
    mark->m_shape = std::move(shape);
    return mark;
}

FocusMark *FocusMark::of(const QWidget *control)
{
    return control ? control->findChild<FocusMark *>(QStringLiteral("lumettaFocusMark"), Qt::FindDirectChildrenOnly)
                   : nullptr;
}

bool FocusMark::isShown() const
{
    return m_fromKeyboard && m_control->hasFocus();
}

FocusShape FocusMark::shape() const
{
    return m_shape ? m_shape(m_control) : FocusShape{QRectF(m_control->rect()), kFocusRingRadius};
}

bool FocusMark::eventFilter(QObject *obj, QEvent *e)
{
    if (obj != m_control)
        return false;
    switch (e->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (!keepsOrigin(reason))
            m_fromKeyboard = isKeyboardReason(reason);
        // Qt hands the focus on from a control it hides (a dialog's button,
        // a bar's) as Tab would: no key moved it, and the mark stays as the
        // control left behind had it. Qt names that control just after.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            connect(
                qApp, &QApplication::focusChanged, this,
                [this](QWidget *old, QWidget *now) {
                    if (now != m_control || !old || old->isVisible())
                        return;
                    const FocusMark *left = of(old);
                    m_fromKeyboard = left && left->m_fromKeyboard;
                    _update();
                },
                Qt::SingleShotConnection);
        }
        _update();
        break;
    }
    case QEvent::FocusOut:
        _update();
        break;
    // A click on the focused control is the mouse's turn again.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_fromKeyboard = false;
        _update();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_ring && m_ring->isVisible())
            _place();
        break;
    case QEvent::ParentChange:
        // Made again on the new parent when next shown.
        delete m_ring;
        _update();
        break;
    default:
        break;
    }
    return false;
}

void FocusMark::_update()
{
    if (!isShown()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    _place();
    m_ring->raise();
    m_ring->show();
}

void FocusMark::_place()
{
    const QRect inside = m_control->rect();
    const QRect around = shape().rect.toAlignedRect();
    // On the control while the ring fits it; else on the parent, around it.
    QWidget *host = inside.contains(around) || !m_control->parentWidget() ? m_control : m_control->parentWidget();
    if (m_ring && m_ring->parentWidget() != host)
        delete m_ring;
    // Made at the first keyboard focus: a control never reached by Tab has no ring.
    if (!m_ring)
        m_ring = new FocusRing(this, host);
    if (host == m_control) {
        m_ring->setGeometry(inside);
        m_ring->setControlOrigin(QPointF());
    } else {
        const QRect area = around.united(inside).translated(m_control->pos());
        m_ring->setGeometry(area);
        m_ring->setControlOrigin(QPointF(m_control->pos() - area.topLeft()));
    }
}

// ---------------------------------------------------------------- Enter

EnterPress::EnterPress(QAbstractButton *button) : QObject(button)
{
    setObjectName(QStringLiteral("lumettaEnterPress"));
    button->installEventFilter(this);
}

void EnterPress::install(QAbstractButton *button)
{
    if (!button->findChild<EnterPress *>(QStringLiteral("lumettaEnterPress"), Qt::FindDirectChildrenOnly))
        new EnterPress(button);
}

bool EnterPress::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(e);
    if (!isEnterKey(key))
        return false;
    // The button's own Space handling does the rest, also what a subclass adds to it.
    QKeyEvent space(e->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat());
    QCoreApplication::sendEvent(obj, &space);
    e->setAccepted(space.isAccepted());
    return true;
}

Qt::FocusReason followingFocusReason(const QWidget *control)
{
    const FocusMark *mark = FocusMark::of(control);
    return mark && mark->isShown() ? Qt::TabFocusReason : Qt::OtherFocusReason;
}

// ---------------------------------------------------------------- focus origin

FocusOrigin::FocusOrigin() : QObject(qApp)
{
    qApp->installEventFilter(this);
}

FocusOrigin *FocusOrigin::instance()
{
    // A child of the application object: it goes with it.
    static QPointer<FocusOrigin> origin;
    if (!origin)
        origin = new FocusOrigin;
    return origin;
}

bool FocusOrigin::isFromKeyboard(const QWidget *control)
{
    const FocusOrigin *origin = instance();
    return control && control == origin->m_control && origin->m_fromKeyboard && control->hasFocus();
}

bool FocusOrigin::eventFilter(QObject *obj, QEvent *e)
{
    if (!obj->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(obj);
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        const QWidget *left = m_control;
        if (keepsOrigin(reason)) {
            if (left != widget)
                m_fromKeyboard = false;
        } else if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && left && left != widget
                   && !left->isVisible()) {
            // Passed on from a control Qt hides: it keeps where it came from.
        } else {
            m_fromKeyboard = isKeyboardReason(reason);
        }
        m_control = widget;
    } else if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
               && widget == m_control) {
        // A click on the focused control is the mouse's turn again.
        m_fromKeyboard = false;
    }
    return false;
}

// ---------------------------------------------------------------- key click

KeyClick::KeyClick(QAbstractButton *button) : QObject(button)
{
    setObjectName(QStringLiteral("lumettaKeyClick"));
    button->installEventFilter(this);
}

void KeyClick::install(QAbstractButton *button)
{
    if (!button->findChild<KeyClick *>(QStringLiteral("lumettaKeyClick"), Qt::FindDirectChildrenOnly))
        new KeyClick(button);
}

bool KeyClick::isUnderWay(const QAbstractButton *button)
{
    const auto *tell =
        button ? button->findChild<KeyClick *>(QStringLiteral("lumettaKeyClick"), Qt::FindDirectChildrenOnly) : nullptr;
    return tell && tell->m_underWay;
}

bool KeyClick::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::KeyRelease || m_underWay)
        return false;
    auto *button = static_cast<QAbstractButton *>(obj);
    if (!releaseClicks(button, static_cast<QKeyEvent *>(e)))
        return false;
    // Installed first, so the filters after it have seen the release already.
    // The click's handlers may run a loop of their own, in which the button goes.
    const QPointer<KeyClick> self(this);
    m_underWay = true;
    obj->event(e);
    if (self)
        m_underWay = false;
    return true;
}

void setUpKeyboardButton(QAbstractButton *button, FocusMark::ShapeOf shape)
{
    // Kept from a press while it has just come under a still pointer.
    PressShield::instance();
    // First: its filter runs last and hands the release to the button itself.
    KeyClick::install(button);
    FocusMark::install(button, std::move(shape));
    EnterPress::install(button);
}

bool releaseClicks(const QAbstractButton *button, const QKeyEvent *e)
{
    return button->isDown() && e->key() == Qt::Key_Space && !e->isAutoRepeat();
}


} // namespace lumetta
