#pragma once

// The window library's frameless window, under the toolkit's own module path.

#include "window_frame/bezelle.h"
