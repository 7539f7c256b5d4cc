#include "toolkit/components/material/acrylic_combo_box.h"

#include <stdexcept>

#include "toolkit/common/config.h"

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

AcrylicComboBoxSettingCard::AcrylicComboBoxSettingCard(OptionsConfigItem *configItem, const IconValue &icon,
                                                       const QString &title, const QString &content,
                                                       const QStringList &texts, QWidget *parent)
    : SettingCard(icon, title, content, parent), configItem(configItem), comboBox(new AcrylicComboBox(this))
{
    _addControl(comboBox);

    const QVariantList options = configItem->options();
    const qsizetype n = std::min(options.size(), texts.size());
    for (qsizetype i = 0; i < n; ++i)
        optionToText.insert(options.at(i), texts.at(i));
    for (qsizetype i = 0; i < n; ++i)
        comboBox->addItem(texts.at(i), IconValue(), options.at(i));

    const QVariant current = qconfig().get(*configItem);
    const std::optional<QString> text = optionToText.text(current);
    if (!text)
        throw std::invalid_argument("AcrylicComboBoxSettingCard: no text for the value "
                                    + valueText(current).toStdString());
    comboBox->setCurrentText(*text);

    // Connected only now, so that filling the box writes nothing.
    connect(comboBox, &ComboBox::currentIndexChanged, this, &AcrylicComboBoxSettingCard::_onCurrentIndexChanged);
    connect(configItem, &ConfigItem::valueChanged, this, &SettingCard::setValue);
}

void AcrylicComboBoxSettingCard::setValue(const QVariant &value)
{
    const std::optional<QString> text = optionToText.text(value);
    if (!text)
        return;
    comboBox->setCurrentText(*text);
    qconfig().set(*configItem, value);
}

void AcrylicComboBoxSettingCard::_onCurrentIndexChanged(int index)
{
    qconfig().set(*configItem, comboBox->itemData(index));
}
