#pragma once

namespace testsupport {

// The dark or the light theme for this process, not saved to the settings.
void setDarkTheme(bool dark);

} // namespace testsupport
