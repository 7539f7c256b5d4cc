/*
 * Runs the task lists, their cards, the selection and the floating command bar as real widgets,
 * with the stored lists reading from the task store behind the fixture. Most cases put a list in a
 * window, fill it by addTask or from rows stored beforehand, act through cards, actions or
 * dialogs, and then compare the rows, the cards and the emitted counts. Rows and cards are checked
 * apart, because a row exists for each task while a card exists just for rows near the view. Store
 * answers and relayouts arrive through the event loop, so checks that depend on them wait with the
 * QTRY macros. The fixture, the theme and the task table outlive a single case and are reset
 * between cases.
 */
#include "task_page_fixture.h"

#include "app/common/signal_bus.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_cards/vod_downloading_task_card.h"
#include "app/components/task_name_label.h"
#include "app/view/task_interface.h"

#include "support/stored_rows.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/command_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>

#include <algorithm>
#include <utility>

using namespace cadmora;
using taskpage::flushDeletes;

namespace {

// The main window the lists float their bars in.
class Window : public QWidget
{
public:
    // Cases declare the window before the list. A list on the stack is then destroyed first and
    // leaves its parent in time, while a list made with new is left for the window to delete.
    explicit Window(const QSize &size = QSize(800, 800)) { resize(size); }
};

// Reads the rows and not the cards, top first, so rows scrolled out of view are included.
QStringList names(const TaskCardView &list)
{
    QStringList result;
    for (const auto &row : list.rows)
        result << row->fileName();
    return result;
}

// The task the id finds in the list: the row it was last given to.
TaskPtr taskOf(const TaskCardView &list, const TaskPtr &task)
{
    // The search goes by id, so the caller may pass another task object with the same id; what
    // comes back is the object held by the row, or null when the id has no row.
    const TaskRow *row = list.rows.find(task->id);
    return row ? row->task : nullptr;
}

// The list a data row names: "downloading", "finished" or "failed".
std::unique_ptr<TaskCardView> makeList(const QString &list, QWidget *parent)
{
    if (list == "downloading")
        return std::make_unique<DownloadingTaskView>(parent);
    if (list == "finished")
        return std::make_unique<StoredTaskCardView>(TaskStatus::SUCCESS, parent);
    // Any name other than the first two ends up here, so a misspelt data row would test the failed
    // list; cardKinds compares the object name with the row's name and would show it.
    return std::make_unique<StoredTaskCardView>(TaskStatus::FAILED, parent);
}

// The cards the list shows, top first.
QList<TaskCardBase *> shownCards(TaskCardView &list)
{
    QList<TaskCardBase *> cards;
    // findCard gives null for a row without a card. Such rows are skipped, so the size of the
    // result says how many rows have cards and not how many tasks there are.
    for (int i = 0; i < list.count(); ++i) {
        if (TaskCardBase *card = list.findCard(list.taskAt(i)))
            cards << card;
    }
    return cards;
}

// A widget counts as visible only when its ancestors are shown too, so the bar and its window have
// to be on screen first; with a hidden bar the result is empty.
QStringList shownCommands(const TaskCommandBarView &bar)
{
    QStringList result;
    for (CommandButton *button : bar.bar->commandButtons()) {
        if (button->isVisible())
            result << button->text();
    }
    return result;
}

// Takes the first argument of each emission in order. Comparing the whole list checks how often
// the signal came as well as what it carried: {2, 1, 0} means three signals, the last with 0.
QList<int> counts(const QSignalSpy &spy)
{
    QList<int> result;
    for (const QList<QVariant> &args : spy)
        result << args.first().toInt();
    return result;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, feeds a slot from its namesake
// ending in _data, and calls init and cleanup around each data row. The helpers below the second
// "private" are not slots and so do not run as cases.
class tst_TaskCardView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_fixture.stop(); }
    // The theme is global to the application and some cases switch it, so each run starts again
    // from the light one.
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    // Stored rows of a case do not reach the lists of the next.
    void cleanup()
    {
        // Runs before the table is emptied, so widgets of the finished case that wait for deletion
        // do not linger into the next one.
        flushDeletes();
        QVERIFY(taskpage::Fixture::ask(QStringLiteral("clearTable")).toBool());
    }

    void addAndRemove();
    void cardKinds_data();
    void cardKinds();
    void loadsNewestOnTop_data();
    void loadsNewestOnTop();
    void storedTasksFromStore();
    void pagesLetTheWindowAnswer();
    void pagesGoOnPastOddTimes();
    void cardsOnlyForRowsInView();
    void rowHeightsFollowTheirNames();
    void rowHeightsMatchTheirCards_data();
    void rowHeightsMatchTheirCards();
    void cardsShareTheListsSheets_data();
    void cardsShareTheListsSheets();
    void cardsAddedDuringLoadStayOnTop();
    void storedLaterWhileTheListIsRead_data();
    void storedLaterWhileTheListIsRead();

    void clickStartsAndEndsSelection();
    void selectAllAndCancel();
    void selectAllTakesInRowsStillToCome_data();
    void selectAllTakesInRowsStillToCome();
    void bulkDelete_data();
    void bulkDelete();
    void downloadEndsWhileBulkDeleteAsks();
    void restartSelected();
    void newCardInSelectionMode();

    void commandBar_data();
    void commandBar();
    void downloadingBarNeverShowsRestart();
    void barPlacement_data();
    void barPlacement();
    void stackFollowsShownList();

private:
    // Pads the number with zeros to four digits, so 7 gives "t0007". Text order then equals number
    // order up to 9999, which the name comparison in pagesGoOnPastOddTimes depends on.
    static QString historyName(int i) { return QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0')); }
    // Finished tasks "t0000" on, a second apart, oldest first.
    QList<TaskPtr> history(int count) const
    {
        QList<TaskPtr> tasks;
        // A fixed start with one second between tasks gives every task its own time, so newest
        // first has a single right answer: task 0 is at 07:08:09 and task 51 at 07:09:00.
        const QDateTime base(QDate(2025, 3, 5), QTime(7, 8, 9));
        for (int i = 0; i < count; ++i) {
            TaskPtr task = m_fixture.makeTask(historyName(i), TaskStatus::SUCCESS);
            task->createTime = base.addSecs(i);
            tasks << task;
        }
        return tasks;
    }

    // One fixture serves all cases: started in initTestCase, stopped in cleanupTestCase. What a
    // case stores through it is removed by cleanup.
    taskpage::Fixture m_fixture;
};

void tst_TaskCardView::initTestCase()
{
    // When this fails, Qt Test runs none of the cases, so they can take a started fixture for
    // granted.
    QVERIFY(m_fixture.start(true));
}

void tst_TaskCardView::addAndRemove()
{
    Window window;
    StoredTaskCardView list(TaskStatus::SUCCESS, &window);
    list.resize(800, 600);
    window.show();
    // Created before the first addTask, so that a count of 0 afterwards proves that adding emits
    // nothing.
    QSignalSpy count(&list, &TaskCardView::cardCountChanged);
    const TaskPtr a = m_fixture.makeTask("a", TaskStatus::SUCCESS);
    const TaskPtr b = m_fixture.makeTask("b", TaskStatus::SUCCESS);
    const TaskPtr c = m_fixture.makeTask("c", TaskStatus::SUCCESS);
    for (const TaskPtr &task : {a, b, c})
        list.addTask(task);
    QCOMPARE(names(list), (QStringList{"c", "b", "a"}));
    QCOMPARE(count.count(), 0); // adding says nothing

    // A guarded pointer, because removing the row may delete the card. The check further down
    // accepts three outcomes: the card is deleted, hidden, or now shows another task.
    QPointer<TaskCardBase> shownB = list.findCard(b);
    QVERIFY(shownB);
    list.removeTask(b);
    QCOMPARE(names(list), (QStringList{"c", "a"}));
    // The signal carries the number of rows left, here 2, and comes once for the one removal.
    QCOMPARE(counts(count), QList<int>{2});
    // Its card is gone from the column: the two left are shown, one above the other.
    QVERIFY(!list.findCard(b));
    QCOMPARE(shownCards(list).size(), 2);
    QVERIFY(!shownB || shownB->isHidden() || shownB->task != b);
    QVERIFY(list.findCard(c)->geometry().bottom() < list.findCard(a)->y());

    // An id the list does not hold changes nothing.
    list.removeTask(m_fixture.makeTask("stranger", TaskStatus::SUCCESS));
    QCOMPARE(list.count(), 2);
    QCOMPARE(count.count(), 1);

    // The same id again: a second card on top, and the map points at it.
    auto again = std::make_shared<Task>(*a);
    // The copy keeps the id and differs in the name, so the lookups by id below reveal which of
    // the two rows answers for it.
    again->fileName = "a again";
    list.addTask(again);
    QCOMPARE(names(list), (QStringList{"a again", "c", "a"}));
    QCOMPARE(list.findCard(a)->task, again);
    QCOMPARE(taskOf(list, a), again);
    QCOMPARE(taskOf(list, c), c);
}

void tst_TaskCardView::cardKinds_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("card");
    QTest::newRow("downloading, on demand") << "downloading" << false << "cadmora::VODDownloadingTaskCard";
    QTest::newRow("downloading, live") << "downloading" << true << "cadmora::LiveDownloadingTaskCard";
    QTest::newRow("finished") << "finished" << false << "cadmora::SuccessTaskCard";
    // A live task gets the ordinary failed card here; being live selects a different card in the
    // downloading list.
    QTest::newRow("failed") << "failed" << true << "cadmora::FailedTaskCard";
}

void tst_TaskCardView::cardKinds()
{
    QFETCH(QString, list);
    QFETCH(bool, live);
    QFETCH(QString, card);
    Window window;
    std::unique_ptr<TaskCardView> view = makeList(list, &window);
    // The object name doubles as a check that makeList built the kind of list the data row asked
    // for.
    QCOMPARE(view->objectName(), list);
    view->resize(800, 400);
    window.show();
    // The task is marked running even for the finished and failed lists, which shows that the list
    // decides the card class and not the status of the task.
    const TaskPtr task = m_fixture.makeTask("kind", TaskStatus::RUNNING, live);
    view->addTask(task);
    QCOMPARE(QString::fromLatin1(view->findCard(task)->metaObject()->className()), card);
    QCOMPARE(view->findCard(task)->parentWidget(), view.get());
}

void tst_TaskCardView::loadsNewestOnTop_data()
{
    QTest::addColumn<QStringList>("stored"); // oldest first, as answered
    // A load is announced once, with the total: three rows give {3} and not {1, 2, 3}. An empty
    // load is not announced, hence the empty list.
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("three") << QStringList{"t1", "t2", "t3"} << QList<int>{3};
    QTest::newRow("none") << QStringList{} << QList<int>{};
}

void tst_TaskCardView::loadsNewestOnTop()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, emitted);
    Window window;
    StoredTaskCardView list(TaskStatus::SUCCESS, &window);
    QSignalSpy count(&list, &TaskCardView::cardCountChanged);
    QList<TaskPtr> tasks;
    for (const QString &name : std::as_const(stored))
        tasks << m_fixture.makeTask(name, TaskStatus::SUCCESS);

    // Takes the tasks oldest first and puts the newest on top, so the expected names are the input
    // reversed.
    list._loadTasks(tasks);
    QTRY_COMPARE(counts(count), emitted);
    QStringList expected = stored;
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(names(list), expected);
    for (const TaskPtr &task : std::as_const(tasks))
        QCOMPARE(taskOf(list, task), task);

    // A task that ends afterwards goes above the newest stored one.
    list.addTask(m_fixture.makeTask("t4", TaskStatus::SUCCESS));
    QCOMPARE(names(list).first(), QStringLiteral("t4"));
    // Still the single emission of the load: a task added afterwards is not announced.
    QCOMPARE(counts(count), emitted);
}

void tst_TaskCardView::storedTasksFromStore()
{
    QSignalSpy stored(sqlSignalBus(), &SqlSignalBus::dataFetched);
    const QDateTime base(QDate(2025, 3, 5), QTime(7, 8, 9));
    // Added out of time order on purpose. Sorted by time the finished ones read late (30 s),
    // middle (20 s), early (10 s), which differs from the order of the requests, so the comparison
    // proves the sorting. The failed one shares its time with "middle" but belongs in the other
    // list.
    for (const auto &[name, status, secs] :
         {std::tuple{"late", TaskStatus::SUCCESS, 30}, std::tuple{"early", TaskStatus::SUCCESS, 10},
          std::tuple{"broken", TaskStatus::FAILED, 20}, std::tuple{"middle", TaskStatus::SUCCESS, 20}}) {
        TaskPtr task = m_fixture.makeTask(QString::fromLatin1(name), status);
        task->createTime = base.addSecs(secs);
        sqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), nullptr,
                   {{QStringLiteral("task"), QVariant::fromValue(task)}});
    }
    // One answer comes back for each of the four requests. The lists are made after all of them,
    // since a list starts reading as soon as it is constructed and could otherwise miss a row.
    QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 4, 10000);

    Window window;
    StoredTaskCardView finished(TaskStatus::SUCCESS, &window);
    StoredTaskCardView failed(TaskStatus::FAILED, &window);
    QSignalSpy finishedCount(&finished, &TaskCardView::cardCountChanged);
    QSignalSpy failedCount(&failed, &TaskCardView::cardCountChanged);
    QTRY_COMPARE_WITH_TIMEOUT(counts(finishedCount), QList<int>{3}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(counts(failedCount), QList<int>{1}, 10000);
    QCOMPARE(names(finished), (QStringList{"late", "middle", "early"}));
    QCOMPARE(names(failed), QStringList{"broken"});

    // A list gone before the answer gets none.
    QSignalSpy answered(sqlSignalBus(), &SqlSignalBus::dataFetched);
    // The constructor has already asked the store when the list is destroyed. Waiting for the
    // answer keeps this case running until it has arrived, so a call into the deleted list would
    // show up here and not in a later case.
    delete new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, 10000);

}

// Thousands of stored tasks come in pages, newest first: the top of the list
// is on screen after the first, the window answers between them, and the end
// is the same as adding them all at once.
void tst_TaskCardView::pagesLetTheWindowAnswer()
{
    // Large enough to need several pages; the check on the number of partial counts below would
    // fail if one page brought everything.
    constexpr int kStored = 5000;
    const QList<TaskPtr> stored = history(kStored);
    QVERIFY(taskpage::Fixture::store(stored));

    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    list->resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy count(list, &TaskCardView::cardCountChanged);
    // Seen after each page has gone in.
    QList<int> rowsAtAnswers;
    QStringList topCardAtFirst;
    // The list is the context object, so the connection ends with it. Answers that arrive once
    // loading is over are left out, and what is recorded are the row counts of an unfinished list.
    connect(sqlSignalBus(), &SqlSignalBus::dataFetched, list, [&] {
        if (list->isLoading()) {
            rowsAtAnswers << list->count();
            if (TaskCardBase *top = list->findCard(list->taskAt(0)); top && topCardAtFirst.isEmpty())
                topCardAtFirst << top->task->fileName;
        }
    });
    // The total is told once, after the last page, and not page by page.
    QTRY_COMPARE_WITH_TIMEOUT(counts(count), QList<int>{kStored}, 60000);

    QVERIFY2(rowsAtAnswers.size() >= 2, qPrintable(QString::number(rowsAtAnswers.size())));
    // Strictly between none and all: the first page has put rows in and more are still to come.
    QVERIFY(rowsAtAnswers.first() > 0 && rowsAtAnswers.first() < kStored);
    QCOMPARE(topCardAtFirst, QStringList{"t4999"});
    QCOMPARE(list->count(), kStored);
    // Both ends are checked by id, so the order has to hold across the page borders and not just
    // within a page.
    QCOMPARE(list->taskAt(0)->id, stored.last()->id);
    QCOMPARE(list->taskAt(kStored - 1)->id, stored.first()->id);
    // The rows out of view have no card; one decoded default cover for the ones shown.
    const QList<TaskCardBase *> cards = shownCards(*list);
    QVERIFY(!cards.isEmpty() && cards.size() < 40);
    // Copies of an image that share their data have the same cache key, so a single key in the set
    // means that all shown cards use one decoded picture.
    QSet<qint64> pictures;
    for (TaskCardBase *card : cards)
        pictures << static_cast<SuccessTaskCard *>(card)->imageLabel->image.cacheKey();
    QCOMPARE(pictures.size(), 1);
}

// A stored time that reads back as no time at all (hand-edited, or a local
// time the clock skipped since the time zone changed) does not end the list
// at the page it closes: every stored task is shown, each once.
void tst_TaskCardView::pagesGoOnPastOddTimes()
{
    // One and a half first pages: the first page fills up, and the row that closes it, whose time
    // cannot be read, still has rows after it to be fetched.
    constexpr int kStored = kTaskFirstPageRows + kTaskFirstPageRows / 2;
    constexpr int kUntimed = 3;
    QVERIFY(taskpage::Fixture::store(history(kStored)));
    {
        // The block ends the query before the list starts to read the same table.
        QSqlQuery sql(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        // The same text goes in front of every time. None of them parses as a time any more, yet
        // compared as text they keep their order, so the newest task can still be expected on top.
        QVERIFY(sql.exec(QStringLiteral("UPDATE tbl_task SET createTime = 'edited ' || createTime")));
        QVERIFY(sql.prepare(QStringLiteral("UPDATE tbl_task SET createTime = NULL WHERE fileName < ?")));
        // With three untimed rows the bound is "t0003", which matches "t0000" to "t0002", the
        // three oldest. The affected row count confirms it.
        sql.addBindValue(historyName(kUntimed));
        QVERIFY(sql.exec());
        QCOMPARE(sql.numRowsAffected(), kUntimed);
    }

    Window window;
    StoredTaskCardView list(TaskStatus::SUCCESS, &window);
    QSignalSpy count(&list, &TaskCardView::cardCountChanged);
    QTRY_COMPARE_WITH_TIMEOUT(counts(count), QList<int>{kStored}, 10000);
    const QStringList shown = names(list);
    QCOMPARE(shown.first(), historyName(kStored - 1));
    // The count signal has already given the number of rows. As many different names as rows means
    // that none is missing and none is shown twice.
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), kStored);
}

// However long the stored history, the list makes cards only for what can be
// seen and a little more.
void tst_TaskCardView::cardsOnlyForRowsInView()
{
    QList<TaskPtr> stored;
    for (int i = 0; i < 300; ++i)
        stored << m_fixture.makeTask(QStringLiteral("r%1").arg(i), TaskStatus::SUCCESS);
    QVERIFY(taskpage::Fixture::store(stored));

    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    list->resize(800, 600);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == 300 && !list->isLoading(), 120000);
    // Searches the list's children instead of asking findCard row by row, so cards that exist but
    // are not assigned to a row are counted as well.
    const int cards = int(list->findChildren<TaskCardBase *>().size());
    QVERIFY2(cards > 0 && cards < 30, qPrintable(QString::number(cards)));
}

// Each row is as tall as its name needs, whatever was measured before it,
// and a theme switch, which restyles the cards, keeps those heights.
void tst_TaskCardView::rowHeightsFollowTheirNames()
{
    const QString twoLines = QStringLiteral("A recording whose file name is long enough to wrap onto a second line");
    // Three kinds of name in rising length: one line, wrapped, and the wrapped one twice over.
    const QStringList names = {QStringLiteral("short"), twoLines, twoLines + QLatin1Char(' ') + twoLines};
    QList<TaskPtr> stored;
    // The number goes at the end of the name so that the kind can be found again from the row:
    // number 7 uses kind 7 % 3 = 1.
    for (int i = 0; i < 30; ++i)
        stored << m_fixture.makeTask(QStringLiteral("%1 %2").arg(names.at(i % 3)).arg(i), TaskStatus::SUCCESS);
    QVERIFY(taskpage::Fixture::store(stored));

    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    list->resize(700, 600);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == 30 && !list->isLoading(), 60000);
    // The height of each kind of name, or -1 when rows of one kind differ.
    const auto heights = [&] {
        // Zero stands for a kind not met yet. Once two rows of a kind disagree the entry becomes
        // -1 and stays so, since no real height equals it.
        QList<int> byName(names.size(), 0);
        for (const auto &row : list->rows) {
            // The last word of the name is the number it was made with, so "short 27" gives 27 % 3
            // = 0.
            const int kind = row->fileName().section(QLatin1Char(' '), -1).toInt() % 3;
            byName[kind] = byName[kind] == 0 || byName[kind] == row->height ? row->height : -1;
        }
        return byName;
    };
    // Taken before any theme switch, as the reference for the comparisons below. A -1 or a 0 in
    // any place breaks the chain of comparisons that follows.
    const QList<int> before = heights();
    // The longest name takes no more lines than a name may.
    QVERIFY2(0 < before.at(0) && before.at(0) < before.at(1) && before.at(1) <= before.at(2),
             qPrintable(QDebug::toString(before)));
    // As tall as the cards themselves would be.
    for (int i = 0; i < 3; ++i) {
        QTRY_VERIFY(list->findCard(list->taskAt(i)));
        TaskCardBase *card = list->findCard(list->taskAt(i));
        // The row's height is known without a card, so it is held against what the real card asks
        // for at its actual width.
        QCOMPARE(list->rows.at(i)->height, card->heightForWidth(card->width()));
    }

    // The case starts in the light theme, so going to dark and back makes both steps real changes.
    for (lumetta::Theme theme : {lumetta::Theme::DARK, lumetta::Theme::LIGHT}) {
        lumetta::setTheme(theme);
        // The cards are measured again in the turns after the restyle.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(heights(), before);
        const TaskCardBase *card = list->findCard(list->taskAt(0));
        QVERIFY(card);
        // The top row is the one stored last, number 29, and 29 % 3 = 2 makes it one of the
        // longest names. The card's height may follow later than the row's, hence the wait.
        QTRY_COMPARE(card->height(), before.at(29 % 3));
    }
    // A restyle that does change the cards' size re-sizes every row.
    list->setStyleSheet(list->styleSheet() + QStringLiteral("CaptionLabel { font: 40px; }"));
    // The larger font reaches the rows after a new measurement, so the first check waits; by then
    // rows of the second kind have to have grown too.
    QTRY_VERIFY(heights().at(0) > before.at(0));
    QVERIFY(heights().at(1) > before.at(1));
}

void tst_TaskCardView::rowHeightsMatchTheirCards_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("selection");
    // Four kinds of card in two modes make eight rows. The suffix keeps their tags distinct, and
    // newRow copies the tag, so the temporary string may go at the end of the statement.
    for (bool selection : {false, true}) {
        const char *mode = selection ? ", selecting" : "";
        QTest::newRow(qPrintable(QStringLiteral("downloading%1").arg(mode))) << "downloading" << false << selection;
        QTest::newRow(qPrintable(QStringLiteral("live%1").arg(mode))) << "downloading" << true << selection;
        QTest::newRow(qPrintable(QStringLiteral("finished%1").arg(mode))) << "finished" << false << selection;
        QTest::newRow(qPrintable(QStringLiteral("failed%1").arg(mode))) << "failed" << false << selection;
    }
}

// Every row is as tall as the card shown for it, names of one line or many,
// in and out of selection mode (where the check box takes room).
void tst_TaskCardView::rowHeightsMatchTheirCards()
{
    QFETCH(QString, list);
    QFETCH(bool, live);
    QFETCH(bool, selection);
    Window window;
    std::unique_ptr<TaskCardView> view = makeList(list, &window);
    view->resize(640, 800);
    window.show();
    // Repeated to lengthen the name: the passes of the loop below give 0, 1, 2 and then 8 copies
    // in front of "name 0" to "name 3".
    const QString line = QStringLiteral("words enough to fill most of a line of this card ");
    const int status = list == "downloading" ? TaskStatus::RUNNING
                       : list == "finished"  ? TaskStatus::SUCCESS
                                             : TaskStatus::FAILED;
    // The last name longer than a card shows: it is cut short.
    for (int lines = 0; lines < 4; ++lines)
        view->addTask(m_fixture.makeTask(line.repeated(lines == 3 ? 8 : lines) + QStringLiteral("name %1").arg(lines),
                                         status, live));
    // The mode is switched after the cards exist, so the rows have to be measured again with the
    // check box in place; the turn of the event loop afterwards lets pending layouts finish.
    view->setSelectionMode(selection);
    QCoreApplication::processEvents();
    QSet<int> heights;
    for (int i = 0; i < view->count(); ++i) {
        TaskCardBase *card = view->findCard(view->taskAt(i));
        QVERIFY(card);
        QCOMPARE(view->rows.at(i)->height, card->heightForWidth(card->width()));
        heights << view->rows.at(i)->height;
    }
    // Taller with the name, up to the lines a name may take.
    QVERIFY2(heights.size() > 1, qPrintable(QDebug::toString(heights)));
    // The name added last is on top, so row 0 holds the eightfold one. It has to be cut at the
    // line limit, and its row is then the tallest in the list.
    auto *longest = qobject_cast<TaskNameLabel *>(view->findCard(view->taskAt(0))->nameLabel());
    QVERIFY(longest && longest->isElided());
    QCOMPARE(longest->shownLines(longest->contentsRect().width()).size(), kTaskNameMaxLines);
    QCOMPARE(view->rows.at(0)->height, *std::max_element(heights.cbegin(), heights.cend()));
}

void tst_TaskCardView::cardsShareTheListsSheets_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("live");
    QTest::newRow("downloading") << "downloading" << false;
    QTest::newRow("live") << "downloading" << true;
    QTest::newRow("finished") << "finished" << false;
    QTest::newRow("failed") << "failed" << false;
}

// The list holds the sheets of the families its cards are made of, and its
// cards' widgets hold none of their own: one parse for all, not one each.
void tst_TaskCardView::cardsShareTheListsSheets()
{
    QFETCH(QString, list);
    QFETCH(bool, live);
    Window window;
    std::unique_ptr<TaskCardView> view = makeList(list, &window);
    view->resize(800, 400);
    window.show();
    const TaskPtr task = m_fixture.makeTask("shared", TaskStatus::RUNNING, live);
    view->addTask(task);
    TaskCardBase *card = view->findCard(task);
    QVERIFY(card);
    // Makes sure the card really has buttons, as the loop over its widgets would pass without
    // checking anything on an empty card.
    QVERIFY(card->findChildren<QAbstractButton *>().size() >= 3);
    for (QWidget *widget : card->findChildren<QWidget *>())
        QVERIFY2(widget->styleSheet().isEmpty(), widget->metaObject()->className());
    // The other half of the check: the widgets have no sheet of their own because the rules for
    // tool buttons are found on the list.
    QVERIFY(view->styleSheet().contains(QStringLiteral("ToolButton")));
    // The bar's buttons too, under the bar.
    for (CommandButton *button : view->commandView->bar->commandButtons())
        QVERIFY(button->styleSheet().isEmpty());
    QVERIFY(view->commandView->styleSheet().contains(QStringLiteral("ToolButton")));
}

void tst_TaskCardView::cardsAddedDuringLoadStayOnTop()
{
    Window window;
    StoredTaskCardView list(TaskStatus::SUCCESS, &window);
    QSignalSpy count(&list, &TaskCardView::cardCountChanged);
    // Added before the load, so it ends up below everything the load brings, whatever its time.
    const TaskPtr before = m_fixture.makeTask("before", TaskStatus::SUCCESS);
    list.addTask(before);

    QList<TaskPtr> tasks;
    for (int i = 0; i < 300; ++i)
        tasks << m_fixture.makeTask(QStringLiteral("s%1").arg(i), TaskStatus::SUCCESS);
    // Stored twice: the newer of the two rows keeps the id.
    auto olderTwin = std::make_shared<Task>(*tasks.at(299));
    olderTwin->fileName = "older twin";
    // Placed first, as the oldest. This moves the others up by one index: tasks.at(300) is now
    // "s299", the twin's newer namesake, and tasks.at(150) is "s149".
    tasks.insert(0, olderTwin);

    list._loadTasks(tasks);
    // The rows go in over later turns of the event loop. The adds that follow therefore fall into
    // the middle of the load, which is what this case needs.
    QVERIFY(list.isLoading());
    const TaskPtr meanwhile = m_fixture.makeTask("meanwhile", TaskStatus::SUCCESS);
    list.addTask(meanwhile);
    auto sameIdMeanwhile = std::make_shared<Task>(*tasks.at(150));
    sameIdMeanwhile->fileName = "same id meanwhile";
    list.addTask(sameIdMeanwhile);
    QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading(), 120000);

    const QStringList shown = names(list);
    QCOMPARE(shown.mid(0, 3), (QStringList{"same id meanwhile", "meanwhile", "s299"}));
    // The oldest stored rows come last: "s0", then the twin stored before it, then the task that
    // was in the list before the load.
    QCOMPARE(shown.mid(shown.size() - 3), (QStringList{"s0", "older twin", "before"}));
    // One from before, 301 loaded and two added meanwhile make 304; rows that share an id are all
    // kept. The single emission carries this total, including the rows the load did not bring.
    QCOMPARE(list.count(), 304);
    QCOMPARE(counts(count), QList<int>{304});
    QCOMPARE(taskOf(list, tasks.at(300)), tasks.at(300));
    // The row added during the load keeps the id, although the load brings a stored row with the
    // same one.
    QCOMPARE(taskOf(list, sameIdMeanwhile), sameIdMeanwhile);
    QCOMPARE(taskOf(list, before), before);
}

void tst_TaskCardView::storedLaterWhileTheListIsRead_data()
{
    QTest::addColumn<QString>("later"); // "added" or "deleted"
    QTest::addColumn<int>("hoursAgo");
    QTest::addColumn<bool>("inFirstPage"); // stored before the list's first read
    QTest::addColumn<QStringList>("shown");
    // Stored: "s1" an hour ago, "s0" three hours ago.
    QTest::newRow("brought by the page too") << "added" << 2 << true << QStringList{"s1", "later", "s0"};
    QTest::newRow("older than every row read") << "added" << 4 << false << QStringList{"s1", "s0", "later"};
    QTest::newRow("newer than every row read") << "added" << 0 << false << QStringList{"later", "s1", "s0"};
    QTest::newRow("between the rows read") << "added" << 2 << false << QStringList{"s1", "later", "s0"};
    // The hours have no effect in this row: the deleted task is "s1", and "later" is made but
    // neither stored nor placed.
    QTest::newRow("deleted, the page read before") << "deleted" << 0 << false << QStringList{"s0"};
}

// A task the store takes while the list is still being read shows once, in
// its place, whether the page that is read brings it or was read before it
// was stored; a task deleted meanwhile does not come back with such a page.
void tst_TaskCardView::storedLaterWhileTheListIsRead()
{
    QFETCH(QString, later);
    QFETCH(int, hoursAgo);
    QFETCH(bool, inFirstPage);
    QFETCH(QStringList, shown);
    // Read once, so that all times are counted back from the same moment: two hours ago is 7200
    // seconds before it, between "s1" at 3600 and "s0" at 10800.
    const QDateTime now = QDateTime::currentDateTime();
    const auto made = [&](const char *name, int hours) {
        TaskPtr task = m_fixture.makeTask(name, TaskStatus::SUCCESS);
        task->createTime = now.addSecs(-3600 * hours);
        return task;
    };
    const TaskPtr s1 = made("s1", 1);
    const TaskPtr added = made("later", hoursAgo);
    // When the later task is stored as well it goes in last whatever its time, so its place in the
    // list has to come from the time and not from the order of storing.
    QList<TaskPtr> stored{made("s0", 3), s1};
    if (inFirstPage)
        stored << added;
    QVERIFY(taskpage::Fixture::store(stored));

    Window window;
    StoredTaskCardView list(TaskStatus::SUCCESS, &window);
    // The first page is asked for, its answer not taken in yet.
    QVERIFY(list.hasUnreadRows() && list.isUnread());
    // No event has been processed since the list was made, so both calls come before the first
    // page is taken in. Without inFirstPage the added task never enters the store, just like a
    // page read before it was stored. The deleted one stays in the store, so the page still brings
    // it and the list has to leave it out.
    if (later == "added")
        list.placeStored({added});
    else
        list.dropDeleted({s1->id});
    QTRY_VERIFY(!list.hasUnreadRows());
    QCOMPARE(names(list), shown);
    QCOMPARE(list.count(), shown.size());
}

void tst_TaskCardView::clickStartsAndEndsSelection()
{
    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    list->resize(800, 400);
    for (const char *name : {"a", "b", "c"})
        list->addTask(m_fixture.makeTask(name, TaskStatus::SUCCESS));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy mode(&list->selection(), &TaskCardSelection::selectionModeChanged);
    QSignalSpy selected(&list->selection(), &TaskCardSelection::countChanged);
    // The mode is told once the bar has followed.
    QList<bool> barShown;
    // Looks at the bar while the signal is being delivered. Checked after the click, a bar that
    // followed too late would go unnoticed.
    connect(&list->selection(), &TaskCardSelection::selectionModeChanged, list,
            [&] { barShown << list->commandView->isVisible(); });

    TaskCardBase *clicked = list->findCard(list->taskAt(1));
    // The position is relative to the card. Clicking a card outside selection mode starts the mode
    // and checks that card alone, while the others just show their check boxes.
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(200, 10));
    QVERIFY(list->selection().isSelectionMode());
    QCOMPARE(list->selection().count(), 1);
    QCOMPARE(shownCards(*list).size(), 3);
    for (TaskCardBase *card : shownCards(*list)) {
        QVERIFY(card->checkBox->isVisible());
        QCOMPARE(card->isChecked(), card == clicked);
    }
    QVERIFY(list->commandView->isVisible());
    QCOMPARE(list->commandView->parentWidget(), &window);

    // Unchecks the only checked card, and a selection that drops to zero ends the mode and hides
    // the bar.
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(200, 10));
    QVERIFY(!list->selection().isSelectionMode());
    QCOMPARE(list->selection().count(), 0);
    for (TaskCardBase *card : shownCards(*list))
        QVERIFY(!card->checkBox->isVisible());
    QVERIFY(!list->commandView->isVisible());
    QCOMPARE(mode.count(), 2);
    QCOMPARE(mode.at(0).at(0).toBool(), true);
    QCOMPARE(mode.at(1).at(0).toBool(), false);
    QCOMPARE(barShown, (QList<bool>{true, false}));
    QCOMPARE(counts(selected), (QList<int>{1, 0}));
}

void tst_TaskCardView::selectAllAndCancel()
{
    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::FAILED, &window);
    // Tall enough for all five rows to have cards, since the checks below go through the cards as
    // well as the rows.
    list->resize(800, 800);
    for (int i = 0; i < 5; ++i)
        list->addTask(m_fixture.makeTask(QString::number(i), TaskStatus::FAILED));
    window.show();
    QTRY_COMPARE(shownCards(*list).size(), 5);
    QSignalSpy selected(&list->selection(), &TaskCardSelection::countChanged);
    list->findCard(list->taskAt(0))->setChecked(true);
    list->findCard(list->taskAt(3))->setChecked(true);
    QCOMPARE(list->selection().count(), 2);

    list->commandView->selectAllAction->trigger();
    QCOMPARE(list->selection().count(), 5);
    for (TaskCardBase *card : shownCards(*list))
        QVERIFY(card->isChecked());

    list->commandView->cancelAction->trigger();
    QCOMPARE(list->selection().count(), 0);
    QVERIFY(!list->selection().isSelectionMode());
    QVERIFY(!list->commandView->isVisible());
    // The checked state is kept in the row as well as in the card, so both have to be cleared; a
    // row left checked would hand its state to a card made for it later.
    for (const auto &row : list->rows)
        QVERIFY(!row->checked);
    for (TaskCardBase *card : shownCards(*list)) {
        QVERIFY(!card->isChecked());
        QVERIFY(!card->checkBox->isVisible());
        QVERIFY(!card->isSelectionMode);
    }
    // Select All goes from 2 to 5 and Cancel from 5 to 0 with one emission each, not one for each
    // card.
    QCOMPARE(counts(selected), (QList<int>{1, 2, 5, 0}));
}

void tst_TaskCardView::selectAllTakesInRowsStillToCome_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("selection kept") << false;
    QTest::newRow("cancelled") << true;
}

// Select All while stored pages still come: the rows read afterwards come
// checked as long as the selection holds; a task that ends meanwhile does not.
void tst_TaskCardView::selectAllTakesInRowsStillToCome()
{
    QFETCH(bool, cancel);
    constexpr int kStored = 5000;
    QVERIFY(taskpage::Fixture::store(history(kStored)));
    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    list->resize(800, 600);
    window.show();
    const TaskPtr ended = m_fixture.makeTask("ended meanwhile", TaskStatus::SUCCESS);
    QSignalSpy told(&list->selection(), &TaskCardSelection::countChanged);
    bool selected = false;
    int unreadAtSelectAll = 0;
    // Comes after a page has gone in. The exchange lets the body run for the first page alone,
    // while later pages are on their way; selecting again would hide whether those rows come
    // checked by themselves.
    connect(list, &StoredTaskCardView::rowsLoaded, list, [&] {
        if (std::exchange(selected, true))
            return;
        // Counted before the extra task is added, so it is the number of stored rows still to
        // come. The check that it is above zero proves that Select All came in the middle of the
        // load.
        unreadAtSelectAll = kStored - list->count();
        list->selectAll();
        list->addTask(ended);
        if (cancel)
            list->commandView->cancelAction->trigger();
    });
    QTRY_VERIFY_WITH_TIMEOUT(selected && !list->isLoading(), 60000);
    QVERIFY(unreadAtSelectAll > 0);
    QCOMPARE(list->count(), kStored + 1);
    // All stored rows and not the extra one: the list holds 5001 rows of which 5000 are selected,
    // or none after a cancel, even though most rows came in after it.
    QCOMPARE(list->selection().count(), cancel ? 0 : kStored);
    QCOMPARE(list->selection().isSelectionMode(), !cancel);
    QCOMPARE(list->commandView->isVisible(), !cancel);
    int checked = 0;
    for (const auto &row : list->rows) {
        QVERIFY(!row->checked || row->id() != ended->id);
        // Adds up the flags in the rows, so that the selection's own count is checked against the
        // rows it stands for.
        checked += row->checked;
    }
    QCOMPARE(checked, list->selection().count());
    QCOMPARE(counts(told).last(), list->selection().count());
    for (TaskCardBase *card : shownCards(*list))
        QCOMPARE(card->isChecked(), !cancel && card->task->id != ended->id);
}

void tst_TaskCardView::bulkDelete_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("removeFile");
    QTest::newRow("OK, files kept") << true << false;
    QTest::newRow("OK, files removed") << true << true;
    QTest::newRow("Cancel") << false << false;
}

void tst_TaskCardView::bulkDelete()
{
    QFETCH(bool, ok);
    QFETCH(bool, removeFile);
    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    const QDir save(m_fixture.saveFolder());
    QList<TaskPtr> tasks;
    QSignalSpy answered(sqlSignalBus(), &SqlSignalBus::dataFetched);
    for (const char *name : {"x", "y", "z"}) {
        const TaskPtr task = m_fixture.makeTask(name, TaskStatus::SUCCESS);
        // Gives the task a file of its own in the save folder; the end of the case looks for it
        // under the task's name with ".mp4".
        taskpage::saveVideo(*task);
        sqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), nullptr,
                   {{QStringLiteral("task"), QVariant::fromValue(task)}});
        list->addTask(task);
        tasks << task;
    }
    QTRY_VERIFY_WITH_TIMEOUT(answered.count() >= 3, 10000);
    window.show();
    list->selectAll();
    QSignalSpy count(list, &TaskCardView::cardCountChanged);

    QString content;
    bool startedUnchecked = false;
    // Has to be set up before the action is triggered: the trigger returns once the dialog has
    // been answered, and the lines after it read what was noted here.
    taskpage::whenOpen<DeleteTaskDialog>(&window, [&](DeleteTaskDialog *dialog) {
        content = dialog->contentLabel->text();
        startedUnchecked = !dialog->deleteFileCheckBox->isChecked();
        dialog->deleteFileCheckBox->setChecked(removeFile);
        (ok ? static_cast<QAbstractButton *>(dialog->yesButton) : dialog->cancelButton)->click();
    });
    list->commandView->deleteAction->trigger();

    QCOMPARE(content, QStringLiteral("Are you sure to delete these selected tasks?"));
    QVERIFY(startedUnchecked);
    if (ok) {
        QCOMPARE(list->count(), 0);
        // Rows are removed one at a time, each with its own emission, down to 0.
        QCOMPARE(counts(count), (QList<int>{2, 1, 0}));
        QVERIFY(!list->selection().isSelectionMode());
        QVERIFY(!list->commandView->isVisible());
        // The rows leave the list at once but the store deletes them later, so the status is
        // polled until the store reports -1 for the task.
        for (const TaskPtr &task : std::as_const(tasks))
            QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), -1, 10000);
    } else {
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->selection().count(), 3);
        QVERIFY(list->commandView->isVisible());
        QVERIFY(count.isEmpty());
        for (const TaskPtr &task : std::as_const(tasks))
            QCOMPARE(testsupport::storedStatus(task->id), TaskStatus::SUCCESS);
    }
    // Comes before the look at the folder, because files that are still being removed would be
    // found there.
    QVERIFY(testsupport::removalsDone());
    // Files go only with both OK and the check box. With OK alone the expected value is !(true &&
    // false), so the file must still be there, and Cancel leaves it as well.
    for (const char *name : {"x", "y", "z"})
        QCOMPARE(QFileInfo::exists(save.filePath(QString::fromLatin1(name) + ".mp4")), !(ok && removeFile));
    // The closed dialog is deleted by way of the event loop, so that has to happen before the
    // window can be searched for leftovers.
    flushDeletes();
    QVERIFY(window.findChildren<DeleteTaskDialog *>().isEmpty());
}

void tst_TaskCardView::downloadEndsWhileBulkDeleteAsks()
{
    Window window;
    auto *list = new DownloadingTaskView(&window);
    list->resize(800, 400);
    const TaskPtr ending = m_fixture.makeTask("ending");
    const TaskPtr staying = m_fixture.makeTask("staying");
    list->addTask(staying);
    list->addTask(ending);
    window.show();
    list->findCard(ending)->setChecked(true);

    bool selectionEndedWhileOpen = false;
    // Runs while the dialog is open. It takes away the one selected task and then confirms, so the
    // deletion starts with nothing left to delete.
    taskpage::whenOpen<DeleteTaskDialog>(&window, [&](DeleteTaskDialog *dialog) {
        // The download ends: the page takes the card off.
        ending->success();
        list->removeTask(ending);
        selectionEndedWhileOpen = !list->selection().isSelectionMode() && !list->commandView->isVisible();
        dialog->yesButton->click();
    });
    list->commandView->deleteAction->trigger();
    QVERIFY(selectionEndedWhileOpen);
    QCOMPARE(names(*list), QStringList{"staying"});
    // The task that was never selected is neither removed nor stopped, although OK was pressed.
    QVERIFY(staying->isRunning());
}

void tst_TaskCardView::restartSelected()
{
    Window window;
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &window);
    list->resize(800, 400);
    for (const char *name : {"old", "skipped", "new"})
        list->addTask(m_fixture.makeTask(name, TaskStatus::SUCCESS));
    window.show();
    list->findCard(list->taskAt(0))->setChecked(true); // "new"
    list->findCard(list->taskAt(2))->setChecked(true); // "old"
    QStringList asked;
    // The handle is kept because the bus outlives this case: a connection left in place would
    // write to a local list that no longer exists.
    auto c = connect(signalBus(), &SignalBus::restartTask, this, [&](const TaskPtr &t) { asked << t->fileName; });
    list->commandView->restartAction->trigger();
    disconnect(c);
    // Asked in list order, top first, and without the unchecked row in the middle. Restarting only
    // sends the requests; the rows and the selection stay as they are.
    QCOMPARE(asked, (QStringList{"new", "old"}));
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->selection().count(), 2);
    QVERIFY(list->commandView->isVisible());
}

void tst_TaskCardView::newCardInSelectionMode()
{
    Window window;
    auto *list = new DownloadingTaskView(&window);
    list->resize(800, 400);
    const TaskPtr first = m_fixture.makeTask("first");
    list->addTask(first);
    window.show();
    list->findCard(first)->setChecked(true);
    const TaskPtr second = m_fixture.makeTask("second", TaskStatus::RUNNING, true);
    list->addTask(second);
    TaskCardBase *added = list->findCard(second);
    // A card made during selection takes over the mode at once but comes unchecked, so the count
    // stays at 1.
    QVERIFY(added->isSelectionMode);
    QTRY_VERIFY(added->checkBox->isVisible());
    QVERIFY(!added->isChecked());
    QCOMPARE(list->selection().count(), 1);

    // The end of an unchecked card's download leaves the selection alone;
    // the end of the only checked one ends it.
    list->removeTask(second);
    QCOMPARE(list->selection().count(), 1);
    QVERIFY(list->selection().isSelectionMode());
    // Removing the last checked row has the same effect as unchecking it: the count falls to zero
    // and the mode ends.
    list->removeTask(first);
    QVERIFY(!list->selection().isSelectionMode());
    QVERIFY(!list->commandView->isVisible());
}

void tst_TaskCardView::commandBar_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_TaskCardView::commandBar()
{
    QFETCH(bool, dark);
    // Set before the bar is made, because the shadow takes its strength from the theme in force at
    // that time and does not follow later switches.
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    Window window;
    auto *bar = new TaskCommandBarView(&window);
    window.show();
    bar->show();

    QStringList items;
    for (const QPointer<QWidget> &item : bar->bar->_widgets) {
        auto *button = qobject_cast<CommandButton *>(item.data());
        // Anything that is not a command button is written as "|", so the comparison also covers
        // where the separator stands.
        items << (button ? button->text() : QStringLiteral("|"));
        if (button) {
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QCOMPARE(button->iconSize(), kTaskCommandIconSize);
        }
    }
    QCOMPARE(items, (QStringList{"Restart", "Delete", "|", "Select All", "Cancel"}));
    QCOMPARE(shownCommands(*bar), (QStringList{"Restart", "Delete", "Select All", "Cancel"}));
    QVERIFY(!bar->bar->moreButton->isVisible());
    QCOMPARE(bar->width(), bar->bar->suitableWidth() + 12);

    QCOMPARE(bar->graphicsEffect(), bar->shadowEffect);
    QCOMPARE(bar->shadowEffect->color().alpha(), dark ? kTaskCommandShadowAlphaDark : kTaskCommandShadowAlphaLight);
    QCOMPARE(bar->shadowEffect->blurRadius(), kTaskCommandShadowBlur);
    QCOMPARE(bar->shadowEffect->offset(), kTaskCommandShadowOffset);

    // The theme changes, the shadow keeps its colour; a second shadow replaces the first.
    lumetta::setTheme(dark ? lumetta::Theme::LIGHT : lumetta::Theme::DARK);
    QCOMPARE(bar->shadowEffect->color().alpha(), dark ? kTaskCommandShadowAlphaDark : kTaskCommandShadowAlphaLight);
    // A widget deletes its old graphics effect when it is given a new one, so the guarded pointer
    // turns null as soon as the shadow is replaced.
    QPointer<QGraphicsEffect> first = bar->shadowEffect;
    bar->setShadowEffect(10, QPointF(0, 2));
    QVERIFY(first.isNull());
    QCOMPARE(bar->graphicsEffect(), bar->shadowEffect);
    QCOMPARE(bar->shadowEffect->blurRadius(), 10.0);
}

void tst_TaskCardView::downloadingBarNeverShowsRestart()
{
    Window window;
    auto *list = new DownloadingTaskView(&window);
    list->resize(800, 400);
    const TaskPtr running = m_fixture.makeTask("running");
    list->addTask(running);
    window.show();
    const QStringList expected{"Delete", "Select All", "Cancel"};

    list->findCard(running)->setChecked(true);
    QVERIFY(list->commandView->isVisible());
    QCOMPARE(shownCommands(*list->commandView), expected);
    // The bar lays its buttons out again at every resize.
    list->commandView->bar->resize(list->commandView->bar->width() + 1, list->commandView->bar->height());
    list->commandView->resize(list->commandView->width() + 40, list->commandView->height());
    QCoreApplication::processEvents();
    QCOMPARE(shownCommands(*list->commandView), expected);
    QVERIFY(!list->commandView->bar->moreButton->isVisible());
    // Hides the bar and brings it back with a new selection, since showing it again must not bring
    // Restart back either.
    list->commandView->cancelAction->trigger();
    list->findCard(running)->setChecked(true);
    QCOMPARE(shownCommands(*list->commandView), expected);
}

// With a bar of 301 by 70 the expected places are half the window less half the bar, each rounded
// down, and 20 px above the bottom edge. For 960 x 773 that is 480 - 150 = 330 and 773 - 70 - 20 =
// 683. Halving the difference instead would give 329, and the 961 wide row must come to 330 as
// well.
void tst_TaskCardView::barPlacement_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("960 x 773") << QSize(960, 773) << QPoint(330, 683);
    QTest::newRow("961 wide") << QSize(961, 773) << QPoint(330, 683);
    QTest::newRow("odd height") << QSize(800, 601) << QPoint(250, 511);
}

void tst_TaskCardView::barPlacement()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, position);
    Window host(window);
    auto *list = new StoredTaskCardView(TaskStatus::SUCCESS, &host);
    // A bar 301 px wide whose size hint is 70 px high.
    list->commandView->setFixedWidth(301);
    list->commandView->hBoxLayout->setContentsMargins(6, 10, 6, 10);
    // The expected heights are worked out from this hint, so a change in the buttons' size shows
    // here first and not as a wrong position.
    QCOMPARE(list->commandView->sizeHint().height(), 70);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Resizing the list is what places the bar, and it does so relative to the window and while
    // the bar is still hidden.
    list->resize(500, 300);
    QCOMPARE(list->commandView->pos(), position);
    QVERIFY(list->commandView->isHidden());
}

void tst_TaskCardView::stackFollowsShownList()
{
    // With no page there is no current list to ask, and the hints still have to be valid.
    TaskStackedWidget empty;
    QVERIFY(empty.sizeHint().isValid());
    QVERIFY(empty.minimumSizeHint().isValid());

    Window window;
    auto *stack = new TaskStackedWidget(&window);
    auto *shortList = new DownloadingTaskView;
    auto *longList = new StoredTaskCardView(TaskStatus::SUCCESS);
    // The lists are made without a parent and the stack takes ownership of them here. The first
    // one added becomes the current page.
    stack->addWidget(shortList);
    stack->addWidget(longList);
    shortList->addTask(m_fixture.makeTask("one"));
    for (int i = 0; i < 20; ++i)
        longList->addTask(m_fixture.makeTask(QString::number(i), TaskStatus::SUCCESS));
    window.show();

    // A plain stacked widget would report the largest of its pages; this one has to report the
    // current list, so a short list is not stretched to the height of a long one.
    QCOMPARE(stack->sizeHint(), shortList->sizeHint());
    QCOMPARE(stack->minimumSizeHint(), shortList->minimumSizeHint());
    // Makes sure the two lists really differ in height, as the comparisons before and after would
    // prove little otherwise.
    QVERIFY(stack->sizeHint().height() < longList->sizeHint().height());
    QSignalSpy changed(stack, &QStackedWidget::currentChanged);
    stack->setCurrentIndex(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(stack->sizeHint(), longList->sizeHint());
}

// Provides main with a widget application. The test class is declared in a source file, so the
// code moc generates for it has to be included below, or the program would not link.
QTEST_MAIN(tst_TaskCardView)
#include "tst_task_card_view.moc"
