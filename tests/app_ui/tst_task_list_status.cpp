// What the task page says of the list on show, from what it knows of it: the
// empty-state card's words and whether it shows, and the bar over a stored
// list that could not be read whole.
#include "task_page_fixture.h"

#include "app/components/empty_status_widget.h"
#include "app/components/task_list_status.h"

#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QScrollArea>
#include <QtTest>

using namespace cadmora;

namespace {

// These three texts are compared character for character with the card's label or built into the
// expected bar, so a change of wording in the component has to be made here as well.
const QString kNoTasks = QStringLiteral("Currently no download tasks");
const QString kWaiting = QStringLiteral("The task history is waiting for the database");
const QString kReason = QStringLiteral("disk I/O error");

// Both placeholders are filled by a single arg call, so a percent sign inside the reason would not
// be taken for a placeholder. The word passed in becomes the kind of task: "failed" gives "Some
// failed tasks could not be read".
QString incomplete(const char *which)
{
    return QStringLiteral("Some %1 tasks could not be read from the database (%2), so this list is not complete. It "
                          "is read again each time you show it.")
        .arg(QLatin1String(which), kReason);
}

// The contents of the bars not closed, oldest first.
QStringList barsOf(QWidget *page)
{
    // Only direct children of the page are looked at, so a bar given any other parent would go
    // uncounted.
    QStringList contents;
    for (InfoBar *bar : page->findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
        // isHidden asks about the bar itself, not its window, and leaves out a bar that is hidden
        // but not yet deleted.
        if (!bar->isHidden())
            contents << bar->content;
    }
    return contents;
}

// A page on the screen with what tells of its list.
struct Page
{
    Page()
    {
        area.resize(800, 600);
        area.show();
    }

    // The area must stay declared before the status, which takes its address on construction and
    // is destroyed before it.
    QScrollArea area;
    TaskListStatus status{&area};
};

} // namespace

// One fixture serves all the rows, while each row makes its own Page; the deletes are flushed
// after every row so that widgets awaiting deletion do not last into the next.
class tst_TaskListStatus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.start(false)); }
    void cleanupTestCase() { m_fixture.stop(); }
    void cleanup() { taskpage::flushDeletes(); }

    void tells_data();
    void tells();
    void oneBarForTheListOnShow();

private:
    taskpage::Fixture m_fixture;
};

// In these rows a failure picks the "cannot be read" text, otherwise an unread list picks the
// waiting text, and the rest say there are no tasks. The text is expected even where the card
// stays hidden.
void tst_TaskListStatus::tells_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("unread");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<bool>("cardShown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bar"); // empty: none

    QTest::newRow("downloading, empty") << false << false << true << false << "" << false << true << kNoTasks << "";
    QTest::newRow("downloading, with rows")
        << false << false << false << false << "" << false << false << kNoTasks << "";
    QTest::newRow("downloading, empty while the history waits")
        << false << false << true << false << "" << true << true << kNoTasks << "";
    // An empty list alone does not show the card here: with no answer, no failure and no wait
    // there is nothing to tell yet.
    QTest::newRow("stored, before its first answer")
        << true << true << true << true << "" << false << false << kWaiting << "";
    QTest::newRow("stored, before its first answer, waiting")
        << true << true << true << true << "" << true << true << kWaiting << "";
    // Waiting does not change the words once the list has been read; it is the unread flag that
    // brings the waiting text.
    QTest::newRow("stored, read and empty") << true << false << true << false << "" << true << true << kNoTasks << "";
    QTest::newRow("stored, read with rows") << true << true << false << false << "" << false << false << kNoTasks
                                            << "";
    const QString unreadable = QStringLiteral("The task history cannot be read (%1)").arg(kReason);
    QTest::newRow("unreadable, empty") << true << true << true << true << kReason << false << true << unreadable
                                       << "";
    // A known failure outranks the wait, so the card gives the reason.
    QTest::newRow("unreadable, empty while waiting")
        << true << false << true << true << kReason << true << true << unreadable << "";
    // With rows on show the card stays hidden and the bar carries the reason instead.
    QTest::newRow("finished, not read whole")
        << true << true << false << false << kReason << false << false << unreadable << incomplete("finished");
    QTest::newRow("failed, not read whole")
        << true << false << false << false << kReason << false << false << unreadable << incomplete("failed");
}

void tst_TaskListStatus::tells()
{
    QFETCH(bool, stored);
    QFETCH(bool, finished);
    QFETCH(bool, empty);
    QFETCH(bool, unread);
    QFETCH(QString, failure);
    QFETCH(bool, waiting);
    QFETCH(bool, cardShown);
    QFETCH(QString, text);
    QFETCH(QString, bar);

    Page page;
    // The card's isVisible is true only when its ancestors are visible too, so the page has to be
    // on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    QWidget list;
    TaskListStatus::Shown shown;
    shown.list = &list;
    shown.empty = empty;
    shown.stored = stored;
    shown.finished = finished;
    shown.unread = unread;
    shown.readFailure = failure;
    shown.historyWaiting = waiting;
    page.status.tell(shown);

    QCOMPARE(page.status.card()->isVisible(), cardShown);
    QCOMPARE(page.status.card()->label->text(), text);
    // An empty column means no bar at all, so it becomes an empty list and not a list holding one
    // empty string.
    QCOMPARE(barsOf(&page.area), bar.isEmpty() ? QStringList() : QStringList{bar});
}

// A list not read whole is told once while it is on show, however often the
// page looks again; another such list on show has the bar to itself, and a
// list read whole has none.
void tst_TaskListStatus::oneBarForTheListOnShow()
{
    Page page;
    QVERIFY(QTest::qWaitForWindowExposed(&page.area));
    QWidget finishedList;
    QWidget failedList;

    TaskListStatus::Shown finished;
    finished.list = &finishedList;
    finished.stored = true;
    finished.finished = true;
    finished.readFailure = kReason;
    // The copy carries over the stored flag and the reason; only the list and its kind differ.
    TaskListStatus::Shown failed = finished;
    failed.list = &failedList;
    failed.finished = false;

    // Telling the same thing twice must leave one bar: a second one would make the compared list
    // two entries long.
    page.status.tell(finished);
    page.status.tell(finished);
    QCOMPARE(barsOf(&page.area), QStringList{incomplete("finished")});
    page.status.tell(failed);
    // The older bar may take a moment to go, so the comparison is retried until only the new one
    // is left.
    QTRY_COMPARE(barsOf(&page.area), QStringList{incomplete("failed")});
    // Without a reason the same list counts as read whole, and its bar has to go with none taking
    // its place.
    failed.readFailure.clear();
    page.status.tell(failed);
    QTRY_COMPARE(barsOf(&page.area), QStringList());
}

QTEST_MAIN(tst_TaskListStatus)
#include "tst_task_list_status.moc"
