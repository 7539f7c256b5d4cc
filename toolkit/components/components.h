#pragma once

// The components package: the component packages present, in package order;
// every name they export can be named as lumetta::components::Name.

#include "toolkit/components/widgets/widgets.h"

namespace lumetta::components {
using namespace lumetta::components::widgets;
} // namespace lumetta::components
