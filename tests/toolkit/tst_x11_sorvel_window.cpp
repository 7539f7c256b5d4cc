#include "x11_shot.h"
#include "window_fixture.h"

#include "toolkit/base/color.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/animation.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/window/sorvel_window.h"
#include "toolkit/window/splash_screen.h"
#include "window_frame/platform/stand_in_window_buttons.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

using lumetta::SorvelIcon;
using lumetta::Theme;

namespace {

// The longest wait in milliseconds for the QTRY checks that are given a time-out.
constexpr int kWait = 5000;

// Wraps the shared comparison to give it a default tolerance of 6 for the calls in this file.
bool closeTo(const QColor &a, const QColor &b, int tolerance = 6)
{
    return windowfixture::closeTo(a, b, tolerance);
}

// A colour drawn at this alpha over the background, as the screen shows it.
QColor over(const QColor &background, const QColor &color)
{
    // Each channel is mixed as colour * a + background * (1 - a). White at alpha 8 over 32 gives 8
    // + 31 = 39; white at alpha 128 over (240, 244, 249) gives (248, 250, 252).
    const double a = color.alphaF();
    return QColor(qRound(color.red() * a + background.red() * (1 - a)),
                  qRound(color.green() * a + background.green() * (1 - a)),
                  qRound(color.blue() * a + background.blue() * (1 - a)));
}

// The task page's control on a page the window shows without a frame, and a
// second page drawn in the stack's frame.
class StoreWindow : public MSSorvelWindow
{
public:
    StoreWindow()
    {
        resize(960, 773);
        setWindowTitle(QStringLiteral("Downloads"));
        setWindowIcon(SorvelIcon::DOWNLOAD.icon());

        tasks = new QWidget;
        tasks->setObjectName(QStringLiteral("tasks"));
        auto *layout = new QVBoxLayout(tasks);
        layout->setContentsMargins(30, 20, 30, 20);
        segments = new SegmentedWidget(tasks);
        segments->addItem(QStringLiteral("downloading"), QStringLiteral("Downloading"), {}, SorvelIcon::DOWNLOAD);
        segments->addItem(QStringLiteral("finished"), QStringLiteral("Finished"), {}, SorvelIcon::COMPLETED);
        segments->addItem(QStringLiteral("failed"), QStringLiteral("Failed"), {}, SorvelIcon::CLOSE);
        segments->setCurrentItem(QStringLiteral("downloading"));
        layout->addWidget(segments, 0, Qt::AlignLeft);
        layout->addStretch(1);

        settings = new BodyLabel(QStringLiteral("A page in the stack's frame"));
        settings->setObjectName(QStringLiteral("settings"));
        settings->setAlignment(Qt::AlignCenter);

        // The true at the end is what sets this page apart from the settings page below, which
        // leaves it out and gets the frame.
        addSubInterface(tasks, SorvelIcon::DOWNLOAD, QStringLiteral("Tasks"), {},
                        lumetta::NavigationItemPosition::TOP, true);
        addSubInterface(settings, SorvelIcon::SETTING, QStringLiteral("Settings"), {},
                        lumetta::NavigationItemPosition::BOTTOM);
        // A fixed offset from the primary screen's corner keeps the window on that screen,
        // whatever the origin of its geometry.
        move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 40));
    }

    QWidget *tasks;
    SegmentedWidget *segments;
    BodyLabel *settings;
};

// Waits until no page of the stack is being moved by an animation. An entry without an animation
// counts as finished, and so does an empty list. Call it after switchTo() and before a picture is
// taken, or the page may be caught on its way.
void finishSlides(StackedWidget *stack)
{
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(stack->view->aniInfos.cbegin(), stack->view->aniInfos.cend(),
                                         [](const lumetta::PopUpAniInfo &info) {
                                             // Only Running holds the wait up; a paused or stopped
                                             // animation lets it end.
                                             return !info.ani || info.ani->state() != QAbstractAnimation::Running;
                                         }),
                             kWait);
}

} // namespace

class tst_X11SorvelWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row, also a failed one, so a dark row does not leave its theme to the next
    // test.
    void cleanup() { lumetta::setTheme(Theme::LIGHT); }

    void segmentedClick_data() { shot::themeRows(); }
    void segmentedClick();
    void framedPage_data() { shot::themeRows(); }
    void framedPage();
    void closeDiscCloses();
    void splashCovers_data() { shot::themeRows(); }
    void splashCovers();
    void panelStyles_data();
    void panelStyles();
};

// A click on "Finished" slides tile and bar under it.
void tst_X11SorvelWindow::segmentedClick()
{
    QFETCH(bool, dark);
    // The theme is set before the window is built, so its widgets start out in it.
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    StoreWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWidget *finished = window.segments->widget(QStringLiteral("finished"));
    QWidget *downloading = window.segments->widget(QStringLiteral("downloading"));
    QTest::mouseClick(finished, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window.segments->slideAni->state() == QAbstractAnimation::Stopped, kWait);
    // Stopped is also the state of an animation that has not run, so the end value is compared
    // with the item's x to show that the slide went to the clicked item.
    QCOMPARE(window.segments->slideAni->value().toDouble(), double(finished->x()));

    const QImage image = shot::grabSaved(&window, QStringLiteral("sorvel_window_segmented"), dark);
    QVERIFY(!image.isNull());

    // The bar: accent colour under the item's centre, 2 px above the bottom edge.
    const QPoint barCentre = window.segments->mapTo(&window, QPoint(finished->x() + finished->width() / 2,
                                                                    window.segments->height() - 2));
    QVERIFY2(closeTo(image.pixelColor(barCentre), lumetta::themeColor(), 10),
             qPrintable(image.pixelColor(barCentre).name()));
    // The tile lightens the finished item against the one it left.
    auto inside = [&](QWidget *item) {
        // The same spot in either item, 4 px from its left edge at half height, so the two colours
        // can be compared with each other.
        return image.pixelColor(item->mapTo(&window, QPoint(4, item->height() / 2)));
    };
    // The comparison is relative and needs no fixed colour for the theme: the current item must be
    // at least 5 levels lighter.
    QVERIFY2(inside(finished).lightness() >= inside(downloading).lightness() + 5,
             qPrintable(inside(finished).name() + " " + inside(downloading).name()));
    const QPoint underOld = window.segments->mapTo(&window, QPoint(downloading->x() + downloading->width() / 2,
                                                                   window.segments->height() - 2));
    // The tolerance of 30 is wide on purpose of the negation: even a colour only roughly like the
    // accent under the old item fails.
    QVERIFY(!closeTo(image.pixelColor(underOld), lumetta::themeColor(), 30));
}

// Beside the framed page the window's own background; the page stack's frame
// is half-white over it; the stand-in buttons stand top right.
void tst_X11SorvelWindow::framedPage()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    StoreWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The tasks page is added without a frame, so the test has to go to the settings page to see
    // one.
    window.switchTo(window.settings);
    finishSlides(window.stackedWidget);
    QCOMPARE(window.stackedWidget->property("isTransparent").toBool(), false);

    const QColor background = dark ? QColor(32, 32, 32) : QColor(240, 244, 249);
    const QColor frameFill = over(background, dark ? QColor(255, 255, 255, 8) : QColor(255, 255, 255, 128));
    QImage image;
    // The picture is retaken on each try until both the background and the close button's colour
    // are there; a match on one alone would let the checks below run on a half-drawn window.
    QTRY_VERIFY_WITH_TIMEOUT(
        (image = shot::grabSaved(&window, QStringLiteral("sorvel_window"), dark),
         !image.isNull() && closeTo(image.pixelColor(300, 24), background)
             && closeTo(image.pixelColor(902, 22), StandInWindowButton::CLOSE_COLOR, 12)),
        kWait);

    // The title band and the navigation column show the window background.
    QVERIFY(closeTo(image.pixelColor(700, 40), background));
    QVERIFY(closeTo(image.pixelColor(20, 500), background));
    // Inside the frame, away from its text.
    const QPoint inFrame = window.stackedWidget->mapTo(&window, QPoint(40, 60));
    QVERIFY2(closeTo(image.pixelColor(inFrame), frameFill, 4), qPrintable(image.pixelColor(inFrame).name()));

    // The stand-in buttons, the drawn ones hidden.
    QVERIFY(closeTo(image.pixelColor(922, 22), StandInWindowButton::MINIATURIZE_COLOR, 12));
    // The three buttons are sampled 20 px apart in one row, at x 902, 922 and 942.
    QVERIFY(closeTo(image.pixelColor(942, 22), StandInWindowButton::ZOOM_COLOR, 12));
    // isHidden() is true only for a widget that was itself hidden or never shown, so it does not
    // merely reflect the state of a parent.
    QVERIFY(window.titleBar->closeBtn->isHidden());
    QVERIFY(window.titleBar->minBtn->isHidden());
    QVERIFY(window.titleBar->maxBtn->isHidden());
}

void tst_X11SorvelWindow::closeDiscCloses()
{
    StoreWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Found by type among all descendants of the window; null if there is none, which the next
    // check catches before the pointer is used.
    auto *strip = window.findChild<StandInButtonStrip *>();
    QVERIFY(strip);
    StandInWindowButton *close = strip->button(StandInWindowButton::Kind::CLOSE);
    // The click must wait until the strip stands in its place at the top right of the 960 px wide
    // window.
    QTRY_COMPARE(close->mapTo(&window, QPoint()), QPoint(895, 14));
    // (7, 8) inside the button is (902, 22) in the window, the point where framedPage reads the
    // close colour.
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(7, 8));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kWait);
}

// The application's start: the splash covers the window, above the pages
// registered after it, until finish() uncovers them.
void tst_X11SorvelWindow::splashCovers()
{
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    MSSorvelWindow window;
    window.resize(960, 773);
    window.move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 40));
    // Declared after its parent window, so it is destroyed first and leaves the window's child
    // list. In the opposite order the window would delete an object that lives on the stack.
    SplashScreen splash(SorvelIcon::DOWNLOAD, &window);
    splash.setIconSize(QSize(106, 106));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Added only after the window is shown with its splash, so a page that came up above the
    // splash would show in the picture.
    auto *page = new BodyLabel(QStringLiteral("Built under the splash screen"));
    page->setObjectName(QStringLiteral("page"));
    window.addSubInterface(page, SorvelIcon::HOME, QStringLiteral("Home"));

    // In the light theme the splash is plain white and the window background (240, 244, 249), so
    // with a tolerance of 2 a pixel tells them apart.
    const int grey = dark ? 32 : 255;
    QImage image;
    QTRY_VERIFY_WITH_TIMEOUT((image = shot::grabSaved(&window, QStringLiteral("splash_screen"), dark),
                              !image.isNull() && closeTo(image.pixelColor(5, 5), QColor(grey, grey, grey), 2)),
                             kWait);
    QCOMPARE(splash.geometry(), QRect(0, 0, 960, 773));
    // Centred in the window: (960 - 106) / 2 = 427 and (773 - 106) / 2 = 333, the half pixel
    // dropped.
    QCOMPARE(splash.iconWidget->geometry(), QRect(427, 333, 106, 106));
    // Nothing of the window shows through, the glyph is drawn in the middle.
    QVERIFY(closeTo(image.pixelColor(480, 700), QColor(grey, grey, grey), 2));
    bool glyph = false;
    // Looks along row 386, which is 333 + 53 and so the icon's middle, from column 427 to 532, and
    // stops at the first pixel that differs clearly from the background.
    for (int x = 427; x < 533 && !glyph; ++x)
        glyph = !closeTo(image.pixelColor(x, 386), QColor(grey, grey, grey), 40);
    QVERIFY(glyph);

    splash.finish();
    // Grabbed directly and not through grabSaved, so the saved picture of the splash is not
    // replaced by one of the uncovered window.
    QTRY_VERIFY_WITH_TIMEOUT(
        (image = window.screen()->grabWindow(window.winId()).toImage(),
         closeTo(image.pixelColor(5, 5), dark ? QColor(32, 32, 32) : QColor(240, 244, 249))),
        kWait);
}

void tst_X11SorvelWindow::panelStyles_data()
{
    // The order of the columns is the order of the values streamed into the rows: split first,
    // then dark.
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("dark");
    QTest::newRow("panel light") << false << false;
    QTest::newRow("panel dark") << false << true;
    QTest::newRow("split light") << true << false;
    QTest::newRow("split dark") << true << true;
}

// The panel-style and split-style windows: the navigation strip on the left,
// the title bar right of it, the framed page below the bar or up to the top.
void tst_X11SorvelWindow::panelStyles()
{
    QFETCH(bool, split);
    QFETCH(bool, dark);
    QVERIFY(lumetta::setTheme(dark ? Theme::DARK : Theme::LIGHT));
    // Held through the base type, so one test body serves both styles; the virtual destructor
    // inherited from QObject makes the deletion reach the derived class.
    std::unique_ptr<SorvelWindow> window(split ? new SplitSorvelWindow : new SorvelWindow);
    window->resize(800, 560);
    window->move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(40, 40));
    window->setWindowTitle(QStringLiteral("Library"));
    window->setWindowIcon(SorvelIcon::LIBRARY.icon());
    auto *home = new BodyLabel(QStringLiteral("Home page"));
    home->setObjectName(QStringLiteral("home"));
    home->setAlignment(Qt::AlignCenter);
    auto *albums = new BodyLabel(QStringLiteral("Albums"));
    albums->setObjectName(QStringLiteral("albums"));
    window->addSubInterface(home, SorvelIcon::HOME, QStringLiteral("Home"));
    window->addSubInterface(albums, SorvelIcon::ALBUM, QStringLiteral("Albums"), lumetta::NavigationItemPosition::TOP,
                            home);
    auto *settings = new BodyLabel(QStringLiteral("Settings"));
    settings->setObjectName(QStringLiteral("settings"));
    window->addSubInterface(settings, SorvelIcon::SETTING, QStringLiteral("Settings"),
                            lumetta::NavigationItemPosition::BOTTOM);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QColor background = dark ? QColor(32, 32, 32) : QColor(240, 244, 249);
    QImage image;
    const QString name = split ? QStringLiteral("split_sorvel_window") : QStringLiteral("panel_sorvel_window");
    // x 24 lies inside the 46 px wide navigation strip, where both styles must show the plain
    // window background.
    QTRY_VERIFY_WITH_TIMEOUT((image = shot::grabSaved(window.get(), name, dark),
                              !image.isNull() && closeTo(image.pixelColor(24, 400), background)),
                             kWait);
    // The bar starts where the strip ends and reaches the right edge: 46 + 754 = 800, the window's
    // width.
    QCOMPARE(window->titleBar->geometry(), QRect(46, 0, 754, 48));
    // In the split style the page begins at the top, behind the bar; in the panel style it begins
    // at 48, directly below it.
    QCOMPARE(window->stackedWidget->y(), split ? 0 : 48);
    // The title bar is transparent: the band shows what lies below it.
    const QPoint inBand(400, 30);
    const QColor frameFill = over(background, dark ? QColor(255, 255, 255, 8) : QColor(255, 255, 255, 128));
    // The point (400, 30) is within the 48 px high bar. Behind it lies the page's frame in the
    // split style and the bare window background in the panel style.
    QVERIFY2(closeTo(image.pixelColor(inBand), split ? frameFill : background, 4),
             qPrintable(image.pixelColor(inBand).name()));
}

QTEST_MAIN(tst_X11SorvelWindow)
#include "tst_x11_sorvel_window.moc"
