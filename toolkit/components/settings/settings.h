#pragma once

// The setting cards package, gathered in lumetta::components::settings. The
// helper widgets of its modules (icon widget, expand button, header row, border,
// separators, folder rows) are reachable only through their own headers.

#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"

namespace lumetta::components::settings {

// setting_card
using ::SettingCard;
using ::SwitchSettingCard;
using ::PushSettingCard;
using ::HyperlinkCard;
using ::PrimaryPushSettingCard;
using ::ComboBoxSettingCard;

// setting_card_group
using ::SettingCardGroup;

} // namespace lumetta::components::settings
