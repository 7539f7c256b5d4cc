/*
 * Gives a Qt top-level widget the native-window interface, applying what Qt can do and storing the
 * rest. The provider finds the widget for an id, and of() hands back the object kept as its direct
 * child, so repeated lookups share state. Switching on full-size content makes the widget
 * frameless and adds an edge resizer, while the first request for a button builds the strip and
 * its wrappers. Window, strip and button widgets are held by QPointer, since they can be destroyed
 * before the objects that refer to them.
 */
#include "window_frame/platform/linux_native_window.h"

#include "window_frame/platform/linux_move_resize.h"
#include "window_frame/platform/stand_in_window_buttons.h"

#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>

Q_LOGGING_CATEGORY(lcNativeEffects, "bezelle.effects")

namespace bezelle {

namespace {

// Where the window system would lay the buttons out: origins in the strip,
// y counted upwards from its bottom edge.
constexpr double BUTTON_ORIGIN_X[] = {7, 27, 47};
// Half the leftover height centres a button, so the value is the same counted from either edge.
constexpr double BUTTON_ORIGIN_Y = (StandInButtonStrip::HEIGHT - StandInWindowButton::HEIGHT) / 2.0;

StandInWindowButton::Kind kindOf(StandardWindowButton which)
{
    switch (which) {
    case StandardWindowButton::CLOSE:
        return StandInWindowButton::Kind::CLOSE;
    case StandardWindowButton::MINIATURIZE:
        return StandInWindowButton::Kind::MINIATURIZE;
    case StandardWindowButton::ZOOM:
        return StandInWindowButton::Kind::ZOOM;
    }
    // A value that matches no case falls back to the close button.
    return StandInWindowButton::Kind::CLOSE;
}

} // namespace

// Adapts a button widget to coordinates whose y grows upwards, while Qt's grows downwards from the
// strip's top. Once the widgets are gone, the getters report empty frames and hidden, and the
// setters do nothing.
class LinuxNativeWindow::Button final : public NativeWindowButton
{
public:
    Button(StandInButtonStrip *strip, StandInWindowButton *widget)
        : m_strip(strip)
        , m_widget(widget)
    {
    }

    NativeRect frame() const override
    {
        if (!m_widget || !m_strip)
            return {};
        const QRect g = m_widget->geometry();
        // Distance between the two bottom edges: in a strip 30 high, a button 14 high at Qt y 4
        // gives 30 - 4 - 14 = 12.
        return makeNativeRect(g.x(), m_strip->height() - g.y() - g.height(), g.width(), g.height());
    }

    NativeRect superviewFrame() const override
    {
        if (!m_strip)
            return {};
        const QRect g = m_strip->geometry();
        return makeNativeRect(0, 0, g.width(), g.height());
    }

    void setFrameOrigin(NativePoint origin) override
    {
        if (!m_widget || !m_strip)
            return;
        const int x = qRound(origin.x);
        // The inverse of frame(): with the same sizes, origin y 12 gives 30 - 12 - 14 = 4.
        // Rounding is needed because a centred origin can end in .5.
        const int y = qRound(m_strip->height() - origin.y - m_widget->height());
        m_widget->move(x, y);
        // Qt holds back the move event of a widget that is not visible, so the strip's event
        // filter alone would miss this change.
        m_strip->updateMask();
    }

    void setHidden(bool hidden) override
    {
        if (!m_widget || !m_strip)
            return;
        m_widget->setHidden(hidden);
        // A button shown inside a hidden strip gets no show event; this call is what brings the
        // strip back.
        m_strip->updateMask();
    }

    bool isHidden() const override { return !m_widget || m_widget->isHidden(); }

private:
    QPointer<StandInButtonStrip> m_strip;
    QPointer<StandInWindowButton> m_widget;
};

LinuxNativeWindow::LinuxNativeWindow(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("nativeWindow"));
}

LinuxNativeWindow::~LinuxNativeWindow() = default;

LinuxNativeWindow *LinuxNativeWindow::of(QWidget *window)
{
    if (!window)
        return nullptr;
    QWidget *top = window->window();
    // A dialog parented to this window can carry a native window of its own, which a deep search
    // might return instead.
    if (auto *existing = top->findChild<LinuxNativeWindow *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new LinuxNativeWindow(top);
}

void LinuxNativeWindow::setStyleMask(quint64 mask)
{
    // Must be worked out before m_styleMask is overwritten. Setting the bit a second time only
    // stores the mask.
    const bool becomesFullSize = (mask & StyleMask::FULL_SIZE_CONTENT_VIEW) && !(m_styleMask & StyleMask::FULL_SIZE_CONTENT_VIEW);
    m_styleMask = mask;
    if (!becomesFullSize || !m_window)
        return;
    // Content over the whole frame means no window-manager decoration here. The
    // override keeps the native window (and so its id) instead of recreating it.
    m_window->overrideWindowFlags(m_window->windowFlags() | Qt::FramelessWindowHint);
    // There is no handle until Qt has created the native window; the flags set above are then used
    // at creation.
    if (QWindow *handle = m_window->windowHandle())
        handle->setFlags(m_window->windowFlags());
    if (!m_edgeResizer)
        m_edgeResizer = new FramelessEdgeResizer(m_window);
}

// Builds all three buttons together on first use, and again if the strip has been destroyed. The
// returned pointer stays owned by this object.
NativeWindowButton *LinuxNativeWindow::standardWindowButton(StandardWindowButton which)
{
    if (!m_window)
        return nullptr;
    if (!m_strip) {
        m_strip = new StandInButtonStrip(m_window);
        for (StandardWindowButton kind : {StandardWindowButton::CLOSE, StandardWindowButton::MINIATURIZE,
                                          StandardWindowButton::ZOOM}) {
            // The enumerator's number indexes both m_buttons and BUTTON_ORIGIN_X, so it must stay
            // within 0 to 2.
            const int index = static_cast<int>(kind);
            StandInWindowButton *widget = m_strip->button(kindOf(kind));
            m_buttons[index] = std::make_unique<Button>(m_strip, widget);
            m_buttons[index]->setFrameOrigin({BUTTON_ORIGIN_X[index], BUTTON_ORIGIN_Y});
        }
        m_strip->updateMask();
    }
    return m_buttons[static_cast<int>(which)].get();
}

NativeRect LinuxNativeWindow::frame() const
{
    if (!m_window)
        return {};
    // Includes any window-manager border. Unlike the button frames, y is passed on as Qt gives it,
    // counted downwards.
    const QRect g = m_window->frameGeometry();
    return makeNativeRect(g.x(), g.y(), g.width(), g.height());
}

std::optional<NativeRect> LinuxNativeWindow::contentViewFrame() const
{
    if (!m_window)
        return std::nullopt;
    return makeNativeRect(0, 0, m_window->width(), m_window->height());
}

void LinuxNativeWindow::setHasShadow(bool hasShadow)
{
    if (!m_shadowNoted) {
        qCInfo(lcNativeEffects) << "the native window shadow is not drawn on this platform; the setting is kept";
        m_shadowNoted = true;
    }
    m_hasShadow = hasShadow;
}

void LinuxNativeWindow::addEffectViewBelowAll(const VisualEffectView &view)
{
    if (!m_effectNoted) {
        qCInfo(lcNativeEffects) << "the behind-window blur is not drawn on this platform; the request is kept";
        m_effectNoted = true;
    }
    // The newest view goes lowest: adding A and then B leaves the list as B, A.
    m_effectViews.prepend(view);
}

NativeWindow *LinuxNativeWindowProvider::windowForId(WId id)
{
    if (!id)
        return nullptr;
    // The id may belong to a child widget; of() climbs to its top-level window.
    QWidget *widget = QWidget::find(id);
    if (!widget)
        return nullptr;
    return LinuxNativeWindow::of(widget);
}

} // namespace bezelle
