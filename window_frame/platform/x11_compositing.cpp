/*
 * Answers whether the desktop is composited by tracking the owner of one X11 selection. The first
 * question that finds a running application and an X11 connection creates the watch, which
 * subscribes to owner changes and then reads the current owner. From then on the native event
 * filter keeps a cached flag up to date, so an answer needs no server round trip. Without XFixes
 * the watch asks the server at each question instead.
 */
#include "window_frame/platform/x11_compositing.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace bezelle {

// Keeps whether the manager's selection has an owner, told by XFixes on every change.
class X11CompositingWatch final : public QObject, public QAbstractNativeEventFilter
{
public:
    X11CompositingWatch(xcb_connection_t *connection, QObject *parent);

    bool isOwned() const;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool queryOwner() const;

    xcb_connection_t *m_connection;
    // Stays XCB_NONE when the atom could not be interned; the selection then counts as unowned.
    xcb_atom_t m_selection = XCB_NONE;
    // Response type of the selection notification; -1 when the server has no XFixes.
    int m_notifyType = -1;
    // Kept current by the event filter, so it counts only while m_notifyType is not negative.
    bool m_owned = false;
};

namespace {

// The screen that DISPLAY names (Qt's windows live there), or 0.
int screenNumber(xcb_connection_t *connection)
{
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    // A null name makes xcb read DISPLAY. On success the host string is allocated for the caller,
    // so it is freed here.
    if (xcb_parse_display(nullptr, &host, &display, &screen))
        std::free(host);
    else
        screen = 0;
    const int count = xcb_setup_roots_length(xcb_get_setup(connection));
    // A screen beyond the server's list falls back to 0: ":1.2" names screen 2, which a server
    // with a single screen turns into 0.
    return screen >= 0 && screen < count ? screen : 0;
}

xcb_window_t rootOf(xcb_connection_t *connection, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The iterator is checked at each step because advancing past the last screen would read
    // outside the setup data.
    for (int i = 0; i < screen && it.rem > 0; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : XCB_NONE;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    // The 0 asks the server to create the atom if it does not exist, so the selection can be
    // watched before any manager has started.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

} // namespace

X11CompositingWatch::X11CompositingWatch(xcb_connection_t *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    const int screen = screenNumber(connection);
    // The selection is per screen: screen 0 gives _NET_WM_CM_S0.
    m_selection = internAtom(connection, QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screen));
    const xcb_window_t root = rootOf(connection, screen);
    // This reply belongs to the connection's extension cache and must not be freed, unlike the
    // other replies here.
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (m_selection != XCB_NONE && root != XCB_NONE && xfixes && xfixes->present) {
        // The version must be agreed before any other XFixes request.
        xcb_xfixes_query_version_reply_t *version = xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr);
        if (version) {
            std::free(version);
            xcb_xfixes_select_selection_input(connection, root, m_selection,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                  | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            // Extension event numbers are assigned by the server at run time, so the type is
            // computed from the reported base. Setting it also switches isOwned() to the cached
            // flag, hence only once the notifications are selected.
            m_notifyType = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }
    // Asked after selecting the notifications, so that no change falls between.
    m_owned = queryOwner();
}

bool X11CompositingWatch::isOwned() const
{
    // Without notifications the cached flag would go stale, so each call pays for a round trip.
    return m_notifyType < 0 ? queryOwner() : m_owned;
}

bool X11CompositingWatch::queryOwner() const
{
    if (m_selection == XCB_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
    // A failed request gives a null reply and counts as no owner.
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

bool X11CompositingWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client and is masked off before comparing.
    if ((event->response_type & 0x7f) != m_notifyType)
        return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    // A destroyed owner window or a closed client leaves the selection without owner.
    if (notify->selection == m_selection)
        m_owned = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notify->owner != XCB_NONE;
    // Qt watches selections too: the event goes on.
    return false;
}

X11CompositingState::X11CompositingState() = default;

X11CompositingState::~X11CompositingState() = default;

bool X11CompositingState::isCompositing() const
{
    // The pointer is null before the first watch is made and again after the application has
    // destroyed it, so a later application gets a watch of its own.
    if (!m_watch) {
        // The fallback answers are not stored: a question asked before the application exists
        // returns true, and the next one tries again.
        if (!qGuiApp || QThread::currentThread() != qGuiApp->thread())
            return true;
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return true;
        m_watch = new X11CompositingWatch(x11->connection(), qGuiApp);
    }
    return m_watch->isOwned();
}

} // namespace bezelle
