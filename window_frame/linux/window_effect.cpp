/*
 * Applies a blurred background and a shadow through the native window interface. The acrylic, mica
 * and aero calls all end in setAcrylicEffect, which works on the window given at construction,
 * whereas the shadow calls look up the window by the id they are passed. When no native window is
 * found, nothing happens.
 */
#include "window_frame/linux/window_effect.h"

#include "window_frame/utils/native_utils.h"

namespace bezelle {

namespace {

void setShadow(WId hWnd, bool hasShadow)
{
    if (NativeWindow *nativeWindow = getNSWindow(hWnd))
        nativeWindow->setHasShadow(hasShadow);
}

} // namespace

MacWindowEffect::MacWindowEffect(QWidget *window)
    : m_window(window)
{
}

void MacWindowEffect::setAcrylicEffect(WId, const QString &, bool, int)
{
    // Always the window given at construction: the id argument is not read.
    if (!m_window)
        return;
    VisualEffectView view;
    // The frame takes the window's size at the time of the call; the two sizable flags below ask
    // for the view to follow later size changes.
    view.frame = makeNativeRect(0, 0, m_window->width(), m_window->height());
    view.autoresizingMask = VisualEffectView::WIDTH_SIZABLE | VisualEffectView::HEIGHT_SIZABLE;
    view.state = VisualEffectView::State::ACTIVE;
    view.material = VisualEffectView::Material::POPOVER;
    view.blending = VisualEffectView::Blending::BEHIND_WINDOW;
    if (NativeWindow *nativeWindow = getNSWindow(m_window->winId()))
        nativeWindow->addEffectViewBelowAll(view);
}

void MacWindowEffect::setMicaEffect(WId hWnd, bool, bool)
{
    // The dark and alternative flags have no influence here; the result is the same as for a
    // direct acrylic call.
    setAcrylicEffect(hWnd);
}

void MacWindowEffect::setAeroEffect(WId hWnd)
{
    setAcrylicEffect(hWnd);
}

void MacWindowEffect::setTransparentEffect(WId)
{
}

void MacWindowEffect::removeBackgroundEffect(WId)
{
}

void MacWindowEffect::addShadowEffect(WId hWnd)
{
    setShadow(hWnd, true);
}

void MacWindowEffect::addMenuShadowEffect(WId hWnd)
{
    addShadowEffect(hWnd);
}

void MacWindowEffect::removeMenuShadowEffect(WId hWnd)
{
    setShadow(hWnd, false);
}

void MacWindowEffect::removeShadowEffect(WId hWnd)
{
    setShadow(hWnd, false);
}

void MacWindowEffect::addWindowAnimation(WId)
{
}

void MacWindowEffect::disableMaximizeButton(WId)
{
}

void MacWindowEffect::enableBlurBehindWindow(WId)
{
}

} // namespace bezelle
