#pragma once

// Everything an application needs of the toolkit.
#include "toolkit/common/common.h"

#define LUMETTA_VERSION "1.7.6"
