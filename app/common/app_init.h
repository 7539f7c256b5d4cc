#pragma once

#include <QString>

namespace cadmora {

// The folder that holds the running program ("" when it cannot be told).
QString programFolder(const char *argv0 = nullptr);

// The application's start-up steps that need no application object, in
// order: fix and create the data folder with its folder "Cover", register the
// resource tree, build cfg and load the settings file into it. The working
// directory must already be the program's folder. Answers false, having
// written why to standard error, when the data folder cannot be created; the
// settings are then left at their defaults.
bool initialize();

} // namespace cadmora
