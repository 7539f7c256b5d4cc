/*
 * Builds switch rows bound to boolean settings items and reports the state of those tied to a
 * downloader command. addSwitchOption creates the switch, shows the stored value, connects the
 * write-back, adds the row and records the switch in _switches. _switchOptions later walks that
 * list and asks each button for its state.
 */
#include "app/components/config_cards/m3u8_group_header_card_widget.h"

#include "app/common/config.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QCoreApplication>

namespace cadmora {

namespace {

// The dynamic property that tags a switch with its option text.
const char *const kCommandProperty = "command";
const char *const kConfigProperty = "config";

} // namespace

M3U8GroupHeaderCardWidget::M3U8GroupHeaderCardWidget(QWidget *parent)
    : GroupHeaderCardWidget(parent)
{}

SwitchButton *M3U8GroupHeaderCardWidget::addSwitchOption(const lumetta::IconValue &icon, const QString &title,
                                                         const QString &content,
                                                         const std::optional<Z3I8ZECommand> &command,
                                                         lumetta::ConfigItem &configItem)
{
    // Translated here, under this class, whatever card asks.
    const QString offText = QCoreApplication::translate("M3U8GroupHeaderCardWidget", "Off");
    auto *button = new SwitchButton(offText, this, lumetta::IndicatorPosition::RIGHT);
    button->setOnText(QCoreApplication::translate("M3U8GroupHeaderCardWidget", "On"));
    button->setOffText(offText);
    // Without a command the QVariant is invalid, and Qt treats setting a dynamic property to an
    // invalid value as removing it, so such a switch carries no command property.
    button->setProperty(kCommandProperty, command ? QVariant(command->value()) : QVariant());
    // Holds the item's address, not a copy, so the item must outlive the button; the lambda below
    // depends on the same.
    button->setProperty(kConfigProperty, QVariant::fromValue(&configItem));
    button->setChecked(cfg().get(configItem).toBool());

    // Connected after the initial state, so building a card saves nothing.
    lumetta::ConfigItem *item = &configItem;
    connect(button, &SwitchButton::checkedChanged, this, [item](bool isChecked) { cfg().set(*item, isChecked); });

    addGroup(icon, title, content, button);
    if (command)
        _switches.append({button, *command});
    return button;
}

QList<SwitchOption> M3U8GroupHeaderCardWidget::_switchOptions() const
{
    // States are read from the buttons now, so the result is a snapshot that later toggles do not
    // alter.
    QList<SwitchOption> options;
    for (const auto &[button, command] : _switches)
        options.append({command, button->isChecked()});
    return options;
}

} // namespace cadmora
