#include "window_frame/mac/native_interfaces.h"

#include "window_frame/platform/linux_move_resize.h"
#include "window_frame/platform/linux_native_window.h"
#include "window_frame/platform/portal_accent_color.h"

namespace bezelle {

PlatformFacilities &platformFacilities()
{
    static LinuxNativeWindowProvider windows;
    static PortalAccentColorSource accent;
    static LinuxMoveResize moveResize;
    static PlatformFacilities facilities{&windows, &accent, &moveResize};
    return facilities;
}

ScopedPlatformOverride::ScopedPlatformOverride(const PlatformFacilities &replacement)
    : m_previous(platformFacilities())
{
    PlatformFacilities &current = platformFacilities();
    if (replacement.windows)
        current.windows = replacement.windows;
    if (replacement.accentColor)
        current.accentColor = replacement.accentColor;
    if (replacement.moveResize)
        current.moveResize = replacement.moveResize;
}

ScopedPlatformOverride::~ScopedPlatformOverride()
{
    platformFacilities() = m_previous;
}

} // namespace bezelle
