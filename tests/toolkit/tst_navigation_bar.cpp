/*
 * Tests navigation at two levels: the single tile, with its fixed size, icon slide and painting,
 * and the bar, which files entries under route keys in a top, a scrolling and a bottom area.
 * Painting is checked by pixels over a grey host and by recorded icon draws with their tag, place
 * and opacity. Most bar tests start from AppBar, whose handlers write to one log, so a test can
 * read what ran and what was selected at that moment. Theme and route history outlive a test, so
 * init() sets both back before each one.
 */
#include "button_probe.h"
#include "navigation_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/common/font.h"
#include "toolkit/components/navigation/navigation_bar.h"

#include "support/focus_mark_shown.h"
#include "support/focus_probe.h"

#include "toolkit/common/keyboard_focus.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using lumetta::IconValue;
using lumetta::NavigationItemPosition;
using lumetta::RouteKeyError;
using lumetta::SorvelIcon;

Q_DECLARE_METATYPE(lumetta::IconValue)

namespace {

// Mid grey, so that black overlays of the light theme and white ones of the dark theme both show:
// at alpha 9, black takes 128 down to about 123 and white lifts it to about 132.
const QColor kHost(128, 128, 128);

QColor overHost(const QColor &src)
{
    return probe::over(src, kHost);
}

// The main window's navigation: two pages on top with selected icons, an
// action entry and the settings page at the bottom.
struct AppBar
{
    // Parent of the four tiles below, which it deletes; the pointers are borrowed and go stale
    // once an item is removed and the event loop has run.
    NavigationBar bar;
    QStringList log;
    NavigationBarPushButton *home;
    NavigationBarPushButton *task;
    NavigationBarPushButton *sponsor;
    NavigationBarPushButton *settings;

    AppBar()
    {
        // The handlers capture this, so an AppBar has to stay where it was built for as long as
        // its bar can be clicked.
        home = bar.addItem("packageInterface", SorvelIcon::HOME, "Home", [this] { log << "home"; }, true,
                           SorvelIcon::HOME_FILL);
        task = bar.addItem("Task", SorvelIcon::DOWNLOAD, "Task", [this] { onTask(); }, true, SorvelIcon::DOWNLOAD);
        // The false makes this an action entry: a click runs the handler and leaves the selection
        // where it was.
        sponsor = bar.addItem("sponsor", SorvelIcon::HEART, "Sponsor", [this] { log << "sponsor"; }, false, {},
                              NavigationItemPosition::BOTTOM);
        settings = bar.addItem("settingInterface", SorvelIcon::SETTING, "Settings", [this] { log << "settings"; },
                               true, {}, NavigationItemPosition::BOTTOM);
        // Has to follow the addItem() calls, since a key the bar does not know is ignored.
        bar.setCurrentItem("packageInterface");
    }

    // Logs the selection as seen from inside the handler, which proves that the bar moves it
    // before it calls back and not afterwards.
    void onTask()
    {
        log << QStringLiteral("task: task %1, home %2").arg(task->isSelected).arg(home->isSelected);
    }
};

// Sends press and release straight to the widget at its centre, so the real mouse position plays
// no part.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// A custom entry that is not a push button.
class PlainEntry : public NavigationWidget
{
public:
    // Passing false gives an entry that ignores setSelected(), unlike the push button tile, which
    // can be selected by call even when it is not selectable.
    explicit PlainEntry(bool selectable = true) : NavigationWidget(selectable) {}
};

} // namespace

class tst_NavigationBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row as well as every plain test. removeWidget() counts on it, as it
    // compares the size of the shared history with fixed numbers.
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        navprobe::resetNavigationState();
    }
    // A failed check returns from its test at once, so the light theme is restored here, where it
    // happens in any case.
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    // tile
    void tileConstruction();
    void iconSlide();
    void nonSelectableTile();
    void tilePixels_data();
    void tilePixels();
    void tileIcon_data();
    void tileIcon();

    // bar
    void applicationRoad();
    void duplicateKey_data();
    void duplicateKey();
    void insertIndex_data();
    void insertIndex();
    void removeWidget();
    void routeKeyMessage_data();
    void routeKeyMessage();
    void setCurrentItem();
    void fontAndCaption();
    void clickMovesTheKeyboardsPlace_data();
    void clickMovesTheKeyboardsPlace();
};

// ---------------------------------------------------------------- tile

void tst_NavigationBar::tileConstruction()
{
    NavigationBarPushButton button(SorvelIcon::HOME, "Home", true);
    QCOMPARE(button.size(), QSize(64, 58));
    QCOMPARE(button.minimumSize(), QSize(64, 58));
    // Minimum, maximum and current size agree, so a layout cannot stretch or squeeze the tile.
    QCOMPARE(button.maximumSize(), QSize(64, 58));
    QCOMPARE(button.font().pixelSize(), 11);
    QCOMPARE(button.font().families(), lumetta::fontFamilies());
    QVERIFY(button.selectedIcon().isNull());
    QVERIFY(!button.isSelected);
    QCOMPARE(button.iconAni->getOffset(), 0.0);

    button.setSelectedIcon(SorvelIcon::HOME_FILL);
    QVERIFY(!button.selectedIcon().isNull());
    // An empty QIcon takes the selected icon away again.
    button.setSelectedIcon(QIcon());
    QVERIFY(button.selectedIcon().isNull());
}

void tst_NavigationBar::iconSlide()
{
    NavigationBarPushButton button(SorvelIcon::HOME, "Home", true);
    QElapsedTimer clock;
    clock.start();
    button.setSelected(true);
    QCOMPARE(button.iconAni->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(button.iconAni->state(), QAbstractAnimation::Stopped);
    // Bounded from below only: it shows that the offset is animated and not set at once, while a
    // slow machine cannot fail it.
    QVERIFY2(clock.elapsed() >= 90, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(button.iconAni->getOffset(), 6.0);

    // Unchanged selection: no new run.
    button.setSelected(true);
    QCOMPARE(button.iconAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(button.iconAni->getOffset(), 6.0);

    button.setSelected(false);
    QVERIFY(!button.isSelected);
    QTRY_COMPARE(button.iconAni->getOffset(), 0.0);

    // A change during a run retargets that run: one run, ending where the last call asked.
    QSignalSpy finished(button.iconAni, &QAbstractAnimation::finished);
    // Both calls come before the event loop turns, so the run to 6 has just begun when the second
    // call asks for 0.
    button.setSelected(true);
    button.setSelected(false);
    QCOMPARE(button.iconAni->state(), QAbstractAnimation::Running);
    QCOMPARE(button.iconAni->endValue().toDouble(), 0.0);
    QTRY_COMPARE(button.iconAni->state(), QAbstractAnimation::Stopped);
    // One finished signal for two calls: the first run was redirected and did not end on its own.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(button.iconAni->getOffset(), 0.0);
}

void tst_NavigationBar::nonSelectableTile()
{
    NavigationBarPushButton button(SorvelIcon::HEART, "Sponsor", false);
    QSignalSpy spy(&button, &NavigationWidget::selectedChanged);
    button.setSelected(true);
    QVERIFY(button.isSelected);
    // The flag is set although the tile is not selectable, but the change is not announced, so
    // listeners to selectedChanged hear nothing.
    QCOMPARE(spy.count(), 0);
}

void tst_NavigationBar::tilePixels_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QColor>("expected"); // invalid: the accent colour

    // Default constructed and so invalid. It stands for the accent colour, which tilePixels()
    // looks up after the row's theme is set.
    const QColor accent;
    QTest::newRow("selected pill") << false << true << false << false << QPoint(1, 28) << accent;
    QTest::newRow("selected plate") << false << true << false << false << QPoint(32, 3) << QColor(255, 255, 255);
    // Same white as without the pointer: hovering does not change a selected plate.
    QTest::newRow("selected hovered plate") << false << true << false << true << QPoint(32, 3) << QColor(255, 255, 255);
    QTest::newRow("selected pill top") << false << true << false << false << QPoint(1, 17) << accent;
    // A pressed pill is shorter. Row 17 shows the pill at rest but the plate while pressed, and
    // row 20 shows the pill again, so its top moves down to somewhere from 18 to 20.
    QTest::newRow("pressed pill starts lower") << false << true << true << true << QPoint(1, 17) << QColor(255, 255, 255);
    QTest::newRow("pressed pill") << false << true << true << true << QPoint(1, 20) << accent;
    // With neither selection, pointer nor press no plate is painted, and the host's grey comes
    // through.
    QTest::newRow("idle") << false << false << false << false << QPoint(32, 3) << kHost;
    QTest::newRow("hover") << false << false << false << true << QPoint(32, 3) << overHost(QColor(0, 0, 0, 9));
    // Hovering outranks pressing: alpha 9 with the pointer inside, pressed or not. The weaker 6
    // appears when the button is held and the pointer has left, as in the next row.
    QTest::newRow("hover pressed") << false << false << true << true << QPoint(32, 3) << overHost(QColor(0, 0, 0, 9));
    QTest::newRow("pressed away") << false << false << true << false << QPoint(32, 3) << overHost(QColor(0, 0, 0, 6));
    QTest::newRow("unselected has no pill") << false << false << false << true << QPoint(1, 28)
                                            << overHost(QColor(0, 0, 0, 9));
    // The dark theme's plate is translucent, so the grey counts: 128 * 213 / 255 + 42 gives about
    // 149.
    QTest::newRow("dark selected plate") << true << true << false << false << QPoint(32, 3)
                                         << overHost(QColor(255, 255, 255, 42));
    QTest::newRow("dark selected pill") << true << true << false << false << QPoint(1, 28) << accent;
    QTest::newRow("dark hover") << true << false << false << true << QPoint(32, 3)
                                << overHost(QColor(255, 255, 255, 9));
    QTest::newRow("dark pressed away") << true << false << true << false << QPoint(32, 3)
                                       << overHost(QColor(255, 255, 255, 6));
}

void tst_NavigationBar::tilePixels()
{
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    QFETCH(bool, pressed);
    QFETCH(bool, enter);
    QFETCH(QPoint, pos);
    QFETCH(QColor, expected);

    probe::ThemeScope theme(dark);
    probe::Host host(kHost);
    // An empty icon leaves just plate, pill and caption to paint. The host owns the button.
    auto *button = new NavigationBarPushButton(IconValue(), "Home", true, {}, &host);
    // With the host as large as the button, a position in the host is the same position in the
    // button.
    host.resize(button->size());
    button->setSelected(selected);
    // The states are written directly, which allows pairs that are awkward to reach with events,
    // such as pressed without the pointer inside.
    button->isPressed = pressed;
    button->isEnter = enter;

    // Read here and not in the data table, so that it is the accent of the theme now in force.
    const QColor want = expected.isValid() ? expected : lumetta::themeColor();
    const QColor got = probe::pixel(&host, pos);
    QVERIFY2(probe::near(got, want), qPrintable(got.name() + " != " + want.name()));
}

void tst_NavigationBar::tileIcon_data()
{
    QTest::addColumn<bool>("useSelectedIcon");
    QTest::addColumn<bool>("themedSelectedIcon");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("captionVisible");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("opacity");

    // The probe icon reports how it was asked to paint; the fill part shows that a selected tile
    // passes the accent colour on.
    const QString accentFill = "render:light fill=" + lumetta::themeColor().name();
    // Opacity for unselected tiles runs 0.6 at rest, 1.0 hovered, 0.6 again while pressed, and 0.4
    // when disabled, even under the pointer.
    QTest::newRow("idle") << false << false << false << true << false << false << true << "render:light" << 13.0 << 0.6;
    QTest::newRow("hovered") << false << false << false << true << true << false << true << "render:light" << 13.0 << 1.0;
    QTest::newRow("hovered pressed") << false << false << false << true << true << true << true << "render:light" << 13.0
                                     << 0.6;
    QTest::newRow("disabled") << false << false << false << true << true << false << false << "render:light" << 13.0
                              << 0.4;
    QTest::newRow("selected themed icon") << false << false << true << true << false << false << true << accentFill
                                          << 13.0 << 1.0;
    // Without a caption the icon slides by the full 6, from 13 to 19, which centres it: (58 - 20)
    // / 2 = 19. With the caption shown it stays at 13, although the slide runs in both cases.
    QTest::newRow("selected caption hidden") << false << false << true << false << false << false << true << accentFill
                                             << 19.0 << 1.0;
    QTest::newRow("themed selected icon") << true << true << true << true << false << false << true << accentFill << 13.0
                                          << 1.0;
    // A plain QIcon cannot be recoloured, so it is drawn as it is and no accent appears in its
    // tag.
    QTest::newRow("QIcon selected icon as is") << true << false << true << true << false << false << true
                                               << "engine:plain" << 13.0 << 1.0;
    QTest::newRow("selected icon unused while unselected") << true << false << false << true << true << false << true
                                                           << "render:light" << 13.0 << 1.0;
}

void tst_NavigationBar::tileIcon()
{
    QFETCH(bool, useSelectedIcon);
    QFETCH(bool, themedSelectedIcon);
    QFETCH(bool, selected);
    QFETCH(bool, captionVisible);
    QFETCH(bool, enter);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(QString, tag);
    QFETCH(double, top);
    QFETCH(double, opacity);

    IconValue selectedIcon;
    // In the other rows the value stays empty, and a selected tile falls back to its normal icon.
    if (useSelectedIcon)
        selectedIcon = themedSelectedIcon ? IconValue(probe::icon()) : IconValue(probe::plainIcon());
    NavigationBarPushButton button(probe::icon(), "Home", true, selectedIcon);
    button.setSelectedTextVisible(captionVisible);
    button.setSelected(selected);
    // The icon's top follows the slide, so painting earlier would catch it somewhere between 13
    // and 19. Unselected rows start no slide and pass at once.
    QTRY_COMPARE(button.iconAni->state(), QAbstractAnimation::Stopped);
    button.isEnter = enter;
    button.isPressed = pressed;
    button.setEnabled(enabled);

    probe::render(&button);
    bool ok = false;
    const probe::Draw draw = probe::takeOnly(&ok);
    QVERIFY(ok);
    QCOMPARE(draw.tag, tag);
    QCOMPARE(draw.rect.top(), top);
    // Centred across the tile: (64 - 20) / 2 = 22.
    QCOMPARE(draw.rect.left(), 22.0);
    QCOMPARE(draw.rect.size(), QSizeF(20, 20));
    QCOMPARE(draw.opacity, opacity);
}

// ---------------------------------------------------------------- bar

void tst_NavigationBar::applicationRoad()
{
    AppBar app;
    app.bar.resize(72, 600);
    app.bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app.bar));

    QCOMPARE(app.bar.sizeHint().width(), 72);
    // Listed in the order they were added, across the areas, and not by their place on screen.
    QCOMPARE(app.bar.buttons(), (QList<NavigationPushButton *>{app.home, app.task, app.sponsor, app.settings}));
    QVERIFY(app.home->isSelected);
    QCOMPARE(app.bar.widget("Task"), app.task);
    // Top items under each other, the bottom ones against the bottom edge, in insertion order.
    QVERIFY(app.home->geometry().bottom() < app.task->y());
    QVERIFY(app.sponsor->geometry().bottom() < app.settings->y());
    // bottom() is the last row inside the tile, so a bar 600 high with a margin of 5 ends its last
    // tile at 594.
    QCOMPARE(app.settings->geometry().bottom(), app.bar.height() - 1 - 5);
    // Half of what a 64 wide tile leaves free in a bar of 72.
    QCOMPARE(app.task->x(), 4);

    click(app.task);
    // The handler already finds the task tile selected and the home tile deselected.
    QCOMPARE(app.log, QStringList{"task: task 1, home 0"});
    QVERIFY(app.task->isSelected);
    QVERIFY(!app.home->isSelected);

    // An action entry runs its handler and keeps the selection.
    app.log.clear();
    click(app.sponsor);
    QCOMPARE(app.log, QStringList{"sponsor"});
    QVERIFY(!app.sponsor->isSelected);
    QVERIFY(app.task->isSelected);

    // The owner may still select it by key.
    app.bar.setCurrentItem("sponsor");
    QVERIFY(app.sponsor->isSelected);
    QVERIFY(!app.task->isSelected);
}

void tst_NavigationBar::duplicateKey_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("addItem") << "addItem";
    QTest::newRow("insertItem") << "insertItem";
    QTest::newRow("addWidget") << "addWidget";
    QTest::newRow("insertWidget") << "insertWidget";
}

void tst_NavigationBar::duplicateKey()
{
    QFETCH(QString, call);
    AppBar app;
    // Counted among the children and not through buttons(), so a tile that was built and then
    // refused would show up as well.
    const int buttons = app.bar.findChildren<NavigationBarPushButton *>().size();
    bool ran = false;
    QWidget elsewhere;
    auto *entry = new PlainEntry();
    // Gives the entry an owner, since a refused widget is not taken over by the bar, and makes a
    // change of parent visible.
    entry->setParent(&elsewhere);

    if (call == "addItem")
        QVERIFY(!app.bar.addItem("Task", SorvelIcon::HOME, "Again", [&] { ran = true; }));
    else if (call == "insertItem")
        QVERIFY(!app.bar.insertItem(0, "Task", SorvelIcon::HOME, "Again", [&] { ran = true; }));
    else if (call == "addWidget")
        app.bar.addWidget("Task", entry, [&] { ran = true; });
    else
        app.bar.insertWidget(0, "Task", entry, [&] { ran = true; });

    QCOMPARE(app.bar.findChildren<NavigationBarPushButton *>().size(), buttons);
    QCOMPARE(app.bar.widget("Task"), app.task);
    QCOMPARE(app.task->text(), QStringLiteral("Task"));
    // Place 1 is kept even by the calls that asked for index 0: a refusal comes before the layout
    // is touched.
    QCOMPARE(app.bar.topLayout->indexOf(app.task), 1);
    // The refused widget is left as it was.
    QCOMPARE(entry->parentWidget(), &elsewhere);
    QVERIFY(!entry->property("routeKey").isValid());
    // Both clicks check the callbacks: the refused entry must not have been connected, and the
    // existing item must still run its own handler, which adds the single log line.
    click(entry);
    click(app.task);
    QVERIFY(!ran);
    QCOMPARE(app.log.size(), 1);
}

void tst_NavigationBar::insertIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<NavigationItemPosition>("position");
    // AppBar puts two items on top and two at the bottom, so appending there gives 2. The
    // scrolling area starts empty, and index 3 therefore ends as 0.
    QTest::addColumn<int>("layoutIndex");
    QTest::newRow("top, first") << 0 << NavigationItemPosition::TOP << 0;
    QTest::newRow("top, between") << 1 << NavigationItemPosition::TOP << 1;
    QTest::newRow("top, append") << -1 << NavigationItemPosition::TOP << 2;
    QTest::newRow("top, past the end appends") << 7 << NavigationItemPosition::TOP << 2;
    QTest::newRow("scroll, empty area") << 3 << NavigationItemPosition::SCROLL << 0;
    QTest::newRow("bottom, first") << 0 << NavigationItemPosition::BOTTOM << 0;
    QTest::newRow("bottom, append") << -1 << NavigationItemPosition::BOTTOM << 2;
    // A value outside the named positions is accepted and treated as the bottom area.
    QTest::newRow("other value goes to the bottom") << -1 << NavigationItemPosition(7) << 2;
}

void tst_NavigationBar::insertIndex()
{
    QFETCH(int, index);
    QFETCH(NavigationItemPosition, position);
    QFETCH(int, layoutIndex);
    AppBar app;
    NavigationBarPushButton *item = app.bar.insertItem(index, "new", SorvelIcon::ADD, "New", {}, true, {}, position);
    QVERIFY(item);

    QVBoxLayout *layout = position == NavigationItemPosition::TOP      ? app.bar.topLayout
                        : position == NavigationItemPosition::SCROLL ? app.bar.scrollLayout
                                                                       : app.bar.bottomLayout;
    QCOMPARE(layout->indexOf(item), layoutIndex);
    // Scrolling items belong to the inner widget that moves, the others to the bar itself.
    QCOMPARE(item->parentWidget(),
             position == NavigationItemPosition::SCROLL ? app.bar.scrollWidget : static_cast<QWidget *>(&app.bar));
    QCOMPARE(layout->itemAt(layoutIndex)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The other areas keep their places.
    QCOMPARE(app.bar.topLayout->indexOf(app.home), position == NavigationItemPosition::TOP && layoutIndex == 0 ? 1 : 0);
    // The settings tile is second at the bottom; it moves to 2 only when the new item goes in
    // ahead of it there.
    QCOMPARE(app.bar.bottomLayout->indexOf(app.settings),
             position != NavigationItemPosition::TOP && position != NavigationItemPosition::SCROLL && layoutIndex == 0
                 ? 2 : 1);
    // buttons() follows the order of insertion, so the new item is last even when it stands first
    // in its layout.
    QCOMPARE(app.bar.buttons().last(), item);
}

void tst_NavigationBar::removeWidget()
{
    AppBar app;
    // Makes the item about to be removed the selected one, so that the checks below cover what
    // becomes of the selection.
    app.bar.setCurrentItem("Task");
    // Stands in for a page stack; the router needs some widget under which to file the routes.
    QWidget stack;
    lumetta::qrouter().push(&stack, "packageInterface");
    lumetta::qrouter().push(&stack, "Task");
    QPointer<NavigationBarPushButton> task = app.task;

    // Created after the two pushes, so it counts only what the removals cause.
    QSignalSpy empty(&lumetta::qrouter(), &lumetta::Router::emptyChanged);
    app.bar.removeWidget("Task");
    QCOMPARE(empty.count(), 1);
    try {
        app.bar.widget("Task");
        QFAIL("no RouteKeyError");
    } catch (const RouteKeyError &e) {
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("`Task` is illegal."));
    }
    // Removing the item also takes its route out of the shared history, so going back cannot lead
    // to a key the bar no longer has.
    QCOMPARE(lumetta::qrouter().history().size(), 1);
    QCOMPARE(lumetta::qrouter().history().constFirst().routeKey, QStringLiteral("packageInterface"));
    QCOMPARE(app.bar.buttons().size(), 3);
    // Nothing is selected in its place; the widget goes with the event loop.
    for (NavigationPushButton *button : app.bar.buttons())
        QVERIFY(!button->isSelected);
    // The tile outlives the call: the bar drops it at once but leaves its deletion to the event
    // loop, so a handler may remove the very item that was clicked.
    QVERIFY(task);
    navprobe::flushDeletes();
    QVERIFY(!task);
    // The deleted tile leaves no empty slot behind; the home tile is alone.
    QCOMPARE(app.bar.topLayout->count(), 1);

    // An unknown key does nothing, not even in the history.
    empty.clear();
    app.bar.removeWidget("Task");
    QCOMPARE(empty.count(), 0);
    QCOMPARE(lumetta::qrouter().history().size(), 1);
}

void tst_NavigationBar::routeKeyMessage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "`` is illegal.";
    QTest::newRow("blanks") << "a page" << "`a page` is illegal.";
    // The key is put between backquotes as it stands, without escaping, so its own backquotes end
    // up doubled.
    QTest::newRow("backquotes") << "`x`" << "``x`` is illegal.";
    QTest::newRow("non-ASCII") << "Задачи" << "`Задачи` is illegal.";
}

void tst_NavigationBar::routeKeyMessage()
{
    QFETCH(QString, key);
    QFETCH(QString, message);
    // A bar without items, so whatever key a row asks for is unknown.
    NavigationBar bar;
    QVERIFY(bar.buttons().isEmpty());
    try {
        bar.widget(key);
        QFAIL("no RouteKeyError");
    } catch (const RouteKeyError &e) {
        // what() carries UTF-8, which the non-ASCII row would show if it were decoded in another
        // way.
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void tst_NavigationBar::setCurrentItem()
{
    AppBar app;
    auto *plain = new PlainEntry(false);
    app.bar.addWidget("plain", plain);
    app.bar.setCurrentItem("Task");
    // The home tile is already deselected here. The calls that follow must not announce a change
    // that does not happen, hence the count of 0 further down.
    QSignalSpy deselected(app.home, &NavigationWidget::selectedChanged);

    // An unknown key changes nothing.
    app.bar.setCurrentItem("missing");
    QVERIFY(app.task->isSelected);
    // Reads where the slide is heading and not where it is, so there is no need to wait for it.
    QCOMPARE(app.task->iconAni->endValue().toDouble(), 6.0);

    // A plain item that is not selectable ignores the call; the others are deselected.
    app.bar.setCurrentItem("plain");
    // The bar ends up with no selected item at all: the old one is cleared although the new one
    // refuses.
    QVERIFY(!plain->isSelected);
    QVERIFY(!app.task->isSelected);
    QCOMPARE(app.task->iconAni->endValue().toDouble(), 0.0);
    QCOMPARE(deselected.count(), 0);

    // A handler that removes items while the selection is applied.
    app.bar.setCurrentItem("Task");
    // Connected after the item was selected, so it first fires when the selection moves away from
    // it.
    QObject::connect(app.task, &NavigationWidget::selectedChanged, &app.bar, [&] { app.bar.removeWidget("sponsor"); });
    auto *selectable = new PlainEntry(true);
    app.bar.addWidget("selectable", selectable);
    QObject::connect(selectable, &NavigationWidget::selectedChanged, &app.bar,
                     [&] { app.bar.removeWidget("settingInterface"); });
    // Deselecting the task tile removes one entry and selecting the new one removes another, both
    // while setCurrentItem() is still at work; it must not depend on the set of items staying
    // unchanged.
    app.bar.setCurrentItem("selectable");
    QVERIFY(selectable->isSelected);
    QVERIFY(!app.task->isSelected);
}

void tst_NavigationBar::fontAndCaption()
{
    AppBar app;
    auto *plain = new PlainEntry();
    QFont own = lumetta::getFont(20);
    // A font of its own, to show that the bar's setFont() passes over entries that are not push
    // buttons.
    plain->setFont(own);
    app.bar.addWidget("plain", plain);

    const QFont font = lumetta::getFont(13);
    app.bar.setFont(font);
    QCOMPARE(app.bar.font().pixelSize(), 13);
    for (NavigationPushButton *button : app.bar.buttons())
        QCOMPARE(button->font().pixelSize(), 13);
    QCOMPARE(plain->font().pixelSize(), 20);
    QVERIFY(!app.bar.buttons().contains(static_cast<NavigationPushButton *>(nullptr)));
    // Four of the five entries: the plain one is left out of the list and does not appear as a
    // null either.
    QCOMPARE(app.bar.buttons().size(), 4);

    // Caption setting and font reach the items of the moment only.
    auto *earlier = new NavigationBarPushButton(probe::icon(), "Earlier", true);
    app.bar.addWidget("earlier", earlier);
    app.bar.setSelectedTextVisible(false);
    // Added after setFont() and setSelectedTextVisible(), so it keeps a tile's defaults of 11
    // pixels and a visible caption.
    NavigationBarPushButton *later = app.bar.addItem("later", probe::icon(), "Later");
    QCOMPARE(later->font().pixelSize(), 11);
    for (NavigationBarPushButton *button : {later, earlier}) {
        button->setSelected(true);
        // Both tiles have to reach the end of the slide, where the hidden caption makes the
        // difference: 13 for the later one, 19 for the earlier.
        QTRY_COMPARE(button->iconAni->state(), QAbstractAnimation::Stopped);
    }
    probe::render(later);
    QCOMPARE(probe::draws().value(0).rect.top(), 13.0);
    probe::render(earlier);
    QCOMPARE(probe::draws().value(0).rect.top(), 19.0);
}

void tst_NavigationBar::clickMovesTheKeyboardsPlace_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("focused");
    QTest::newRow("item to a page") << "home" << "task" << "task";
    QTest::newRow("item to an action") << "home" << "sponsor" << "sponsor";
    QTest::newRow("item to a bottom page") << "task" << "settings" << "settings";
    QTest::newRow("item to itself") << "home" << "home" << "home";
    // The bar takes the focus over only from one of its own items, so typing in the field is not
    // interrupted by a click on the bar.
    QTest::newRow("field stays") << "field" << "task" << "field";
}

// A click on an item while the keyboard is on another moves it there,
// unmarked: no ring stays on the item left behind. From a field beside the
// bar the focus stays in the field.
void tst_NavigationBar::clickMovesTheKeyboardsPlace()
{
    QFETCH(QString, from);
    QFETCH(QString, clicked);
    QFETCH(QString, focused);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *app = new AppBar;
    app->bar.setParent(&window);
    layout->addWidget(&app->bar);
    auto *field = new QLineEdit(&window);
    layout->addWidget(field);
    // The bar is a member of AppBar and not a heap object of its own, so the window must not
    // delete it as a child. The guard is declared after the window and so runs before its
    // destructor, also when a failed check returns early.
    const auto cleanup = qScopeGuard([&] {
        app->bar.setParent(nullptr);
        delete app;
    });
    window.resize(400, 600);
    QVERIFY(focusprobe::showUp(&window));
    const QHash<QString, QWidget *> named{{"home", app->home},         {"task", app->task},
                                          {"sponsor", app->sponsor},   {"settings", app->settings},
                                          {"field", field}};
    // Reached from the keyboard, as a user reaches it.
    field->setFocus();
    // Six steps at most, so a broken tab order ends in the failed comparison below and not in an
    // endless loop. The field already has the focus and needs none.
    for (int i = 0; i < 6 && QApplication::focusWidget() != named.value(from); ++i)
        focusprobe::press(&window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), named.value(from));
    // The item must carry the mark before the click; otherwise its absence afterwards would prove
    // nothing.
    if (from != "field")
        QVERIFY(testsupport::isMarked(named.value(from)));

    click(named.value(clicked));
    QCOMPARE(QApplication::focusWidget(), named.value(focused));
    // Covers all four items, since the ring must neither stay on the item left behind nor appear
    // on the one clicked.
    for (QWidget *item : {app->home, app->task, app->sponsor, app->settings})
        QVERIFY2(!testsupport::isMarked(item), qPrintable(item->property("routeKey").toString()));
}

QTEST_MAIN(tst_NavigationBar)
#include "tst_navigation_bar.moc"
