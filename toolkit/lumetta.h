#pragma once

// Everything an application needs of the toolkit: the components and the
// windows first, then the common layer. The resource tree registers itself
// when the library is linked, before any widget exists.
#include "toolkit/components/components.h"
#include "toolkit/window/window.h"
#include "toolkit/common/common.h"

#define LUMETTA_VERSION "1.7.6"
