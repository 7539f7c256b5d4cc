#pragma once

#include <QPainter>
#include <QPointer>

#include "toolkit/common/animation.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/menu.h"

namespace lumetta {

constexpr double kArrowHoverOpacity = 0.8;
constexpr double kArrowPressedOpacity = 0.7;
constexpr int kArrowSize = 10;
// The arrow's left edge, from the button's right edge.
constexpr int kArrowRightInset = 22;
constexpr const char *kArrowLightFill = "#646464";
// A drop-down tool button's icon leaves the right end to the arrow.
constexpr int kDropDownToolIconLeft = 12;

// Where a drop-down button's arrow goes, sunk by the press animation's offset.
QRectF dropDownArrowRect(const QWidget *button, double offset);
// The down chevron: grey in the light theme, white in the dark one; primary
// buttons take the opposite theme's glyph.
void drawDropDownArrow(QPainter *painter, const QRectF &rect, bool primary);
// Sizes the menu to at least the button's width, centres it under the button
// and opens it downwards, or upwards when there is more room above; opened
// by a key, its first row is highlighted. The button is brought into sight
// first (bringIntoSight); one that cannot be seen opens nothing.
void showDropDownMenu(QWidget *button, RoundMenu *menu, bool byKeyboard);

} // namespace lumetta

// The drop-down behaviour over a host button: an optional menu opened after
// every mouse release and every click by the keyboard, and a down arrow that
// sinks while pressed. The button does not own its menu.
template <class Host>
class DropDownButtonBase : public Host
{
public:
    void setMenu(RoundMenu *menu) { _menu = menu; }
    RoundMenu *menu() const { return _menu.data(); }

    lumetta::TranslateYAnimation *arrowAni = nullptr;

protected:
    DropDownButtonBase(QWidget *parent, lumetta::DeferInit tag) : Host(parent, tag)
    {
        arrowAni = new lumetta::TranslateYAnimation(this);
    }

    void _showMenu(bool byKeyboard) { lumetta::showDropDownMenu(this, _menu.data(), byKeyboard); }
    void _hideMenu()
    {
        if (_menu)
            _menu->hide();
    }

    virtual void _drawDropDownIcon(QPainter *painter, const QRectF &rect)
    {
        lumetta::drawDropDownArrow(painter, rect, false);
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A clicked() receiver may delete the button.
        QPointer<QWidget> guard(this);
        Host::mouseReleaseEvent(e);
        if (guard)
            _showMenu(false);
    }

    // Space, and Enter as Space, open the menu as a click does.
    void keyReleaseEvent(QKeyEvent *e) override
    {
        const bool clicks = lumetta::releaseClicks(this, e);
        QPointer<QWidget> guard(this);
        Host::keyReleaseEvent(e);
        if (guard && clicks)
            _showMenu(true);
    }

    void paintEvent(QPaintEvent *e) override
    {
        Host::paintEvent(e);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (this->isHover)
            painter.setOpacity(lumetta::kArrowHoverOpacity);
        else if (this->isPressed)
            painter.setOpacity(lumetta::kArrowPressedOpacity);
        _drawDropDownIcon(&painter, lumetta::dropDownArrowRect(this, arrowAni->getY()));
    }

private:
    QPointer<RoundMenu> _menu;
};

template <class Host>
class PrimaryDropDownButtonBase : public DropDownButtonBase<Host>
{
protected:
    PrimaryDropDownButtonBase(QWidget *parent, lumetta::DeferInit tag) : DropDownButtonBase<Host>(parent, tag) {}

    void _drawDropDownIcon(QPainter *painter, const QRectF &rect) override
    {
        lumetta::drawDropDownArrow(painter, rect, true);
    }
};

class DropDownPushButton : public DropDownButtonBase<PushButton>
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(DropDownPushButton, DropDownButtonBase<PushButton>)
};

class TransparentDropDownPushButton : public DropDownPushButton
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(TransparentDropDownPushButton, DropDownPushButton)
};

class PrimaryDropDownPushButton : public PrimaryDropDownButtonBase<PrimaryPushButton>
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(PrimaryDropDownPushButton, PrimaryDropDownButtonBase<PrimaryPushButton>)
};

class DropDownToolButton : public DropDownButtonBase<ToolButton>
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(DropDownToolButton, DropDownButtonBase<ToolButton>)

protected:
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

class TransparentDropDownToolButton : public DropDownToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(TransparentDropDownToolButton, DropDownToolButton)
};

class PrimaryDropDownToolButton : public PrimaryDropDownButtonBase<PrimaryToolButton>
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(PrimaryDropDownToolButton, PrimaryDropDownButtonBase<PrimaryToolButton>)

protected:
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};
