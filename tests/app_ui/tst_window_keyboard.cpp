/*
 * Drives a real main window by key presses and checks where the focus lands, whether it is marked,
 * which page is on show and how many addresses were opened. The window is built once and shared,
 * so init brings it back to the light theme, the home page and no focus before each row; the
 * counted Tab presses depend on that start. items() gives the navigation in its expected Tab
 * order, and the rows refer to its entries by index. The update prompt holds up its caller until
 * answered, so that test works on it from a timer.
 */
#include "app/common/app_init.h"
#include "app/common/config.h"
#include "app/components/info_card.h"
#include "app/components/menu_bar.h"
#include "app/store/database.h"
#include "app/view/home_interface.h"
#include "app/view/main_window.h"
#include "app/view/setting_interface.h"
#include "app/view/task_interface.h"
#include "support/focus_mark_shown.h"
#include "support/focus_probe.h"
#include "support/url_catcher.h"
#include "test_support.h"

#include "toolkit/common/keyboard_focus.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/navigation/navigation_bar.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"

#include <QtTest>

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <memory>

using namespace cadmora;
using testsupport::isMarked;
using focusprobe::press;

namespace {

// Names a widget in a failure message. A widget without a routeKey property gives its class name
// and a trailing blank.
QString roleOf(QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + u' ' + widget->property("routeKey").toString();
}

} // namespace

// The main window from the keyboard: Tab reaches the navigation's items
// first, marked, Enter and Space switch pages and Tab goes on into the page
// on show; the menus open by their mnemonics; the update prompt keeps the
// keyboard to itself until it is answered.
class tst_WindowKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void navigationTabWalk_data();
    void navigationTabWalk();
    void navigationKeysSwitchPages_data();
    void navigationKeysSwitchPages();
    void menusByMnemonics_data();
    void menusByMnemonics();
    void updatePromptKeys_data();
    void updatePromptKeys();

private:
    QWidget *item(const QString &routeKey) const { return m_window->navigationInterface->widget(routeKey); }
    QList<QWidget *> items() const;

    // Members are destroyed in reverse order, so the working directory outlasts the catcher and
    // the window.
    testsupport::ScopedWorkDir m_work;
    std::unique_ptr<testsupport::UrlCatcher> m_opened;
    std::unique_ptr<MainWindow> m_window;
};

void tst_WindowKeyboard::initTestCase()
{
    // The order matters: the working directory comes before the application's set-up, and the
    // configuration, database and URL catcher are ready before the window is built.
    QVERIFY(m_work.isValid());
    QVERIFY(initialize());
    cfg().set(cfg().checkUpdateAtStartUp, false);
    QVERIFY(DBInitializer::init());
    m_opened = std::make_unique<testsupport::UrlCatcher>(QStringList{QStringLiteral("https")});
    m_window = std::make_unique<MainWindow>();
    // The answer is fixed, so the window's behaviour does not depend on whether the test platform
    // has a tray.
    m_window->setTrayAvailable([] { return true; });
}

void tst_WindowKeyboard::init()
{
    lumetta::setTheme(lumetta::Theme::LIGHT);
    // Cleared for each row, so a count of 1 means this row's keys opened the address.
    m_opened->urls.clear();
    m_window->show();
    m_window->switchTo(m_window->homeInterface);
    QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->homeInterface);
    // Focus and its mark belong to the active window, so nothing is pressed until activation has
    // come through.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // There may be no focus widget at all. Where there is one it lets go, so that the first Tab
    // reaches the first navigation item.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

void tst_WindowKeyboard::cleanupTestCase()
{
    // The window goes first, while the catcher it may still open addresses through exists.
    m_window.reset();
    m_opened.reset();
}

// From top to bottom: 0 is home, 1 task, 2 sponsor, 3 settings. Sponsor has no page of its own, so
// its key is written out. Changing this order changes what the indexes in the key rows mean.
QList<QWidget *> tst_WindowKeyboard::items() const
{
    return {item(m_window->homeInterface->objectName()), item(m_window->taskInterface->objectName()),
            item(QStringLiteral("sponsor")), item(m_window->settingInterface->objectName())};
}

void tst_WindowKeyboard::navigationTabWalk_data()
{
    QTest::addColumn<lumetta::Theme>("theme");
    QTest::newRow("light") << lumetta::Theme::LIGHT;
    QTest::newRow("dark") << lumetta::Theme::DARK;
}

// From nothing focused Tab goes down the navigation's items, each marked,
// and on into the home page; Backtab comes back out of it to the last item.
void tst_WindowKeyboard::navigationTabWalk()
{
    QFETCH(lumetta::Theme, theme);
    lumetta::setTheme(theme);
    const QList<QWidget *> navigation = items();
    // One step more than there are items: with four, the fifth stop is the first one inside the
    // home page.
    const QList<focusprobe::Stop> stops = focusprobe::walk(m_window.get(), Qt::Key_Tab, navigation.size() + 1);
    const QList<QWidget *> reached = focusprobe::widgetsOf(stops);
    QCOMPARE(reached.mid(0, navigation.size()), navigation);
    // value() gives null when the walk came up short, so the test fails on the comparison instead
    // of reading past the end.
    QCOMPARE(reached.value(navigation.size()), m_window->homeInterface->z3i8zeInfoCard->updateButton);
    // Neighbours are compared in pairs, both mapped to window coordinates, to show that the Tab
    // order also matches the order on the screen.
    for (qsizetype i = 1; i < navigation.size(); ++i) {
        const QRect a(navigation.at(i - 1)->mapTo(m_window.get(), QPoint()), navigation.at(i - 1)->size());
        const QRect b(navigation.at(i)->mapTo(m_window.get(), QPoint()), navigation.at(i)->size());
        QVERIFY(focusprobe::readsAfter(a, b));
    }
    const QStringList failures = focusprobe::unmarked(stops.mid(0, navigation.size()), roleOf, [](QWidget *w) {
        return focusprobe::shotAround(w);
    });
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u"; ")));

    // Starts from the page's first stop, so a single Backtab has to lead back to the last item.
    m_window->homeInterface->z3i8zeInfoCard->updateButton->setFocus(Qt::TabFocusReason);
    press(m_window.get(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), navigation.last());
    QVERIFY(isMarked(navigation.last()));
}

void tst_WindowKeyboard::navigationKeysSwitchPages_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("page");
    QTest::newRow("Task by Return") << 1 << Qt::Key_Return << Qt::KeyboardModifiers() << QStringLiteral("task");
    QTest::newRow("Settings by Space") << 3 << Qt::Key_Space << Qt::KeyboardModifiers() << QStringLiteral("settings");
    // Keypad Enter arrives with a modifier of its own, which must not block it the way Ctrl does.
    QTest::newRow("Task by keypad Enter") << 1 << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                          << QStringLiteral("task");
    // Sponsor opens an address and leaves the home page on show.
    QTest::newRow("Sponsor by Return") << 2 << Qt::Key_Return << Qt::KeyboardModifiers() << QStringLiteral("sponsor");
    QTest::newRow("Task, Ctrl+Return does nothing") << 1 << Qt::Key_Return
                                                    << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                    << QStringLiteral("home");
}

// Enter or Space on an item does what its click does, the focus staying on
// it, marked; Tab then goes on past the items into the page on show.
void tst_WindowKeyboard::navigationKeysSwitchPages()
{
    // From here on the name means the fetched index and hides the member function item().
    QFETCH(int, item);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, page);
    const QList<QWidget *> navigation = items();
    // One press more than the index, as nothing has the focus at first: item 1 takes two presses.
    for (int i = 0; i <= item; ++i)
        press(m_window.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), navigation.at(item));

    press(m_window.get(), key, modifiers);
    // Home is the expected page unless the row names task or settings, so the sponsor and
    // Ctrl+Return rows keep these values.
    QWidget *shown = m_window->homeInterface;
    QWidget *first = m_window->homeInterface->z3i8zeInfoCard->updateButton;
    if (page == QLatin1String("task")) {
        shown = m_window->taskInterface;
        // The task page is entered at the first tab stop of its pivot, in the order laid out.
        first = lumetta::tabStopsAsLaidOut(m_window->taskInterface->pivot).first();
    } else if (page == QLatin1String("settings")) {
        shown = m_window->settingInterface;
        first = m_window->settingInterface->themeCard->comboBox;
    }
    QTRY_COMPARE(m_window->stackedWidget->currentWidget(), shown);
    QCOMPARE(m_opened->urls.size(), page == QLatin1String("sponsor") ? 1 : 0);
    // Follows the page on show, not the item pressed: after sponsor, index 0 is still the selected
    // one.
    const int selected = shown == m_window->homeInterface ? 0 : shown == m_window->taskInterface ? 1 : 3;
    for (int i = 0; i < navigation.size(); ++i)
        QCOMPARE(static_cast<NavigationWidget *>(navigation.at(i))->isSelected, i == selected);
    QCOMPARE(QApplication::focusWidget(), navigation.at(item));
    QVERIFY(isMarked(navigation.at(item)));
    // The key must not leave the item looking pressed.
    QVERIFY(!static_cast<NavigationWidget *>(navigation.at(item))->isPressed);

    // Covers the items left and one step into the page: from item 1 of four that is three presses,
    // from item 3 just one.
    for (int i = item + 1; i <= navigation.size(); ++i)
        press(m_window.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    QVERIFY(isMarked(first));
}

void tst_WindowKeyboard::menusByMnemonics_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << Qt::Key_F << QStringLiteral("file");
    QTest::newRow("Alt+H") << Qt::Key_H << QStringLiteral("help");
}

// The title band's menus open by their mnemonics; Escape closes them and
// gives the focus back.
void tst_WindowKeyboard::menusByMnemonics()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, menu);
    // Gives the focus to a known widget, as init left none and there would be nothing to hand
    // back.
    press(m_window.get(), Qt::Key_Tab);
    QWidget *before = QApplication::focusWidget();
    QVERIFY(before);
    press(m_window.get(), key, Qt::AltModifier);
    QMenu *expected = menu == QLatin1String("file") ? m_window->menuBar->fileMenu : m_window->menuBar->helpMenu;
    QTRY_COMPARE(QApplication::activePopupWidget(), expected);
    // Sent to the menu itself, since an open popup is a window of its own.
    QTest::keyClick(expected, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Escape on the bar itself hands the focus back.
    if (QApplication::focusWidget() == m_window->menuBar)
        QTest::keyClick(m_window->menuBar, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), before);
}

void tst_WindowKeyboard::updatePromptKeys_data()
{
    QTest::addColumn<bool>("newVersion");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("opensRelease");
    QTest::newRow("new version, Escape") << true << Qt::Key_Escape << false;
    QTest::newRow("new version, Return") << true << Qt::Key_Return << true;
    QTest::newRow("up to date, Return closes") << false << Qt::Key_Return << false;
}

// The update prompt over the settings page: it opens on its default button,
// marked, as the About card's button that asked had the keyboard; Tab goes
// round its buttons only, the window's menus and shortcuts are swallowed, and once it
// is answered the focus is back on that button.
void tst_WindowKeyboard::updatePromptKeys()
{
    QFETCH(bool, newVersion);
    QFETCH(Qt::Key, key);
    QFETCH(bool, opensRelease);
    m_window->switchTo(m_window->settingInterface);
    QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->settingInterface);
    QWidget *check = m_window->settingInterface->aboutCard->button;
    // The focus is given as if by Tab, so the button is marked and the prompt can be expected to
    // open marked as well.
    check->setFocus(Qt::TabFocusReason);
    QVERIFY(isMarked(check));

    // The timer only records and the comparisons wait until the prompt is gone: a failed check
    // inside the lambda would return from the lambda alone and leave the prompt open.
    QWidget *first = nullptr;
    QWidget *expectedFirst = nullptr;
    bool firstMarked = false;
    QList<QWidget *> round;
    QList<QWidget *> expectedRound;
    QWidget *popup = nullptr;
    bool hidden = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        for (MessageBox *box : m_window->findChildren<MessageBox *>()) {
            // The presses below can let further ticks in, and an answered box may still be found
            // for a while; the property keeps each box from being handled twice.
            if (!box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            first = QApplication::focusWidget();
            firstMarked = isMarked(first);
            expectedFirst = newVersion ? static_cast<QWidget *>(box->yesButton) : box->cancelButton;
            // The walk starts on the default button. With two buttons Tab reaches cancel first and
            // then comes round to yes; with one it comes back to the same button.
            expectedRound = newVersion ? QList<QWidget *>{box->cancelButton, box->yesButton}
                                       : QList<QWidget *>{box->cancelButton};
            // Ten steps are more than the round needs, so a Tab that escaped into the window
            // behind would show up as an extra stop.
            round = focusprobe::widgetsOf(focusprobe::walk(m_window.get(), Qt::Key_Tab, 10, {}));
            // With two buttons the focus is moved back one step after the walk, so that the
            // answering key meets the default button.
            if (newVersion)
                press(m_window.get(), Qt::Key_Backtab);
            // Would open the file menu if the prompt let it through. A menu that did open is noted
            // and closed at once, or it would take the keys that follow.
            press(m_window.get(), Qt::Key_F, Qt::AltModifier);
            popup = QApplication::activePopupWidget();
            if (popup)
                popup->close();
            // The window's visibility is read straight after the shortcut and before the answer,
            // so only this key can account for a change.
            press(m_window.get(), Qt::Key_W, Qt::ControlModifier);
            hidden = !m_window->isVisible();
            press(m_window.get(), key);
            // Never left open, whatever the keys did.
            QTimer::singleShot(5000, box, &QDialog::reject);
        }
    });
    poll.start();
    // Does not return until the prompt is closed, so the timer has to be running beforehand and
    // everything it recorded is complete afterwards.
    m_window->onVersionInfoFetched(newVersion, false);
    poll.stop();

    // Had no prompt appeared, the mark would still be false and the test would fail on it.
    QCOMPARE(first, expectedFirst);
    QVERIFY(firstMarked);
    QCOMPARE(round, expectedRound);
    QCOMPARE(popup, nullptr);
    QVERIFY(!hidden);
    QCOMPARE(m_opened->urls.size(), opensRelease ? 1 : 0);
    QCOMPARE(QApplication::focusWidget(), check);
    QVERIFY(isMarked(check));
}

// The platform is chosen when QApplication is constructed, so the variable has to be set before
// that, which is why the test has a main of its own.
int main(int argc, char *argv[])
{
    // A desktop-sized screen, where the window opens at its own size.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CADMORA_TEST_DATA_DIR "/app_ui/data/desktop_screen.json");
    // Made before the test object and so destroyed after it; widgets must not outlive the
    // application.
    QApplication app(argc, argv);
    tst_WindowKeyboard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_window_keyboard.moc"
