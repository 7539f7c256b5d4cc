/*
 * Lets the user keep a configuration item at its default colour or replace it with one of their
 * own. Both colours are read from the item at construction, and comparing them decides which radio
 * button starts checked. A radio click writes the matching colour back; a colour reported by the
 * dialog is written too and remembered in customColor. The item is held by plain pointer and used
 * on later clicks, so it has to outlive the card.
 */
#include "toolkit/components/settings/custom_color_setting_card.h"

#include <QPointer>

#include "toolkit/components/dialog_box/color_dialog.h"
#include "toolkit/components/settings/options_setting_card.h"

using namespace lumetta;

CustomColorSettingCard::CustomColorSettingCard(ConfigItem *configItem, const IconValue &icon, const QString &title,
                                               const QString &content, QWidget *parent, bool enableAlpha)
    : ExpandGroupSettingCard(icon, title, content, parent)
    , enableAlpha(enableAlpha)
    , configItem(configItem)
    , defaultColor(configItem->defaultValue().value<QColor>())
    , customColor(qconfig().get(*configItem).value<QColor>())
    , choiceLabel(new QLabel(this))
    , radioWidget(new QWidget(view))
    , radioLayout(new QVBoxLayout(radioWidget))
    , defaultRadioButton(new RadioButton(tr("Default color"), radioWidget))
    , customRadioButton(new RadioButton(tr("Custom color"), radioWidget))
    , buttonGroup(new QButtonGroup(this))
    , customColorWidget(new QWidget(view))
    , customColorLayout(new QHBoxLayout(customColorWidget))
    , customLabel(new QLabel(tr("Custom color"), customColorWidget))
    , chooseColorButton(new QPushButton(tr("Choose color"), customColorWidget))
{
    _initWidget();
}

void CustomColorSettingCard::_initWidget()
{
    // The layout step comes first because it fills buttonGroup; on an empty group checkedButton()
    // below would return null.
    _initLayout();
    // Only the colours are compared, so a stored colour equal to the default starts the card on
    // the default choice, with the dialog button disabled.
    const bool isCustom = !sameValue(defaultColor, customColor);
    (isCustom ? customRadioButton : defaultRadioButton)->setChecked(true);
    chooseColorButton->setEnabled(isCustom);
    choiceLabel->setText(buttonGroup->checkedButton()->text());
    choiceLabel->adjustSize();

    choiceLabel->setObjectName(QStringLiteral("titleLabel"));
    customLabel->setObjectName(QStringLiteral("titleLabel"));
    chooseColorButton->setObjectName(QStringLiteral("chooseColorButton"));

    connect(buttonGroup, &QButtonGroup::buttonClicked, this, &CustomColorSettingCard::_onRadioButtonClicked);
    connect(chooseColorButton, &QPushButton::clicked, this, &CustomColorSettingCard::_showColorDialog);
}

void CustomColorSettingCard::_initLayout()
{
    addWidget(choiceLabel);

    radioLayout->setSpacing(kChoiceSpacing);
    radioLayout->setAlignment(Qt::AlignTop);
    radioLayout->setContentsMargins(kChoiceMarginLeft, kChoiceMarginVertical, 0, kChoiceMarginVertical);
    buttonGroup->addButton(customRadioButton);
    buttonGroup->addButton(defaultRadioButton);
    radioLayout->addWidget(customRadioButton);
    radioLayout->addWidget(defaultRadioButton);
    radioLayout->setSizeConstraint(QLayout::SetMinimumSize);

    customColorLayout->setContentsMargins(kCustomColorRowMargins);
    customColorLayout->addWidget(customLabel, 0, Qt::AlignLeft);
    customColorLayout->addWidget(chooseColorButton, 0, Qt::AlignRight);
    customColorLayout->setSizeConstraint(QLayout::SetMinimumSize);

    viewLayout->setSpacing(0);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    // Added once their contents are in place, as addGroupWidget() reads the size hints right away
    // to set the body height.
    addGroupWidget(radioWidget);
    addGroupWidget(customColorWidget);
}

void CustomColorSettingCard::_onRadioButtonClicked(QAbstractButton *button)
{
    // The header label doubles as the record of the current choice, so clicking the radio button
    // already chosen neither writes nor emits.
    if (button->text() == choiceLabel->text())
        return;
    choiceLabel->setText(button->text());
    choiceLabel->adjustSize();

    const bool isDefault = button == defaultRadioButton;
    chooseColorButton->setEnabled(!isDefault);
    // customColor outlasts a stay at the default: with red as the custom colour, going to the
    // default and back stores red again.
    const QColor chosen = isDefault ? defaultColor : customColor;
    qconfig().set(*configItem, chosen);
    if (!sameValue(defaultColor, customColor))
        emit colorChanged(chosen);
}

void CustomColorSettingCard::_showColorDialog()
{
    // The dialog runs its own event loop, in which the card may be deleted:
    // nothing of it is touched afterwards.
    QPointer<ColorDialog> dialog(
        new ColorDialog(qconfig().get(*configItem).value<QColor>(), tr("Choose color"), window(), enableAlpha));
    connect(dialog, &ColorDialog::colorChanged, this, &CustomColorSettingCard::_onCustomColorChanged);
    dialog->exec();
    // The window is the dialog's parent; if it is destroyed during exec(), the dialog goes with it
    // and the pointer is null here.
    if (dialog)
        dialog->deleteLater();
}

void CustomColorSettingCard::_onCustomColorChanged(const QColor &color)
{
    // Item and customColor are both updated before the signal, so a receiver that reads either
    // finds the new colour.
    qconfig().set(*configItem, color);
    customColor = color;
    emit colorChanged(color);
}
