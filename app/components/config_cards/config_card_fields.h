#pragma once

#include <QSize>
#include <QStringList>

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

void setSpinRange(CompactSpinBox *spinBox, const lumetta::RangeConfigItem &item);
QStringList optionTexts(const lumetta::OptionsConfigItem &item);

} // namespace cadmora
