#pragma once

// The navigation package: the items of vertical navigation, the panel and its
// host, the store-style bar, the pivot, the segmented controls and the
// breadcrumb, gathered in lumetta::components::navigation. RouteKeyError,
// NavigationItem and the other helpers are reached through their own files.

#include "toolkit/components/navigation/breadcrumb.h"
#include "toolkit/components/navigation/navigation_bar.h"
#include "toolkit/components/navigation/navigation_interface.h"
#include "toolkit/components/navigation/navigation_panel.h"
#include "toolkit/components/navigation/navigation_widget.h"
#include "toolkit/components/navigation/pivot.h"
#include "toolkit/components/navigation/segmented_widget.h"

namespace lumetta::components::navigation {

using ::BreadcrumbBar;
using ::BreadcrumbItem;
using ::NavigationBar;
using ::NavigationBarPushButton;
using ::NavigationAvatarWidget;
using ::NavigationFlyoutMenu;
using ::NavigationInterface;
using ::NavigationItemInfoBadgeManager;
using ::NavigationPanel;
using ::NavigationPushButton;
using ::NavigationSeparator;
using ::NavigationToolButton;
using ::NavigationTreeItem;
using ::NavigationTreeWidget;
using ::NavigationTreeWidgetBase;
using ::NavigationWidget;
using ::Pivot;
using ::PivotItem;
using ::SegmentedItem;
using ::SegmentedToggleToolItem;
using ::SegmentedToggleToolWidget;
using ::SegmentedToolItem;
using ::SegmentedToolWidget;
using ::SegmentedWidget;
using lumetta::NavigationDisplayMode;
using lumetta::NavigationItemPosition;

} // namespace lumetta::components::navigation
