#pragma once

#include "toolkit/components/material/acrylic_line_edit.h"
#include "toolkit/components/material/acrylic_menu.h"
#include "toolkit/components/widgets/combo_box.h"

// The drop-down's list: a 2 px row above the items.
class AcrylicComboMenuActionListWidget : public AcrylicMenuActionListWidget
{
    Q_OBJECT
public:
    explicit AcrylicComboMenuActionListWidget(QWidget *parent = nullptr);
};

// The drop-down of both acrylic combo boxes: 33 px rows, the current one marked.
class AcrylicComboBoxMenu : public lumetta::AcrylicMenuBase<RoundMenu>
{
    Q_OBJECT
public:
    explicit AcrylicComboBoxMenu(QWidget *parent = nullptr);
};

class AcrylicComboBox : public ComboBox
{
    Q_OBJECT
public:
    using ComboBox::ComboBox;

protected:
    RoundMenu *_createComboMenu() override;
};

class AcrylicEditableComboBox : public lumetta::AcrylicLineEditBase<EditableComboBox>
{
    Q_OBJECT
public:
    explicit AcrylicEditableComboBox(QWidget *parent = nullptr) : AcrylicLineEditBase(parent) {}

protected:
    RoundMenu *_createComboMenu() override;
};
