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
using ::SplashScreen;

} // namespace lumetta::window
