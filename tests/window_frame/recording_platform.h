/*
 * Keeps the state of a native window and its title-bar buttons in plain members, so that tests can
 * read back what the window library asked for. The provider creates a window when the library
 * first asks for a widget's id and owns it from then on; a test fetches the same object with
 * windowOf() to inspect its log or to alter its fields for a case. The move/resize and
 * accent-colour types stand apart: one collects requests, the other answers with a value the test
 * sets.
 */
#pragma once

// Recording stand-ins for the window library's platform facilities.

#include "window_frame/linux/native_interfaces.h"

#include <map>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace testsupport {

class RecordingButton final : public bezelle::NativeWindowButton
{
public:
    RecordingButton(bezelle::NativeRect frame, bezelle::NativeRect superview)
        : m_frame(frame)
        , m_superview(superview)
    {
    }

    bezelle::NativeRect frame() const override { return m_frame; }
    bezelle::NativeRect superviewFrame() const override { return m_superview; }
    void setFrameOrigin(bezelle::NativePoint origin) override { m_frame.origin = origin; ++originCalls; }
    void setHidden(bool hidden) override { m_hidden = hidden; }
    bool isHidden() const override { return m_hidden; }

    // Counts calls that leave the origin as it was too, so a test can tell that no placement took
    // place.
    int originCalls = 0;

private:
    bezelle::NativeRect m_frame;
    bezelle::NativeRect m_superview;
    bool m_hidden = false;
};

class RecordingWindow final : public bezelle::NativeWindow
{
public:
    // A title-bar view 28 high holding 14 x 16 buttons whose origins lie 20 apart.
    explicit RecordingWindow(quint64 mask = bezelle::StyleMask::TITLED | bezelle::StyleMask::RESIZABLE)
        : styleMaskValue(mask)
    {
        // Native y counts up from the bottom: the bar starts at 472 and is 28 high, so it ends at
        // 500, the window's top edge. The buttons' first origin (7, 6) differs from the placed
        // (10, 7) the tests expect, so an unplaced button shows.
        const bezelle::NativeRect bar = bezelle::makeNativeRect(0, 472, 500, 28);
        buttons[0] = std::make_unique<RecordingButton>(bezelle::makeNativeRect(7, 6, 14, 16), bar);
        buttons[1] = std::make_unique<RecordingButton>(bezelle::makeNativeRect(27, 6, 14, 16), bar);
        buttons[2] = std::make_unique<RecordingButton>(bezelle::makeNativeRect(47, 6, 14, 16), bar);
    }

    quint64 styleMask() const override { return styleMaskValue; }
    void setStyleMask(quint64 mask) override { styleMaskValue = mask; calls << QStringLiteral("setStyleMask"); }
    void setTitlebarAppearsTransparent(bool t) override { calls << QStringLiteral("setTitlebarAppearsTransparent:%1").arg(t); }
    void setTitleVisibility(bezelle::TitleVisibility v) override
    {
        calls << QStringLiteral("setTitleVisibility:%1").arg(v == bezelle::TitleVisibility::HIDDEN ? "hidden" : "visible");
    }
    void setMovableByWindowBackground(bool m) override { calls << QStringLiteral("setMovableByWindowBackground:%1").arg(m); }
    void setMovable(bool m) override { calls << QStringLiteral("setMovable:%1").arg(m); }
    void setShowsToolbarButton(bool s) override { calls << QStringLiteral("setShowsToolbarButton:%1").arg(s); }
    bezelle::NativeWindowButton *standardWindowButton(bezelle::StandardWindowButton which) override
    {
        // The enum value is the index, so it has to lie in 0 to 2.
        return buttons[static_cast<int>(which)].get();
    }
    bezelle::NativeRect frame() const override { return bezelle::makeNativeRect(0, 0, 500, 500); }
    std::optional<bezelle::NativeRect> contentViewFrame() const override { return contentFrame; }
    void setHasShadow(bool s) override { shadow = s; }
    bool hasShadow() const override { return shadow; }
    // Prepending keeps the list in bottom-to-top order: the view added last lies lowest and comes
    // first.
    void addEffectViewBelowAll(const bezelle::VisualEffectView &view) override { effectViews.prepend(view); }

    RecordingButton *button(bezelle::StandardWindowButton which) const { return buttons[static_cast<int>(which)].get(); }

    quint64 styleMaskValue;
    // In call order; changes to the shadow, effect views and buttons leave no entry.
    QStringList calls;
    bool shadow = true;
    QList<bezelle::VisualEffectView> effectViews;
    std::optional<bezelle::NativeRect> contentFrame = bezelle::makeNativeRect(0, 0, 500, 500);
    std::unique_ptr<RecordingButton> buttons[3];
};

// Hands out one recording window per top-level widget id.
class RecordingWindowProvider final : public bezelle::NativeWindowProvider
{
public:
    bezelle::NativeWindow *windowForId(WId id) override
    {
        QWidget *widget = QWidget::find(id);
        if (!widget)
            return nullptr;
        // A child's id leads to the entry of its top-level window; internalWinId() creates no
        // native window by itself.
        WId top = widget->window()->internalWinId();
        auto &slot = windows[top];
        if (!slot)
            slot = std::make_unique<RecordingWindow>();
        return slot.get();
    }

    // Looks up without creating, so null means the library has not asked for this window under its
    // current id.
    RecordingWindow *windowOf(QWidget *widget)
    {
        auto it = windows.find(widget->window()->internalWinId());
        return it == windows.end() ? nullptr : it->second.get();
    }

    std::map<WId, std::unique_ptr<RecordingWindow>> windows;
};

class RecordingMoveResize final : public bezelle::SystemMoveResize
{
public:
    struct Call
    {
        // Goes null if the window is deleted after the call was recorded.
        QPointer<QWidget> window;
        QPoint globalPos;
        Qt::Edges edges;
    };

    void startSystemMove(QWidget *window, const QPoint &globalPos) override { moves.append({window, globalPos, {}}); }
    void startSystemResize(QWidget *window, const QPoint &globalPos, Qt::Edges edges) override
    {
        resizes.append({window, globalPos, edges});
    }

    QList<Call> moves;
    QList<Call> resizes;
};

class FixedAccentColor final : public bezelle::AccentColorSource
{
public:
    std::optional<bezelle::ColorComponents> controlAccentColor() const override { return components; }
    // Empty until a test sets it, which reports no accent colour.
    std::optional<bezelle::ColorComponents> components;
};

} // namespace testsupport
