/*
 * Checks a splash screen that covers its parent window, follows the parent's size and keeps its
 * icon in the middle. A parent is declared before its splash screen, so the child is destroyed
 * first and leaves the parent's child list before the parent deletes what is left in it. Where
 * layout or painting counts, the parent is shown and exposed before the checks, because a hidden
 * widget gets its resize events late. The expected positions follow from integer halves of the
 * window and icon sizes.
 */
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/window/splash_screen.h"
#include "window_frame/titlebar/title_bar.h"
#include "window_fixture.h"

#include <QGraphicsDropShadowEffect>
#include <QResizeEvent>
#include <QtTest>

using lumetta::Theme;
using windowfixture::filledIcon;

namespace {

// Counts the resize events that reach the window itself.
class CountingWindow : public QWidget
{
public:
    // Tests compare differences of this count, since the first show delivers a resize as well.
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent *) override { ++resizes; }
};

} // namespace

class tst_SplashScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row too, so a dark theme set by background() cannot leak into the next
    // case through the global setting.
    void cleanup() { lumetta::setTheme(Theme::LIGHT); }

    void construction();
    void iconCentred_data();
    void iconCentred();
    void iconSizeAppliesAtNextResize();
    void followsParent();
    void shadow_data();
    void shadow();
    void withoutParent();
    void background_data();
    void background();
    void setIconShowsIt();
    void replacedTitleBar();
    void finishTwice();
};

// The window is neither shown nor resized, so these are the values the constructor alone leaves.
// The icon is still at the origin because centring waits for a resize.
void tst_SplashScreen::construction()
{
    QWidget window;
    SplashScreen splash(filledIcon(Qt::red), &window);
    QCOMPARE(splash.metaObject()->className(), "SplashScreen");
    QCOMPARE(splash.iconSize(), QSize(96, 96));
    QCOMPARE(splash.iconWidget->size(), QSize(96, 96));
    QCOMPARE(splash.iconWidget->pos(), QPoint(0, 0));
    QVERIFY(qobject_cast<TitleBar *>(splash.titleBar));
    QVERIFY(splash.titleBar->isHidden());
    QVERIFY(splash.titleBar->styleSheet().contains(QStringLiteral("MinimizeButton")));
    QCOMPARE(splash.pos(), QPoint(0, 0));
    QVERIFY(!splash.icon().isNull());
}

void tst_SplashScreen::iconCentred_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<QPoint>("expected");

    // Half the window less half the icon: 960 / 2 - 48 = 432 and 773 / 2 - 48 = 386 - 48 = 338.
    QTest::newRow("default size") << QSize(960, 773) << 96 << QPoint(432, 338);
    // Each half is rounded down on its own: 480 - 53, 386 - 53.
    QTest::newRow("odd width, 106") << QSize(961, 773) << 106 << QPoint(427, 333);
    // Negative positions are wanted here, so that the icon overhangs on each side: 25 - 48 = -23
    // and 20 - 48 = -28.
    QTest::newRow("smaller than the icon") << QSize(50, 41) << 96 << QPoint(-23, -28);
}

void tst_SplashScreen::iconCentred()
{
    QFETCH(QSize, window);
    QFETCH(int, iconSize);
    QFETCH(QPoint, expected);

    QWidget parent;
    SplashScreen splash(filledIcon(Qt::red), &parent);
    // Has to come before the resize below, since setIconSize() alone does not move the icon.
    splash.setIconSize(QSize(iconSize, iconSize));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    parent.resize(window);
    QCOMPARE(splash.size(), window);
    QCOMPARE(splash.iconWidget->geometry(), QRect(expected, QSize(iconSize, iconSize)));
}

void tst_SplashScreen::iconSizeAppliesAtNextResize()
{
    QWidget parent;
    SplashScreen splash(filledIcon(Qt::red), &parent);
    parent.resize(960, 773);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(splash.iconWidget->pos(), QPoint(432, 338));

    // The icon grows from its top left corner and is off centre until the next resize, which gives
    // 480 - 53 = 427 and 386 - 53 = 333.
    splash.setIconSize(QSize(106, 106));
    QCOMPARE(splash.iconSize(), QSize(106, 106));
    QCOMPARE(splash.iconWidget->geometry(), QRect(432, 338, 106, 106));

    // One pixel more is enough; a resize to the present size would send no event.
    parent.resize(961, 773);
    QCOMPARE(splash.iconWidget->pos(), QPoint(427, 333));
}

// The splash screen takes the parent's size and stays above later children,
// while the parent still receives every event.
void tst_SplashScreen::followsParent()
{
    CountingWindow parent;
    SplashScreen splash(filledIcon(Qt::red), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const int resizes = parent.resizes;

    parent.resize(400, 300);
    // Exactly one more event shows that the filter neither swallows the parent's resize nor causes
    // a second one.
    QCOMPARE(parent.resizes, resizes + 1);
    QCOMPARE(splash.size(), QSize(400, 300));

    auto *page = new QWidget(&parent);
    // The last child is the topmost one. The page was appended after the splash screen, so being
    // last again means the splash screen raised itself.
    QCOMPARE(parent.children().constLast(), &splash);
    page->raise();
    // A plain raise() is not countered; the splash screen returns to the top when the next child
    // is added.
    QCOMPARE(parent.children().constLast(), page);
    new QWidget(&parent);
    QCOMPARE(parent.children().constLast(), &splash);

    // Events of the splash screen itself are not taken for the parent's.
    splash.resize(10, 10);
    QCOMPARE(parent.size(), QSize(400, 300));
    QCOMPARE(splash.size(), QSize(10, 10));

    // Finished, it keeps following, unseen.
    splash.finish();
    parent.resize(500, 350);
    QCOMPARE(splash.size(), QSize(500, 350));
}

void tst_SplashScreen::shadow_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("shadow") << true;
    QTest::newRow("no shadow") << false;
}

void tst_SplashScreen::shadow()
{
    QFETCH(bool, enabled);

    QWidget parent;
    SplashScreen splash(filledIcon(Qt::red), &parent, enabled);
    // The effect exists in both rows, and the flag decides only whether it is installed on the
    // icon widget.
    QGraphicsDropShadowEffect *effect = splash.shadowEffect;
    QVERIFY(effect);
    QCOMPARE(effect->parent(), &splash);
    QCOMPARE(effect->color(), QColor(0, 0, 0, 50));
    QCOMPARE(effect->blurRadius(), 15.0);
    QCOMPARE(effect->offset(), QPointF(0, 4));
    QCOMPARE(splash.iconWidget->graphicsEffect(), enabled ? effect : nullptr);
}

void tst_SplashScreen::withoutParent()
{
    QWidget other;
    SplashScreen splash(filledIcon(Qt::red));
    // A widget without a parent is a window of its own, so it has no size to follow.
    QVERIFY(splash.isWindow());
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.resize(410, 290);
    QVERIFY(splash.size() != QSize(410, 290));

    // An object that is not the parent passes through the filter untouched.
    other.installEventFilter(&splash);
    other.resize(300, 200);
    new QWidget(&other);
    QVERIFY(splash.size() != QSize(300, 200));
    QCOMPARE(other.size(), QSize(300, 200));
}

void tst_SplashScreen::background_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("grey");
    QTest::newRow("light") << false << 255;
    QTest::newRow("dark") << true << 32;
}

void tst_SplashScreen::background()
{
    QFETCH(bool, dark);
    QFETCH(int, grey);

    QWidget parent;
    SplashScreen splash(filledIcon(Qt::red), &parent, false);
    parent.resize(300, 200);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The colour is read at paint time: the theme is changed after construction.
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    const QImage image = splash.grab().toImage();
    QCOMPARE(image.pixelColor(2, 2), QColor(grey, grey, grey));
    // The last pixel of the 300 by 200 picture shows that the background reaches the far edges.
    // The coordinates count on one image pixel per widget pixel.
    QCOMPARE(image.pixelColor(299, 199), QColor(grey, grey, grey));
    // The 96 pixel icon covers 102 to 197 across and 52 to 147 down, so this point lies inside it.
    QCOMPARE(image.pixelColor(150, 100), QColor(Qt::red));
}

// The new icon also reaches the icon widget, not only icon().
void tst_SplashScreen::setIconShowsIt()
{
    QWidget parent;
    SplashScreen splash(filledIcon(Qt::red), &parent, false);
    parent.resize(300, 200);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    splash.setIcon(filledIcon(Qt::blue));
    QCOMPARE(splash.icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));
    QCOMPARE(splash.grab().toImage().pixelColor(150, 100), QColor(Qt::blue));

    splash.setIcon(lumetta::SorvelIcon::ADD);
    QVERIFY(!splash.icon().isNull());
    QVERIFY(splash.iconWidget->storedIcon().isThemed());
}

void tst_SplashScreen::replacedTitleBar()
{
    QWidget parent;
    SplashScreen splash(filledIcon(Qt::red), &parent);
    parent.resize(400, 300);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Guarded, so it turns null once the old bar is destroyed.
    QPointer<QWidget> old = splash.titleBar;
    auto *bar = new QWidget;
    // The height of 40 is kept, while the width of 10 gives way to the width of the splash screen.
    bar->resize(10, 40);

    splash.setTitleBar(bar);
    QCOMPARE(splash.titleBar.data(), bar);
    QCOMPARE(bar->parentWidget(), &splash);
    QCOMPARE(bar->size(), QSize(400, 40));
    QCOMPARE(splash.children().constLast(), bar);
    // Polls, because the old bar may be deleted through the event loop rather than inside
    // setTitleBar().
    QTRY_VERIFY(!old);

    // Giving the bar in place again must not delete it.
    splash.setTitleBar(bar);
    // Carries out pending deferred deletions now. Without this, a deletion scheduled by the second
    // call would come after the check and go unnoticed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(splash.titleBar.data(), bar);

    parent.resize(420, 300);
    QCOMPARE(bar->size(), QSize(420, 40));
}

void tst_SplashScreen::finishTwice()
{
    QWidget parent;
    // Made on the heap behind a guarded pointer, so that a deletion by finish() would show as
    // null.
    QPointer<SplashScreen> splash = new SplashScreen(filledIcon(Qt::red), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QVERIFY(splash->isVisible());

    splash->finish();
    QVERIFY(splash->isHidden());
    splash->finish();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash);
    QVERIFY(splash->isHidden());
}

// Supplies main(). The moc output is included below because a Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(tst_SplashScreen)
#include "tst_splash_screen.moc"
