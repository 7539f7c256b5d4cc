#pragma once

// The few operations the window library needs from the window system, one small
// interface per facility. Geometry follows the native convention the algorithms
// were written for: floating-point points, y growing upwards from the bottom edge
// of the containing view.

#include <QColor>
#include <QPoint>
#include <QWindow>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace bezelle {

struct NativePoint
{
    double x = 0;
    double y = 0;
    friend bool operator==(const NativePoint &a, const NativePoint &b) { return a.x == b.x && a.y == b.y; }
};

struct NativeSize
{
    double width = 0;
    double height = 0;
};

struct NativeRect
{
    NativePoint origin;
    NativeSize size;
};

inline NativeRect makeNativeRect(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }

// Style mask bits of a native window.
namespace StyleMask {
constexpr quint64 TITLED = 1u << 0;
constexpr quint64 CLOSABLE = 1u << 1;
constexpr quint64 MINIATURIZABLE = 1u << 2;
constexpr quint64 RESIZABLE = 1u << 3;
constexpr quint64 FULL_SIZE_CONTENT_VIEW = 1u << 15;
} // namespace StyleMask

enum class StandardWindowButton { CLOSE, MINIATURIZE, ZOOM };
enum class TitleVisibility { VISIBLE, HIDDEN };

// Settings of a behind-window visual-effect background.
struct VisualEffectView
{
    enum class State { FOLLOWS_WINDOW, ACTIVE, INACTIVE };
    enum class Material { TITLEBAR, MENU, POPOVER, SIDEBAR };
    enum class Blending { BEHIND_WINDOW, WITHIN_WINDOW };
    static constexpr unsigned WIDTH_SIZABLE = 1u << 1;
    static constexpr unsigned HEIGHT_SIZABLE = 1u << 4;

    NativeRect frame;
    unsigned autoresizingMask = 0;
    State state = State::FOLLOWS_WINDOW;
    Material material = Material::TITLEBAR;
    Blending blending = Blending::WITHIN_WINDOW;
};

// System buttons facility: one of the window's standard close, minimise and zoom buttons.
class NativeWindowButton
{
public:
    virtual ~NativeWindowButton() = default;
    virtual NativeRect frame() const = 0;
    // Frame of the view that holds the buttons (the native title-bar view).
    virtual NativeRect superviewFrame() const = 0;
    virtual void setFrameOrigin(NativePoint origin) = 0;
    virtual void setHidden(bool hidden) = 0;
    virtual bool isHidden() const = 0;
};

// Window chrome and effects facility: the native window behind a Qt top-level window.
class NativeWindow
{
public:
    virtual ~NativeWindow() = default;

    virtual quint64 styleMask() const = 0;
    virtual void setStyleMask(quint64 mask) = 0;
    virtual void setTitlebarAppearsTransparent(bool transparent) = 0;
    virtual void setTitleVisibility(TitleVisibility visibility) = 0;
    virtual void setMovableByWindowBackground(bool movable) = 0;
    virtual void setMovable(bool movable) = 0;
    virtual void setShowsToolbarButton(bool shows) = 0;

    // Null when the window lacks that button.
    virtual NativeWindowButton *standardWindowButton(StandardWindowButton which) = 0;
    virtual NativeRect frame() const = 0;
    // Empty when the window has no content view.
    virtual std::optional<NativeRect> contentViewFrame() const = 0;

    virtual void setHasShadow(bool hasShadow) = 0;
    virtual bool hasShadow() const = 0;
    // Adds the view behind every view the content already holds.
    virtual void addEffectViewBelowAll(const VisualEffectView &view) = 0;
};

// Maps a Qt window id to its native window.
class NativeWindowProvider
{
public:
    virtual ~NativeWindowProvider() = default;
    // The native window holding the view of that id, or null when it is in no window.
    virtual NativeWindow *windowForId(WId id) = 0;
};

// Accent colour facility: the user's accent colour in sRGB, components from 0 to 1.
struct ColorComponents
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

class AccentColorSource
{
public:
    virtual ~AccentColorSource() = default;
    // Empty when the desktop has no accent colour to give.
    virtual std::optional<ColorComponents> controlAccentColor() const = 0;
};

// Move and resize facility.
class SystemMoveResize
{
public:
    virtual ~SystemMoveResize() = default;
    virtual void startSystemMove(QWidget *window, const QPoint &globalPos) = 0;
    virtual void startSystemResize(QWidget *window, const QPoint &globalPos, Qt::Edges edges) = 0;
};

// Compositing facility: whether a compositing manager blends windows with what lies
// beneath them. Without one the transparent pixels of a translucent window show black.
class CompositingState
{
public:
    virtual ~CompositingState() = default;
    virtual bool isCompositing() const = 0;
};

// The facilities in use. Defaults are this platform's implementations; tests swap
// in recording fakes through ScopedPlatformOverride.
struct PlatformFacilities
{
    NativeWindowProvider *windows = nullptr;
    AccentColorSource *accentColor = nullptr;
    SystemMoveResize *moveResize = nullptr;
    CompositingState *compositing = nullptr;
};

PlatformFacilities &platformFacilities();

class ScopedPlatformOverride
{
public:
    explicit ScopedPlatformOverride(const PlatformFacilities &replacement);
    ~ScopedPlatformOverride();
    ScopedPlatformOverride(const ScopedPlatformOverride &) = delete;
    ScopedPlatformOverride &operator=(const ScopedPlatformOverride &) = delete;

private:
    PlatformFacilities m_previous;
};

} // namespace bezelle
