#include "recording_platform.h"

#include "window_frame/linux/window_effect.h"
#include "window_frame/platform/linux_move_resize.h"
#include "window_frame/platform/linux_native_window.h"
#include "window_frame/utils/window_utils.h"

#include <QApplication>
#include <QtTest>

class tst_NativeUtils : public QObject
{
    Q_OBJECT

private slots:
    void parseVersion_data();
    void parseVersion();
    void runningQtVersion();
    void accentColorFromComponents_data();
    void accentColorFromComponents();
    void systemAccentColorSources();
    void nativeWindowOfUnknownId();
    void composedOffX11();
    void moveGoesToFacilityForAnyPosition();
    void systemResizeLeavesGeometry();
    void edgesAt_data();
    void edgesAt();
    void resizedGeometry_data();
    void resizedGeometry();
    void effects();
};

void tst_NativeUtils::parseVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("parts");
    // The parts are numbers, not text: "6.10.0" must give 10, which sorts above 9, while the text
    // "10" would sort below it.
    QTest::newRow("6.6.2") << "6.6.2" << QList<int>{6, 6, 2};
    QTest::newRow("6.10.0") << "6.10.0" << QList<int>{6, 10, 0};
}

void tst_NativeUtils::parseVersion()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, parts);
    QCOMPARE(bezelle::parseVersion(text), parts);
}

void tst_NativeUtils::runningQtVersion()
{
    // QList compares element by element, so {6, 2, 0} is above {5, 15, 0} on the first part alone.
    // The extra parentheses keep the macro from splitting its argument at the commas in the
    // braces.
    QVERIFY(bezelle::qtVersionParts() > (QList<int>{5, 15, 0}));
    QCOMPARE(bezelle::qtVersionParts().first(), QT_VERSION_MAJOR);
}

void tst_NativeUtils::accentColorFromComponents_data()
{
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<QColor>("color");
    // 0.5 * 255 is 127.5 and is cut to 127; rounding would give 128.
    QTest::newRow("half truncates") << 0.5 << 1.0 << 0.0 << 1.0 << QColor(127, 255, 0);
    // An alpha of 0.3 goes in and 255 comes out, so the result is opaque whatever the fourth
    // component holds.
    QTest::newRow("alpha is not read") << 0.2 << 0.4 << 0.6 << 0.3 << QColor(51, 102, 153, 255);
}

void tst_NativeUtils::accentColorFromComponents()
{
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(double, alpha);
    QFETCH(QColor, color);
    QCOMPARE(bezelle::accentColorFromComponents({red, green, blue, alpha}), color);
}

// This platform's own source, the settings portal, is tested with a stand-in
// portal in tst_portal_accent_color.
void tst_NativeUtils::systemAccentColorSources()
{
    testsupport::FixedAccentColor fixed;
    bezelle::ScopedPlatformOverride override({nullptr, &fixed, nullptr});
    // With no components set the source has no answer, which must surface as an invalid colour and
    // not as black.
    QVERIFY(!bezelle::getSystemAccentColor().isValid());
    // Changed through the object the override already points to, so the second call must ask the
    // source again and not return a remembered result. 0.25 * 255 is 63.75, cut to 63.
    fixed.components = bezelle::ColorComponents{0.5, 0.25, 1.0, 0.5};
    QCOMPARE(bezelle::getSystemAccentColor(), QColor(127, 63, 255));
}

void tst_NativeUtils::nativeWindowOfUnknownId()
{
    QVERIFY(!bezelle::getNSWindow(0));
    QVERIFY(!bezelle::getNSWindow(WId(0x7fffffff)));

    QWidget window;
    auto *child = new QWidget(&window);
    // winId() gives the child a window id of its own, yet the lookup must lead to the top-level
    // window's object, the same one that the window's own id gives.
    bezelle::NativeWindow *native = bezelle::getNSWindow(child->winId());
    QVERIFY(native);
    QCOMPARE(native, bezelle::getNSWindow(window.winId()));
}

// Off X11 (here offscreen) every window is composed: pop-ups keep their shadows.
void tst_NativeUtils::composedOffX11()
{
    // The checks below hold for the offscreen platform, so the test stops here if it is run on
    // another one.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(bezelle::platformFacilities().compositing);
    QVERIFY(bezelle::platformFacilities().compositing->isCompositing());
}

void tst_NativeUtils::moveGoesToFacilityForAnyPosition()
{
    testsupport::RecordingMoveResize recorder;
    bezelle::ScopedPlatformOverride override({nullptr, nullptr, &recorder});
    QWidget window;
    bezelle::startSystemMove(&window, QPoint(1, 2));
    bezelle::startSystemMove(&window, QPoint(-400, 9000));
    // A null window is accepted and records nothing, which is why three calls leave two entries.
    // The second position lies far outside the widget and is still passed on.
    bezelle::startSystemMove(nullptr, QPoint());
    QCOMPARE(recorder.moves.size(), 2);
    QCOMPARE(recorder.moves.at(1).window.data(), &window);
}

void tst_NativeUtils::systemResizeLeavesGeometry()
{
    testsupport::RecordingMoveResize recorder;
    bezelle::ScopedPlatformOverride override({nullptr, nullptr, &recorder});
    QWidget window;
    window.setGeometry(10, 20, 300, 200);
    // The point is the window's top-left corner and the edges match it, yet neither the geometry
    // nor the recorder's list of resizes may change.
    bezelle::starSystemResize(&window, QPoint(10, 20), Qt::LeftEdge | Qt::TopEdge);
    QCOMPARE(window.geometry(), QRect(10, 20, 300, 200));
    QVERIFY(recorder.resizes.isEmpty());
}

void tst_NativeUtils::edgesAt_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Qt::Edges>("edges");
    // Positions are relative to a window of 400 x 300, so the last column is 399 and the last row
    // 299. Column 397 lies as far from the right side as column 2 from the left. A point outside,
    // such as x = -1, gives no edges even though it is next to the left one.
    QTest::newRow("inside") << QPoint(100, 100) << Qt::Edges();
    QTest::newRow("left") << QPoint(2, 100) << Qt::Edges(Qt::LeftEdge);
    QTest::newRow("right") << QPoint(397, 100) << Qt::Edges(Qt::RightEdge);
    QTest::newRow("bottom right") << QPoint(399, 299) << (Qt::RightEdge | Qt::BottomEdge);
    QTest::newRow("top left") << QPoint(0, 0) << (Qt::LeftEdge | Qt::TopEdge);
    QTest::newRow("outside") << QPoint(-1, 10) << Qt::Edges();
}

void tst_NativeUtils::edgesAt()
{
    QFETCH(QPoint, pos);
    QFETCH(Qt::Edges, edges);
    QCOMPARE(bezelle::FramelessEdgeResizer::edgesAt(pos, QSize(400, 300)), edges);
}

void tst_NativeUtils::resizedGeometry_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<Qt::Edges>("edges");
    QTest::addColumn<QRect>("result");
    // Each row starts from QRect(100, 100, 400, 300), whose right side is at 500 and bottom at
    // 400. Dragging the left edge by 30 moves x to 130 and cuts the width to 370, so the right
    // side stays at 500.
    QTest::newRow("right grows") << QPoint(50, 0) << Qt::Edges(Qt::RightEdge) << QRect(100, 100, 450, 300);
    QTest::newRow("left shrinks keeping right") << QPoint(30, 0) << Qt::Edges(Qt::LeftEdge) << QRect(130, 100, 370, 300);
    // A delta of 290 would leave a height of 10. The minimum of 100 wins, and the top stops at 400
    // - 100 = 300 so that the bottom does not move.
    QTest::newRow("top stops at minimum") << QPoint(0, 290) << Qt::Edges(Qt::TopEdge) << QRect(100, 300, 400, 100);
    QTest::newRow("corner") << QPoint(-10, 20) << (Qt::LeftEdge | Qt::BottomEdge) << QRect(90, 100, 410, 320);
}

void tst_NativeUtils::resizedGeometry()
{
    QFETCH(QPoint, delta);
    QFETCH(Qt::Edges, edges);
    QFETCH(QRect, result);
    QCOMPARE(bezelle::PointerDragTracker::resizedGeometry(QRect(100, 100, 400, 300), delta, edges, QSize(100, 100),
                                                          QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)),
             result);
}

void tst_NativeUtils::effects()
{
    QWidget window;
    // The views' frame width is checked against this 320 further down.
    window.resize(320, 240);
    auto *native = bezelle::LinuxNativeWindow::of(&window);
    bezelle::MacWindowEffect effect(&window);
    QWidget other;

    // The id belongs to another window than the one the effect was built with; that other window
    // must still have no views at the end.
    effect.setAcrylicEffect(other.winId(), "00000000", false, 3);
    effect.setMicaEffect(window.winId(), true, true);
    effect.setAeroEffect(window.winId());
    effect.removeBackgroundEffect(window.winId());
    effect.setTransparentEffect(window.winId());
    effect.enableBlurBehindWindow(window.winId());
    bezelle::MacWindowEffect::addWindowAnimation(window.winId());
    bezelle::MacWindowEffect::disableMaximizeButton(window.winId());
    // Counted after the whole sequence of calls, so adding, dropping or reordering a call above
    // can change the expected number.
    QCOMPARE(native->effectViews().size(), 3);
    for (const bezelle::VisualEffectView &view : native->effectViews()) {
        QCOMPARE(view.material, bezelle::VisualEffectView::Material::POPOVER);
        QCOMPARE(view.blending, bezelle::VisualEffectView::Blending::BEHIND_WINDOW);
        QCOMPARE(view.state, bezelle::VisualEffectView::State::ACTIVE);
        QCOMPARE(view.frame.size.width, 320.0);
    }
    QVERIFY(!bezelle::LinuxNativeWindow::of(&other)->effectViews().size());
    // No native child container is made for the effect.
    QVERIFY(window.findChildren<QWidget *>().isEmpty());

    // The plain and the menu shadow calls act on one shared state: a shadow added by one pair is
    // removed by the other, in both directions.
    effect.addShadowEffect(window.winId());
    bezelle::MacWindowEffect::removeMenuShadowEffect(window.winId());
    QVERIFY(!native->hasShadow());
    effect.addMenuShadowEffect(window.winId());
    QVERIFY(native->hasShadow());
    effect.removeShadowEffect(window.winId());
    QVERIFY(!native->hasShadow());
    // An id of no window changes nothing and does not crash.
    effect.addShadowEffect(WId(0x7fffffff));
}

QTEST_MAIN(tst_NativeUtils)
#include "tst_native_utils.moc"
