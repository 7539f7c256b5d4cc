/*
 * Puts the toolkit's shared theme mode at an explicit dark or light value, unsaved.
 */
#include "dark_theme.h"

#include "toolkit/base/config.h"

namespace testsupport {

void setDarkTheme(bool dark)
{
    using lumetta::qconfig;
    using lumetta::Theme;
    qconfig().set(qconfig().themeMode, QVariant::fromValue(dark ? Theme::DARK : Theme::LIGHT), false);
}

} // namespace testsupport
