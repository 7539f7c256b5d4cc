#pragma once

// The navigation package: the items of vertical navigation, gathered in
// lumetta::components::navigation.

#include "toolkit/components/navigation/navigation_widget.h"

namespace lumetta::components::navigation {

using ::NavigationPushButton;
using ::NavigationSeparator;
using ::NavigationToolButton;
using ::NavigationWidget;

} // namespace lumetta::components::navigation
