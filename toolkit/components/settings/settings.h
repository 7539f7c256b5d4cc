#pragma once

// The setting cards package, gathered in lumetta::components::settings. The
// helper widgets of its modules (icon widget, expand button, header row, border,
// separators, folder rows) are reachable only through their own headers.

#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/settings/expand_setting_card.h"
#include "toolkit/components/settings/folder_list_setting_card.h"
#include "toolkit/components/settings/options_setting_card.h"
#include "toolkit/components/settings/custom_color_setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"

namespace lumetta::components::settings {

// setting_card
using ::SettingCard;
using ::SwitchSettingCard;
using ::RangeSettingCard;
using ::PushSettingCard;
using ::ColorSettingCard;
using ::HyperlinkCard;
using ::PrimaryPushSettingCard;
using ::ColorPickerButton;
using ::ComboBoxSettingCard;

// expand_setting_card
using ::ExpandSettingCard;
using ::ExpandGroupSettingCard;
using ::SimpleExpandGroupSettingCard;

// folder_list_setting_card
using ::FolderListSettingCard;

// options_setting_card
using ::OptionsSettingCard;

// custom_color_setting_card
using ::CustomColorSettingCard;

// setting_card_group
using ::SettingCardGroup;

} // namespace lumetta::components::settings
