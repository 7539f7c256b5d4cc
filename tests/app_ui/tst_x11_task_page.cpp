/*
 * Drives the task page in a real window, in the light and the dark theme, and checks its texts,
 * positions and colours while saving screenshots. A case builds its own window and page, sets the
 * theme, fills the lists directly or through the service's signals and a run, and then acts with
 * mouse or keys. Because cards, bars and the list selector are animated, a case waits for them to
 * come to rest before it takes a picture. The configuration, the theme, the download service and
 * the work folder outlive a case, so what one case starts or leaves there can reach the next;
 * scope guards end the runs that were started.
 */
#include "task_page_fixture.h"
#include "colour_probe.h"

#include "app/common/logger.h"
#include "app/components/empty_status_widget.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/ended_task_card_base.h"
#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_cards/vod_downloading_task_card.h"
#include "app/service/run/run_outcome.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"
#include "app/store/database.h"
#include "app/view/task_interface.h"

#include "support/empty_store.h"
#include "support/focus_mark_shown.h"
#include "support/focus_probe.h"
#include "support/refusing_store.h"
#include "support/runs_ended.h"
#include "support/store_thread.h"

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/command_bar.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/tool_tip.h"
#include "toolkit/x11_shot.h"
#include "support/http_test_server.h"
#include "support/standin_scenario.h"
#include "support/stream_fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QPropertyAnimation>
#include <QtTest>

#include <algorithm>

using namespace cadmora;
using focusprobe::press;
using focusprobe::showUp;
using testsupport::isMarked;
using colourtest::describe;
using colourtest::near;

namespace {

// The page's window as the main window holds it.
struct PageWindow
{
    // Declared before the page because the constructor passes its address as the page's parent,
    // and members are built in order of declaration. The page is then a child of this window and
    // is deleted with it, so the raw pointer below needs no delete.
    QWidget window;
    TaskInterface *page;

    // There is no layout between the window and the page: the page gets the window's size once,
    // here. A case that resized the window later would have to resize the page as well.
    PageWindow()
        : page(new TaskInterface(&window))
    {
        // This name is what the selector "QWidget#pageWindow" in prepare() refers to. The two
        // strings must stay equal, or the selector matches nothing and the window does not get its
        // page colour.
        window.setObjectName(QStringLiteral("pageWindow"));
        // downloading() has this size written into its expected bar position: 480 is half of 960,
        // and 773 is the bottom edge. A bar 400 wide and 50 high is expected at x = 480 - 200 =
        // 280 and y = 773 - 50 - 20 = 703. Change the numbers there together with these.
        window.resize(960, 773);
        page->resize(window.size());
    }

    // The theme set, the window in the page colour of that theme.
    bool prepare(bool dark) { return shot::preparePage(&window, dark, QStringLiteral("QWidget#pageWindow")); }
};

// Whether every bar at that place has come to rest.
bool barsAtRest(lumetta::InfoBarPosition position)
{
    // The lookup gives null when there is no manager for that place. That counts as not at rest,
    // so a caller polling with QTRY_VERIFY keeps waiting instead of failing on a null pointer.
    const lumetta::InfoBarManager *manager = lumetta::InfoBarManager::find(position);
    if (!manager)
        return false;
    const QList<QPropertyAnimation *> anis = manager->slideAnis();
    // With no animations in the list all_of() is true, so this answers "at rest" even when no bar
    // has been shown. Callers therefore wait for their bar to be visible first and ask this
    // afterwards.
    return std::all_of(anis.cbegin(), anis.cend(),
                       [](const QPropertyAnimation *ani) { return ani->state() == QAbstractAnimation::Stopped; });
}

} // namespace

// The task page as a user sees it, in both themes: the lists with their
// cards, a selection with its floating bar, the delete question and the
// empty state; and as the keyboard works it: a card's button, the command
// bar and the delete question with their focus rings.
class tst_X11TaskPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        m_fixture.stop();
    }
    // Qt Test calls this after each data row, when the row's window and page have already gone out
    // of scope with the test function.
    void cleanup() { taskpage::flushDeletes(); }

    // Qt Test pairs a function with the slot of the same name plus "_data". The rows made here
    // provide the "dark" column that QFETCH reads, so the case runs once for each theme.
    void downloading_data() { shot::themeRows(); }
    void downloading();
    void ended_data() { shot::themeRows(); }
    void ended();
    void selectionAtTheEnd_data() { shot::themeRows(); }
    void selectionAtTheEnd();
    void deleteQuestion_data() { shot::themeRows(); }
    void deleteQuestion();
    void keyboard_data() { shot::themeRows(); }
    void keyboard();
    void barsThatTell_data() { shot::themeRows(); }
    void barsThatTell();
    void restartUnderAnotherName_data() { shot::themeRows(); }
    void restartUnderAnotherName();
    void savingAtAQuit_data() { shot::themeRows(); }
    void savingAtAQuit();
    void historyWaiting_data() { shot::themeRows(); }
    void historyWaiting();
    void historyUnreadable_data() { shot::themeRows(); }
    void historyUnreadable();
    void storedLater_data() { shot::themeRows(); }
    void storedLater();

private:
    // Screenshots go where the case was started, not into the work folder.
    const QString m_shotFolder = QDir::currentPath();
    // Started once before the first case and stopped after the last, not per row. A file written
    // under a fixed name in the light row can thus still be there in the dark one; a case that
    // minds either removes the file by a guard or puts the theme into the name.
    taskpage::Fixture m_fixture;
};

void tst_X11TaskPage::initTestCase()
{
    // A failed check in initTestCase() makes Qt Test skip the test functions, so no case runs on a
    // fixture that did not start.
    QVERIFY(m_fixture.start(false));
}

// Goes from the empty page to three running tasks, one recorded, one live and one whose kind is
// unknown, and then selects a card by a click. The picture is saved first; the bar's place, its
// panel colour and the card's outline are checked on a separate grab afterwards.
void tst_X11TaskPage::downloading()
{
    QFETCH(bool, dark);
    PageWindow shown;
    QVERIFY(shown.prepare(dark));

    // Empty first.
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QVERIFY(shown.page->emptyStatusWidget->isVisible());
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_empty", dark).isNull());

    auto vod = m_fixture.makeTask(QStringLiteral("Big Buck Bunny 1080p"));
    auto live = m_fixture.makeTask(QStringLiteral("Morning news, a live recording whose name is long enough to wrap "
                                                  "onto a second line of the card"),
                                   TaskStatus::RUNNING, true);
    // Its live check could not load the playlist: no kind until its first progress line.
    auto untold = m_fixture.makeTask(QStringLiteral("Evening stream, its playlist not loaded"));
    // Cleared before the task is added, so that its card is built while the kind is still unknown.
    // The two tasks below keep their kind, which is what allows the casts to the two different
    // card classes further down.
    untold->liveKnown = false;
    shown.page->downloadingTaskView->addTask(untold);
    shown.page->downloadingTaskView->addTask(vod);
    shown.page->downloadingTaskView->addTask(live);
    // The cast is unchecked: it relies on the list making this class of card for a task created
    // without the live flag, just as the next one relies on the live flag of its task. Changing a
    // makeTask() call above means changing the cast here.
    static_cast<VODDownloadingTaskCard *>(shown.page->downloadingTaskView->findCard(vod))
        ->setInfo(VODDownloadProgressInfo{12, 40, "1.20MB/s", "00:00:05", "3.50MB", "10.00MB"});
    static_cast<LiveDownloadingTaskCard *>(shown.page->downloadingTaskView->findCard(live))
        ->setInfo(LiveDownloadProgressInfo{"Waiting", "-", 30, "01m05s", "10m00s"});
    // Cards come from the service's signal in the program; added directly,
    // the page's empty state is told by the next list change.
    shown.page->emptyStatusWidget->hide();

    TaskCardBase *selected = shown.page->downloadingTaskView->findCard(vod);
    QTRY_VERIFY(selected->isVisible());
    QTest::mouseClick(selected, Qt::LeftButton, {}, QPoint(selected->width() / 2, 8));
    TaskCommandBarView *bar = shown.page->downloadingTaskView->commandView;
    QTRY_VERIFY(bar->isVisible());
    // Shot once the card's background has come to rest.
    QTRY_COMPARE(selected->backgroundColorAni->state(), QAbstractAnimation::Stopped);
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_selection", dark).isNull());

    // Where the bar floats: centred near the window's bottom edge.
    QCOMPARE(bar->pos(), QPoint(480 - bar->width() / 2, 773 - bar->sizeHint().height() - 20));
    // This grab renders the widgets afresh and does not read the screen. The points probed below
    // are widget coordinates used directly as pixel indexes, which agree at a device pixel ratio
    // of 1.
    const QImage image = shown.window.grab().toImage();
    // Probed 3 px in from the bar's left edge at half its height, to meet the panel's own
    // background and not one of its buttons.
    const QColor panel = image.pixelColor(bar->x() + 3, bar->y() + bar->height() / 2);
    const QColor expectedPanel = dark ? QColor(40, 40, 40) : QColor(248, 248, 248);
    QVERIFY2(near(panel, expectedPanel, 4), qPrintable(describe(panel)));
    // The selected card's accent outline, 2 px inside its edge.
    const QPoint edge = selected->mapTo(&shown.window, QPoint(2, selected->height() / 2));
    const QColor outline = image.pixelColor(edge);
    QVERIFY2(near(outline, lumetta::themeColor(), 8), qPrintable(describe(outline)));
}

// Covers the two lists of ended tasks: a finished one with a cover picture beside one without,
// then a failed one whose tool tip gives the reason and whose log is finally taken away. The steps
// build on each other, since the log written for the tool tip is the file removed for the last
// check.
void tst_X11TaskPage::ended()
{
    QFETCH(bool, dark);
    PageWindow shown;
    QVERIFY(shown.prepare(dark));

    auto withCover = m_fixture.makeTask(QStringLiteral("Sintel trailer"), TaskStatus::SUCCESS);
    withCover->size = QStringLiteral("52.31MB");
    // A fixed time keeps the date on the card, and with it the screenshot, the same from run to
    // run.
    withCover->createTime = QDateTime(QDate(2025, 3, 5), QTime(7, 8, 9));
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(QColor(40, 90, 160));
    // QImage::save() does not create folders, so the cover's folder is made first. The picture is
    // on disk before the task is added to the list, and so is there when the card is made.
    QDir().mkpath(QFileInfo(withCover->coverPath()).absolutePath());
    QVERIFY(frame.save(withCover->coverPath(), "JPG"));
    auto plain = m_fixture.makeTask(QStringLiteral("Concert, recorded live"), TaskStatus::SUCCESS, true);
    shown.page->successTaskView->addTask(plain);
    shown.page->successTaskView->addTask(withCover);
    auto failed = m_fixture.makeTask(QStringLiteral("Broken stream"), TaskStatus::FAILED);
    shown.page->failedTaskView->addTask(failed);

    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    shown.page->pivot->setCurrentItem(QStringLiteral("finished"));
    QTRY_VERIFY(!shown.page->emptyStatusWidget->isVisible());
    // Shot once the segment indicator has slid there.
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_finished", dark).isNull());

    shown.page->pivot->setCurrentItem(QStringLiteral("failed"));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_failed", dark).isNull());

    // Pointed at, the failed card's name tells why, in its log's last words.
    auto *failedCard = static_cast<FailedTaskCard *>(shown.page->failedTaskView->findCard(failed));
    QVERIFY(failedCard);
    {
        // The log is written after the card was made, so the tool tip passes only if it takes its
        // reason from the log at a later moment. Both lines written here hold "(404) Not Found",
        // the words looked for below.
        const std::shared_ptr<Logger> log = Logger::get(QStringLiteral("Tasks/broken stream"), false);
        failed->logFile = log->logFile();
        log->info(QStringLiteral("ERROR: The remote server returned an error: (404) Not Found."));
        log->error(RunOutcome::failureMessage(
            failed->fileName, RunOutcome::endedWithoutVideo(1, QStringLiteral("The remote server returned an "
                                                                                  "error: (404) Not Found."))));
    }
    QTest::mouseMove(&shown.window, failedCard->fileNameLabel->mapTo(&shown.window, QPoint(4, 4)));
    // A tool tip is a window of its own, so it is searched for among the top-level widgets and not
    // under the page. Full opacity is demanded so that a tip still fading in is not photographed.
    // The null is cast because both returns of the lambda must have the same type.
    const auto shownTip = [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *tip = qobject_cast<ToolTip *>(top); tip && tip->isVisible() && tip->windowOpacity() == 1.0)
                return tip;
        }
        return static_cast<ToolTip *>(nullptr);
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownTip(), 5000);
    // The tip breaks its text into lines, and a break may fall inside the words looked for: "(404)
    // Not", newline, "Found" would not match. Turning the newlines into spaces makes the check
    // independent of where the lines break.
    QVERIFY2(shownTip()->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(QStringLiteral("(404) Not Found")),
             qPrintable(shownTip()->text()));
    // The tip may reach beyond the window's edge, so the area to save is the smallest rectangle
    // that holds both.
    const QRect tipArea = shownTip()->frameGeometry().united(shown.window.frameGeometry());
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_failed_reason", dark, tipArea).isNull());
    // Moves the pointer off the name so that the tip closes; otherwise it could still cover part
    // of the page in the next picture.
    QTest::mouseMove(&shown.window, QPoint(2, 2));
    QTRY_VERIFY(!shownTip());

    // The log asked for is gone: the page says so at its top right.
    QFile::remove(failed->logFile);
    failedCard->logButton->click();
    InfoBar *bar = nullptr;
    // The assignment inside the condition is meant: QTRY_VERIFY evaluates it again on each try, so
    // the pointer is looked up afresh until the bar exists and is visible.
    QTRY_VERIFY((bar = shown.page->findChild<InfoBar *>()) && bar->isVisible());
    // The bar for a missing log comes at the top right, whereas the bars of barsThatTell() are
    // awaited at the bottom. Waiting on the wrong place would watch other animations than this
    // bar's.
    const lumetta::InfoBarManager *manager = lumetta::InfoBarManager::find(lumetta::InfoBarPosition::TOP_RIGHT);
    QVERIFY(manager);
    const auto slidIn = [manager] {
        const QList<QPropertyAnimation *> anis = manager->slideAnis();
        return std::all_of(anis.cbegin(), anis.cend(),
                           [](const QPropertyAnimation *ani) { return ani->state() == QAbstractAnimation::Stopped; });
    };
    QTRY_VERIFY(slidIn());
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_log_missing", dark).isNull());
}

// Scrolled to its end in selection mode, the last card stands whole above
// the floating bar.
void tst_X11TaskPage::selectionAtTheEnd()
{
    QFETCH(bool, dark);
    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    StoredTaskCardView *list = shown.page->successTaskView;
    // The cards together must be taller than the window, or the scroll bar's maximum is 0 and the
    // case proves nothing about the end of the list. Their times run from 18:00 to 18:07, so no
    // two are alike.
    for (int i = 0; i < 8; ++i) {
        auto task = m_fixture.makeTask(QStringLiteral("Evening news, part %1").arg(i + 1), TaskStatus::SUCCESS);
        task->size = QStringLiteral("120.00MB");
        task->createTime = QDateTime(QDate(2025, 3, 5), QTime(18, i, 0));
        list->addTask(task);
    }
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    shown.page->pivot->setCurrentItem(QStringLiteral("finished"));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);

    TaskCardBase *first = list->findCard(list->taskAt(0));
    QVERIFY(first);
    // Checking a card from code turns on selection mode just as the click in downloading() does,
    // and that brings up the floating bar.
    first->setChecked(true);
    TaskCommandBarView *bar = list->commandView;
    QTRY_VERIFY(bar->isVisible());
    QScrollBar *scroll = shown.page->verticalScrollBar();
    // Scrolls again on each try, because the maximum can still grow while the page lays itself out
    // for the bar. The card is also looked up each time, and a null result simply means "not yet".
    // With the bar's top at y = 703, the last card passes when its bottom edge is at 703 or above.
    const auto lastAboveBar = [&] {
        scroll->setValue(scroll->maximum());
        auto *last = qobject_cast<EndedTaskCardBase *>(list->findCard(list->taskAt(list->count() - 1)));
        return last && last->isVisible()
            && last->mapTo(&shown.window, QPoint(0, last->height())).y() <= bar->geometry().top();
    };
    QTRY_VERIFY(lastAboveBar());
    // Once the scrolled page has reached the screen: the last card's date
    // there as the window paints it now.
    auto *last = qobject_cast<EndedTaskCardBase *>(list->findCard(list->taskAt(list->count() - 1)));
    // The label's place is taken after the scrolling has ended; measured earlier, the rectangle
    // would cut a different part out of the two images compared below.
    const QRect date(last->createTimeLabel->mapTo(&shown.window, QPoint(0, 0)), last->createTimeLabel->size());
    QTRY_VERIFY(shown.window.screen()->grabWindow(shown.window.winId()).toImage().copy(date)
                == shown.window.grab().toImage().copy(date));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_selection_end", dark).isNull());
}

void tst_X11TaskPage::deleteQuestion()
{
    QFETCH(bool, dark);
    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    shown.page->successTaskView->addTask(m_fixture.makeTask(QStringLiteral("Sintel trailer"), TaskStatus::SUCCESS));
    shown.page->stackedWidget->setCurrentIndex(1);
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));

    bool saved = false;
    // Has to be arranged before the delete button is clicked. The click returns only when the
    // question is closed, as the check of "saved" right after it shows, so nothing written after
    // the click could answer the dialog.
    taskpage::whenOpen<DeleteTaskDialog>(&shown.window, [&](DeleteTaskDialog *dialog) {
        // Twice the fade-in time leaves the dialog fully drawn before the picture. Passing the
        // dialog as the timer's context drops the call if the dialog is gone by then, so the
        // captured pointer is not used after its object.
        QTimer::singleShot(MaskDialogBase::FADE_IN_DURATION * 2, dialog, [&, dialog] {
            saved = !shot::grabSaved(&shown.window, m_shotFolder + "/task_page_delete", dark).isNull();
            dialog->cancelButton->click();
        });
    });
    TaskCardBase *top = nullptr;
    QTRY_VERIFY((top = shown.page->successTaskView->findCard(shown.page->successTaskView->taskAt(0))));
    auto *card = static_cast<SuccessTaskCard *>(top);
    card->deleteButton->click();
    QVERIFY(saved);
    QCOMPARE(shown.page->successTaskView->count(), 1);
}

// Walks the finished list by keys alone: by Tab to a button in the second row, by Ctrl+Space into
// selection, by Tab again to the floating bar, and through the delete question and back. After
// Escape the five tasks must remain and the focus must stand on the Delete button where it was
// before.
void tst_X11TaskPage::keyboard()
{
    QFETCH(bool, dark);
    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    StoredTaskCardView *list = shown.page->successTaskView;
    for (const char *name : {"Sintel trailer", "Tears of Steel", "Cosmos Laundromat", "Spring", "Agent 327"}) {
        auto task = m_fixture.makeTask(QString::fromLatin1(name), TaskStatus::SUCCESS);
        task->size = QStringLiteral("52.31MB");
        task->createTime = QDateTime(QDate(2025, 3, 5), QTime(7, 8, 9));
        list->addTask(task);
    }
    shown.page->pivot->setCurrentItem(QStringLiteral("finished"));
    QVERIFY(showUp(&shown.window));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);

    // From the list selector into the second row, to its folder button.
    shown.page->pivot->currentItem()->setFocus(Qt::TabFocusReason);
    // Six presses in all, and the comparison below holds the page to that number. A tab stop added
    // to a card, or between the selector and the list, moves the focus elsewhere and fails it, so
    // the sum must follow the page's tab order.
    for (int i = 0; i < 1 + 3 + 2; ++i)
        press(&shown.window, Qt::Key_Tab);
    auto *card = static_cast<SuccessTaskCard *>(list->findCard(list->taskAt(1)));
    QCOMPARE(QApplication::focusWidget(), card->openFolderButton);
    QVERIFY(isMarked(card->openFolderButton));
    // The mark's state alone does not show that it was painted. This waits until the accent colour
    // is on the screen at the middle of the button's top edge, 1 px down, where the ring passes.
    QTRY_VERIFY(shot::accentOnScreen(card->openFolderButton, QPoint(card->openFolderButton->width() / 2, 1)));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_keyboard_card", dark).isNull());

    // Selected by Ctrl+Space; past the last row, the bar's Delete.
    press(&shown.window, Qt::Key_Space, Qt::ControlModifier);
    TaskCommandBarView *bar = list->commandView;
    QTRY_VERIFY(bar->isVisible());
    // Taken by its position among the bar's buttons, so reordering the commands would make the
    // case test another button.
    QWidget *deleteButton = bar->bar->commandButtons().at(1);
    // The bound turns an unreachable button into a failed comparison after 40 presses, where an
    // open loop would never end.
    for (int i = 0; i < 40 && QApplication::focusWidget() != deleteButton; ++i)
        press(&shown.window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), deleteButton);
    QTRY_COMPARE(card->backgroundColorAni->state(), QAbstractAnimation::Stopped);
    QTRY_VERIFY(shot::accentOnScreen(deleteButton, QPoint(deleteButton->width() / 2, 1)));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_keyboard_bar", dark).isNull());

    // The question opens on OK; Backtab goes to Remove file; Escape cancels.
    bool savedOk = false;
    bool savedCheck = false;
    taskpage::whenOpen<DeleteTaskDialog>(&shown.window, [&](DeleteTaskDialog *dialog) {
        QTimer::singleShot(MaskDialogBase::FADE_IN_DURATION * 2, dialog, [&, dialog] {
            // The picture is taken only if the button is marked, so a false result stands for
            // either a missing ring or a picture that could not be saved.
            savedOk = isMarked(dialog->yesButton)
                && !shot::grabSaved(&shown.window, m_shotFolder + "/task_page_keyboard_delete", dark).isNull();
            press(&shown.window, Qt::Key_Backtab);
            savedCheck = isMarked(dialog->deleteFileCheckBox)
                && !shot::grabSaved(&shown.window, m_shotFolder + "/task_page_keyboard_delete_check", dark).isNull();
            press(&shown.window, Qt::Key_Escape);
        });
    });
    // Return opens the question and comes back once Escape has closed it, which is why both
    // results can be checked without waiting.
    press(&shown.window, Qt::Key_Return);
    QVERIFY(savedOk);
    QVERIFY(savedCheck);
    QCOMPARE(list->count(), 5);
    QCOMPARE(QApplication::focusWidget(), deleteButton);
    QVERIFY(isMarked(deleteButton));
}

// What the page tells in bars: a log that no program opens, named with a way
// to copy its path that the keyboard reaches, and a finished task kept from
// a delete asked while it downloaded.
void tst_X11TaskPage::barsThatTell()
{
    QFETCH(bool, dark);
    // The store answers here: a deleted task's files go once it has dropped
    // the row, and the lists are read whole.
    QVERIFY(DBInitializer::init());
    // Created after the database is initialised and before the page. Locals are destroyed in
    // reverse order, so the page goes first and the store still answers while it does.
    const testsupport::StoreThread store;
    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    auto failed = m_fixture.makeTask(QStringLiteral("Broken stream"), TaskStatus::FAILED);
    taskpage::touch(failed->logFile, "ERROR: Could not load the stream\n");
    shown.page->failedTaskView->addTask(failed);
    shown.page->pivot->setCurrentItem(QStringLiteral("failed"));
    QVERIFY(showUp(&shown.window));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);

    FailedTaskCard *card = nullptr;
    QTRY_VERIFY((card = static_cast<FailedTaskCard *>(shown.page->failedTaskView->findCard(failed))));
    card->logButton->setFocus(Qt::TabFocusReason);
    {
        // The block keeps the "no program" state to this one key press. The press must stay inside
        // it, as that is when the card tries to open the log.
        const testsupport::NoOpener none(m_fixture.catcher.get());
        press(&shown.window, Qt::Key_Space);
    }
    InfoBar *bar = nullptr;
    QTRY_VERIFY((bar = shown.page->findChild<InfoBar *>()) && bar->isVisible());
    QVERIFY(bar->content.contains(QDir::toNativeSeparators(failed->logFile)));
    QTRY_VERIFY(barsAtRest(lumetta::InfoBarPosition::BOTTOM));
    // The whole path shows, inside the window, and the page's header stays clear.
    QVERIFY(bar->mapTo(shown.page, QPoint()).y() > shown.page->pivot->geometry().bottom());
    QVERIFY(shown.window.rect().contains(QRect(bar->mapTo(&shown.window, QPoint()), bar->size())));
    auto *copy = bar->findChild<PushButton *>();
    QVERIFY(copy);
    for (int i = 0; i < 40 && QApplication::focusWidget() != copy; ++i)
        press(&shown.window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), copy);
    QVERIFY(isMarked(copy));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_no_opener", dark).isNull());
    press(&shown.window, Qt::Key_Space);
    QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(failed->logFile));
    QTRY_COMPARE(copy->text(), QStringLiteral("Path copied"));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_path_copied", dark).isNull());
    bar->close();

    auto finished = m_fixture.makeTask(QStringLiteral("Sintel trailer"), TaskStatus::SUCCESS);
    shown.page->successTaskView->addTask(finished);
    shown.page->pivot->setCurrentItem(QStringLiteral("finished"));
    // As the Downloading list hands on a delete whose download finished meanwhile.
    emit shown.page->downloadingTaskView->deleteConfirmedElsewhere(finished, true);
    // Checked without waiting: the signal above is delivered directly, and the task must still be
    // in the list although its deletion was confirmed.
    QCOMPARE(shown.page->successTaskView->count(), 1);
    // Searches by title because several bars can be children of the page in this case, one closed
    // a moment ago among them. The first bar found need not be the one meant.
    const auto keptBar = [&shown]() -> InfoBar * {
        for (InfoBar *bar : shown.page->findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
            if (bar->title == QStringLiteral("Task kept") && bar->isVisible())
                return bar;
        }
        return nullptr;
    };
    QTRY_VERIFY(keptBar());
    QTRY_VERIFY(barsAtRest(lumetta::InfoBarPosition::BOTTOM));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_task_kept", dark).isNull());
    keptBar()->close();

    // Deleted with their files: one video's name has a later file now, the
    // other was stored without its mark, and its log is gone.
    const QDir save(m_fixture.saveFolder());
    for (const QString &name : {QStringLiteral("Big Buck Bunny"), QStringLiteral("Elephants Dream")}) {
        auto task = m_fixture.makeTask(name, TaskStatus::SUCCESS);
        taskpage::saveVideo(*task);
        // The two tasks give two different reasons to spare a video. For "Big Buck Bunny" the file
        // is removed and written anew, so the mark taken before no longer fits what lies under
        // that name; for "Elephants Dream" the file is untouched but there is no mark to compare
        // it with.
        if (name.startsWith('B')) {
            QVERIFY(QFile::remove(save.filePath(name + ".mp4")));
            taskpage::touch(save.filePath(name + ".mp4"), "later");
        } else {
            task->videoMark.clear();
        }
        shown.page->successTaskView->addTask(task);
    }
    // The task kept by the step above is still in this list, so it is selected and deleted along
    // with the two added here.
    shown.page->successTaskView->selectAll();
    // The answer is set up before the action is triggered, for the same reason as in
    // deleteQuestion(): the question holds the call until it is answered.
    taskpage::answerDelete(&shown.window, true, true);
    shown.page->successTaskView->commandView->deleteAction->trigger();
    const auto videosSparedBar = [&shown]() -> InfoBar * {
        for (InfoBar *bar : shown.page->findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
            if (bar->title == QStringLiteral("Videos kept") && bar->isVisible())
                return bar;
        }
        return nullptr;
    };
    InfoBar *videosSpared = nullptr;
    QTRY_VERIFY((videosSpared = videosSparedBar()));
    QTRY_VERIFY(barsAtRest(lumetta::InfoBarPosition::BOTTOM));
    QVERIFY(shown.window.rect().contains(QRect(videosSpared->mapTo(&shown.window, QPoint()), videosSpared->size())));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_videos_kept", dark).isNull());
}

// The Restart of a failed recording whose run left its video records under
// another name, which its notice tells whole, in the window, clear of the
// card's Restart that was pressed.
void tst_X11TaskPage::restartUnderAnotherName()
{
    QFETCH(bool, dark);
    const QString streams = m_fixture.filePath(QStringLiteral("streams"));
    QVERIFY(QDir().mkpath(streams));
    // Returns an empty text on success and otherwise what went wrong, which the check prints.
    const QString made = testsupport::makeStreamFixtures(streams);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    testsupport::HttpTestServer server(streams);
    QVERIFY(server.start());
    cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER));
    const testsupport::Scenario standin("hold");
    // Declared after the server and the scenario, so it runs before they are destroyed and the
    // held run is ended while both are still in place. It also runs when a check fails and leaves
    // the function early.
    const auto end = qScopeGuard([] { testsupport::endRuns(); });

    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    const QString name = QStringLiteral("Evening news, second night");
    auto recording = m_fixture.makeTask(name, TaskStatus::FAILED, true);
    recording->isLiveRealTimeMerge = true;
    const QString video = recording->videoPath();
    // What its run wrote as it recorded, by its mark: the failed task owns it.
    taskpage::touch(video, "recorded");
    // The mark is taken from the file itself, so the file has to be written first.
    recording->videoMark = fileMark(video);
    // The name is the same in both themes, so the file must not be left behind for the next row.
    const auto removeVideo = qScopeGuard([&] { QFile::remove(video); });
    QStringList options{server.url("/" + QString::fromLatin1(testsupport::StreamFixtures::hlsLive)).toString(),
                        Z3I8ZECommand::SAVE_NAME.command(name),
                        Z3I8ZECommand::SAVE_DIR.command(m_fixture.saveFolder()),
                        Z3I8ZECommand::TMP_DIR.command(m_fixture.saveFolder()),
                        Z3I8ZECommand::THREAD_COUNT.command(4),
                        Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true)};
    // The stored command still carries the old name, and a restart that merely ran it again would
    // not pass the comparison of names below.
    recording->command = joinStoredCommand(z3i8zeService()->generateCommand(options));
    shown.page->failedTaskView->addTask(recording);
    shown.page->pivot->setCurrentItem(QStringLiteral("failed"));
    QVERIFY(showUp(&shown.window));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    FailedTaskCard *card = nullptr;
    QTRY_VERIFY((card = static_cast<FailedTaskCard *>(shown.page->failedTaskView->findCard(recording))));
    QTest::mouseClick(card->restartButton, Qt::LeftButton);

    InfoBar *bar = nullptr;
    QTRY_VERIFY((bar = shown.page->findChild<InfoBar *>()) && bar->isVisible());
    QTRY_VERIFY(barsAtRest(bar->position));
    QCOMPARE(bar->title, QStringLiteral("Task created"));
    QCOMPARE(shown.page->downloadingTaskView->count(), 1);
    const QString renamed = shown.page->downloadingTaskView->taskAt(0)->fileName;
    QVERIFY(renamed != name);
    QVERIFY2(bar->content.contains(QStringLiteral("\"%1\"").arg(renamed)), qPrintable(bar->content));
    const QRect frame(bar->mapTo(&shown.window, QPoint()), bar->size());
    QVERIFY2(shown.window.rect().contains(frame), qPrintable(QDebug::toString(frame)));
    const QLabel *text = bar->contentLabel;
    // The text wraps, so its needed height depends on its width. If three lines need 57 px at the
    // current width, a label 38 px high would cut the last one off and fail here.
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    QVERIFY(!frame.intersects(QRect(card->restartButton->mapTo(&shown.window, QPoint()),
                                    card->restartButton->size())));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_restart_renamed", dark).isNull());
}

// While a quit waits for a recording to save what it recorded, its card says
// it is being saved, whole beside its dot, its Stop not to be pressed.
void tst_X11TaskPage::savingAtAQuit()
{
    QFETCH(bool, dark);
    // A live playlist with no end tag, read from the disk.
    const QString playlist = m_fixture.filePath(QStringLiteral("saved at a quit.m3u8"));
    taskpage::touch(playlist, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
                              "#EXTINF:2.0,\nseg0.ts\n");
    cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER));
    // Its merge outlasts the quit's wait here, which cuts it.
    const testsupport::Scenario standin("live", {{"STANDIN_MERGE_AT_END_MS", "60000"}, {"STANDIN_FFMPEG", "false"}});
    const auto end = qScopeGuard([] { testsupport::endRuns(); });

    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    // The signal is overloaded, and qOverload picks the variant for live recordings. The spy is
    // created before the run starts so that the first progress record is not missed.
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const QString name = QStringLiteral("Morning news %1, saved as the program quits").arg(dark ? "dark" : "light");
    QVERIFY(z3i8zeService()->startRun({playlist, Z3I8ZECommand::SAVE_NAME.command(name),
                                       Z3I8ZECommand::SAVE_DIR.command(m_fixture.saveFolder()),
                                       Z3I8ZECommand::TMP_DIR.command(m_fixture.saveFolder()),
                                       Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(false)}));
    QVERIFY(records.wait(20000));
    // The task is made by the service, not by the fixture, so the first record is where the case
    // gets hold of it.
    const TaskPtr task = records.first().first().value<TaskPtr>();
    shown.page->emptyStatusWidget->hide();
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    LiveDownloadingTaskCard *card = nullptr;
    // The page builds this card in answer to the service, hence the wait. The checked cast gives
    // null for a card of another class, so the wait ends only on a live card.
    QTRY_VERIFY((card = qobject_cast<LiveDownloadingTaskCard *>(shown.page->downloadingTaskView->findCard(task))));
    QTRY_VERIFY(card->isVisible());

    QTRY_COMPARE(card->statusLabel->text(), QStringLiteral("Recording"));
    const QImage before = shown.window.screen()->grabWindow(shown.window.winId()).toImage();

    QSignalSpy ended(z3i8zeService(), &Z3I8ZEService::runsEnded);
    z3i8zeService()->endRuns(3000);
    QVERIFY(z3i8zeService()->isQuitting());
    const QString saving = QStringLiteral("Saving");
    QCOMPARE(card->statusLabel->text(), saving);
    QVERIFY(!card->stopButton->isEnabled());
    QVERIFY(card->statusLabel->width() >= card->statusLabel->fontMetrics().horizontalAdvance(saving));
    // As it reached the screen: the figures and the buttons changed.
    const QImage drawn =
        shot::settledImage(&shown.window, before, QRect(card->mapTo(&shown.window, QPoint()), card->size()));
    QVERIFY(!drawn.isNull());
    // The settled image is saved as it is, with the theme's suffix added by hand. A second grab
    // could come after the card has already changed again.
    QVERIFY(drawn.save(m_shotFolder + (dark ? "/task_page_saving_at_quit_dark.png" : "/task_page_saving_at_quit_light.png")));
    QVERIFY(ended.wait(30000));
}

// While a read of the stored lists waits for the store, a list not read
// yet says so, whole and centred, rather than that it has no tasks; the
// downloading list, which holds nothing stored, says it has none.
void tst_X11TaskPage::historyWaiting()
{
    QFETCH(bool, dark);
    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // No store answers here: the stored lists are never read.
    QVERIFY(shown.page->successTaskView->isUnread());

    const QString waiting = QStringLiteral("The task history is waiting for the database");
    const QString none = QStringLiteral("Currently no download tasks");
    EmptyStatusWidget *card = shown.page->emptyStatusWidget;
    // Set while the Downloading list is current, and its text must not change. The same empty card
    // serves all three lists, so its words have to follow the list chosen and not the waiting
    // alone.
    shown.page->setHistoryWaiting(true);
    QCOMPARE(card->label->text(), none);
    shown.page->pivot->setCurrentItem(QStringLiteral("finished"));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    QVERIFY(card->isVisible());
    QCOMPARE(card->label->text(), waiting);
    QVERIFY(card->label->width() >= card->label->fontMetrics().horizontalAdvance(waiting));
    // Halved as real numbers and then cut to a whole one, which matters for odd widths: a card 301
    // wide in a page 960 wide gives 480 - 150.5 = 329.5 and so 329, while halving in whole numbers
    // would give 330.
    QCOMPARE(card->x(), int(shown.page->width() / 2.0 - card->width() / 2.0));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_history_waiting", dark).isNull());

    shown.page->pivot->setCurrentItem(QStringLiteral("downloading"));
    QCOMPARE(card->label->text(), none);
    shown.page->pivot->setCurrentItem(QStringLiteral("failed"));
    QCOMPARE(card->label->text(), waiting);
    // The wait is over: the answers follow, and until then nothing is said.
    shown.page->setHistoryWaiting(false);
    QVERIFY(!card->isVisible());
}

// A stored list that cannot be read says so and why, whole and centred, in
// its empty card; once it shows a task, in a bar.
void tst_X11TaskPage::historyUnreadable()
{
    QFETCH(bool, dark);
    const QString reason = QStringLiteral("database disk image is malformed");
    // In place before the page exists, so that the page's first read of the stored lists is
    // already refused with this reason.
    testsupport::RefusingStore refusals(reason);
    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    QVERIFY(showUp(&shown.window));
    shown.page->pivot->setCurrentItem(QStringLiteral("finished"));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    QTRY_COMPARE(shown.page->successTaskView->readFailure(), reason);

    EmptyStatusWidget *card = shown.page->emptyStatusWidget;
    const QString text = QStringLiteral("The task history cannot be read (%1)").arg(reason);
    QVERIFY(card->isVisible());
    QCOMPARE(card->label->text(), text);
    QVERIFY(card->label->width() >= card->label->fontMetrics().horizontalAdvance(text));
    QVERIFY(shown.page->rect().contains(card->geometry()));
    QCOMPARE(card->x(), int(shown.page->width() / 2.0 - card->width() / 2.0));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_history_unreadable", dark).isNull());

    // Emits the service's own signal, as if a run had just succeeded. The list then has a task to
    // show, so the empty card must be hidden at once and the reason has to move into a bar.
    emit z3i8zeService()->taskEnded(m_fixture.makeTask(QStringLiteral("Sintel trailer"), TaskStatus::SUCCESS),
                                         true, QString());
    QVERIFY(!card->isVisible());
    InfoBar *bar = nullptr;
    QTRY_VERIFY((bar = shown.page->findChild<InfoBar *>()) && bar->isVisible());
    QCOMPARE(bar->title, QStringLiteral("Task history incomplete"));
    QVERIFY(bar->content.contains(reason));
    QTRY_VERIFY(barsAtRest(lumetta::InfoBarPosition::BOTTOM));
    QVERIFY(shown.window.rect().contains(QRect(bar->mapTo(&shown.window, QPoint()), bar->size())));
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_history_incomplete", dark).isNull());
}

// A finished task the store took after the list was read (another copy held
// the kept file) comes among the stored rows, in its place by time, below
// the tasks of this run; a failed one in the Failed list, the empty card gone.
void tst_X11TaskPage::storedLater()
{
    QFETCH(bool, dark);
    testsupport::EmptyStore store;
    PageWindow shown;
    QVERIFY(shown.prepare(dark));
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // Both lists must have finished reading first. The case is about tasks that arrive after the
    // read, and adding them earlier would test the read itself.
    QTRY_VERIFY(!shown.page->successTaskView->hasUnreadRows() && !shown.page->failedTaskView->hasUnreadRows());
    auto thisRun = m_fixture.makeTask(QStringLiteral("Finished in this run"), TaskStatus::SUCCESS);
    thisRun->size = QStringLiteral("12.00MB");
    shown.page->successTaskView->addTask(thisRun);
    auto older = m_fixture.makeTask(QStringLiteral("Kept by the other copy, stored once it let go"),
                                    TaskStatus::SUCCESS);
    older->size = QStringLiteral("48.20MB");
    older->createTime = QDateTime(QDate(2025, 3, 5), QTime(7, 8, 9));
    auto failed = m_fixture.makeTask(QStringLiteral("Ended by the other copy's quit"), TaskStatus::FAILED);
    // The two tasks are handed over together, one finished and one failed, and the page must sort
    // them by status: the checks below expect one in each list.
    shown.page->showStoredLater({older, failed});

    shown.page->pivot->setCurrentItem(QStringLiteral("finished"));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    StoredTaskCardView *list = shown.page->successTaskView;
    QCOMPARE(list->count(), 2);
    // The task of this run stays at row 0 and the one dated 2025 comes under it, although it was
    // added last.
    QCOMPARE(list->rows.at(0)->fileName(), thisRun->fileName);
    QCOMPARE(list->rows.at(1)->fileName(), older->fileName);
    QTRY_VERIFY(list->findCard(list->taskAt(1)) && list->findCard(list->taskAt(1))->isVisible());
    QVERIFY(!shown.page->emptyStatusWidget->isVisible());
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_stored_later", dark).isNull());

    shown.page->pivot->setCurrentItem(QStringLiteral("failed"));
    QTRY_COMPARE(shown.page->pivot->slideAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(shown.page->failedTaskView->count(), 1);
    QTRY_VERIFY(!shown.page->emptyStatusWidget->isVisible());
    QVERIFY(!shot::grabSaved(&shown.window, m_shotFolder + "/task_page_stored_later_failed", dark).isNull());
}

QTEST_MAIN(tst_X11TaskPage)

#include "tst_x11_task_page.moc"
