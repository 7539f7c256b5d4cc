/*
 * Holds the process-wide set of platform services and lets a scope swap some of them. Callers
 * reach the set by reference, so an override takes effect for everyone who asks through
 * platformFacilities() until its destructor puts the earlier set back.
 */
#include "window_frame/linux/native_interfaces.h"

#include "window_frame/platform/linux_move_resize.h"
#include "window_frame/platform/linux_native_window.h"
#include "window_frame/platform/portal_accent_color.h"
#include "window_frame/platform/x11_compositing.h"

namespace bezelle {

PlatformFacilities &platformFacilities()
{
    // Built on the first call. The set stores only addresses, so the services must be statics too.
    static LinuxNativeWindowProvider windows;
    static PortalAccentColorSource accent;
    static LinuxMoveResize moveResize;
    static X11CompositingState compositing;
    static PlatformFacilities facilities{&windows, &accent, &moveResize, &compositing};
    return facilities;
}

// A null member keeps the current service. The replacements must outlive this object, and nested
// overrides must end in reverse order, or an outer set is restored too early.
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
    if (replacement.compositing)
        current.compositing = replacement.compositing;
}

ScopedPlatformOverride::~ScopedPlatformOverride()
{
    platformFacilities() = m_previous;
}

} // namespace bezelle
