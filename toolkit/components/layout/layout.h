#pragma once

// The layouts package: exactly these three layouts.

#include "toolkit/components/layout/expand_layout.h"
#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/layout/v_box_layout.h"

namespace lumetta::components::layout {
using lumetta::ExpandLayout;
using lumetta::FlowLayout;
using lumetta::VBoxLayout;
} // namespace lumetta::components::layout
