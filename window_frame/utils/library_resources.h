#pragma once

namespace bezelle {

// The library's resource tree (":/bezelle/close.svg") is registered at start-up;
// these register and unregister it explicitly.
void qInitResources();
void qCleanupResources();

} // namespace bezelle
