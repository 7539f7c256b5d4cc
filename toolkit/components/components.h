#pragma once

// The components package: the component packages present, in package order;
// every name they export can be named as lumetta::components::Name.

#include "toolkit/components/widgets/widgets.h"
#include "toolkit/components/layout/layout.h"
#include "toolkit/components/dialog_box/dialog_box.h"
#include "toolkit/components/settings/settings.h"
#include "toolkit/components/navigation/navigation.h"
#include "toolkit/components/date_time/date_time.h"

namespace lumetta::components {
using namespace lumetta::components::widgets;
using namespace lumetta::components::layout;
using namespace lumetta::components::dialog_box;
using namespace lumetta::components::settings;
using namespace lumetta::components::navigation;
using namespace lumetta::components::date_time;
} // namespace lumetta::components
