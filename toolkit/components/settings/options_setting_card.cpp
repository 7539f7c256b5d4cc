/*
 * Shows one radio button per paired option of a settings item and keeps the checked button, the
 * header text and the item in step. Clicks and changes made elsewhere both pass through
 * writeSetting, whose answer is the value to show, so a refused value gives way to the one the
 * item holds. Only an accepted click announces optionChanged.
 */
#include "toolkit/components/settings/options_setting_card.h"

using namespace lumetta;

OptionsSettingCard::OptionsSettingCard(OptionsConfigItem *configItem, const IconValue &icon, const QString &title,
                                       const QString &content, const QStringList &texts, QWidget *parent)
    : ExpandSettingCard(icon, title, content, parent)
    , texts(texts)
    , configItem(configItem)
    , configName(configItem->name())
    , choiceLabel(new QLabel(this))
    , buttonGroup(new QButtonGroup(this))
{
    choiceLabel->setObjectName(QStringLiteral("titleLabel"));
    addWidget(choiceLabel);
    viewLayout->setSpacing(kChoiceSpacing);
    viewLayout->setContentsMargins(kChoiceMarginLeft, kChoiceMarginVertical, 0, kChoiceMarginVertical);

    const QVariantList options = configItem->options();
    const QByteArray property = optionProperty();
    // Texts and options pair up by position and the surplus of the longer list is dropped: three
    // texts for four options give three buttons.
    const qsizetype n = std::min(texts.size(), options.size());
    for (qsizetype i = 0; i < n; ++i) {
        auto *button = new RadioButton(texts.at(i), view);
        buttonGroup->addButton(button);
        viewLayout->addWidget(button);
        button->setProperty(property.constData(), options.at(i));
    }

    _adjustViewSize();
    // Comes before the connections, so showing the stored value cannot come back through them.
    setValue(qconfig().get(*configItem));
    connect(configItem, &ConfigItem::valueChanged, this, &ExpandSettingCard::setValue);
    connect(buttonGroup, &QButtonGroup::buttonClicked, this, &OptionsSettingCard::_onButtonClicked);
}

QByteArray OptionsSettingCard::optionProperty() const
{
    return "lumettaOption:" + configName.toUtf8();
}

void OptionsSettingCard::_onButtonClicked(QAbstractButton *button)
{
    if (button->text() == choiceLabel->text())
        return;
    const QVariant value = button->property(optionProperty().constData());
    const QVariant shown = writeSetting(*configItem, value);
    if (!sameValue(shown, value)) { // refused: the check goes back, nothing is announced
        _showValue(shown);
        return;
    }
    choiceLabel->setText(button->text());
    choiceLabel->adjustSize();
    emit optionChanged(configItem);
}

void OptionsSettingCard::setValue(const QVariant &value)
{
    _showValue(writeSetting(*configItem, value));
}

void OptionsSettingCard::_showValue(const QVariant &value)
{
    const QByteArray property = optionProperty();
    for (QAbstractButton *button : buttonGroup->buttons()) {
        const bool isChecked = sameValue(button->property(property.constData()), value);
        // An exclusive group ignores the unchecking of its checked button; checking the matching
        // one moves the mark. A value that no button carries therefore leaves the previous mark
        // and header text in place.
        button->setChecked(isChecked);
        if (isChecked) {
            choiceLabel->setText(button->text());
            choiceLabel->adjustSize();
        }
    }
}
