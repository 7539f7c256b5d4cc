/*
 * Builds a control from two buttons in one row without spacing: a main half on the left and an
 * arrow half on the right. A click on the main half is passed on as the control's own clicked
 * signal, while a click on the arrow first emits dropDownClicked and then opens the pop-up below.
 * Construction has two stages: the constructors put in plain halves, then _finishInit lets the
 * virtual _postInit swap in primary ones before text and icon are applied. A replaced half takes
 * its settings with it, so settings must follow the swap.
 */
#include "toolkit/components/widgets/split_button.h"

#include <stdexcept>

#include "toolkit/base/config.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/scroll_area.h"

using namespace lumetta;

namespace {

// Shared by both arrow halves, which have different base classes. arrowAni is a reference to a
// pointer, so the caller's own member is filled in.
void setUpDropButton(ToolButton *button, TranslateYAnimation *&arrowAni)
{
    arrowAni = new TranslateYAnimation(button);
    button->setIcon(SorvelIcon::ARROW_DOWN);
    button->setIconSize(QSize(kSplitDropIconSize, kSplitDropIconSize));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// Pressed is tested first because a pressed button is normally hovered too. The two families run
// in opposite directions: hovering brightens the plain arrow from 0.63 to 1.0 but dims the primary
// one from 1.0 to 0.9.
double dropOpacity(bool pressed, bool hover, bool primary)
{
    if (pressed)
        return primary ? kPrimarySplitDropPressedOpacity : kSplitDropPressedOpacity;
    if (hover)
        return primary ? kPrimarySplitDropHoverOpacity : kSplitDropHoverOpacity;
    return primary ? kPrimarySplitDropIdleOpacity : kSplitDropIdleOpacity;
}

// A replaced piece must not stay visible until the event loop deletes it.
void retire(QLayout *layout, QWidget *widget)
{
    if (!widget)
        return;
    layout->removeWidget(widget);
    widget->hide();
    // Deferred deletion lets a button be replaced from a handler of its own click: the sender
    // lives until control is back in the event loop.
    widget->deleteLater();
}

// Puts a new main button in place of the split button's current one.
template <class Split, class Button>
void replaceMainButton(Split *split, Button *&current, Button *next, const QString &objectName)
{
    // On the first call, from a constructor, current is null and retire does nothing. current
    // refers to the split button's own member, so the assignment below updates that member.
    retire(split->hBoxLayout, current);
    current = next;
    current->setObjectName(objectName);
    QObject::connect(current, &QAbstractButton::clicked, split, &Split::clicked);
    split->setWidget(current);
}

} // namespace

// ---------------------------------------------------------------- drop halves

void SplitDropButton::_postInit()
{
    setUpDropButton(this, arrowAni);
}

// Reads arrowAni, so _postInit must have run before the first paint. Only the glyph's rectangle is
// shifted by the animated offset; the button itself stays put.
void SplitDropButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State)
{
    painter->setOpacity(dropOpacity(isPressed, isHover, false));
    ToolButton::_drawIcon(icon, painter, rect.translated(0, arrowAni->getY()));
}

void PrimarySplitDropButton::_postInit()
{
    setUpDropButton(this, arrowAni);
}

void PrimarySplitDropButton::_drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State)
{
    painter->setOpacity(dropOpacity(isPressed, isHover, true));
    IconValue shown = icon;
    // On the accent colour a themed glyph needs the opposite contrast, so the dark theme takes the
    // LIGHT variant and the light theme the DARK one. Other icons are drawn as given.
    if (icon.isThemed())
        shown = IconValue(icon.sorvelIcon()->icon(isDarkTheme() ? Theme::LIGHT : Theme::DARK));
    PrimaryToolButton::_drawIcon(shown, painter, rect.translated(0, arrowAni->getY()));
}

// ---------------------------------------------------------------- split widget

SplitWidgetBase::SplitWidgetBase(QWidget *parent) : QWidget(parent)
{
    dropButton = new SplitDropButton(this);
    hBoxLayout = new QHBoxLayout(this);
    hBoxLayout->setSpacing(0);
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    hBoxLayout->addWidget(dropButton);
    // In this order: receivers of dropDownClicked may still change the pop-up.
    connect(dropButton, &QAbstractButton::clicked, this, &SplitWidgetBase::dropDownClicked);
    connect(dropButton, &QAbstractButton::clicked, this, &SplitWidgetBase::showFlyout);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SplitWidgetBase::setWidget(QWidget *widget)
{
    // Index 0 keeps the main half left of the arrow, whichever of the two was put in last. A
    // widget already there is not removed; replaceMainButton retires it beforehand.
    hBoxLayout->insertWidget(0, widget, 1, Qt::AlignLeft);
}

void SplitWidgetBase::setDropButton(ToolButton *button)
{
    retire(hBoxLayout, dropButton);
    dropButton = button;
    // The same two connections in the same order as in the constructor, since slots run in the
    // order they were connected.
    connect(dropButton, &QAbstractButton::clicked, this, &SplitWidgetBase::dropDownClicked);
    connect(dropButton, &QAbstractButton::clicked, this, &SplitWidgetBase::showFlyout);
    hBoxLayout->addWidget(dropButton);
}

// Only the event filter is removed, not the animation object: _drawIcon of the arrow halves still
// reads its offset.
void SplitWidgetBase::setDropIcon(const IconValue &icon)
{
    dropButton->setIcon(icon);
    // Any drop button with a press animation of its own, not only ours.
    if (auto *ani = dropButton->findChild<TranslateYAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        dropButton->removeEventFilter(ani);
}

void SplitWidgetBase::setDropIconSize(const QSize &size)
{
    dropButton->setIconSize(size);
}

void SplitWidgetBase::_setFlyout(QWidget *popup, std::function<void(const QPoint &)> exec)
{
    _flyout = popup;
    // The setFlyout template passes a callable even for a null pop-up, so it is dropped here and
    // both members are empty together.
    _execFlyout = popup ? std::move(exec) : std::function<void(const QPoint &)>();
}

void SplitWidgetBase::showFlyout()
{
    QWidget *popup = _flyout.data();
    if (!popup || !_execFlyout || !lumetta::bringIntoSight(this))
        return;
    int dx = 0;
    if (auto *menu = qobject_cast<RoundMenu *>(popup)) {
        menu->setOpenedByKeyboard(lumetta::KeyClick::isUnderWay(dropButton));
        // The menu becomes at least as wide as the control. The view is resized before the menu
        // around it, so that popup->width() below is already the final width.
        menu->view->setMinimumWidth(width());
        menu->view->adjustSize();
        menu->adjustSize();
        dx = menu->layout()->contentsMargins().left();
    }
    // Centres the pop-up: a control 120 wide with a pop-up 200 wide gives -100 + 60 = -40. For a
    // menu, dx adds its left layout margin, so a margin of 12 gives -28.
    const int x = floorHalf(-popup->width()) + dx + floorHalf(width());
    // Reached from a click: nothing may escape into the event loop.
    try {
        _execFlyout(mapToGlobal(QPoint(x, height())));
    } catch (const std::exception &e) {
        qWarning("Cannot open the split button's pop-up: %s", e.what());
    }
}

// ---------------------------------------------------------------- split push button

SplitPushButton::SplitPushButton(QWidget *parent, DeferInit) : SplitWidgetBase(parent)
{
    // _postInit is left to _finishInit: a virtual call made in this constructor would not reach
    // the override of a derived class.
    _replaceButton(new PushButton(this), QStringLiteral("splitPushButton"));
}

void SplitPushButton::_finishInit(const QString &text, const IconValue &icon)
{
    // Must come first: text and icon set before it would stay on the plain button that the primary
    // variant retires.
    _postInit();
    setText(text);
    setIcon(icon);
}

void SplitPushButton::_replaceButton(PushButton *newButton, const QString &objectName)
{
    replaceMainButton(this, button, newButton, objectName);
}

QString SplitPushButton::text() const
{
    return button->text();
}

void SplitPushButton::setText(const QString &text)
{
    button->setText(text);
    // A new text changes the size hint, and without a parent layout nothing else would resize the
    // control to it.
    adjustSize();
}

QIcon SplitPushButton::icon() const
{
    return button->icon();
}

void SplitPushButton::setIcon(const IconValue &icon)
{
    button->setIcon(icon);
}

void SplitPushButton::setIconSize(const QSize &size)
{
    button->setIconSize(size);
}

void PrimarySplitPushButton::_postInit()
{
    // Both plain halves from the base constructors are retired here. The order of the two swaps
    // does not matter, as the arrow is appended and the main button inserted at the front.
    setDropButton(new PrimarySplitDropButton(this));
    _replaceButton(new PrimaryPushButton(this), QStringLiteral("primarySplitPushButton"));
}

// ---------------------------------------------------------------- split tool button

SplitToolButton::SplitToolButton(QWidget *parent, DeferInit) : SplitWidgetBase(parent)
{
    _replaceButton(new ToolButton(this), QStringLiteral("splitToolButton"));
}

void SplitToolButton::_finishInit(const IconValue &icon)
{
    _postInit();
    setIcon(icon);
}

void SplitToolButton::_replaceButton(ToolButton *newButton, const QString &objectName)
{
    replaceMainButton(this, button, newButton, objectName);
}

QIcon SplitToolButton::icon() const
{
    return button->icon();
}

void SplitToolButton::setIcon(const IconValue &icon)
{
    button->setIcon(icon);
}

void SplitToolButton::setIconSize(const QSize &size)
{
    button->setIconSize(size);
}

void PrimarySplitToolButton::_postInit()
{
    setDropButton(new PrimarySplitDropButton(this));
    _replaceButton(new PrimaryToolButton(this), QStringLiteral("primarySplitToolButton"));
}
