#pragma once

#include "window_frame/linux/native_interfaces.h"

#include <QPointer>

namespace bezelle {

class X11CompositingWatch;

// On an X11 display a compositing manager owns the selection _NET_WM_CM_S<screen>
// while it runs; XFixes reports every change of owner, so the answer follows a
// manager started or stopped later. Elsewhere (offscreen, Wayland) windows are
// always composed: the answer is yes. Asked on the GUI thread only.
class X11CompositingState final : public CompositingState
{
public:
    X11CompositingState();
    ~X11CompositingState() override;
    bool isCompositing() const override;

private:
    // Made at the first question asked while the application runs; goes with it.
    mutable QPointer<X11CompositingWatch> m_watch;
};

} // namespace bezelle
