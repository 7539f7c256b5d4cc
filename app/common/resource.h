#pragma once

namespace cadmora {

// Registers the application's resource tree (":/app": images and
// translations). Safe to call more than once; answers whether the tree is
// there afterwards.
bool initResources();

} // namespace cadmora
