#pragma once

#include "toolkit/components/material/acrylic_line_edit.h"
#include "toolkit/components/material/acrylic_menu.h"
#include "toolkit/components/settings/setting_card.h"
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

// A settings row with an acrylic combo box bound to an options item: the box
// shows the item's option, a choice writes it, a change elsewhere moves the box.
class AcrylicComboBoxSettingCard : public SettingCard
{
    Q_OBJECT
public:
    // texts[i] shows options[i]. Throws std::invalid_argument when the item's
    // current value has no text (no texts at all, or too few).
    AcrylicComboBoxSettingCard(lumetta::OptionsConfigItem *configItem, const lumetta::IconValue &icon,
                               const QString &title, const QString &content = QString(),
                               const QStringList &texts = QStringList(), QWidget *parent = nullptr);

    // A value without a text changes nothing.
    void setValue(const QVariant &value) override;

    lumetta::OptionsConfigItem *configItem;
    AcrylicComboBox *comboBox;
    lumetta::OptionTexts optionToText;

private:
    void _onCurrentIndexChanged(int index);
};
