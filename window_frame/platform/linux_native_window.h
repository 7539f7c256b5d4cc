#pragma once

#include "window_frame/linux/native_interfaces.h"
#include "window_frame/platform/stand_in_window_buttons.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace bezelle {

class FramelessEdgeResizer;

// The native window behind a Qt top-level widget on this platform. The full-size
// content style makes the window frameless; the other title-bar settings have
// no counterpart here and are kept as state. Effects are recorded, not drawn.
class LinuxNativeWindow final : public QObject, public NativeWindow
{
    Q_OBJECT
public:
    static constexpr quint64 INITIAL_STYLE_MASK =
        StyleMask::TITLED | StyleMask::CLOSABLE | StyleMask::MINIATURIZABLE | StyleMask::RESIZABLE;

    explicit LinuxNativeWindow(QWidget *window);
    ~LinuxNativeWindow() override;

    // The native window of a top-level widget, made on first use; null for null.
    static LinuxNativeWindow *of(QWidget *window);

    quint64 styleMask() const override { return m_styleMask; }
    void setStyleMask(quint64 mask) override;
    void setTitlebarAppearsTransparent(bool transparent) override { m_titlebarTransparent = transparent; }
    void setTitleVisibility(TitleVisibility visibility) override { m_titleVisibility = visibility; }
    void setMovableByWindowBackground(bool movable) override { m_movableByBackground = movable; }
    void setMovable(bool movable) override { m_movable = movable; }
    void setShowsToolbarButton(bool shows) override { m_showsToolbarButton = shows; }
    NativeWindowButton *standardWindowButton(StandardWindowButton which) override;
    NativeRect frame() const override;
    std::optional<NativeRect> contentViewFrame() const override;
    void setHasShadow(bool hasShadow) override;
    bool hasShadow() const override { return m_hasShadow; }
    void addEffectViewBelowAll(const VisualEffectView &view) override;

    bool titlebarAppearsTransparent() const { return m_titlebarTransparent; }
    TitleVisibility titleVisibility() const { return m_titleVisibility; }
    bool isMovableByWindowBackground() const { return m_movableByBackground; }
    bool isMovable() const { return m_movable; }
    bool showsToolbarButton() const { return m_showsToolbarButton; }
    // Back to front: the first entry lies below all others.
    const QList<VisualEffectView> &effectViews() const { return m_effectViews; }
    StandInButtonStrip *buttonStrip() const { return m_strip; }

private:
    class Button;

    QPointer<QWidget> m_window;
    quint64 m_styleMask = INITIAL_STYLE_MASK;
    bool m_titlebarTransparent = false;
    TitleVisibility m_titleVisibility = TitleVisibility::VISIBLE;
    bool m_movableByBackground = true;
    bool m_movable = true;
    bool m_showsToolbarButton = true;
    bool m_hasShadow = true;
    // One log note per window and effect, not one per call.
    bool m_shadowNoted = false;
    bool m_effectNoted = false;
    QList<VisualEffectView> m_effectViews;
    QPointer<StandInButtonStrip> m_strip;
    std::unique_ptr<Button> m_buttons[3];
    QPointer<FramelessEdgeResizer> m_edgeResizer;
};

class LinuxNativeWindowProvider final : public NativeWindowProvider
{
public:
    NativeWindow *windowForId(WId id) override;
};

} // namespace bezelle
