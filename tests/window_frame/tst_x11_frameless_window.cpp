/*
 * Shows a frameless window on the xcb platform and checks its drawn buttons, title bar dragging
 * and corner resizing by comparing pixels and geometry. QtTest synthesises the mouse input, and
 * each test builds its own ContentWindow and waits until it is exposed before using it. Expected
 * changes are awaited with the QTRY macros. Where nothing may change, pending events are processed
 * first and the geometry is compared afterwards.
 */
#include "window_frame/bezelle.h"
#include "window_frame/platform/linux_native_window.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Compares each channel on its own, bounds included, and ignores alpha. With the default
// tolerance, 243 matches 231 to 255.
bool closeTo(const QColor &a, const QColor &b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

class ContentWindow : public FramelessWindow
{
public:
    ContentWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 40, 0, 0);
        auto *label = new QLabel("Frameless window");
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setAutoFillBackground(true);
        QPalette p = palette();
        // The screenshot test looks for this colour at (250, 300), so the two have to change
        // together.
        p.setColor(QPalette::Window, QColor(243, 243, 243));
        setPalette(p);
        // The label became a child after the title bar and would be stacked above it wherever they
        // overlap.
        titleBar->raise();
    }
};

} // namespace

class tst_X11FramelessWindow : public QObject
{
    Q_OBJECT

private slots:
    void screenshot();
    void dragMovesWithoutWindowManager();
    void edgePressResizes();
};

void tst_X11FramelessWindow::screenshot()
{
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    ContentWindow window;
    window.setSystemTitleBarButtonVisible(true);
    window.move(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowHandle()->flags() & Qt::FramelessWindowHint);

    QImage shot;
    // The comma expression takes a fresh grab on every retry, and the one that passes stays in
    // shot for the checks below. The null test comes first because a null image has no pixels to
    // read.
    QTRY_VERIFY_WITH_TIMEOUT(
        (shot = window.screen()->grabWindow(window.winId()).toImage(), !shot.isNull()
         && closeTo(shot.pixelColor(17, 13), StandInWindowButton::CLOSE_COLOR)),
        5000);
    // Saved before the remaining colour checks, so the picture is there to look at when one of
    // them fails.
    QVERIFY(shot.save("frameless_window.png"));

    QVERIFY(closeTo(shot.pixelColor(37, 13), StandInWindowButton::MINIATURIZE_COLOR));
    QVERIFY(closeTo(shot.pixelColor(57, 13), StandInWindowButton::ZOOM_COLOR));
    // The drawn title bar's buttons sit at the right end; the content fills the rest.
    QVERIFY(closeTo(shot.pixelColor(250, 300), QColor(243, 243, 243)));
    // The point (23, 16) is in the button's own coordinates and is mapped to the window's, which
    // the grab uses.
    const QPoint minimizeLine = window.titleBar->minBtn->mapTo(&window, QPoint(23, 16));
    QVERIFY(closeTo(shot.pixelColor(minimizeLine), QColor(0, 0, 0), 60));
}

void tst_X11FramelessWindow::dragMovesWithoutWindowManager()
{
    ContentWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The positions expected below are relative to this one, so it must have settled before the
    // drag starts.
    QTRY_COMPARE(window.pos(), QPoint(100, 100));

    TitleBar *bar = window.titleBar;
    // A click that barely travels, as in a double-click, moves nothing.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(bar, QPoint(101, 11));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(101, 11));
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), QPoint(100, 100));

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(bar, QPoint(150, 40));
    // The pointer travelled (50, 30) from the press, so the window goes from (100, 100) to (150,
    // 130).
    QTRY_COMPARE(window.pos(), QPoint(150, 130));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(150, 40));

    // After the release the pointer no longer drags the window.
    QTest::mouseMove(bar, QPoint(20, 20));
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), QPoint(150, 130));
}

void tst_X11FramelessWindow::edgePressResizes()
{
    ContentWindow window;
    window.move(60, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.size(), QSize(500, 500));

    QWindow *handle = window.windowHandle();
    // The press lands at the bottom right corner of the 500 by 500 window, so both dimensions
    // follow the pointer: a move of (30, 20) gives 530 by 520.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(498, 498));
    QTest::mouseMove(handle, QPoint(528, 518));
    QTRY_COMPARE(window.size(), QSize(530, 520));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(528, 518));

    // A window of fixed size keeps it.
    window.setFixedSize(window.size());
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(528, 518));
    // The same corner is dragged by (32, 22), which would give 562 by 542 if the size were not
    // fixed.
    QTest::mouseMove(handle, QPoint(560, 540));
    QCoreApplication::processEvents();
    QCOMPARE(window.size(), QSize(530, 520));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(560, 540));
}

QTEST_MAIN(tst_X11FramelessWindow)
#include "tst_x11_frameless_window.moc"
