#include "toolkit/components/material/acrylic_combo_box.h"

using namespace lumetta;

AcrylicComboMenuActionListWidget::AcrylicComboMenuActionListWidget(QWidget *parent)
    : AcrylicMenuActionListWidget(parent, kComboMenuListMarginTop, kAcrylicMenuPlaceholderHeight)
{
}

AcrylicComboBoxMenu::AcrylicComboBoxMenu(QWidget *parent) : AcrylicMenuBase(QString(), parent)
{
    setUpMenu(new AcrylicComboMenuActionListWidget(this));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setItemDelegate(new IndicatorMenuItemDelegate(view));
    view->setObjectName(QStringLiteral("comboListWidget"));
    setItemHeight(kComboMenuItemHeight);
}

RoundMenu *AcrylicComboBox::_createComboMenu()
{
    return new AcrylicComboBoxMenu(this);
}

RoundMenu *AcrylicEditableComboBox::_createComboMenu()
{
    return new AcrylicComboBoxMenu(this);
}
