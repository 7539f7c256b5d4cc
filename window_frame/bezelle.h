/*
 * Gives the Mac-prefixed window classes neutral names at global scope, and the effect class one
 * inside bezelle, so that callers need just this one include.
 */
#pragma once

// Public names of the window library.

#include "window_frame/linux/frameless_window.h"
#include "window_frame/linux/window_effect.h"
#include "window_frame/titlebar/title_bar.h"
#include "window_frame/titlebar/title_bar_buttons.h"

using FramelessWindow = MacFramelessWindow;
using FramelessMainWindow = MacFramelessMainWindow;
using FramelessDialog = MacFramelessDialog;

namespace bezelle {

using WindowEffect = MacWindowEffect;

inline constexpr const char *VERSION = "0.4.5";
inline constexpr const char *AUTHOR = "Dravik";

} // namespace bezelle
