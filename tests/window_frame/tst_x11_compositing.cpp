/*
 * Checks on a live X display that the platform's compositing answer follows the owner of the
 * screen's _NET_WM_CM_S selection. A second xcb connection, separate from Qt's, plays the manager:
 * it takes the selection, then gives it up in the way the data row names. The answer is read
 * before, during and after. Each change is made on the other connection and reaches the
 * application later, so the checks that follow one retry while events are processed.
 */
#include "window_frame/linux/native_interfaces.h"

#include <QGuiApplication>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A stand-in compositing manager: a client of its own on the display that owns
// _NET_WM_CM_S<screen> with a plain window, as a real manager does while it runs.
class StandInManager
{
public:
    // xcb_connect writes the display's default screen number into m_screen. That member is
    // declared before m_connection, so its initialiser of 0 has already run and cannot overwrite
    // the number.
    StandInManager() : m_connection(xcb_connect(nullptr, &m_screen)) {}
    ~StandInManager() { disconnect(); }

    // xcb_connect returns a non-null pointer even when it fails, so the error state has to be
    // asked for. The pointer is null only after disconnect().
    bool isConnected() const { return m_connection && !xcb_connection_has_error(m_connection); }

    // True when the selection is this client's afterwards.
    bool takeSelection()
    {
        // The root window must belong to the screen whose number ends the selection name. With
        // m_screen 1 the loop advances once.
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screen; ++i)
            xcb_screen_next(&it);
        m_window = xcb_generate_id(m_connection);
        // The window is never mapped and serves only as the selection's owner. An input-only
        // window must have depth 0, which is what XCB_COPY_FROM_PARENT passes here.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(m_screen);
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        if (!atom)
            return false;
        m_selection = atom->atom;
        std::free(atom);
        // This request has no reply, so the owner is read back. That round trip also ensures the
        // server has processed the change before the method returns.
        xcb_set_selection_owner(m_connection, m_window, m_selection, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        const bool taken = owner && owner->owner == m_window;
        std::free(owner);
        return taken;
    }

    void releaseSelection()
    {
        // The flush is needed because no reply is awaited and xcb would otherwise keep the request
        // in its buffer.
        xcb_set_selection_owner(m_connection, XCB_NONE, m_selection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    void destroyWindow()
    {
        // The X server itself sets a selection's owner to None when the owning window goes away.
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

    void disconnect()
    {
        // Closing the connection makes the server destroy the client's window, which ends the
        // ownership too. The null pointer keeps the destructor from disconnecting a second time.
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

private:
    int m_screen = 0;
    xcb_connection_t *m_connection;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_selection = XCB_NONE;
};

bool compositing()
{
    return bezelle::platformFacilities().compositing->isCompositing();
}

} // namespace

// The platform's answer to "does a compositing manager run" on a real X server
// (Xvfb runs none), following a manager that starts and stops later.
class tst_X11Compositing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noManagerNoCompositing();
    void followsTheManager_data();
    void followsTheManager();
};

void tst_X11Compositing::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // compositing() dereferences this pointer unchecked. QtTest runs no test function once
    // initTestCase has failed.
    QVERIFY(bezelle::platformFacilities().compositing);
}

void tst_X11Compositing::noManagerNoCompositing()
{
    QVERIFY(!compositing());
}

void tst_X11Compositing::followsTheManager_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("manager lets the selection go") << QStringLiteral("release");
    QTest::newRow("manager's window destroyed") << QStringLiteral("destroy");
    QTest::newRow("manager's connection closed") << QStringLiteral("disconnect");
}

void tst_X11Compositing::followsTheManager()
{
    QFETCH(QString, end);
    // The rows share one process, so this also confirms that the previous row's manager no longer
    // counts.
    QVERIFY(!compositing());

    StandInManager manager;
    QVERIFY(manager.isConnected());
    QVERIFY(manager.takeSelection());
    QTRY_VERIFY(compositing());

    if (end == "release")
        manager.releaseSelection();
    else if (end == "destroy")
        manager.destroyWindow();
    else
        manager.disconnect();
    QTRY_VERIFY(!compositing());
}

QTEST_MAIN(tst_X11Compositing)
#include "tst_x11_compositing.moc"
