/*
 * Checks how the frameless window classes set up their native window, place and hide the system
 * buttons, and take over or give up title bars. Some tests install RecordingFixture and compare
 * the calls and button frames it recorded; the others run on LinuxNativeWindow and look at the
 * button strip as real widgets. The fixture has to be created before the window, because the
 * window's constructor already talks to the native side. Effects that arrive through events, such
 * as state changes, resizes and deferred deletion, are mostly awaited with the QTRY macros.
 */
#include "recording_platform.h"

#include "toolkit/components/widgets/frameless_window.h"
#include "window_frame/bezelle.h"
#include "window_frame/platform/linux_native_window.h"

#include <QtTest>

#include <type_traits>

using bezelle::StandardWindowButton;
using testsupport::RecordingWindow;

// The tests use the unprefixed names but reach into members of the Mac classes; should an alias
// change, the build stops here instead of testing another class.
static_assert(std::is_same_v<FramelessWindow, MacFramelessWindow>);
static_assert(std::is_same_v<FramelessMainWindow, MacFramelessMainWindow>);
static_assert(std::is_same_v<FramelessDialog, MacFramelessDialog>);
static_assert(std::is_same_v<bezelle::WindowEffect, bezelle::MacWindowEffect>);

namespace {

// Routes native window lookups to recording windows for as long as it lives. Declare it ahead of
// the window under test, so that the window is created under the override and destroyed before it
// ends.
struct RecordingFixture
{
    RecordingFixture()
        : override(bezelle::PlatformFacilities{&windows, nullptr, nullptr})
    {
    }

    // Must stay above the override: the override is given its address, and members are destroyed
    // in reverse order, so the provider outlives it.
    testsupport::RecordingWindowProvider windows;
    bezelle::ScopedPlatformOverride override;
};

// A window whose subclass moves the system buttons somewhere else.
class ShiftedButtonsWindow : public MacFramelessWindow
{
public:
    // The override of systemTitleBarRect() is not in force while the base constructor runs, so
    // this value counts for placements made after construction. A test can therefore still change
    // it before showing the buttons.
    QRect rect = QRect(0, 0, 75, 28);
    QRect systemTitleBarRect(const QSize &) const override { return rect; }
};

bezelle::NativePoint origin(RecordingWindow *w, StandardWindowButton which)
{
    return w->button(which)->frame().origin;
}

} // namespace

// Lets NativePoint be a test data column; it has to stand at global scope, ahead of the first
// addColumn() for the type.
Q_DECLARE_METATYPE(bezelle::NativePoint)

class tst_FramelessWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data before the test of the same name, which then runs once
    // per row; it is not a test itself.
    void newWindow_data();
    void newWindow();
    void nativeTitleBarSettings();
    void systemButtonPlacement_data();
    void systemButtonPlacement();
    void hidingKeepsOrigins();
    void stateChangeAndPaintReapplyVisibility();
    void standInButtonsFollowPlacement();
    void standInButtonsAct();
    void standInButtonsStayAboveNewTitleBar_data();
    void standInButtonsStayAboveNewTitleBar();
    void setTitleBar();
    void takeBackReplacedTitleBar_data();
    void takeBackReplacedTitleBar();
    void dialog();
    void acrylicWindow();
    void resizeEnabledIsStateOnly();
};

void tst_FramelessWindow::newWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("parented");
    QTest::addColumn<Qt::WindowType>("type");
    QTest::newRow("window") << "window" << false << Qt::Window;
    QTest::newRow("main window") << "main" << false << Qt::Window;
    QTest::newRow("dialog") << "dialog" << false << Qt::Dialog;
    QTest::newRow("dialog with parent") << "dialog" << true << Qt::Dialog;
}

// Builds the class the row names, then checks it in two stages: flags and native settings straight
// after construction, and title bar geometry once the window is exposed, since the bar follows the
// window's width only then.
void tst_FramelessWindow::newWindow()
{
    QFETCH(QString, kind);
    QFETCH(bool, parented);
    QFETCH(Qt::WindowType, type);
    // Declared before the window so that it is destroyed after it; the other way round, the owner
    // would delete its child dialog and the unique_ptr would delete it again.
    QWidget owner;
    std::unique_ptr<QWidget> window;
    // Points to the same object as the unique_ptr, seen as the library's base class, and does not
    // own it.
    bezelle::MacFramelessWindowBase *base = nullptr;
    // Tested before the kind, so the row with a parent lands here although its kind is "dialog" as
    // well.
    if (parented) {
        auto *w = new FramelessDialog(&owner);
        base = w;
        window.reset(w);
    } else if (kind == "window") {
        auto *w = new FramelessWindow;
        base = w;
        window.reset(w);
    } else if (kind == "main") {
        auto *w = new FramelessMainWindow;
        base = w;
        window.reset(w);
    } else {
        auto *w = new FramelessDialog;
        base = w;
        window.reset(w);
    }

    QCOMPARE(window->size(), QSize(500, 500));
    QCOMPARE(window->parentWidget(), parented ? &owner : nullptr);
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    // The frameless hint is added; the window keeps the type of its Qt class.
    QCOMPARE(window->windowType(), type);
    // The hint must not spread to the dialog's parent.
    QVERIFY(!(owner.windowFlags() & Qt::FramelessWindowHint));
    // Read before show(), so this relies on construction having created the native window already.
    QVERIFY(window->windowHandle()->flags() & Qt::FramelessWindowHint);
    QVERIFY(!base->isSystemButtonVisible());
    QVERIFY(base->titleBar);
    QCOMPARE(base->titleBar->parentWidget(), window.get());
    QCOMPARE(base->titleBar->pos(), QPoint(0, 0));

    auto *native = bezelle::LinuxNativeWindow::of(window.get());
    QVERIFY(native->styleMask() & bezelle::StyleMask::FULL_SIZE_CONTENT_VIEW);
    QVERIFY(native->styleMask() & bezelle::StyleMask::RESIZABLE);
    QVERIFY(native->titlebarAppearsTransparent());
    QCOMPARE(native->titleVisibility(), bezelle::TitleVisibility::HIDDEN);
    QVERIFY(!native->isMovable());
    QVERIFY(!native->isMovableByWindowBackground());
    for (auto which : {StandardWindowButton::CLOSE, StandardWindowButton::MINIATURIZE, StandardWindowButton::ZOOM})
        QVERIFY(native->standardWindowButton(which)->isHidden());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(base->titleBar->width(), window->width());
    QCOMPARE(base->titleBar->height(), 32);
    QVERIFY(!native->buttonStrip()->isVisible());
}

void tst_FramelessWindow::nativeTitleBarSettings()
{
    RecordingFixture f;
    FramelessWindow window;
    RecordingWindow *native = f.windows.windowOf(&window);
    QVERIFY(native);
    QCOMPARE(native->styleMaskValue,
             bezelle::StyleMask::TITLED | bezelle::StyleMask::RESIZABLE | bezelle::StyleMask::FULL_SIZE_CONTENT_VIEW);
    // The whole list is compared, so an added, missing or reordered call fails here. Hiding the
    // buttons is not logged, which is why the loop below asks them directly.
    QCOMPARE(native->calls, QStringList({"setStyleMask", "setTitlebarAppearsTransparent:1",
                                         "setMovableByWindowBackground:0", "setMovable:0", "setTitleVisibility:hidden",
                                         "setShowsToolbarButton:0"}));
    for (auto which : {StandardWindowButton::CLOSE, StandardWindowButton::MINIATURIZE, StandardWindowButton::ZOOM})
        QVERIFY(native->button(which)->isHidden());
}

// The expected origins put the middle button's centre on the rectangle's centre, with y flipped to
// count up from the bottom of the 28 high view, and keep the buttons 20 apart. For the default 75
// x 28 rectangle, QRect::center() is (37, 13): x is 37 - 7 = 30, y is 28 - 13 - 8 = 7. At height
// 40 the centre is at 19, so y is 28 - 19 - 8 = 1.
void tst_FramelessWindow::systemButtonPlacement_data()
{
    QTest::addColumn<QRect>("titleBarRect");
    QTest::addColumn<bool>("noContentView");
    QTest::addColumn<bezelle::NativePoint>("close");
    QTest::addColumn<bezelle::NativePoint>("minimize");
    QTest::addColumn<bezelle::NativePoint>("zoom");

    QTest::newRow("default rectangle") << QRect() << false << bezelle::NativePoint{10, 7}
                                       << bezelle::NativePoint{30, 7} << bezelle::NativePoint{50, 7};
    // The recorded window frame has the same size as its content view, so falling back to it must
    // give the same origins.
    QTest::newRow("window frame without content view") << QRect() << true << bezelle::NativePoint{10, 7}
                                                        << bezelle::NativePoint{30, 7} << bezelle::NativePoint{50, 7};
    QTest::newRow("taller rectangle") << QRect(0, 0, 75, 40) << false << bezelle::NativePoint{10, 1}
                                      << bezelle::NativePoint{30, 1} << bezelle::NativePoint{50, 1};
    // The centre is (119, 39): x is 119 - 7 = 112 and y is 28 - 39 - 8 = -19. The negative value
    // has to come through unclamped.
    QTest::newRow("centre below the view gives negative y") << QRect(100, 20, 40, 40) << false
                                                            << bezelle::NativePoint{92, -19}
                                                            << bezelle::NativePoint{112, -19}
                                                            << bezelle::NativePoint{132, -19};
}

void tst_FramelessWindow::systemButtonPlacement()
{
    QFETCH(QRect, titleBarRect);
    QFETCH(bool, noContentView);
    QFETCH(bezelle::NativePoint, close);
    QFETCH(bezelle::NativePoint, minimize);
    QFETCH(bezelle::NativePoint, zoom);

    RecordingFixture f;
    ShiftedButtonsWindow window;
    // A default QRect() is invalid and means that the row keeps the window's own rectangle.
    if (titleBarRect.isValid())
        window.rect = titleBarRect;
    RecordingWindow *native = f.windows.windowOf(&window);
    // Has to happen before the buttons are shown, as that call does the placement checked below.
    if (noContentView)
        native->contentFrame.reset();

    window.setSystemTitleBarButtonVisible(true);
    QVERIFY(window.isSystemButtonVisible());
    for (auto which : {StandardWindowButton::CLOSE, StandardWindowButton::MINIATURIZE, StandardWindowButton::ZOOM})
        QVERIFY(!native->button(which)->isHidden());
    QCOMPARE(origin(native, StandardWindowButton::CLOSE), close);
    QCOMPARE(origin(native, StandardWindowButton::MINIATURIZE), minimize);
    QCOMPARE(origin(native, StandardWindowButton::ZOOM), zoom);
    QCOMPARE(native->calls.last(), QString("setShowsToolbarButton:1"));
}

void tst_FramelessWindow::hidingKeepsOrigins()
{
    RecordingFixture f;
    FramelessWindow window;
    RecordingWindow *native = f.windows.windowOf(&window);
    window.setSystemTitleBarButtonVisible(true);
    // The count is kept, not just the origin, because placing a button again at the same point
    // would leave the origin unchanged.
    const int placed = native->button(StandardWindowButton::CLOSE)->originCalls;

    window.setSystemTitleBarButtonVisible(false);
    QVERIFY(native->button(StandardWindowButton::ZOOM)->isHidden());
    QCOMPARE(native->button(StandardWindowButton::CLOSE)->originCalls, placed);
    QCOMPARE(origin(native, StandardWindowButton::MINIATURIZE), (bezelle::NativePoint{30, 7}));
}

void tst_FramelessWindow::stateChangeAndPaintReapplyVisibility()
{
    RecordingFixture f;
    FramelessWindow window;
    RecordingWindow *native = f.windows.windowOf(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Hidden stays hidden across a state change.
    native->button(StandardWindowButton::CLOSE)->setHidden(false);
    // The close button was unhidden behind the window's back, so the state change has to hide it
    // again. That change arrives as an event, hence the wait.
    window.showMaximized();
    QTRY_VERIFY(native->button(StandardWindowButton::CLOSE)->isHidden());

    window.setSystemTitleBarButtonVisible(true);
    // Moved behind the library's back: the next paint places it again.
    native->button(StandardWindowButton::ZOOM)->setHidden(true);
    native->button(StandardWindowButton::ZOOM)->setFrameOrigin({0, 0});
    // repaint() paints at once, unlike update(), so the checks below need no wait.
    window.repaint();
    QVERIFY(!native->button(StandardWindowButton::ZOOM)->isHidden());
    QCOMPARE(origin(native, StandardWindowButton::ZOOM), (bezelle::NativePoint{50, 7}));

    native->button(StandardWindowButton::MINIATURIZE)->setFrameOrigin({0, 0});
    window.showNormal();
    QTRY_COMPARE(origin(native, StandardWindowButton::MINIATURIZE), (bezelle::NativePoint{30, 7}));
}

void tst_FramelessWindow::standInButtonsFollowPlacement()
{
    FramelessWindow window;
    auto *native = bezelle::LinuxNativeWindow::of(&window);
    StandInButtonStrip *strip = native->buttonStrip();
    QVERIFY(strip);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!strip->isVisible());

    window.setSystemTitleBarButtonVisible(true);
    QVERIFY(strip->isVisible());
    // Qt's y counts down from the top while the native origin counts up from the bottom, so a
    // button at native y 7 has its top at 28 - 7 - 16 = 5.
    QCOMPARE(strip->geometry(), QRect(0, 0, 500, 28));
    // Bottom-up origins (10, 7), (30, 7), (50, 7) in a 28 high view, 16 high buttons.
    QCOMPARE(strip->button(StandInWindowButton::Kind::CLOSE)->geometry(), QRect(10, 5, 14, 16));
    QCOMPARE(strip->button(StandInWindowButton::Kind::MINIATURIZE)->geometry(), QRect(30, 5, 14, 16));
    QCOMPARE(strip->button(StandInWindowButton::Kind::ZOOM)->geometry(), QRect(50, 5, 14, 16));
    // Above the drawn title bar, and only the buttons take the pointer.
    QCOMPARE(window.childAt(QPoint(17, 13)), strip->button(StandInWindowButton::Kind::CLOSE));
    // The point (17, 13) above is the close button's centre: 10 + 7 and 5 + 8. This one lies
    // inside the strip but right of the zoom button, which covers x = 50 to 63, so the strip must
    // let it through.
    QVERIFY(window.childAt(QPoint(200, 13)) != strip);

    window.resize(640, 480);
    QTRY_COMPARE(strip->width(), 640);
    QCOMPARE(window.titleBar->width(), 640);
}

// The steps build on each other: zoom is clicked twice to maximise and restore, and close comes
// last because it hides the window.
void tst_FramelessWindow::standInButtonsAct()
{
    FramelessWindow window;
    window.setSystemTitleBarButtonVisible(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StandInButtonStrip *strip = bezelle::LinuxNativeWindow::of(&window)->buttonStrip();

    QTest::mouseClick(strip->button(StandInWindowButton::Kind::ZOOM), Qt::LeftButton);
    QTRY_VERIFY(window.isMaximized());
    QTest::mouseClick(strip->button(StandInWindowButton::Kind::ZOOM), Qt::LeftButton);
    QTRY_VERIFY(!window.isMaximized());
    QTest::mouseClick(strip->button(StandInWindowButton::Kind::MINIATURIZE), Qt::LeftButton);
    QTRY_VERIFY(window.isMinimized());
    // Brings the window back from its minimised state before the close button is clicked.
    window.showNormal();
    QTest::mouseClick(strip->button(StandInWindowButton::Kind::CLOSE), Qt::LeftButton);
    QTRY_VERIFY(!window.isVisible());
}

void tst_FramelessWindow::standInButtonsStayAboveNewTitleBar_data()
{
    QTest::addColumn<bool>("barMadeForWindow");
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("parentless bar, window shown") << false << true;
    QTest::newRow("bar made for the window, window shown") << true << true;
    QTest::newRow("bar made for the window, before show") << true << false;
}

void tst_FramelessWindow::standInButtonsStayAboveNewTitleBar()
{
    QFETCH(bool, barMadeForWindow);
    QFETCH(bool, shownFirst);

    FramelessWindow window;
    window.setSystemTitleBarButtonVisible(true);
    if (shownFirst) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    StandInButtonStrip *strip = bezelle::LinuxNativeWindow::of(&window)->buttonStrip();
    StandInWindowButton *close = strip->button(StandInWindowButton::Kind::CLOSE);

    // A bar installed later is raised over everything, yet must not cover the buttons;
    // a click there reaches the stand-in close button, not the bar's drag.
    auto *bar = new TitleBar(barMadeForWindow ? &window : nullptr);
    window.setTitleBar(bar);
    // Qt does not show a child by itself when it joins a window that is already visible. Before
    // the window's own show(), this call just marks the bar to appear with it.
    bar->show();
    if (!shownFirst) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    window.resize(600, 500);
    QTRY_COMPARE(window.childAt(QPoint(17, 13)), close);
    // Clicking the QWindow lets Qt find the widget under the point, as real input would. A click
    // sent to the button itself would reach it even when covered by the bar.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(17, 13));
    QTRY_VERIFY(!window.isVisible());
}

void tst_FramelessWindow::setTitleBar()
{
    FramelessWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<TitleBar> first = window.titleBar.data();

    // Neither null nor the bar already installed may replace or delete the current bar.
    window.setTitleBar(nullptr);
    window.setTitleBar(first);
    // Carries out any pending deleteLater() now, so a bar wrongly scheduled for deletion would
    // have turned the QPointer null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first);
    QCOMPARE(window.titleBar.data(), first.data());

    auto *replacement = new StandardTitleBar(nullptr);
    // A width unlike the window's 500 shows that installing a bar leaves its size alone; the width
    // follows at the next resize of the window.
    replacement->resize(120, 32);
    window.setTitleBar(replacement);
    QVERIFY(first->isHidden());
    QCOMPARE(window.titleBar.data(), replacement);
    QCOMPARE(replacement->parentWidget(), &window);
    // raise() moves a widget to the end of its parent's children, so being last means being on
    // top.
    QCOMPARE(window.children().last(), replacement);
    QCOMPARE(replacement->width(), 120);
    // The old bar is hidden at once but deleted later, so this waits for the event loop.
    QTRY_VERIFY(!first);

    window.resize(700, 500);
    QTRY_COMPARE(replacement->width(), 700);
}

void tst_FramelessWindow::takeBackReplacedTitleBar_data()
{
    QTest::addColumn<int>("replacements"); // bars installed before the first comes back
    QTest::newRow("swap straight back") << 1;
    QTest::newRow("back after two others") << 2;
}

// The test does not run the event loop between the swaps, so the first bar still exists when it
// returns, though its replacement has scheduled it for deletion. Installing it again has to call
// that deletion off, also when other bars came in between.
void tst_FramelessWindow::takeBackReplacedTitleBar()
{
    QFETCH(int, replacements);

    FramelessWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<TitleBar> first = window.titleBar.data();
    QList<QPointer<TitleBar>> others;
    for (int i = 0; i < replacements; ++i) {
        others << new StandardTitleBar(nullptr);
        window.setTitleBar(others.last());
    }
    window.setTitleBar(first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The first bar lives on, shown and installed; the others are gone.
    QVERIFY(first);
    QCOMPARE(window.titleBar.data(), first.data());
    QCOMPARE(first->parentWidget(), &window);
    // Being replaced had hidden the bar, and the test does not call show() on it, so setTitleBar()
    // has to do that.
    QVERIFY(first->isVisible());
    for (const QPointer<TitleBar> &other : others)
        QTRY_VERIFY(!other);
    window.resize(720, 480);
    QTRY_COMPARE(first->width(), 720);
}

void tst_FramelessWindow::dialog()
{
    FramelessDialog dialog;
    dialog.resize(800, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TitleBar *bar = dialog.titleBar;
    QVERIFY(!bar->minBtn->isVisible());
    QVERIFY(!bar->maxBtn->isVisible());
    QVERIFY(bar->closeBtn->isVisible());
    // In the 800 wide dialog the drag area ends 46 pixels before the right edge: 800 - 46 = 754 is
    // the first x that does not drag.
    QVERIFY(bar->canDrag(QPoint(753, 5)));
    QVERIFY(!bar->canDrag(QPoint(754, 5)));

    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(100, 10));
    // Gives a maximise request the chance to take effect; a QTRY macro would pass at once on a
    // state that must not change.
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isMaximized());
}

// The window is not shown, so what is checked here has to be in place when the constructor
// returns.
void tst_FramelessWindow::acrylicWindow()
{
    AcrylicWindow window;
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(window.styleSheet(), QString("background: transparent"));
    QCOMPARE(bezelle::LinuxNativeWindow::of(&window)->effectViews().size(), 2);
    QCOMPARE(window.size(), QSize(500, 500));
    QVERIFY(window.titleBar);
    // The set-up ran once: one title bar only.
    QCOMPARE(window.findChildren<TitleBar *>().size(), 1);
}

// Switching resizing off changes the window's own flag and leaves RESIZABLE set in the native
// style mask, so the mask does not tell whether resizing is enabled.
void tst_FramelessWindow::resizeEnabledIsStateOnly()
{
    FramelessWindow window;
    QVERIFY(window.isResizeEnabled());
    window.setResizeEnabled(false);
    QVERIFY(!window.isResizeEnabled());
    QVERIFY(bezelle::LinuxNativeWindow::of(&window)->styleMask() & bezelle::StyleMask::RESIZABLE);
}

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it
// for the test to link.
QTEST_MAIN(tst_FramelessWindow)
#include "tst_frameless_window.moc"
