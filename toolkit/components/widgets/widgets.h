#pragma once

// The widgets package: the widget modules present, in package order, with
// their exported names gathered in lumetta::components::widgets. Names a
// module keeps to itself (the drop-down and pill mix-ins, the split drop
// buttons) are reachable only through that module's own header.

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/card_widget.h"
#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/split_button.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/menu_animation.h"
#include "toolkit/components/widgets/scroll_area.h"
#include "toolkit/components/widgets/state_tool_tip.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "toolkit/components/widgets/progress_bar.h"
#include "toolkit/components/widgets/progress_ring.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/separator.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/info_badge.h"
#include "toolkit/components/widgets/switch_button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/cycle_list_widget.h"
#include "toolkit/components/widgets/stacked_widget.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/slider.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/command_bar.h"
#include "toolkit/components/widgets/table_view.h"
#include "toolkit/components/widgets/list_view.h"
#include "toolkit/components/widgets/tree_view.h"
#include "toolkit/components/widgets/teaching_tip.h"
#include "toolkit/components/widgets/tab_view.h"
#include "toolkit/components/widgets/pips_pager.h"
#include "toolkit/components/widgets/flip_view.h"

namespace lumetta::components::widgets {

// button
using ::DropDownPushButton;
using ::DropDownToolButton;
using ::PrimaryPushButton;
using ::PushButton;
using ::RadioButton;
using ::HyperlinkButton;
using ::ToolButton;
using ::TransparentToolButton;
using ::ToggleButton;
using ::SplitWidgetBase;
using ::SplitPushButton;
using ::SplitToolButton;
using ::PrimaryToolButton;
using ::PrimarySplitPushButton;
using ::PrimarySplitToolButton;
using ::PrimaryDropDownPushButton;
using ::PrimaryDropDownToolButton;
using ::TogglePushButton;
using ::ToggleToolButton;
using ::TransparentPushButton;
using ::TransparentTogglePushButton;
using ::TransparentToggleToolButton;
using ::TransparentDropDownPushButton;
using ::TransparentDropDownToolButton;
using ::PillPushButton;
using ::PillToolButton;

// card_widget
using ::CardWidget;
using ::SimpleCardWidget;
using ::ElevatedCardWidget;
using ::CardSeparator;
using ::HeaderCardWidget;
using ::CardGroupWidget;
using ::GroupHeaderCardWidget;

// icon_widget
using ::IconWidget;

// label
using ::SorvelLabelBase;
using ::CaptionLabel;
using ::BodyLabel;
using ::StrongBodyLabel;
using ::SubtitleLabel;
using ::TitleLabel;
using ::LargeTitleLabel;
using ::DisplayLabel;
using ::ImageLabel;
using ::PixmapLabel;
using ::AvatarWidget;
using ::HyperlinkLabel;

// line_edit
using ::LineEditButton;
using ::LineEdit;
using ::CompleterMenu;
using ::SearchLineEdit;
using ::PasswordLineEdit;
using ::EditLayer;
using ::TextEdit;
using ::PlainTextEdit;
using ::TextBrowser;

// menu
using ::DWMMenu;
using ::LineEditMenu;
using ::RoundMenu;
using lumetta::MenuAnimationManager;
using lumetta::MenuAnimationType;
using lumetta::IndicatorMenuItemDelegate;
using lumetta::MenuItemDelegate;
using lumetta::ShortcutMenuItemDelegate;
using ::CheckableMenu;
using lumetta::MenuIndicatorType;
using ::SystemTrayMenu;
using ::CheckableSystemTrayMenu;

// scroll_area
using ::SingleDirectionScrollArea;
using ::SmoothScrollArea;
using ::ScrollArea;

// state_tool_tip
using ::StateToolTip;

// tool_tip
using ::ToolTip;
using lumetta::ToolTipFilter;
using lumetta::ToolTipPosition;

// progress_bar
using ::IndeterminateProgressBar;
using ::ProgressBar;

// progress_ring
using ::ProgressRing;
using ::IndeterminateProgressRing;

// scroll_bar
using ::ScrollBar;
using ::SmoothScrollBar;
using lumetta::SmoothScrollDelegate;

// separator
using ::HorizontalSeparator;
using ::VerticalSeparator;

// info_bar
using ::InfoBar;
using lumetta::InfoBarIcon;
using lumetta::InfoBarPosition;
using lumetta::InfoBarManager;
using lumetta::InfoBarOptions;
using lumetta::InfoBarArea;

// info_badge
using ::InfoBadge;
using ::DotInfoBadge;
using ::IconInfoBadge;
using lumetta::InfoLevel;
using lumetta::InfoBadgePosition;
using lumetta::InfoBadgeManager;

// switch_button
using ::Indicator;
using ::SwitchButton;
using lumetta::IndicatorPosition;

// combo_box
using ::ComboItem;
using ::ComboBoxBase;
using ::ComboBoxMenu;
using ::ComboBox;
using ::EditableComboBox;

// cycle_list_widget
using ::CycleListWidget;
using ::ScrollButton;

// stacked_widget
using ::OpacityAniStackedWidget;
using ::PopUpAniStackedWidget;

// check_box
using ::CheckBox;

// slider
using ::Slider;
using ::ClickableSlider;
using lumetta::HollowHandleStyle;

// spin_box
using ::SpinBox;
using ::CompactSpinBox;
using ::DoubleSpinBox;
using ::CompactDoubleSpinBox;
using ::TimeEdit;
using ::CompactTimeEdit;
using ::DateTimeEdit;
using ::CompactDateTimeEdit;
using ::DateEdit;
using ::CompactDateEdit;

// flyout
using ::Flyout;
using ::FlyoutViewBase;
using ::FlyoutView;
using lumetta::FlyoutAnimationManager;
using lumetta::FlyoutAnimationType;

// command_bar
using ::CommandBar;
using ::CommandButton;
using ::CommandBarView;

// table_view
using ::TableItemDelegate;
using ::TableWidget;
using ::TableView;

// list_view
using ::ListItemDelegate;
using ::ListWidget;
using ::ListView;

// tree_view
using ::TreeItemDelegate;
using ::TreeWidget;
using ::TreeView;

// teaching_tip
using ::TeachingTip;
using ::PopupTeachingTip;
using ::TeachingTipView;
using lumetta::TeachingTipTailPosition;

// tab_view
using ::TabBar;
using ::TabItem;
using lumetta::TabCloseButtonDisplayMode;

// pips_pager
using ::PipsPager;
using ::HorizontalPipsPager;
using ::VerticalPipsPager;
using lumetta::PipsScrollButtonDisplayMode;

// flip_view
using ::FlipView;
using ::HorizontalFlipView;
using ::VerticalFlipView;
using ::FlipImageDelegate;

} // namespace lumetta::components::widgets
