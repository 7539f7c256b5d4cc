#pragma once

// The components package: the component packages present, in package order;
// every name they export can be named as lumetta::components::Name.

#include "toolkit/components/widgets/widgets.h"
#include "toolkit/components/layout/layout.h"

namespace lumetta::components {
using namespace lumetta::components::widgets;
using namespace lumetta::components::layout;
} // namespace lumetta::components
