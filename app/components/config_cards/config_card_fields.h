#pragma once

#include <QSize>

class ComboBox;
class CompactSpinBox;

namespace lumetta {
class OptionsConfigItem;
class RangeConfigItem;
} // namespace lumetta

namespace cadmora {

// The corners and field sizes every configuration card shares.
inline constexpr int kConfigCardRadius = 8;
inline constexpr int kWideFieldWidth = 300;
inline constexpr int kNarrowFieldWidth = 120;
inline constexpr QSize kTextBoxSize{300, 56};

// A field bound to a settings item of cfg(): it starts at the item's value
// and writes every later change back, so building a card saves nothing.
// The spin box takes the item's range first: Qt clamps a value into the
// range it has at the time.
void bindToItem(CompactSpinBox *spinBox, lumetta::RangeConfigItem &item);
// The combo box lists the item's options.
void bindToItem(ComboBox *comboBox, lumetta::OptionsConfigItem &item);

} // namespace cadmora
