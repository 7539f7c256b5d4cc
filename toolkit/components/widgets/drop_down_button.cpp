/*
 * Places and paints the arrow of drop-down buttons and opens their menus. The button templates
 * call these functions from their paint and release handlers, while the tool buttons here shift
 * their icon left to leave room for the arrow. Opening fits the menu to the button, compares the
 * room below and above, then runs it on the better side.
 */
#include "toolkit/components/widgets/drop_down_button.h"

#include <QLayout>

#include <stdexcept>

#include "toolkit/base/config.h"
#include "toolkit/components/widgets/scroll_area.h"

namespace lumetta {

QRectF dropDownArrowRect(const QWidget *button, double offset)
{
    // On a button of 100 by 32 at rest the arrow starts at (78, 11), which leaves 12 free on its
    // right.
    return QRectF(button->width() - kArrowRightInset, button->height() / 2.0 - kArrowSize / 2.0 + offset,
                  kArrowSize, kArrowSize);
}

void drawDropDownArrow(QPainter *painter, const QRectF &rect, bool primary)
{
    const bool dark = isDarkTheme();
    if (primary)
        SorvelIcon::ARROW_DOWN.render(painter, rect, dark ? Theme::LIGHT : Theme::DARK);
    else if (dark)
        SorvelIcon::ARROW_DOWN.render(painter, rect);
    else
        SorvelIcon::ARROW_DOWN.render(painter, rect, Theme::AUTO, std::nullopt,
                                      {{QStringLiteral("fill"), QString::fromLatin1(kArrowLightFill)}});
}

void showDropDownMenu(QWidget *button, RoundMenu *menu, bool byKeyboard)
{
    if (!menu || !bringIntoSight(button))
        return;
    MenuActionListWidget *view = menu->view;
    // Must come before the position is worked out, which depends on the menu's final width.
    view->setMinimumWidth(button->width());
    view->adjustSize();
    menu->adjustSize();

    // The menu window sits its left margin left of the point it is given.
    const int x = floorHalf(-menu->width()) + menu->layout()->contentsMargins().left() + floorHalf(button->width());
    const QPoint below = button->mapToGlobal(QPoint(x, button->height()));
    const QPoint above = button->mapToGlobal(QPoint(x, 0));
    const int heightBelow = view->heightForAnimation(below, MenuAnimationType::DROP_DOWN);
    const int heightAbove = view->heightForAnimation(above, MenuAnimationType::PULL_UP);
    // A tie opens downwards.
    const bool down = heightBelow >= heightAbove;
    const QPoint pos = down ? below : above;
    const MenuAnimationType type = down ? MenuAnimationType::DROP_DOWN : MenuAnimationType::PULL_UP;
    // Called from an event handler: nothing may escape into the event loop.
    try {
        // Fits the list again, now for the chosen point and direction, before the menu is shown.
        view->adjustSize(pos, type);
        menu->setOpenedByKeyboard(byKeyboard);
        menu->exec(pos, true, type);
    } catch (const std::exception &e) {
        qWarning("Cannot open the drop-down menu: %s", e.what());
    }
}

} // namespace lumetta

void DropDownToolButton::_drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect, QIcon::State)
{
    QRectF r = rect;
    // Only the horizontal position changes; size and height on the button stay as the caller set
    // them.
    r.moveLeft(lumetta::kDropDownToolIconLeft);
    ToolButton::_drawIcon(icon, painter, r);
}

void PrimaryDropDownToolButton::_drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                                          QIcon::State)
{
    QRectF r = rect;
    r.moveLeft(lumetta::kDropDownToolIconLeft);
    PrimaryToolButton::_drawIcon(icon, painter, r);
}
