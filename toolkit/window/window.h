#pragma once

// The window package: the main-window family and the splash screen, gathered
// in lumetta::window. The window base is reached through sorvel_window.h.

#include "toolkit/window/sorvel_window.h"
#include "toolkit/window/splash_screen.h"

namespace lumetta::window {

using ::MSSorvelTitleBar;
using ::MSSorvelWindow;
using ::SorvelBackgroundTheme;
using ::SorvelTitleBar;
using ::SorvelWindow;
using ::SplashScreen;
using ::SplitSorvelWindow;
using ::SplitTitleBar;

} // namespace lumetta::window
