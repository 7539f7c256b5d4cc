/*
 * Puts combo box drop-downs on acrylic and binds such a box to an options setting. Both box
 * classes override _createComboMenu to return the same menu type. In the setting card,
 * optionToText is filled first and then translates both ways: a changed setting selects its text,
 * and a chosen row writes its item data back.
 */
#include "toolkit/components/material/acrylic_combo_box.h"

#include <stdexcept>

#include "toolkit/base/config.h"

using namespace lumetta;

AcrylicComboMenuActionListWidget::AcrylicComboMenuActionListWidget(QWidget *parent)
    : AcrylicMenuActionListWidget(parent, kComboMenuListMarginTop, kAcrylicMenuPlaceholderHeight)
{
}

AcrylicComboBoxMenu::AcrylicComboBoxMenu(QWidget *parent) : AcrylicMenuBase(QString(), parent)
{
    // The list swap comes first: the lines below configure view, which from here on is the acrylic
    // list, not the one it replaces.
    setUpMenu(new AcrylicComboMenuActionListWidget(this));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view does not take ownership of a delegate, so the parent given here is what frees it.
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

AcrylicComboBoxSettingCard::AcrylicComboBoxSettingCard(OptionsConfigItem *configItem, const IconValue &icon,
                                                       const QString &title, const QString &content,
                                                       const QStringList &texts, QWidget *parent)
    : SettingCard(icon, title, content, parent), configItem(configItem), comboBox(new AcrylicComboBox(this))
{
    _addControl(comboBox);

    const std::optional<QString> text = fillOptionsBox(comboBox, *configItem, texts, optionToText);
    if (!text)
        throw std::invalid_argument("AcrylicComboBoxSettingCard: no text for the value "
                                    + valueText(qconfig().get(*configItem)).toStdString());
    comboBox->setCurrentText(*text);

    // Connected only now, so that filling the box writes nothing.
    connect(comboBox, &ComboBox::currentIndexChanged, this, &AcrylicComboBoxSettingCard::_onCurrentIndexChanged);
    // Connected through the base class's member, but setValue is virtual, so the override below
    // runs.
    connect(configItem, &ConfigItem::valueChanged, this, &SettingCard::setValue);
}

void AcrylicComboBoxSettingCard::setValue(const QVariant &value)
{
    const std::optional<QString> text = optionToText.text(value);
    if (!text)
        return;
    // If this moves the index, _onCurrentIndexChanged runs as well and writes the row's own data.
    comboBox->setCurrentText(*text);
    writeOptionsChoice(comboBox, *configItem, optionToText, value);
}

void AcrylicComboBoxSettingCard::_onCurrentIndexChanged(int index)
{
    writeOptionsChoice(comboBox, *configItem, optionToText, comboBox->itemData(index));
}
