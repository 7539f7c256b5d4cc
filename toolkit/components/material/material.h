#pragma once

// The material package: the acrylic classes offered to applications, gathered
// in lumetta::components::material. The toolkit's top-level header leaves it
// out; the classes that serve these stay reachable through their own modules.

#include "toolkit/components/material/acrylic_menu.h"
#include "toolkit/components/material/acrylic_line_edit.h"
#include "toolkit/components/material/acrylic_combo_box.h"
#include "toolkit/components/material/acrylic_widget.h"
#include "toolkit/components/material/acrylic_flyout.h"
#include "toolkit/components/material/acrylic_tool_tip.h"

namespace lumetta::components::material {

// acrylic_menu
using ::AcrylicMenu;
using ::AcrylicLineEditMenu;
using ::AcrylicCheckableMenu;
using ::AcrylicCheckableSystemTrayMenu;
using ::AcrylicSystemTrayMenu;
// acrylic_line_edit
using lumetta::AcrylicLineEditBase;
using ::AcrylicLineEdit;
using ::AcrylicSearchLineEdit;
// acrylic_combo_box
using ::AcrylicComboBox;
using ::AcrylicComboBoxSettingCard;
using ::AcrylicEditableComboBox;
// acrylic_widget
using lumetta::AcrylicWidget;
using lumetta::AcrylicBrush;
// acrylic_flyout
using ::AcrylicFlyoutView;
using ::AcrylicFlyoutViewBase;
using ::AcrylicFlyout;
// acrylic_tool_tip
using ::AcrylicToolTip;
using ::AcrylicToolTipFilter;

} // namespace lumetta::components::material
