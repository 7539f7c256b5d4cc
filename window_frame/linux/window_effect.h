#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace bezelle {

// Native effects of a window or a menu. Only the behind-window background and the
// shadow exist; every other operation is a no-op kept for the callers' sake.
class MacWindowEffect
{
public:
    explicit MacWindowEffect(QWidget *window);

    void setAcrylicEffect(WId hWnd, const QString &gradientColor = QStringLiteral("F2F2F230"),
                          bool isEnableShadow = true, int animationId = 0);
    void setMicaEffect(WId hWnd, bool isDarkMode = false, bool isAlt = false);
    void setAeroEffect(WId hWnd);
    void setTransparentEffect(WId hWnd);
    void removeBackgroundEffect(WId hWnd);
    void addShadowEffect(WId hWnd);
    void addMenuShadowEffect(WId hWnd);
    static void removeMenuShadowEffect(WId hWnd);
    void removeShadowEffect(WId hWnd);
    static void addWindowAnimation(WId hWnd);
    static void disableMaximizeButton(WId hWnd);
    void enableBlurBehindWindow(WId hWnd);

    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

} // namespace bezelle
