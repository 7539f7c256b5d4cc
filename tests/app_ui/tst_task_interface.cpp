#include "task_page_fixture.h"
#include "colour_probe.h"

#include "app/common/logger.h"
#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/signal_bus.h"
#include "app/components/empty_status_widget.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/downloading_task_card_base.h"
#include "app/components/task_cards/ended_task_card_base.h"
#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_cards/task_cover.h"
#include "app/components/task_cards/untold_downloading_task_card.h"
#include "app/components/task_cards/vod_downloading_task_card.h"
#include "app/components/spared_videos_bar.h"
#include "app/service/download_task_service.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/downloading_task_view.h"
#include "app/view/task_interface.h"

#include "app/store/kept_writes/kept_writes_file.h"

#include "support/http_test_server.h"
#include "support/log_tail.h"
#include "support/runs_ended.h"
#include "support/standin_scenario.h"
#include "support/store_lock.h"
#include "support/stored_rows.h"
#include "support/stream_fixtures.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/progress_bar.h"

#include <QScopeGuard>
#include <QScrollBar>
#include <QUuid>

#include <optional>
#include <utility>

using namespace cadmora;
using testsupport::processRuns;
using taskpage::answerDelete;
using taskpage::flushDeletes;
using testsupport::Scenario;
using taskpage::touch;

namespace {

const QString kStandin = QStringLiteral(CADMORA_STANDIN_DOWNLOADER);

// The bars told on the parent: in sight, or waiting in its band behind the one on show.
QList<InfoBar *> barsOf(QWidget *parent)
{
    const lumetta::InfoBarArea *band = lumetta::InfoBarArea::of(parent);
    QList<InfoBar *> bars;
    for (InfoBar *bar : parent->findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible() || (band && band->holds(bar)))
            bars << bar;
    }
    return bars;
}

QStringList names(const TaskCardView *list)
{
    QStringList result;
    for (const auto &row : list->rows)
        result << row->fileName();
    return result;
}

// The card of the list's top row, with the list on show.
template <class Card>
Card *topCard(TaskInterface *page, TaskCardView *list)
{
    if (page->stackedWidget->currentWidget() != list)
        page->stackedWidget->setCurrentWidget(list);
    TaskCardBase *card = nullptr;
    // A card that does not come shows as none: the caller's checks fail.
    (void)QTest::qWaitFor([&] { return (card = list->findCard(list->taskAt(0))) != nullptr; }, 5000);
    return qobject_cast<Card *>(card);
}

// A start of the program of its own on the fixture's store: its store
// thread serves the requests in the fixture's place, keeps its waiting writes
// in `keptPath`, and is followed as the main window follows it.
class OwnStart
{
public:
    OwnStart(DatabaseThread *fixtureStore, const QString &keptPath)
        : m_fixtureStore(fixtureStore)
    {
        QObject::disconnect(sqlSignalBus(), &SqlSignalBus::fetchDataSig, fixtureStore, nullptr);
        thread = std::make_unique<DatabaseThread>(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        thread->keepWritesIn(keptPath);
        QObject::connect(thread.get(), &DatabaseThread::keptWriteStored, downloadTaskService(),
                         &DownloadTaskService::removeKeptDeleteFiles);
    }
    ~OwnStart()
    {
        thread.reset();
        QObject::connect(sqlSignalBus(), &SqlSignalBus::fetchDataSig, m_fixtureStore, &DatabaseThread::onFetchData,
                         Qt::DirectConnection);
    }
    OwnStart(const OwnStart &) = delete;
    OwnStart &operator=(const OwnStart &) = delete;

    void follow(TaskInterface *page)
    {
        QObject::connect(thread.get(), &DatabaseThread::keptTasksStoredLater, page, &TaskInterface::showStoredLater);
        QObject::connect(thread.get(), &DatabaseThread::keptTasksDeletedLater, page,
                         &TaskInterface::dropDeletedLater);
        QObject::connect(thread.get(), &DatabaseThread::tasksDeletedElsewhere, page,
                         &TaskInterface::dropDeletedLater);
    }
    // The quit of that start: what waits is kept for the next.
    void quit()
    {
        thread->keepWaitingWrites();
        thread->shutdown(300);
        thread.reset();
    }

    std::unique_ptr<DatabaseThread> thread;

private:
    DatabaseThread *m_fixtureStore;
};

// When the End key is pressed in a list that reads a long history.
enum class EndPressed { AfterLoad, WhileLoading, WithLastPage };

} // namespace

Q_DECLARE_METATYPE(EndPressed)

class tst_TaskInterface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startState();
    void emptyCardPlacement_data();
    void emptyCardPlacement();
    void followsTheService_data();
    void followsTheService();
    void switchingListsEndsSelection();
    void selectionBarLeavesTheLastCardInSight_data();
    void selectionBarLeavesTheLastCardInSight();
    void commandBarAboveTheBand();
    void scrollRangeFollowsShownList();
    void openFailedOnThePage();

    void storedListBeforeItsAnswer();
    void historyThatCannotBeRead_data();
    void historyThatCannotBeRead();
    void historyScrollsToTheOldest();
    void checkStaysWithItsTask();
    void selectAllAndDeleteEveryStoredTask();
    void selectAllAndDeleteWhileLoading_data();
    void selectAllAndDeleteWhileLoading();
    void selectAllAgainKeepsWhatEndedAfterDelete_data();
    void selectAllAgainKeepsWhatEndedAfterDelete();
    void homeAndEnd_data();
    void homeAndEnd();
    void resizeKeepsTheTopRow_data();
    void resizeKeepsTheTopRow();
    void deleteAfterItsCardMovedOn_data();
    void deleteAfterItsCardMovedOn();
    void restartFromARecycledCard();
    void coverSavedOffScreen();
    void progressOffScreen_data();
    void progressOffScreen();
    void themeReachesCardsShownLater();
    void eachListKeepsItsScrollPosition();

    void onDemandDownload();
    void failedDownloadOpensLog();
    void deleteRunningDownload_data();
    void deleteRunningDownload();
    void deleteSelectedRunningDownloads();
    void finishLiveRecordingTask_data();
    void finishLiveRecordingTask();
    void kindToldByTheDownloader_data();
    void kindToldByTheDownloader();
    void downloadEndsWhileDeleteAsks_data();
    void downloadEndsWhileDeleteAsks();
    void liveRecordingOffScreenCanBeStopped();
    void stopAfterItsCardMovedOn();
    void lateStartFailure();
    void restart_data();
    void restart();
    void restartOfManySelected_data();
    void restartOfManySelected();
    void translated_data();
    void translated();
    void sparedVideosAreTold_data();
    void sparedVideosAreTold();
    void videosThatCouldNotGoAreToldWhy_data();
    void videosThatCouldNotGoAreToldWhy();
    void sparedVideosCountEachFileOnce_data();
    void sparedVideosCountEachFileOnce();
    void sparedVideosBarIsThatDeletesAlone_data();
    void sparedVideosBarIsThatDeletesAlone();
    void videosGoOnceTheDeleteIsStored_data();
    void videosGoOnceTheDeleteIsStored();
    void pageGoesWhileItsDeleteTakesRowsIn();
    void keptWritesReadLaterShowInTheLists_data();
    void keptWritesReadLaterShowInTheLists();
    void deleteByAnotherCopyLeavesTheList();
    void keptDeleteRemovesItsFilesWhereStored_data();
    void keptDeleteRemovesItsFilesWhereStored();
    void refusedDeleteStaysInItsList_data();
    void refusedDeleteStaysInItsList();

private:
    QStringList options(const QString &address, const QString &name) const;
    TaskPtr start(const QString &address, const QString &name, bool live = false);
    // `count` finished tasks named "stored 00000" upwards, the later the newer,
    // stored before a new page is made, which loads them.
    QList<TaskPtr> storeAndReopen(int count, const std::function<void(Task &)> &more = {});
    void reopenPage();
    // A new page in a shown window of its own.
    void openPage();
    // Scrolls the page so that the row is at the top of the viewport, and
    // answers the row's card once it is on screen.
    TaskCardBase *scrollToRow(TaskCardView *list, int index);
    // `count` finished tasks of this session named "<prefix> 0" upwards, the
    // later the newer, on the Finished list on show.
    QList<TaskPtr> showFinished(int count, const QString &prefix);
    bool isOnScreen(QWidget *widget) const;
    // Finished tasks, oldest first, each "name:own" (its video is the file
    // of its name there now) or "name:earlier" (it saved a file of its name
    // whose place a later one took); `replaced`: names whose file is the
    // user's at the end. Their ids rise in that order, as the store reads
    // rows back by id. On the Finished list, read back from the store after a
    // restart when `stored`.
    QList<TaskPtr> showVideos(const QStringList &tasks, const QStringList &replaced, bool stored);
    // The "title / content" of each bar on the page.
    QStringList barTexts() const;
    QString streamUrl(const char *path) const
    {
        return m_server->url("/" + QString::fromLatin1(path)).toString();
    }

    taskpage::Fixture m_fixture;
    testsupport::HttpTestServer *m_server = nullptr;
    std::unique_ptr<QWidget> m_window;
    TaskInterface *m_page = nullptr;
};

void tst_TaskInterface::initTestCase()
{
    QVERIFY(m_fixture.start(true));
    const QString streams = m_fixture.filePath(QStringLiteral("streams"));
    QVERIFY(QDir().mkpath(streams));
    const QString made = testsupport::makeStreamFixtures(streams);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    m_server = new testsupport::HttpTestServer(streams);
    QVERIFY(m_server->start());
    cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram());
}

void tst_TaskInterface::cleanupTestCase()
{
    QVERIFY(testsupport::endRuns());
    m_window.reset();
    delete m_server;
    m_fixture.stop();
}

// Every case has the page as the main window has it: in a window of its own,
// with the stored lists answered.
void tst_TaskInterface::init()
{
    lumetta::setTheme(lumetta::Theme::LIGHT);
    cfg().set(cfg().z3i8zePath, kStandin);
    // Each page starts without stored tasks; requests are served in order,
    // so the lists' own requests see the emptied table.
    sqlRequest(QStringLiteral("taskService"), QStringLiteral("clearTable"));
    openPage();
}

void tst_TaskInterface::cleanup()
{
    QVERIFY(testsupport::endRuns());
    m_window.reset();
    m_page = nullptr;
    flushDeletes();
}

QStringList tst_TaskInterface::options(const QString &address, const QString &name) const
{
    return {address,
            Z3I8ZECommand::SAVE_NAME.command(name),
            Z3I8ZECommand::SAVE_DIR.command(m_fixture.saveFolder()),
            Z3I8ZECommand::TMP_DIR.command(m_fixture.saveFolder()),
            Z3I8ZECommand::THREAD_COUNT.command(4)};
}

TaskPtr tst_TaskInterface::start(const QString &address, const QString &name, bool live)
{
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QStringList list = options(address, name);
    if (live)
        list << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    if (!z3i8zeService()->startRun(list) || created.isEmpty())
        return nullptr;
    return created.first().first().value<TaskPtr>();
}

void tst_TaskInterface::reopenPage()
{
    m_window.reset();
    flushDeletes();
    openPage();
}

void tst_TaskInterface::openPage()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 800);
    m_page = new TaskInterface(m_window.get());
    m_page->resize(800, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

QList<TaskPtr> tst_TaskInterface::storeAndReopen(int count, const std::function<void(Task &)> &more)
{
    QList<TaskPtr> tasks;
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < count; ++i) {
        TaskPtr task = m_fixture.makeTask(QStringLiteral("stored %1").arg(i, 5, 10, QLatin1Char('0')),
                                          TaskStatus::SUCCESS);
        task->createTime = base.addSecs(i);
        if (more)
            more(*task);
        tasks << task;
    }
    if (!taskpage::Fixture::store(tasks))
        return {};
    reopenPage();
    m_page->stackedWidget->setCurrentIndex(1);
    return tasks;
}

QList<TaskPtr> tst_TaskInterface::showFinished(int count, const QString &prefix)
{
    QList<TaskPtr> tasks;
    for (int i = 0; i < count; ++i) {
        tasks << m_fixture.makeTask(QStringLiteral("%1 %2").arg(prefix).arg(i), TaskStatus::SUCCESS);
        m_page->successTaskView->addTask(tasks.last());
    }
    m_page->stackedWidget->setCurrentIndex(1);
    return tasks;
}

TaskCardBase *tst_TaskInterface::scrollToRow(TaskCardView *list, int index)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect row = list->rowRect(index);
    m_page->verticalScrollBar()->setValue(list->mapTo(m_page->widget(), row.topLeft()).y());
    TaskCardBase *card = nullptr;
    (void)QTest::qWaitFor([&] { return (card = list->findCard(list->taskAt(index))) && isOnScreen(card); }, 5000);
    return card;
}

bool tst_TaskInterface::isOnScreen(QWidget *widget) const
{
    if (!widget->isVisible())
        return false;
    const QRect place(widget->mapTo(m_page->viewport(), QPoint(0, 0)), widget->size());
    return m_page->viewport()->rect().intersects(place);
}

void tst_TaskInterface::startState()
{
    QCOMPARE(m_page->objectName(), QStringLiteral("Task"));
    QCOMPARE(m_page->titleLabel->text(), QStringLiteral("Task"));
    QCOMPARE(m_page->stackedWidget->currentIndex(), 0);
    QCOMPARE(m_page->stackedWidget->currentWidget(), m_page->downloadingTaskView);
    QCOMPARE(m_page->pivot->currentRouteKey(), QStringLiteral("downloading"));
    for (int i = 0; i < 3; ++i) {
        const QString key = QStringList{"downloading", "finished", "failed"}.at(i);
        QCOMPARE(m_page->stackedWidget->widget(i)->objectName(), key);
        QVERIFY(m_page->pivot->widget(key));
    }
    QVERIFY(m_page->emptyStatusWidget->isVisible());
    QCOMPARE(m_page->emptyStatusWidget->label->text(), QStringLiteral("Currently no download tasks"));
    QCOMPARE(m_page->emptyStatusWidget->parentWidget(), m_page);
    QVERIFY(m_page->emptyStatusWidget->width() >= kEmptyStatusMinWidth);
    // The lists begin under the fixed band.
    QCOMPARE(m_page->viewport()->y(), 140);

    // Stored tasks of another list leave the empty card of this one.
    m_page->successTaskView->_loadTasks({m_fixture.makeTask("stored", TaskStatus::SUCCESS)});
    QTRY_VERIFY(!m_page->successTaskView->isLoading());
    QVERIFY(m_page->emptyStatusWidget->isVisible());
}

void tst_TaskInterface::emptyCardPlacement_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("card");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("800 x 600, odd card") << QSize(800, 600) << QSize(201, 101) << QPoint(299, 250);
    QTest::newRow("odd page") << QSize(801, 601) << QSize(201, 101) << QPoint(300, 250);
    QTest::newRow("even card") << QSize(800, 800) << QSize(200, 150) << QPoint(300, 325);
    QTest::newRow("centred just under the header") << QSize(800, 426) << QSize(200, 146) << QPoint(300, 140);
    // A page as low as a 200 % zoom leaves it: centred on the list's area
    // under the header (140 px) instead of over the list selector.
    QTest::newRow("too low to centre") << QSize(568, 352) << QSize(201, 146) << QPoint(183, 168);
    QTest::newRow("list lower than the card") << QSize(568, 250) << QSize(201, 146) << QPoint(183, 140);
}

void tst_TaskInterface::emptyCardPlacement()
{
    QFETCH(QSize, page);
    QFETCH(QSize, card);
    QFETCH(QPoint, position);
    m_page->emptyStatusWidget->setFixedSize(card);
    m_page->resize(page - QSize(10, 10));
    m_page->resize(page);
    QTRY_COMPARE(m_page->emptyStatusWidget->pos(), position);
}

void tst_TaskInterface::followsTheService_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("counts"); // downloading, finished, failed
    QTest::addColumn<bool>("emptyShown");

    QTest::newRow("created") << 0 << QStringList{"create"} << QList<int>{1, 0, 0} << false;
    QTest::newRow("created while Finished is shown") << 1 << QStringList{"create"} << QList<int>{1, 0, 0} << true;
    QTest::newRow("last download finishes") << 0 << QStringList{"create", "finish"} << QList<int>{0, 1, 0} << true;
    QTest::newRow("finished, Finished shown") << 1 << QStringList{"create", "finish"} << QList<int>{0, 1, 0}
                                              << false;
    QTest::newRow("failed") << 2 << QStringList{"create", "fail"} << QList<int>{0, 0, 1} << false;
    QTest::newRow("card already gone (stopped)") << 1 << QStringList{"finish"} << QList<int>{0, 1, 0} << false;
    QTest::newRow("records and covers without a card") << 0 << QStringList{"vod", "live", "cover"}
                                                       << QList<int>{0, 0, 0} << true;
}

// The page's answers to the service's signals, given straight from the service.
void tst_TaskInterface::followsTheService()
{
    QFETCH(int, shown);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, counts);
    QFETCH(bool, emptyShown);

    m_page->stackedWidget->setCurrentIndex(shown);
    const TaskPtr task = m_fixture.makeTask("signalled");
    Z3I8ZEService *service = z3i8zeService();
    for (const QString &step : std::as_const(steps)) {
        if (step == "create")
            emit service->taskCreated(task);
        else if (step == "finish")
            emit service->taskEnded(task, true, QString());
        else if (step == "fail")
            emit service->taskEnded(task, false, QStringLiteral("crashed"));
        else if (step == "vod")
            emit service->progressChanged(task, VODDownloadProgressInfo{1, 2, "1MB/s", "0", "1MB", "2MB"});
        else if (step == "live")
            emit service->progressChanged(task, LiveDownloadProgressInfo{"Waiting", "-", 1, "00m01s", "1m"});
        else if (step == "cover")
            emit service->coverSaved(task);
    }
    QCOMPARE((QList<int>{m_page->downloadingTaskView->count(), m_page->successTaskView->count(),
                         m_page->failedTaskView->count()}),
             counts);
    QCOMPARE(m_page->emptyStatusWidget->isVisible(), emptyShown);

    if (shown != 0 && counts.first() == 1) {
        m_page->pivot->setCurrentItem(QStringLiteral("downloading"));
        QCOMPARE(m_page->stackedWidget->currentIndex(), 0);
        QVERIFY(!m_page->emptyStatusWidget->isVisible());
    }
}

void tst_TaskInterface::selectionBarLeavesTheLastCardInSight_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("finished") << int(TaskStatus::SUCCESS);
    QTest::newRow("failed") << int(TaskStatus::FAILED);
}

// Scrolled to the end in selection mode, the last card's date stands above
// the floating bar, not under it; out of selection mode the room goes again.
void tst_TaskInterface::selectionBarLeavesTheLastCardInSight()
{
    QFETCH(int, status);
    const bool failed = status == int(TaskStatus::FAILED);
    StoredTaskCardView *list = failed ? m_page->failedTaskView : m_page->successTaskView;
    for (int i = 0; i < 20; ++i)
        list->addTask(m_fixture.makeTask(QStringLiteral("foot %1").arg(i), status));
    m_page->stackedWidget->setCurrentIndex(failed ? 2 : 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int before = list->height();

    topCard<TaskCardBase>(m_page, list)->setChecked(true);
    QVERIFY(list->commandView->isVisible());
    // The page's height follows in a later turn: scrolled to its end each time.
    QScrollBar *bar = m_page->verticalScrollBar();
    QRect date;
    const QRect floating = list->commandView->geometry();
    const auto dateAboveBar = [&] {
        bar->setValue(bar->maximum());
        auto *last = qobject_cast<EndedTaskCardBase *>(list->findCard(list->taskAt(list->count() - 1)));
        if (!last || !isOnScreen(last))
            return false;
        date = QRect(last->createTimeLabel->mapTo(m_window.get(), QPoint(0, 0)), last->createTimeLabel->size());
        return date.bottom() < floating.top();
    };
    QTRY_VERIFY2(dateAboveBar(),
                 qPrintable(QDebug::toString(date) + QStringLiteral(" under ") + QDebug::toString(floating)));

    list->setSelectionMode(false);
    QTRY_COMPARE(list->height(), before);
}

// The selection's command bar floats above the page's band at its foot, as
// bars come and go there.
void tst_TaskInterface::commandBarAboveTheBand()
{
    m_page->successTaskView->addTask(m_fixture.makeTask("f1", TaskStatus::SUCCESS));
    m_page->stackedWidget->setCurrentIndex(1);
    topCard<TaskCardBase>(m_page, m_page->successTaskView)->setChecked(true);
    TaskCommandBarView *bar = m_page->successTaskView->commandView;
    QVERIFY(bar->isVisible());
    const auto bottomIn = [&](const QWidget *widget) {
        return widget->mapTo(m_page->window(), QPoint(0, widget->height())).y();
    };
    const int alone = bottomIn(bar);
    QPointer<InfoBar> lasting = InfoBar::error(QStringLiteral("Cannot open the log"), QStringLiteral("/videos/a.log"),
                                               Qt::Vertical, true, -1, lumetta::InfoBarPosition::BOTTOM, m_page);
    lumetta::InfoBarArea *band = m_page->infoBarArea();
    QVERIFY(band->holds(lasting));
    const int bandTop = m_page->mapTo(m_page->window(), band->geometry().topLeft()).y();
    QVERIFY2(bottomIn(bar) <= bandTop, qPrintable(QStringLiteral("%1 below %2").arg(bottomIn(bar)).arg(bandTop)));
    lasting->close();
    QCOMPARE(bottomIn(bar), alone);
    m_page->successTaskView->setSelectionMode(false);
}

void tst_TaskInterface::switchingListsEndsSelection()
{
    for (const char *name : {"f1", "f2"})
        m_page->successTaskView->addTask(m_fixture.makeTask(name, TaskStatus::SUCCESS));
    m_page->downloadingTaskView->addTask(m_fixture.makeTask("d1"));
    m_page->stackedWidget->setCurrentIndex(1);
    QCOMPARE(m_page->pivot->currentRouteKey(), QStringLiteral("finished"));
    QVERIFY(!m_page->emptyStatusWidget->isVisible());

    topCard<TaskCardBase>(m_page, m_page->successTaskView)->setChecked(true);
    m_page->downloadingTaskView->setSelectionMode(true);
    QVERIFY(m_page->successTaskView->commandView->isVisible());

    // A click on a segment: every list leaves selection mode.
    m_page->pivot->setCurrentItem(QStringLiteral("failed"));
    QCOMPARE(m_page->stackedWidget->currentWidget(), m_page->failedTaskView);
    // Told once the list has read its rows from the store, on its own thread.
    QTRY_VERIFY(m_page->emptyStatusWidget->isVisible());
    for (TaskCardView *list : {static_cast<TaskCardView *>(m_page->downloadingTaskView),
                               static_cast<TaskCardView *>(m_page->successTaskView),
                               static_cast<TaskCardView *>(m_page->failedTaskView)}) {
        QVERIFY(!list->selection().isSelectionMode());
        QVERIFY(!list->commandView->isVisible());
        for (int i = 0; i < list->count(); ++i) {
            QVERIFY(!list->rows.at(i)->checked);
            if (TaskCardBase *card = list->findCard(list->taskAt(i)))
                QVERIFY(!card->checkBox->isVisible() && !card->isChecked());
        }
    }

    // The main window selects by index.
    m_page->stackedWidget->setCurrentIndex(0);
    QCOMPARE(m_page->pivot->currentRouteKey(), QStringLiteral("downloading"));
    QVERIFY(!m_page->emptyStatusWidget->isVisible());
}

void tst_TaskInterface::scrollRangeFollowsShownList()
{
    for (int i = 0; i < 3; ++i)
        m_page->downloadingTaskView->addTask(m_fixture.makeTask(QStringLiteral("short %1").arg(i)));
    for (int i = 0; i < 40; ++i)
        m_page->successTaskView->addTask(m_fixture.makeTask(QStringLiteral("long %1").arg(i), TaskStatus::SUCCESS));
    QScrollBar *bar = m_page->verticalScrollBar();
    QTRY_COMPARE(bar->maximum(), 0);
    m_page->pivot->setCurrentItem(QStringLiteral("finished"));
    QTRY_VERIFY(bar->maximum() > 1000);
    m_page->pivot->setCurrentItem(QStringLiteral("downloading"));
    QTRY_COMPARE(bar->maximum(), 0);
}

void tst_TaskInterface::openFailedOnThePage()
{
    m_page->successTaskView->addTask(m_fixture.makeTask("vanished", TaskStatus::SUCCESS));
    auto *card = topCard<SuccessTaskCard>(m_page, m_page->successTaskView);
    QVERIFY(card);
    card->openFolderButton->click();
    const QList<InfoBar *> bars = barsOf(m_page);
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->title, QStringLiteral("Open failed"));
    QVERIFY(barsOf(m_window.get()).isEmpty());
}

// ---------------------------------------------------------------- stored lists

// Until a stored list's first answer its empty card says nothing, not that
// the list has no tasks; the answer of an empty history then says so.
void tst_TaskInterface::storedListBeforeItsAnswer()
{
    m_window.reset();
    flushDeletes();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 800);
    m_page = new TaskInterface(m_window.get());
    m_page->resize(800, 800);
    // Answers come from the event loop, which has not run since the page asked.
    m_page->stackedWidget->setCurrentIndex(1);
    QVERIFY(m_page->successTaskView->isUnread());
    QVERIFY(m_page->emptyStatusWidget->isHidden());
    m_window->show();
    QTRY_VERIFY(!m_page->successTaskView->isUnread());
    QVERIFY(m_page->emptyStatusWidget->isVisible());
    QCOMPARE(m_page->emptyStatusWidget->label->text(), QStringLiteral("Currently no download tasks"));
}

void tst_TaskInterface::historyThatCannotBeRead_data()
{
    QTest::addColumn<int>("stored");
    // When the store stops being readable: before the first page, or after it.
    QTest::addColumn<bool>("afterFirstPage");
    QTest::addColumn<bool>("taskOfThisSession");
    QTest::newRow("nothing read") << 3 << false << false;
    QTest::newRow("after its first page") << kTaskFirstPageRows + 50 << true << false;
    QTest::newRow("beside a task of this session") << 3 << false << true;
}

// A stored list that cannot be read says so, with SQLite's reason: in its
// empty card when it shows no task, else in one bar. It never says that
// there are no tasks. Shown again once the store can be read, it is whole.
void tst_TaskInterface::historyThatCannotBeRead()
{
    QFETCH(int, stored);
    QFETCH(bool, afterFirstPage);
    QFETCH(bool, taskOfThisSession);

    // Another program takes the table away, as a damaged or replaced file would.
    bool aside = false;
    const auto putAside = [&](bool away) {
        aside = taskpage::Fixture::putTableAside(away) ? away : aside;
        return aside == away;
    };
    const auto restore = qScopeGuard([&] {
        if (aside)
            putAside(false);
    });
    QList<TaskPtr> tasks;
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < stored; ++i) {
        tasks << m_fixture.makeTask(QStringLiteral("stored %1").arg(i, 5, 10, QLatin1Char('0')), TaskStatus::SUCCESS);
        tasks.last()->createTime = base.addSecs(i);
    }
    QVERIFY(taskpage::Fixture::store(tasks));
    m_window.reset();
    flushDeletes();
    if (!afterFirstPage)
        QVERIFY(putAside(true));
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 800);
    m_page = new TaskInterface(m_window.get());
    m_page->resize(800, 800);
    StoredTaskCardView *list = m_page->successTaskView;
    if (afterFirstPage) {
        // Between the first page and the next one's request.
        connect(list, &StoredTaskCardView::rowsLoaded, m_page, [&] {
            if (!aside)
                QVERIFY(putAside(true));
        });
    }
    m_page->stackedWidget->setCurrentIndex(1);
    m_window->show();
    const QString reason = QStringLiteral("no such table: tbl_task");
    QTRY_COMPARE(list->readFailure(), reason);
    if (taskOfThisSession)
        emit z3i8zeService()->taskEnded(m_fixture.makeTask("this session", TaskStatus::SUCCESS), true, QString());

    const auto failureBars = [this] {
        QList<InfoBar *> bars;
        for (InfoBar *bar : barsOf(m_page)) {
            if (bar->title == QStringLiteral("Task history incomplete"))
                bars << bar;
        }
        return bars;
    };
    EmptyStatusWidget *card = m_page->emptyStatusWidget;
    if (list->count() == 0) {
        QVERIFY(card->isVisible());
        QCOMPARE(card->label->text(), QStringLiteral("The task history cannot be read (%1)").arg(reason));
        QVERIFY(failureBars().isEmpty());
    } else {
        QCOMPARE(list->count(), afterFirstPage ? kTaskFirstPageRows : 1);
        QVERIFY(!card->isVisible());
        QTRY_COMPARE(failureBars().size(), 1);
        QCOMPARE(failureBars().first()->content,
                 QStringLiteral("Some finished tasks could not be read from the database (%1), so this list is not "
                                "complete. It is read again each time you show it.")
                     .arg(reason));
    }

    // Shown again, still unreadable: said again, once.
    m_page->stackedWidget->setCurrentIndex(0);
    QTRY_VERIFY(failureBars().isEmpty());
    m_page->stackedWidget->setCurrentIndex(1);
    QTRY_VERIFY(!list->hasUnreadRows());
    QCOMPARE(list->readFailure(), reason);
    QCOMPARE(card->isVisible(), list->count() == 0);
    QTRY_COMPARE(failureBars().size(), list->count() == 0 ? 0 : 1);

    // The store can be read again: the next showing reads the rest.
    QVERIFY(putAside(false));
    m_page->stackedWidget->setCurrentIndex(2);
    m_page->stackedWidget->setCurrentIndex(1);
    QTRY_VERIFY(list->readFailure().isEmpty() && !list->hasUnreadRows() && !list->isLoading());
    // A task that ended after the failed answer stays above the history.
    QStringList expected;
    if (taskOfThisSession)
        expected << QStringLiteral("this session");
    for (auto it = tasks.crbegin(); it != tasks.crend(); ++it)
        expected << (*it)->fileName;
    QCOMPARE(names(list), expected);
    QVERIFY(!card->isVisible());
    QTRY_VERIFY(failureBars().isEmpty());
}

// ---------------------------------------------------------------- long histories

// Ten thousand stored tasks: the page's range is the whole list's, its end
// shows the oldest task, and only a screenful of cards exists on the way.
void tst_TaskInterface::historyScrollsToTheOldest()
{
    const QList<TaskPtr> stored = storeAndReopen(10000);
    QCOMPARE(stored.size(), 10000);
    TaskCardView *list = m_page->successTaskView;
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == 10000 && !m_page->successTaskView->isLoading(), 60000);
    QCOMPARE(list->taskAt(0)->fileName, QStringLiteral("stored 09999"));

    // The range follows once the layouts have taken the last page in.
    QScrollBar *bar = m_page->verticalScrollBar();
    const QRect last = list->rowRect(list->count() - 1);
    QTRY_COMPARE(list->height(), last.bottom() + 1);
    QCOMPARE(bar->maximum(), list->height() - m_page->viewport()->height());
    bar->setValue(bar->maximum());
    TaskCardBase *oldest = nullptr;
    QTRY_VERIFY((oldest = list->findCard(list->taskAt(list->count() - 1))) && isOnScreen(oldest));
    QCOMPARE(static_cast<SuccessTaskCard *>(oldest)->fileNameLabel->text(), QStringLiteral("stored 00000"));
    QCOMPARE(oldest->geometry(), last);
    QVERIFY(list->findChildren<TaskCardBase *>().size() < 40);
}

// A check belongs to its task: its card goes to other rows and back.
void tst_TaskInterface::checkStaysWithItsTask()
{
    const QList<TaskPtr> tasks = showFinished(200, QStringLiteral("row"));
    TaskCardView *list = m_page->successTaskView;
    QPointer<TaskCardBase> top = scrollToRow(list, 0);
    QVERIFY(top);
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(200, 10));
    QVERIFY(list->selection().isSelectionMode());
    QCOMPARE(list->selection().count(), 1);

    TaskCardBase *far = scrollToRow(list, 150);
    QVERIFY(far);
    QVERIFY(!list->findCard(tasks.last()));
    for (int i = 140; i < 160; ++i) {
        if (TaskCardBase *card = list->findCard(list->taskAt(i)))
            QVERIFY(card->checkBox->isVisible() && !card->isChecked());
    }
    // The first card shows another row by now, or none.
    QVERIFY(!top || top->task != list->taskAt(0));

    TaskCardBase *back = scrollToRow(list, 0);
    QVERIFY(back);
    QVERIFY(back->isChecked());
    QVERIFY(!list->findCard(list->taskAt(1))->isChecked());
    QCOMPARE(list->selection().count(), 1);
    QVERIFY(list->commandView->isVisible());
}

// Select All reaches rows never shown; one confirmed Delete takes them all,
// from the list and from the store.
void tst_TaskInterface::selectAllAndDeleteEveryStoredTask()
{
    QVERIFY(storeAndReopen(10000).size() == 10000);
    TaskCardView *list = m_page->successTaskView;
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == 10000 && !m_page->successTaskView->isLoading(), 60000);
    TaskCardBase *top = scrollToRow(list, 0);
    QVERIFY(top);
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(200, 10));
    QSignalSpy counted(list, &TaskCardView::cardCountChanged);
    list->commandView->selectAllAction->trigger();
    QCOMPARE(list->selection().count(), 10000);

    answerDelete(m_window.get(), true, false);
    list->commandView->deleteAction->trigger();
    QCOMPARE(list->count(), 0);
    QCOMPARE(counted.count(), 10000);
    QCOMPARE(counted.last().first().toInt(), 0);
    QVERIFY(!list->selection().isSelectionMode());
    QVERIFY(!list->commandView->isVisible());
    QVERIFY(m_page->emptyStatusWidget->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedRows(), 0, 30000);
}

void tst_TaskInterface::selectAllAndDeleteWhileLoading_data()
{
    QTest::addColumn<bool>("removeFile");
    QTest::newRow("files kept") << false;
    QTest::newRow("files removed") << true;
}

// Select All while a long history is still coming in takes every stored task
// of the list, those not read yet too: Delete empties the list and the store.
// A task that ends after Select All was not in the list then and stays.
void tst_TaskInterface::selectAllAndDeleteWhileLoading()
{
    QFETCH(bool, removeFile);
    constexpr int kStored = 20000;
    const QDir save(m_fixture.saveFolder());
    // The newest is read first, the oldest last.
    const QStringList withVideo{"stored 00000", "stored 00001", "stored 19999"};
    QCOMPARE(storeAndReopen(kStored,
                            [&withVideo](Task &task) {
                                if (withVideo.contains(task.fileName))
                                    taskpage::saveVideo(task);
                            })
                 .size(),
             kStored);
    StoredTaskCardView *list = m_page->successTaskView;

    const TaskPtr before = m_fixture.makeTask("ended before Select All");
    const TaskPtr after = m_fixture.makeTask("ended after Select All");
    for (const TaskPtr &task : {before, after})
        taskpage::saveVideo(*task);
    const auto end = [](const TaskPtr &task) {
        emit z3i8zeService()->taskEnded(task, true, QString());
        task->success();
        sqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), nullptr,
                   {{QStringLiteral("task"), QVariant::fromValue(task)}});
    };
    bool selected = false;
    bool loadingAtDelete = false;
    bool deleted = false;
    connect(list, &StoredTaskCardView::rowsLoaded, list, [&] {
        if (std::exchange(selected, true))
            return;
        end(before);
        list->selectAll();
        end(after);
        QTimer::singleShot(0, list, [&] {
            loadingAtDelete = list->isLoading();
            answerDelete(m_window.get(), true, removeFile);
            list->commandView->deleteAction->trigger();
            deleted = true;
        });
    });
    QTRY_VERIFY_WITH_TIMEOUT(deleted && !list->isLoading(), 60000);
    QVERIFY(loadingAtDelete);
    QCOMPARE(names(list), QStringList{after->fileName});
    QVERIFY(!list->selection().isSelectionMode());
    QVERIFY(!list->rows.find(after->id)->checked);

    // Every request before this one has been served.
    QCOMPARE(taskpage::Fixture::ask(QStringLiteral("count")).toInt(), 1);
    QCOMPARE(testsupport::storedStatus(after->id), TaskStatus::SUCCESS);
    QCOMPARE(testsupport::storedStatus(before->id), -1);
    QVERIFY(testsupport::removalsDone());
    for (const QString &name : withVideo)
        QCOMPARE(QFileInfo::exists(save.filePath(name + ".mp4")), !removeFile);
    QCOMPARE(QFileInfo::exists(save.filePath(before->fileName + ".mp4")), !removeFile);
    QVERIFY(QFileInfo::exists(save.filePath(after->fileName + ".mp4")));
}

void tst_TaskInterface::selectAllAgainKeepsWhatEndedAfterDelete_data()
{
    selectAllAndDeleteWhileLoading_data();
}

// A Delete of everything while the history comes in goes on with the rows
// still to be read. A task that ends meanwhile is on screen: a second Select
// All does not hand it to that Delete when its stored row comes in later.
void tst_TaskInterface::selectAllAgainKeepsWhatEndedAfterDelete()
{
    QFETCH(bool, removeFile);
    constexpr int kStored = 20000;
    const QDir save(m_fixture.saveFolder());
    QCOMPARE(storeAndReopen(kStored).size(), kStored);
    StoredTaskCardView *list = m_page->successTaskView;

    // Started before every stored task: its stored row is read last.
    const TaskPtr ended = m_fixture.makeTask("ended after Delete");
    ended->createTime = QDateTime::currentDateTime().addDays(-2);
    touch(save.filePath(ended->fileName + ".mp4"));
    bool started = false;
    bool loadingAtEnd = false;
    bool done = false;
    connect(list, &StoredTaskCardView::rowsLoaded, list, [&] {
        if (std::exchange(started, true))
            return;
        list->selectAll();
        QTimer::singleShot(0, list, [&] {
            answerDelete(m_window.get(), true, removeFile);
            list->commandView->deleteAction->trigger();
            emit z3i8zeService()->taskEnded(ended, true, QString());
            ended->success();
            sqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), nullptr,
                       {{QStringLiteral("task"), QVariant::fromValue(ended)}});
            list->selectAll();
            loadingAtEnd = list->hasUnreadRows();
            done = true;
        });
    });
    QTRY_VERIFY_WITH_TIMEOUT(done && !list->isLoading(), 60000);
    QVERIFY(loadingAtEnd);
    QVERIFY(list->rows.find(ended->id));
    QVERIFY(!names(list).isEmpty());
    for (const QString &name : names(list))
        QCOMPARE(name, ended->fileName);

    QCOMPARE(taskpage::Fixture::ask(QStringLiteral("count")).toInt(), 1);
    QCOMPARE(testsupport::storedStatus(ended->id), TaskStatus::SUCCESS);
    QVERIFY(QFileInfo::exists(save.filePath(ended->fileName + ".mp4")));
}

void tst_TaskInterface::homeAndEnd_data()
{
    QTest::addColumn<EndPressed>("when");
    QTest::newRow("history read") << EndPressed::AfterLoad;
    QTest::newRow("history still coming in") << EndPressed::WhileLoading;
    QTest::newRow("last page just in") << EndPressed::WithLastPage;
}

// Home and End go to the newest and the oldest task of the list on show; End
// pressed while the history still comes in means the end of all of it, and
// End in the turn the last rows came in goes past them too.
void tst_TaskInterface::homeAndEnd()
{
    QFETCH(EndPressed, when);
    constexpr int kStored = 10000;
    QCOMPARE(storeAndReopen(kStored).size(), kStored);
    StoredTaskCardView *list = m_page->successTaskView;
    bool pressed = false;
    bool loadingAtEnd = false;
    const auto pressEnd = [&] {
        pressed = true;
        loadingAtEnd = list->isLoading() && list->count() < kStored;
        QTest::keyClick(list, Qt::Key_End);
    };
    if (when == EndPressed::WhileLoading) {
        connect(list, &StoredTaskCardView::rowsLoaded, list, [&] {
            if (!pressed)
                pressEnd();
        });
    } else if (when == EndPressed::WithLastPage) {
        // The load ends in the turn the store says there is no more.
        connect(list, &TaskCardView::cardCountChanged, list, [&] {
            if (!pressed && !list->isLoading())
                pressEnd();
        });
    }
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == kStored && !list->isLoading(), 60000);
    QCOMPARE(loadingAtEnd, when == EndPressed::WhileLoading);
    if (when == EndPressed::AfterLoad)
        QTest::keyClick(list, Qt::Key_End);
    else
        QVERIFY(pressed);

    QScrollBar *bar = m_page->verticalScrollBar();
    TaskCardBase *card = nullptr;
    QTRY_VERIFY((card = list->findCard(list->taskAt(kStored - 1))) && isOnScreen(card));
    QCOMPARE(card->task->fileName, QStringLiteral("stored 00000"));
    QVERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());

    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QTRY_VERIFY((card = list->findCard(list->taskAt(0))) && isOnScreen(card));
    QCOMPARE(card->task->fileName, QStringLiteral("stored 09999"));
}

void tst_TaskInterface::resizeKeepsTheTopRow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Widths on the way, with no pass of the event loop between: a drag of
    // the window's edge.
    QTest::addColumn<QList<int>>("through");
    QTest::newRow("narrower") << 960 << 820 << QList<int>{};
    QTest::newRow("wider") << 820 << 960 << QList<int>{};
    QTest::newRow("dragged narrower") << 960 << 820 << QList<int>{940, 900, 860};
    QTest::newRow("dragged wider and back") << 820 << 960 << QList<int>{900, 1000, 880};
}

// Deep in a long history a resize keeps the row at the top of the view where
// it was, though the names above it wrap otherwise at the new width.
void tst_TaskInterface::resizeKeepsTheTopRow()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, through);
    constexpr int kStored = 3000;
    constexpr int kTop = 2000;
    constexpr int kInto = 7;
    // Names of every length up to a few lines: at each width other ones wrap.
    storeAndReopen(kStored, [](Task &task) {
        task.fileName += QStringLiteral(" more words").repeated(task.fileName.mid(7).toInt() % 17);
    });
    m_window->resize(from, 800);
    m_page->resize(from, 800);
    StoredTaskCardView *list = m_page->successTaskView;
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == kStored && !list->isLoading(), 60000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar *bar = m_page->verticalScrollBar();
    bar->setValue(list->mapTo(m_page->widget(), list->rowRect(kTop).topLeft()).y() + kInto);
    const auto topOfRow = [&] { return list->mapTo(m_page->viewport(), list->rowRect(kTop).topLeft()).y(); };
    QCOMPARE(topOfRow(), -kInto);
    const TaskPtr top = list->taskAt(kTop);
    const int above = list->rowRect(kTop).top();

    // The place is put back once, after the burst: not at each of its resizes.
    QSignalSpy scrolled(bar, &QScrollBar::valueChanged);
    for (const int width : std::as_const(through) + QList<int>{to}) {
        m_window->resize(width, 800);
        m_page->resize(width, 800);
    }
    QCOMPARE(scrolled.count(), 0);
    QTRY_COMPARE(list->width(), m_page->viewport()->width());
    QVERIFY(list->rowRect(kTop).top() != above);
    QTRY_COMPARE(topOfRow(), -kInto);
    QCOMPARE(list->taskAt(kTop)->id, top->id);
    TaskCardBase *card = nullptr;
    QTRY_VERIFY((card = list->findCard(top)) && isOnScreen(card));
}

// A stored task's delete question stays with that task while its card goes on
// to other rows, or comes back to it with the task read anew: OK deletes that
// task and no other.
void tst_TaskInterface::deleteAfterItsCardMovedOn_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("scrolled away") << "away";
    QTest::newRow("scrolled away and back") << "back";
    QTest::newRow("downloads ended above it") << "ended";
}

void tst_TaskInterface::deleteAfterItsCardMovedOn()
{
    QFETCH(QString, meanwhile);
    constexpr int kStored = 60;
    const QList<TaskPtr> stored = storeAndReopen(kStored);
    StoredTaskCardView *list = m_page->successTaskView;
    QTRY_VERIFY_WITH_TIMEOUT(list->count() == kStored && !list->isLoading(), 20000);
    QPointer<SuccessTaskCard> card = static_cast<SuccessTaskCard *>(scrollToRow(list, 0));
    QVERIFY(card);
    const TaskPtr shownAtClick = card->task;
    const QString asked = shownAtClick->id;
    QCOMPARE(asked, stored.last()->id);

    QList<TaskPtr> ended;
    bool movedOn = false;
    taskpage::whenOpen<DeleteTaskDialog>(m_window.get(), [&](DeleteTaskDialog *dialog) {
        if (meanwhile == QLatin1String("ended")) {
            for (int i = 0; i < 30; ++i) {
                ended << m_fixture.makeTask(QStringLiteral("ended %1").arg(i));
                emit z3i8zeService()->taskEnded(ended.last(), true, QString());
            }
        } else {
            scrollToRow(list, 45);
            if (meanwhile == QLatin1String("back"))
                scrollToRow(list, 0);
        }
        movedOn = !card || card->task != shownAtClick;
        dialog->yesButton->click();
    });
    card->deleteButton->click();
    QVERIFY(movedOn);
    QVERIFY(!list->rows.find(asked));
    QCOMPARE(list->count(), kStored - 1 + int(ended.size()));
    QCOMPARE(taskpage::Fixture::ask(QStringLiteral("count")).toInt(), kStored - 1);
    QCOMPARE(testsupport::storedStatus(asked), -1);
}

// Each stored row restarts its own command, whichever card it is shown on and
// whichever rows that card showed before.
void tst_TaskInterface::restartFromARecycledCard()
{
    Scenario standin("hold");
    const QString address = streamUrl(testsupport::StreamFixtures::hlsVod);
    QStringList names;
    storeAndReopen(60, [&](Task &task) {
        QStringList stored = options(address, task.fileName);
        task.command = z3i8zeService()->generateCommand(stored).join(QLatin1Char(' '));
        task.url = address;
        names << task.fileName;
    });
    TaskCardView *list = m_page->successTaskView;
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 60, 20000);
    QVERIFY(scrollToRow(list, 0));
    QMap<TaskCardBase *, QString> shownFirst;
    for (int i = 0; i < 20; ++i) {
        if (TaskCardBase *card = list->findCard(list->taskAt(i)))
            shownFirst.insert(card, card->task->id);
    }
    // Far enough for those cards to be given to rows further down.
    QVERIFY(scrollToRow(list, 45));
    TaskCardBase *recycled = nullptr;
    for (int i = 40; i < 60 && !recycled; ++i) {
        TaskCardBase *card = list->findCard(list->taskAt(i));
        if (card && isOnScreen(card) && shownFirst.contains(card) && shownFirst.value(card) != card->task->id)
            recycled = card;
    }
    QVERIFY(recycled);
    const QString shownName = recycled->task->fileName;
    QVERIFY(names.contains(shownName));

    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    static_cast<SuccessTaskCard *>(recycled)->restartButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(created.count(), 1, 20000);
    const TaskPtr restart = created.first().first().value<TaskPtr>();
    QCOMPARE(restart->fileName, shownName);
    QCOMPARE(m_page->downloadingTaskView->taskAt(0), restart);
    QCOMPARE(list->count(), 60);
}

void tst_TaskInterface::coverSavedOffScreen()
{
    const QList<TaskPtr> tasks = showFinished(40, QStringLiteral("cover"));
    TaskCardView *list = m_page->successTaskView;
    QVERIFY(scrollToRow(list, 0));
    const TaskPtr oldest = tasks.first();
    QVERIFY(!list->findCard(oldest));
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(QColor(200, 40, 40));
    QDir().mkpath(QFileInfo(oldest->coverPath()).absolutePath());
    QVERIFY(frame.save(oldest->coverPath(), "JPG"));
    emit z3i8zeService()->coverSaved(oldest);

    auto *card = static_cast<SuccessTaskCard *>(scrollToRow(list, list->count() - 1));
    QVERIFY(card);
    QCOMPARE(card->task->id, oldest->id);
    QVERIFY(card->imageLabel->image.cacheKey() != defaultTaskCover().cacheKey());
    QVERIFY(colourtest::near(card->imageLabel->image.pixelColor(10, 10), QColor(200, 40, 40), 12));
    // The card that shows a row without a cover next shows the default one.
    auto *plain = static_cast<SuccessTaskCard *>(scrollToRow(list, 0));
    QCOMPARE(plain->imageLabel->image.cacheKey(), defaultTaskCover().cacheKey());
}

void tst_TaskInterface::progressOffScreen_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("on demand") << false;
    QTest::newRow("live") << true;
}

// A download out of view follows its records: its card shows the last one
// when the row comes into view, and a card re-used from another row shows
// nothing of that row's.
void tst_TaskInterface::progressOffScreen()
{
    QFETCH(bool, live);
    const TaskPtr followed = m_fixture.makeTask("followed", TaskStatus::RUNNING, live);
    emit z3i8zeService()->taskCreated(followed);
    QList<TaskPtr> others;
    for (int i = 0; i < 30; ++i) {
        others << m_fixture.makeTask(QStringLiteral("other %1").arg(i), TaskStatus::RUNNING, live);
        emit z3i8zeService()->taskCreated(others.last());
    }
    TaskCardView *list = m_page->downloadingTaskView;
    QVERIFY(scrollToRow(list, 0));
    QVERIFY(!list->findCard(followed));
    if (live) {
        emit z3i8zeService()->progressChanged(others.last(), LiveDownloadProgressInfo{"Waiting", "9MB/s", 90, "09m", "10m"});
        emit z3i8zeService()->progressChanged(followed, LiveDownloadProgressInfo{"Recording", "1MB/s", 10, "01m", "10m"});
        emit z3i8zeService()->progressChanged(followed, LiveDownloadProgressInfo{"Waiting", "-", 30, "03m", "10m"});
    } else {
        emit z3i8zeService()->progressChanged(others.last(), VODDownloadProgressInfo{9, 10, "9MB/s", "00:00:01", "9MB", "10MB"});
        emit z3i8zeService()->progressChanged(followed, VODDownloadProgressInfo{1, 40, "1MB/s", "00:01:00", "1MB", "40MB"});
        emit z3i8zeService()->progressChanged(followed, VODDownloadProgressInfo{12, 40, "1.20MB/s", "00:00:05", "3.50MB", "10.00MB"});
    }

    TaskCardBase *card = scrollToRow(list, list->count() - 1);
    QVERIFY(card);
    QCOMPARE(card->task, followed);
    if (live) {
        auto *shown = static_cast<LiveDownloadingTaskCard *>(card);
        QCOMPARE(shown->statusLabel->text(), QStringLiteral("Waiting"));
        QCOMPARE(shown->timeLabel->text(), QStringLiteral("03m/10m"));
        QCOMPARE(shown->speedLabel->text(), QStringLiteral("-"));
        QCOMPARE(shown->progressBar->value(), 30);
        QVERIFY(shown->progressBar->isPaused());
    } else {
        auto *shown = static_cast<VODDownloadingTaskCard *>(card);
        QCOMPARE(shown->speedLabel->text(), QStringLiteral("1.20MB/s"));
        QCOMPARE(shown->remainTimeLabel->text(), QStringLiteral("00:00:05"));
        QCOMPARE(shown->sizeLabel->text(), QStringLiteral("3.50MB/10.00MB"));
        QCOMPARE(shown->progressBar->value(), 12);
        QCOMPARE(shown->progressBar->maximum(), 40);
    }
    // Rows that had no record show a new card's figures.
    for (int i = 1; i < list->count() - 1; ++i) {
        auto *other = qobject_cast<DownloadingTaskCardBase *>(list->findCard(list->taskAt(i)));
        if (!other)
            continue;
        QCOMPARE(other->speedLabel->text(), QStringLiteral("0MB/s"));
        QVERIFY(other->progressBar->value() <= 0);
    }
}

void tst_TaskInterface::themeReachesCardsShownLater()
{
    for (int i = 0; i < 40; ++i)
        m_page->successTaskView->addTask(m_fixture.makeTask(QStringLiteral("theme %1").arg(i), TaskStatus::SUCCESS));
    m_page->stackedWidget->setCurrentIndex(1);
    TaskCardView *list = m_page->successTaskView;
    auto *first = static_cast<SuccessTaskCard *>(scrollToRow(list, 0));
    QVERIFY(first);
    QCOMPARE(first->fileNameLabel->palette().color(QPalette::WindowText), QColor(Qt::black));

    lumetta::setTheme(lumetta::Theme::DARK);
    auto *later = static_cast<SuccessTaskCard *>(scrollToRow(list, list->count() - 1));
    QVERIFY(later);
    QTRY_COMPARE(later->fileNameLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTRY_COMPARE(later->createTimeLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTRY_COMPARE(later->deleteButton->palette().color(QPalette::ButtonText), QColor(Qt::white));
}

void tst_TaskInterface::eachListKeepsItsScrollPosition()
{
    for (int i = 0; i < 60; ++i) {
        m_page->successTaskView->addTask(m_fixture.makeTask(QStringLiteral("done %1").arg(i), TaskStatus::SUCCESS));
        m_page->failedTaskView->addTask(m_fixture.makeTask(QStringLiteral("broken %1").arg(i), TaskStatus::FAILED));
    }
    QScrollBar *bar = m_page->verticalScrollBar();
    m_page->pivot->setCurrentItem(QStringLiteral("finished"));
    QTRY_VERIFY(bar->maximum() > 2000);
    bar->setValue(1234);
    m_page->pivot->setCurrentItem(QStringLiteral("failed"));
    QCOMPARE(bar->value(), 0);
    bar->setValue(567);
    m_page->pivot->setCurrentItem(QStringLiteral("downloading"));
    QCOMPARE(bar->value(), 0);
    m_page->pivot->setCurrentItem(QStringLiteral("finished"));
    QCOMPARE(bar->value(), 1234);
    TaskCardBase *card = nullptr;
    QTRY_VERIFY((card = m_page->successTaskView->findCard(m_page->successTaskView->taskAt(13))) && isOnScreen(card));
    m_page->stackedWidget->setCurrentIndex(2);
    QCOMPARE(bar->value(), 567);

    // Away to another page of the window and back.
    m_page->hide();
    m_page->show();
    QCOMPARE(bar->value(), 567);
}

// ---------------------------------------------------------------- real downloads

void tst_TaskInterface::onDemandDownload()
{
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    QStringList firstRecord;
    auto c = connect(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                        &Z3I8ZEService::progressChanged),
                     this, [&](const TaskPtr &task, const VODDownloadProgressInfo &) {
                         auto *card = static_cast<VODDownloadingTaskCard *>(
                             m_page->downloadingTaskView->findCard(task));
                         if (card && firstRecord.isEmpty())
                             firstRecord << card->speedLabel->text() << card->sizeLabel->text()
                                         << QString::number(card->progressBar->value())
                                         << QString::number(card->progressBar->maximum());
                     });
    const TaskPtr task = start(streamUrl(testsupport::StreamFixtures::hlsVod), "page clip");
    QVERIFY(task);
    QCOMPARE(m_page->downloadingTaskView->taskAt(0), task);
    QVERIFY(!m_page->emptyStatusWidget->isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(m_page->successTaskView->count(), 1, 60000);
    disconnect(c);
    QCOMPARE(firstRecord, (QStringList{"2.50MB/s", "0.50MB/1.50MB", "1", "3"}));
    QCOMPARE(m_page->downloadingTaskView->count(), 0);
    QVERIFY(m_page->emptyStatusWidget->isVisible());
    auto *card = topCard<SuccessTaskCard>(m_page, m_page->successTaskView);
    QVERIFY(card);
    QCOMPARE(card->task, task);
    QCOMPARE(card->createTimeLabel->text(), task->createTime.toString("yyyy-MM-dd hh:mm:ss"));
    QCOMPARE(card->sizeLabel->text(), QStringLiteral("1.50MB"));
    QVERIFY(card->sizeLabel->isVisibleTo(card));
    QCOMPARE(card->imageLabel->image.cacheKey(), defaultTaskCover().cacheKey());

    QVERIFY(covered.count() > 0 || covered.wait(60000));
    QVERIFY(card->imageLabel->image.cacheKey() != defaultTaskCover().cacheKey());
    QVERIFY(!card->imageLabel->image.isNull());
    QCOMPARE(card->imageLabel->size(), kTaskCoverSize);
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), TaskStatus::SUCCESS, 10000);
}

void tst_TaskInterface::failedDownloadOpensLog()
{
    Scenario standin("fail");
    const TaskPtr task = start(streamUrl(testsupport::StreamFixtures::hlsVod), "page failure");
    QVERIFY(task);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->failedTaskView->count(), 1, 60000);
    auto *card = topCard<FailedTaskCard>(m_page, m_page->failedTaskView);
    QVERIFY(card);
    QCOMPARE(card->task, task);
    m_fixture.catcher->urls.clear();
    card->logButton->click();
    QCOMPARE(m_fixture.openedFiles(), QStringList{task->logFile});
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), TaskStatus::FAILED, 10000);

    // Why it failed shows on the card, as the tray told it, also once the
    // card is made from the stored row, which leaves the log's path out.
    const QString told = QStringLiteral("\"page failure\"download failed: the downloader ended with status 1: Could "
                                        "not load the stream");
    const auto hover = [](QWidget *widget) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))));
        QCoreApplication::sendEvent(widget, &enter);
    };
    // A tooltip does not wrap by itself: the text comes in lines.
    const auto shownText = [](const FailedTaskCard *shown) {
        return shown->fileNameLabel->toolTip().replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    hover(card);
    QCOMPARE(shownText(card), told);
    reopenPage();
    auto *stored = topCard<FailedTaskCard>(m_page, m_page->failedTaskView);
    QVERIFY(stored);
    QCOMPARE(stored->task->id, task->id);
    QVERIFY(stored->task->logFile.isNull());
    hover(stored);
    QTRY_COMPARE(shownText(stored), told);
}

void tst_TaskInterface::deleteRunningDownload_data()
{
    QTest::addColumn<bool>("removeFile");
    QTest::newRow("Remove file off") << false;
    QTest::newRow("Remove file on") << true;
}

void tst_TaskInterface::deleteRunningDownload()
{
    QFETCH(bool, removeFile);
    const QString grandchild = m_fixture.filePath(QStringLiteral("grandchild-%1.pid").arg(int(removeFile)));
    QFile::remove(grandchild);
    qputenv("STANDIN_GRANDCHILD_PID_FILE", grandchild.toUtf8());
    Scenario standin("hold");
    const QString name = QStringLiteral("held %1").arg(int(removeFile));
    const TaskPtr task = start(streamUrl(testsupport::StreamFixtures::hlsVod), name);
    qunsetenv("STANDIN_GRANDCHILD_PID_FILE");
    QVERIFY(task);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grandchild), 10000);
    QFile pidFile(grandchild);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const qint64 helperPid = pidFile.readAll().trimmed().toLongLong();
    const QString tmp = QDir(m_fixture.saveFolder()).filePath(name);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(tmp).isDir(), 10000);

    auto *card = static_cast<VODDownloadingTaskCard *>(m_page->downloadingTaskView->findCard(task));
    QVERIFY(card);
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);
    QVERIFY(process);
    answerDelete(m_window.get(), true, removeFile);
    card->deleteButton->click();

    QCOMPARE(m_page->downloadingTaskView->count(), 0);
    QVERIFY(m_page->emptyStatusWidget->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(helperPid), 10000);
    // The process object goes once its end has been handled: an end that
    // was not ignored would have been reported by then.
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(m_page->successTaskView->count() + m_page->failedTaskView->count(), 0);
    QCOMPARE(testsupport::storedStatus(task->id), -1);
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(QFileInfo::exists(tmp), !removeFile);
}

void tst_TaskInterface::finishLiveRecordingTask_data()
{
    QTest::addColumn<bool>("withVideo");
    // Without real-time merging the video is written once the recorder is
    // asked to end, which takes it a moment.
    QTest::addColumn<bool>("realTimeMerge");
    QTest::newRow("with video") << true << true;
    QTest::newRow("segments missing") << false << true;
    QTest::newRow("merged as it stops") << true << false;
}

// The card says the recording is stopping until its recorder has ended,
// its stop not pressable again; then the task is shown as it ended.
void tst_TaskInterface::finishLiveRecordingTask()
{
    QFETCH(bool, withVideo);
    QFETCH(bool, realTimeMerge);
    QString address = streamUrl(testsupport::StreamFixtures::hlsLive);
    if (!withVideo) {
        const QString playlist = QStringLiteral("hls/missing/index.m3u8");
        const QString path = QDir(m_fixture.filePath(QStringLiteral("streams"))).filePath(playlist);
        touch(path, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
                    "#EXTINF:2.0,\nmissing0.ts\n#EXTINF:2.0,\nmissing1.ts\n");
        address = m_server->url("/" + playlist).toString();
        // FFmpeg would wait for the segments for good; a reader that gives up
        // at once stands in for it.
        qputenv("STANDIN_FFMPEG", "false");
    }
    Scenario standin("live");
    if (!realTimeMerge)
        qputenv("STANDIN_MERGE_AT_END_MS", "1500");
    const auto unset = qScopeGuard([] { qunsetenv("STANDIN_MERGE_AT_END_MS"); });
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const QString name = QStringLiteral("page live ") + QTest::currentDataTag();
    const TaskPtr task = start(address, name, realTimeMerge);
    qunsetenv("STANDIN_FFMPEG");
    QVERIFY(task);
    QVERIFY(records.wait(60000));
    QVERIFY(task->isLive);
    auto *card = qobject_cast<LiveDownloadingTaskCard *>(m_page->downloadingTaskView->findCard(task));
    QVERIFY(card);
    QTRY_COMPARE(card->statusLabel->text(), QStringLiteral("Recording"));
    const QString tmp = QDir(m_fixture.saveFolder()).filePath(name);
    QVERIFY(QFileInfo(tmp).isDir());

    QString asked;
    taskpage::whenOpen<MessageBox>(m_window.get(), [&](MessageBox *box) {
        asked = box->contentLabel->text();
        box->yesButton->click();
    });
    card->stopButton->click();
    QCOMPARE(asked, QStringLiteral("Are you sure to stop recording the live stream?"));
    QCOMPARE(m_page->downloadingTaskView->findCard(task), card);
    QCOMPARE(card->statusLabel->text(), QStringLiteral("Stopping"));
    QVERIFY(!card->stopButton->isEnabled());
    // What the recorder still says does not make it recording again.
    LiveDownloadProgressInfo recording;
    recording.status = LiveDownloadStatus::RECORDING;
    card->setInfo(recording);
    QCOMPARE(card->statusLabel->text(), QStringLiteral("Stopping"));
    QVERIFY(!card->stopButton->isEnabled());
    // A stop confirmed again (its question was open twice) leaves the card
    // of the recording that is stopping.
    card->finishLiveRecordingTask();
    QCOMPARE(m_page->downloadingTaskView->findCard(task), card);
    QCOMPARE(card->statusLabel->text(), QStringLiteral("Stopping"));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->downloadingTaskView->count(), 0, 30000);
    TaskCardView *ended = withVideo ? static_cast<TaskCardView *>(m_page->successTaskView)
                                    : static_cast<TaskCardView *>(m_page->failedTaskView);
    QCOMPARE(ended->count(), 1);
    auto *endedCard = topCard<EndedTaskCardBase>(m_page, ended);
    QVERIFY(endedCard);
    QCOMPARE(endedCard->task, task);
    QVERIFY(!endedCard->sizeLabel->isVisibleTo(endedCard));
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id),
                              withVideo ? TaskStatus::SUCCESS : TaskStatus::FAILED, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(*task->pid), 10000);
    // The folder is all there is of a recording without a video; with one,
    // it goes once the recorder has ended.
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(QFileInfo::exists(tmp), !withVideo);
}

void tst_TaskInterface::kindToldByTheDownloader_data()
{
    QTest::addColumn<bool>("live");
    // Where the user is when the first progress line comes: "" nowhere,
    // "pointer" on the card's folder button, "folder" or "delete" its button
    // with the keyboard's focus.
    QTest::addColumn<QString>("user");
    QTest::newRow("an on-demand download") << false << "";
    QTest::newRow("a recording") << true << "";
    QTest::newRow("a recording, the pointer on its folder button") << true << "pointer";
    QTest::newRow("a recording, the keyboard on its delete") << true << "delete";
    QTest::newRow("an on-demand download, the keyboard on its folder button") << false << "folder";
}

// Its live check could not load the playlist: the card claims no kind and
// offers no stop until the downloader's first progress line tells what the
// download is; then it is that kind's card, with the keyboard where it was
// and no button moved from under the pointer, and ends as that kind.
void tst_TaskInterface::kindToldByTheDownloader()
{
    QFETCH(bool, live);
    QFETCH(QString, user);
    Scenario standin(live ? "live" : "vod");
    qputenv("STANDIN_FIRST_PROGRESS_AFTER_MS", "1500");
    qputenv("STANDIN_LIVE_LINES", "20");
    qputenv("STANDIN_WRITE_VIDEO", "held");
    const auto unset = qScopeGuard([] {
        for (const char *name : {"STANDIN_FIRST_PROGRESS_AFTER_MS", "STANDIN_LIVE_LINES", "STANDIN_WRITE_VIDEO"})
            qunsetenv(name);
    });
    m_server->setStatus(QStringLiteral("/untold/gone.m3u8"), 404);
    const auto parser = std::make_shared<M3U8MediaParser>(m_server->url("/untold/gone.m3u8").toString());
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    const QString name = QStringLiteral("untold ") + QTest::currentDataTag();
    QStringList list =
        options(streamUrl(live ? testsupport::StreamFixtures::hlsLive : testsupport::StreamFixtures::hlsVod), name)
        << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    QVERIFY(z3i8zeService()->startRun(list, parser));
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.first().first().value<TaskPtr>();
    QVERIFY(!task->liveKnown);

    DownloadingTaskView *view = m_page->downloadingTaskView;
    auto *untold = qobject_cast<UntoldDownloadingTaskCard *>(view->findCard(task));
    QVERIFY(untold);
    QCOMPARE(untold->statusLabel->text(), QStringLiteral("Waiting for the downloader"));
    QCOMPARE(untold->keyboardStops(), (QList<QWidget *>{untold->openFolderButton, untold->deleteButton}));
    QVERIFY(untold->findChildren<QLabel *>().size() > 0);
    for (const QLabel *label : untold->findChildren<QLabel *>()) {
        if (label->isVisibleTo(untold))
            QVERIFY2(!label->text().contains(QLatin1String("MB")) && !label->text().contains(QLatin1String("m00s")),
                     qPrintable(label->text()));
    }
    const QRect folderPlace(untold->openFolderButton->mapTo(m_window.get(), QPoint()),
                            untold->openFolderButton->size());
    if (user == "pointer") {
        QTest::mouseMove(m_window.get(), folderPlace.center());
        QTRY_VERIFY(untold->openFolderButton->underMouse());
    } else if (user == "folder") {
        untold->openFolderButton->setFocus(Qt::TabFocusReason);
    } else if (user == "delete") {
        untold->deleteButton->setFocus(Qt::TabFocusReason);
    }

    QTRY_VERIFY_WITH_TIMEOUT(task->liveKnown, 30000);
    QCOMPARE(task->isLive, live);
    if (user == "pointer") {
        // Told, but its button stays where the pointer is until it leaves.
        QTest::qWait(300);
        QCOMPARE(view->findCard(task), untold);
        QCOMPARE(QRect(untold->openFolderButton->mapTo(m_window.get(), QPoint()), untold->openFolderButton->size()),
                 folderPlace);
        QTest::mouseMove(m_window.get(), QPoint(2, 2));
    }
    TaskCardBase *told = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((told = view->findCard(task)) && !qobject_cast<UntoldDownloadingTaskCard *>(told),
                             10000);
    if (live) {
        auto *card = qobject_cast<LiveDownloadingTaskCard *>(told);
        QVERIFY(card);
        QVERIFY(card->stopButton->isVisibleTo(card));
        QTRY_COMPARE(card->statusLabel->text(), QStringLiteral("Recording"));
        if (user == "delete")
            QCOMPARE(QApplication::focusWidget(), card->deleteButton);
    } else {
        auto *card = qobject_cast<VODDownloadingTaskCard *>(told);
        QVERIFY(card);
        QTRY_VERIFY(card->sizeLabel->text().endsWith(QLatin1String("/6.00MB")));
        // Nothing moved: the on-demand card has its buttons where the card before had them.
        QCOMPARE(QRect(card->openFolderButton->mapTo(m_window.get(), QPoint()), card->openFolderButton->size()),
                 folderPlace);
        if (user == "folder")
            QCOMPARE(QApplication::focusWidget(), card->openFolderButton);
    }

    QTRY_COMPARE_WITH_TIMEOUT(m_page->successTaskView->count(), 1, 60000);
    auto *ended = topCard<SuccessTaskCard>(m_page, m_page->successTaskView);
    QVERIFY(ended);
    QCOMPARE(ended->task, task);
    QCOMPARE(ended->sizeLabel->isVisibleTo(ended), !live);
    if (!live)
        QCOMPARE(ended->sizeLabel->text(), QStringLiteral("6.00MB"));
    QCOMPARE(QFileInfo(task->videoPath()).suffix(), live ? QStringLiteral("ts") : QStringLiteral("mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), TaskStatus::SUCCESS, 10000);
}

void tst_TaskInterface::downloadEndsWhileDeleteAsks_data()
{
    QTest::addColumn<QByteArray>("scenario"); // vod: finishes, fail: fails, live: a recording that ends by itself
    QTest::addColumn<bool>("selectAll");      // asked by Select All + Delete instead of the card's button
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<bool>("kept");
    QTest::newRow("finished, files kept") << QByteArray("vod") << false << false << true;
    QTest::newRow("finished, Remove file") << QByteArray("vod") << false << true << true;
    QTest::newRow("failed, Remove file") << QByteArray("fail") << false << true << false;
    QTest::newRow("recording ended by itself, Remove file") << QByteArray("live") << false << true << true;
    QTest::newRow("Select All, finished, Remove file") << QByteArray("vod") << true << true << true;
    QTest::newRow("Select All, failed, Remove file") << QByteArray("fail") << true << true << false;
}

// The download ends while its delete question is open. "Remove file" was
// agreed for a download's partial files: a task that finished meanwhile stays,
// video and record, and a bar says so; one that failed is deleted as asked.
void tst_TaskInterface::downloadEndsWhileDeleteAsks()
{
    QFETCH(QByteArray, scenario);
    QFETCH(bool, selectAll);
    QFETCH(bool, removeFile);
    QFETCH(bool, kept);
    const bool live = scenario == "live";
    Scenario standin(live ? QByteArray("live") : scenario);
    qputenv("STANDIN_LIVE_LINES", "5");
    const auto unset = qScopeGuard([] { qunsetenv("STANDIN_LIVE_LINES"); });
    const QString name = QStringLiteral("ends while asked ") + QTest::currentDataTag();
    const TaskPtr task =
        start(streamUrl(live ? testsupport::StreamFixtures::hlsLive : testsupport::StreamFixtures::hlsVod), name,
              live);
    QVERIFY(task);
    TaskCardView *list = m_page->downloadingTaskView;
    QPointer<DownloadingTaskCardBase> card = qobject_cast<DownloadingTaskCardBase *>(list->findCard(task));
    QVERIFY(card);
    const QString folder = QDir(m_fixture.saveFolder()).filePath(name);
    bool endedWhileOpen = false;
    taskpage::whenOpen<DeleteTaskDialog>(m_window.get(), [&](DeleteTaskDialog *dialog) {
        auto *poll = new QTimer(dialog);
        connect(poll, &QTimer::timeout, dialog, [&, dialog, poll] {
            if (task->isRunning())
                return;
            poll->stop();
            endedWhileOpen = true;
            dialog->deleteFileCheckBox->setChecked(removeFile);
            dialog->yesButton->click();
        });
        poll->start(10);
    });
    if (selectAll) {
        list->selectAll();
        list->commandView->deleteAction->trigger();
    } else {
        QMetaObject::invokeMethod(card->deleteButton, "click");
    }
    QVERIFY(endedWhileOpen);
    QCOMPARE(list->count(), 0);
    QVERIFY(testsupport::removalsDone());
    // Every request before this one has been served.
    QVERIFY(taskpage::Fixture::ask(QStringLiteral("count")).isValid());

    const QString title = QStringLiteral("Task kept");
    const QString told = '"' + name + QStringLiteral("\" finished while you were asked and was kept");
    QList<InfoBar *> sparedBars;
    for (InfoBar *bar : barsOf(m_page)) {
        if (bar->title == title)
            sparedBars << bar;
    }
    if (kept) {
        QCOMPARE(task->status, TaskStatus::SUCCESS);
        QCOMPARE(m_page->successTaskView->count(), 1);
        QCOMPARE(m_page->successTaskView->taskAt(0), task);
        QVERIFY(QFileInfo(task->videoPath()).isFile());
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), TaskStatus::SUCCESS, 10000);
        QCOMPARE(sparedBars.size(), 1);
        QCOMPARE(sparedBars.first()->content, told);
        QCOMPARE(sparedBars.first()->duration, -1);
        QCOMPARE(int(sparedBars.first()->position), int(lumetta::InfoBarPosition::BOTTOM));
    } else {
        QCOMPARE(task->status, TaskStatus::FAILED);
        QCOMPARE(m_page->failedTaskView->count(), 0);
        QCOMPARE(testsupport::storedStatus(task->id), -1);
        // The partial files went, as agreed.
        QCOMPARE(QFileInfo::exists(folder), !removeFile);
        QVERIFY(sparedBars.isEmpty());
        QVERIFY(m_page->emptyStatusWidget->isVisible());
    }
}

// Running downloads selected and deleted at once with their files, more of
// them than the list shows: each is asked to end, and what each merged as it
// stopped goes with it; the user's tracks made before stay.
void tst_TaskInterface::deleteSelectedRunningDownloads()
{
    constexpr int kDownloads = 14;
    Scenario standin("hold");
    qputenv("STANDIN_MERGE_ON_TERM", "1");
    qputenv("STANDIN_SUBTITLES", "en");
    const auto unset = qScopeGuard([] {
        qunsetenv("STANDIN_MERGE_ON_TERM");
        qunsetenv("STANDIN_SUBTITLES");
    });
    QList<TaskPtr> tasks;
    for (int i = 0; i < kDownloads; ++i) {
        tasks << start(streamUrl(testsupport::StreamFixtures::hlsVod), QStringLiteral("selected %1").arg(i));
        QVERIFY(tasks.last());
    }
    const QDir save(m_fixture.saveFolder());
    for (const TaskPtr &task : std::as_const(tasks))
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(save.filePath(task->fileName)).isDir(), 10000);
    TaskCardView *list = m_page->downloadingTaskView;
    QCOMPARE(list->count(), kDownloads);
    // Not every row has a card.
    QVERIFY(!list->findCard(tasks.first()));
    for (const TaskPtr &task : std::as_const(tasks))
        QVERIFY(testsupport::writeFile(save.filePath(task->fileName + ".fr.srt"), "mine"));

    list->setSelectionMode(true);
    list->selectAll();
    answerDelete(m_window.get(), true, true);
    list->commandView->deleteAction->trigger();
    QCOMPARE(list->count(), 0);
    QVERIFY(z3i8zeService()->processMap().isEmpty());
    QVERIFY(testsupport::removalsDone());
    for (const TaskPtr &task : std::as_const(tasks)) {
        QCOMPARE(entriesNamedLike(m_fixture.saveFolder(), task->fileName), QStringList{task->fileName + ".fr.srt"});
        QVERIFY(QFile::remove(save.filePath(task->fileName + ".fr.srt")));
    }
}

// A recording at the bottom of a long Downloading list keeps going while out
// of view, shows where it is when scrolled to, and its card stops it.
void tst_TaskInterface::liveRecordingOffScreenCanBeStopped()
{
    Scenario standin("live");
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const TaskPtr task = start(streamUrl(testsupport::StreamFixtures::hlsLive), "live far below", true);
    QVERIFY(task);
    for (int i = 0; i < 30; ++i)
        emit z3i8zeService()->taskCreated(m_fixture.makeTask(QStringLiteral("queued %1").arg(i)));
    TaskCardView *list = m_page->downloadingTaskView;
    QVERIFY(scrollToRow(list, 0));
    QVERIFY(!list->findCard(task));
    QVERIFY(records.count() > 0 || records.wait(60000));

    auto *card = qobject_cast<LiveDownloadingTaskCard *>(scrollToRow(list, list->count() - 1));
    QVERIFY(card);
    QCOMPARE(card->task, task);
    QTRY_COMPARE(card->statusLabel->text(), QStringLiteral("Recording"));
    QVERIFY(card->timeLabel->text() != QStringLiteral("00m00s/00m00s"));

    taskpage::whenOpen<MessageBox>(m_window.get(), [](MessageBox *box) { box->yesButton->click(); });
    card->stopButton->click();
    QVERIFY(z3i8zeService()->isStopping(task));
    QTRY_VERIFY_WITH_TIMEOUT(!list->rows.find(task->id), 30000);
    QCOMPARE(list->count(), 30);
    QCOMPARE(m_page->successTaskView->count() + m_page->failedTaskView->count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(*task->pid), 10000);
}

// A recording's stop question stays with it while its card goes on to another
// recording's row: OK stops the one asked about, and no other.
void tst_TaskInterface::stopAfterItsCardMovedOn()
{
    Scenario standin("live");
    const TaskPtr task = start(streamUrl(testsupport::StreamFixtures::hlsLive), "live asked about", true);
    QVERIFY(task);
    for (int i = 0; i < 30; ++i)
        emit z3i8zeService()->taskCreated(m_fixture.makeTask(QStringLiteral("recording %1").arg(i),
                                                               TaskStatus::RUNNING, true));
    TaskCardView *list = m_page->downloadingTaskView;
    QPointer<LiveDownloadingTaskCard> card =
        qobject_cast<LiveDownloadingTaskCard *>(scrollToRow(list, list->count() - 1));
    QVERIFY(card);
    QCOMPARE(card->task, task);

    bool movedOn = false;
    taskpage::whenOpen<MessageBox>(m_window.get(), [&](MessageBox *box) {
        scrollToRow(list, 0);
        movedOn = !card || card->task != task;
        box->yesButton->click();
    });
    card->stopButton->click();
    QVERIFY(movedOn);
    QVERIFY(z3i8zeService()->isStopping(task));
    // Scrolled back to, its row's card says it is stopping.
    auto *again = qobject_cast<LiveDownloadingTaskCard *>(scrollToRow(list, list->count() - 1));
    QVERIFY(again);
    QCOMPARE(again->task, task);
    QCOMPARE(again->statusLabel->text(), QStringLiteral("Stopping"));
    QVERIFY(!again->stopButton->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!list->rows.find(task->id), 30000);
    QCOMPARE(list->count(), 30);
    QCOMPARE(m_page->successTaskView->count() + m_page->failedTaskView->count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(*task->pid), 10000);
}

// The downloader cannot be run, which is known only after download() has
// said yes (a file without its run bit is refused before): the task ends as
// failed.
void tst_TaskInterface::lateStartFailure()
{
    const QString notExecutable = m_fixture.filePath(QStringLiteral("not-a-program"));
    touch(notExecutable, "plain text");
    QVERIFY(QFile::setPermissions(notExecutable, QFile::permissions(notExecutable) | QFileDevice::ExeOwner));
    cfg().set(cfg().z3i8zePath, notExecutable);
    const TaskPtr task = start(streamUrl(testsupport::StreamFixtures::hlsVod), "never runs");
    cfg().set(cfg().z3i8zePath, kStandin);
    QVERIFY(task);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->failedTaskView->count(), 1, 10000);
    QCOMPARE(m_page->failedTaskView->taskAt(0), task);
    QCOMPARE(m_page->downloadingTaskView->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), TaskStatus::FAILED, 10000);
}

void tst_TaskInterface::restart_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("logBar"); // what "Check" on a failure shows; empty: the log opens
    // @: the downloader's path.
    QTest::newRow("downloader missing") << "missing" << "Task failed"
                                        << "N_z3i8ZE-RE is not found at @\nChoose the program file in the settings"
                                        << -1 << false << "";
    QTest::newRow("downloader without its run bit")
        << "norunbit" << "Task failed"
        << "N_z3i8ZE-RE at @ is not allowed to run\nAllow it to run as a program, or choose another file in the "
           "settings"
        << -1 << false << "";
    QTest::newRow("started") << "ok" << "Task created" << "Please check the download task"
                             << kTaskCreatedDuration << true << "";
    // Its video is there: the restart takes another name, and says which (#).
    QTest::newRow("started under another name")
        << "renamed" << "Task created"
        << "Please check the download task\nA file of this name is already in the save folder: the video is saved "
           "as \"#\""
        << kTaskCreatedDuration << true << "";
    // A recording that a kill ended left its video, which cannot be
    // fetched again: it stays, and the restart says which name it records under.
    QTest::newRow("a recording's, its video kept")
        << "recording" << "Task created"
        << "Please check the download task\nA file of this name is already in the save folder: the video is saved "
           "as \"#\""
        << kTaskCreatedDuration << true << "";
    // Only the folder of what it recorded is there: the bar says so.
    QTest::newRow("a recording's, its folder kept")
        << "recording folder" << "Task created"
        << "Please check the download task\nThe folder of its earlier run is still in the save folder: the video is "
           "saved as \"#\""
        << kTaskCreatedDuration << true << "";
    QTest::newRow("a folder of the user's of its name")
        << "user's folder" << "Task created"
        << "Please check the download task\nA folder of this name is already in the save folder: the video is saved "
           "as \"#\""
        << kTaskCreatedDuration << true << "";
    QTest::newRow("start refused") << "refused" << "Task failed" << "Please check the error log" << -1 << false
                                   << "";
    QTest::newRow("start refused, log deleted") << "refused" << "Task failed" << "Please check the error log" << -1
                                                << false << "The file no longer exists: @";
    QTest::newRow("start refused, no opener") << "refused" << "Task failed" << "Please check the error log" << -1
                                              << false << "No program to open it was found: @";
    // Saved by an earlier version, or kept for a disk that held more.
    QTest::newRow("name too long for its folder")
        << "too long" << "Task failed"
        << "This file name is too long for the save folder: it takes 230 bytes, at most 199 can be used" << -1 << false
        << "";
}

void tst_TaskInterface::restart()
{
    QFETCH(QString, situation);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(int, duration);
    QFETCH(bool, created);
    QFETCH(QString, logBar);

    Scenario standin("hold");
    const QString name = situation == "too long" ? QStringLiteral("long name ").repeated(23)
                                                 : QStringLiteral("restart me ") + QTest::currentDataTag();
    const bool recording = situation == "recording" || situation == "recording folder";
    auto old = m_fixture.makeTask(name, recording ? TaskStatus::FAILED : TaskStatus::SUCCESS, recording);
    old->isLiveRealTimeMerge = recording;
    const QString video = old->videoPath();
    const QString folder = taskTemporaryFolder(*old);
    if (situation == "renamed")
        touch(video, "saved");
    // What its run wrote as it recorded, by its mark: the failed task owns it.
    if (situation == "recording") {
        touch(video, "recorded");
        old->videoMark = fileMark(video);
    }
    // What it recorded and had not merged, in the folder it owns.
    if (situation == "recording folder" || situation == "user's folder") {
        QVERIFY(QDir().mkpath(folder));
        touch(QDir(folder).filePath(QStringLiteral("00042.ts")), "recorded");
    }
    if (situation == "recording folder") {
        old->ownsTmpFolder = true;
        old->tmpFolderMark = folderMark(folder);
    }
    const auto removeVideo = qScopeGuard([&] {
        QFile::remove(video);
        QDir(folder).removeRecursively();
    });
    QStringList stored = options(
        streamUrl(recording ? testsupport::StreamFixtures::hlsLive : testsupport::StreamFixtures::hlsVod), name);
    if (recording)
        stored << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    old->command = situation == "refused" ? QString() : joinStoredCommand(z3i8zeService()->generateCommand(stored));
    StoredTaskCardView *list = recording ? m_page->failedTaskView : m_page->successTaskView;
    list->addTask(old);
    const bool unusable = situation == "missing" || situation == "norunbit";
    if (situation == "missing") {
        cfg().set(cfg().z3i8zePath, m_fixture.filePath(QStringLiteral("no-such-downloader")));
    } else if (situation == "norunbit") {
        const QString copy = m_fixture.filePath(QStringLiteral("downloader-without-run-bit"));
        QVERIFY(QFile::exists(copy) || QFile::copy(kStandin, copy));
        QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        cfg().set(cfg().z3i8zePath, copy);
    }

    QSignalSpy creations(z3i8zeService(), &Z3I8ZEService::taskCreated);
    if (recording) {
        auto *card = topCard<FailedTaskCard>(m_page, m_page->failedTaskView);
        QVERIFY(card);
        card->restartButton->click();
    } else {
        auto *card = topCard<SuccessTaskCard>(m_page, m_page->successTaskView);
        QVERIFY(card);
        card->restartButton->click();
    }

    QCOMPARE(creations.count(), created ? 1 : 0);
    QCOMPARE(m_page->downloadingTaskView->count(), created ? 1 : 0);
    if (created)
        QVERIFY(m_page->downloadingTaskView->taskAt(0)->id != old->id);
    QCOMPARE(names(list), QStringList{name});
    if (situation == "recording")
        QCOMPARE(testsupport::readText(video), QStringLiteral("recorded"));
    if (situation == "recording folder" || situation == "user's folder")
        QCOMPARE(testsupport::readText(QDir(folder).filePath(QStringLiteral("00042.ts"))), QStringLiteral("recorded"));

    const QList<InfoBar *> bars = barsOf(m_page);
    QCOMPARE(bars.size(), 1);
    InfoBar *bar = bars.first();
    QCOMPARE(bar->title, title);
    const QString startedAs = created ? m_page->downloadingTaskView->taskAt(0)->fileName : QString();
    QCOMPARE(startedAs == name, created && situation != "renamed" && situation != "user's folder" && !recording);
    QCOMPARE(bar->content,
             QString(content).replace('@', cfg().get(cfg().z3i8zePath).toString()).replace('#', startedAs));
    QCOMPARE(bar->duration, duration);
    QCOMPARE(int(bar->position), int(lumetta::InfoBarPosition::BOTTOM));
    const QList<PushButton *> checks = bar->findChildren<PushButton *>();
    QCOMPARE(checks.size(), 1);
    if (unusable) {
        // The way to where the downloader is chosen.
        QCOMPARE(checks.first()->text(), QStringLiteral("Open settings"));
        QSignalSpy toSettings(signalBus(), &SignalBus::switchToDownloaderSettingSig);
        checks.first()->click();
        QCOMPARE(toSettings.count(), 1);
        return;
    }
    QCOMPARE(checks.first()->text(), QStringLiteral("Check"));
    QSignalSpy switched(signalBus(), &SignalBus::switchToTaskInterfaceSig);
    m_fixture.catcher->urls.clear();
    const QString log = z3i8zeService()->downloadLogFile();
    {
        // Moved away rather than removed: the logger goes on writing to it.
        const bool gone = logBar.startsWith(QLatin1String("The file"));
        if (gone)
            QVERIFY(QFile::rename(log, log + QStringLiteral(".away")));
        std::optional<testsupport::NoOpener> none;
        if (logBar.startsWith(QLatin1String("No program")))
            none.emplace(m_fixture.catcher.get());
        checks.first()->click();
        if (gone)
            QVERIFY(QFile::rename(log + QStringLiteral(".away"), log));
    }
    QCOMPARE(switched.count(), created ? 1 : 0);
    if (created)
        return;
    QCOMPARE(m_fixture.openedFiles(), logBar.isEmpty() ? QStringList{log} : QStringList{});
    const QList<InfoBar *> after = barsOf(m_page);
    QCOMPARE(after.size(), logBar.isEmpty() ? 1 : 2);
    if (logBar.isEmpty())
        return;
    QCOMPARE(after.last()->title, QStringLiteral("Cannot open the log"));
    QCOMPARE(after.last()->content, QString(logBar).replace('@', QDir::toNativeSeparators(log)));
    // Named with a way to copy it, the log can be opened by hand.
    QCOMPARE(after.last()->findChildren<PushButton *>().size(), logBar.startsWith(QLatin1String("No program")) ? 1 : 0);
}

void tst_TaskInterface::restartOfManySelected_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("created");
    QTest::newRow("downloader missing")
        << "missing" << "Task failed / N_z3i8ZE-RE is not found at @\nChoose the program file in the settings" << 0;
    QTest::newRow("started") << "ok" << "Task created / Please check the download task" << 30;
}

// Every failed task restarted at once, as after a network outage: the page
// tells the outcome once, not in a bar per task stacked up the page.
void tst_TaskInterface::restartOfManySelected()
{
    QFETCH(QString, situation);
    QFETCH(QString, bar);
    QFETCH(int, created);

    Scenario standin("hold");
    TaskCardView *list = m_page->failedTaskView;
    for (int i = 0; i < 30; ++i) {
        auto task = m_fixture.makeTask(QStringLiteral("again %1").arg(i), TaskStatus::FAILED);
        QStringList stored = options(streamUrl(testsupport::StreamFixtures::hlsVod), task->fileName);
        task->command = z3i8zeService()->generateCommand(stored).join(' ');
        list->addTask(task);
    }
    if (situation == "missing")
        cfg().set(cfg().z3i8zePath, m_fixture.filePath(QStringLiteral("no-such-downloader")));

    QSignalSpy creations(z3i8zeService(), &Z3I8ZEService::taskCreated);
    list->selectAll();
    list->commandView->restartAction->trigger();
    QCOMPARE(creations.count(), created);
    QStringList texts;
    for (const InfoBar *shown : barsOf(m_page))
        texts << shown->title + QStringLiteral(" / ") + shown->content;
    QCOMPARE(texts, QStringList{bar.replace('@', cfg().get(cfg().z3i8zePath).toString())});
}

void tst_TaskInterface::sparedVideosAreTold_data()
{
    // The finished tasks, top first, and what became of their videos after
    // their end: "later" (another file of its name now), "unknown" (stored
    // without the video's mark, its log gone), else nothing.
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<QStringList>("unknown");
    // Deleted by Select All, else card by card.
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("bar"); // "title / content", empty for none
    QTest::newRow("one card, nothing kept") << QStringList{"clip"} << QStringList{} << QStringList{} << false << "";
    QTest::newRow("one card, a later file of its name")
        << QStringList{"clip"} << QStringList{"clip"} << QStringList{} << false
        << "Video kept / \"clip\" was kept: the file with that name is no longer the video its download saved.";
    QTest::newRow("one card that could not be checked")
        << QStringList{"old"} << QStringList{} << QStringList{"old"} << false
        << "Video kept / \"old\" was kept: it could not be checked whether it is the video its download saved.";
    QTest::newRow("a selection with later files")
        << QStringList{"a", "b", "c"} << QStringList{"a", "c"} << QStringList{} << true
        << "Videos kept / 2 videos were kept: the files with their names are no longer the videos their downloads saved.";
    QTest::newRow("a selection that could not be checked")
        << QStringList{"a", "b"} << QStringList{} << QStringList{"a", "b"} << true
        << "Videos kept / 2 videos were kept: it could not be checked whether they are the videos their downloads saved.";
    QTest::newRow("a selection of both")
        << QStringList{"a", "b", "c"} << QStringList{"a"} << QStringList{"c"} << true
        << "Videos kept / 2 videos were kept: some files with their names are no longer the videos their "
           "downloads saved, and the others could not be checked.";
    // The bar is the last delete's: it names what that delete kept alone.
    QTest::newRow("cards one by one while the bar shows")
        << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList{} << false
        << "Video kept / \"a\" was kept: the file with that name is no longer the video its download saved.";
}

// A delete with "Remove file" that kept videos says on the page how many
// and why, in one bar that stays until closed; the other videos went.
void tst_TaskInterface::sparedVideosAreTold()
{
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, later);
    QFETCH(QStringList, unknown);
    QFETCH(bool, selection);
    QFETCH(QString, bar);
    const QDir save(m_fixture.saveFolder());
    StoredTaskCardView *list = m_page->successTaskView;
    for (const QString &name : tasks) {
        const TaskPtr task = m_fixture.makeTask(name, TaskStatus::SUCCESS);
        taskpage::saveVideo(*task);
        if (later.contains(name)) {
            QVERIFY(QFile::remove(save.filePath(name + ".mp4")));
            touch(save.filePath(name + ".mp4"), "later");
        } else if (unknown.contains(name)) {
            task->videoMark.clear();
        }
        list->addTask(task);
    }
    std::reverse(tasks.begin(), tasks.end());
    if (selection) {
        list->selectAll();
        answerDelete(m_window.get(), true, true);
        list->commandView->deleteAction->trigger();
        QVERIFY(testsupport::removalsDone());
    } else {
        for (int i = 0; i < tasks.size(); ++i) {
            auto *card = topCard<SuccessTaskCard>(m_page, list);
            QVERIFY(card);
            answerDelete(m_window.get(), true, true);
            card->deleteButton->click();
            QVERIFY(testsupport::removalsDone());
        }
    }
    QCOMPARE(list->count(), 0);
    for (const QString &name : std::as_const(tasks))
        QCOMPARE(QFileInfo::exists(save.filePath(name + ".mp4")), later.contains(name) || unknown.contains(name));
    QStringList texts;
    for (const InfoBar *shown : barsOf(m_page)) {
        texts << shown->title + QStringLiteral(" / ") + shown->content;
        QCOMPARE(shown->duration, -1);
        QCOMPARE(int(shown->position), int(lumetta::InfoBarPosition::BOTTOM));
    }
    QCOMPARE(texts, bar.isEmpty() ? QStringList{} : QStringList{bar});
    for (InfoBar *shown : barsOf(m_page))
        shown->close();
    for (const QString &name : std::as_const(tasks))
        QFile::remove(save.filePath(name + ".mp4"));
}

void tst_TaskInterface::videosThatCouldNotGoAreToldWhy_data()
{
    // Deletes as they end, each: names not the task's own, names that could
    // not be removed, and why; and the files named like a run's not known to
    // be its own, and the names of videos changed since, if any.
    QTest::addColumn<QList<QStringList>>("removals");
    QTest::addColumn<QString>("bar"); // "title / content"
    QTest::newRow("one that could not go")
        << QList<QStringList>{{"", "clip", "Read-only file system"}}
        << "Video kept / \"clip\" was kept: it could not be removed (Read-only file system).";
    QTest::newRow("several, one reason told")
        << QList<QStringList>{{"", "a,b,c", "Read-only file system"}}
        << "Videos kept / 3 videos were kept: they could not be removed (Read-only file system).";
    QTest::newRow("with one not the task's own")
        << QList<QStringList>{{"a", "b", "Permission denied"}}
        << "Videos kept / \"a\" was kept: the file with that name is no longer the video its download saved. "
           "\"b\" was kept: it could not be removed (Permission denied).";
    // What an earlier delete kept is not counted in.
    QTest::newRow("a later delete in place of an earlier one")
        << QList<QStringList>{{"", "a,b", "Read-only file system"}, {"", "c", "Permission denied"}}
        << "Video kept / \"c\" was kept: it could not be removed (Permission denied).";
    QTest::newRow("a track of the user's") << QList<QStringList>{{"", "", "", "trip.fr.srt"}}
                                           << "File kept / \"trip.fr.srt\" was kept: it is not known to have been "
                                              "written by its download.";
    QTest::newRow("tracks of the user's")
        << QList<QStringList>{{"", "", "", "trip.fr.srt,trip.mix.mp3"}}
        << "Files kept / 2 files named like their downloads were kept: they are not known to have been written by "
           "them.";
    QTest::newRow("a video and a track")
        << QList<QStringList>{{"a", "", "", "b.fr.srt"}}
        << "Video kept / \"a\" was kept: the file with that name is no longer the video its download saved. "
           "\"b.fr.srt\" was kept: it is not known to have been written by its download.";
    QTest::newRow("one whose time alone changed")
        << QList<QStringList>{{"", "", "", "", "clip"}}
        << "Video kept / \"clip\" was kept: it has changed since its download saved it.";
    QTest::newRow("several whose time alone changed, beside one not the task's own")
        << QList<QStringList>{{"a", "", "", "", "b,c"}}
        << "Videos kept / \"a\" was kept: the file with that name is no longer the video its download saved. "
           "2 videos were kept: they have changed since their downloads saved them.";
}

// A video that is the task's own but could not be removed is told with the
// system's reason, never as a file that is not the task's.
void tst_TaskInterface::videosThatCouldNotGoAreToldWhy()
{
    QFETCH(QList<QStringList>, removals);
    QFETCH(QString, bar);
    const auto names = [](const QString &list) { return list.split(',', Qt::SkipEmptyParts); };
    for (const QStringList &removal : std::as_const(removals))
        emit downloadTaskService()->videosSpared(names(removal.at(0)), {}, names(removal.at(1)), removal.at(2),
                                               names(removal.value(3)), names(removal.value(4)));
    QStringList texts;
    for (const InfoBar *shown : barsOf(m_page))
        texts << shown->title + QStringLiteral(" / ") + shown->content;
    QCOMPARE(texts, QStringList{bar});
    for (InfoBar *shown : barsOf(m_page))
        shown->close();
}

QList<TaskPtr> tst_TaskInterface::showVideos(const QStringList &tasks, const QStringList &replaced, bool stored)
{
    const QDir save(m_fixture.saveFolder());
    const QString base = QUuid::createUuid().toString(QUuid::Id128).left(30);
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    QList<TaskPtr> made;
    for (const QString &entry : tasks) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        TaskPtr task = m_fixture.makeTask(name, TaskStatus::SUCCESS);
        task->id = base + QStringLiteral("%1").arg(made.size(), 2, 10, QLatin1Char('0'));
        task->createTime = start.addSecs(made.size());
        // Another file of the name from now on: the earlier one's is gone.
        QFile::remove(save.filePath(name + ".mp4"));
        taskpage::saveVideo(*task);
        made << task;
    }
    for (const QString &name : replaced) {
        QFile::remove(save.filePath(name + ".mp4"));
        touch(save.filePath(name + ".mp4"), "the user's");
    }
    if (stored) {
        if (!taskpage::Fixture::store(made))
            return {};
        reopenPage();
        StoredTaskCardView *list = m_page->successTaskView;
        if (!QTest::qWaitFor([&] { return list->count() == made.size() && !list->isLoading(); }, 30000))
            return {};
    } else {
        for (const TaskPtr &task : std::as_const(made))
            m_page->successTaskView->addTask(task);
    }
    m_page->stackedWidget->setCurrentIndex(1);
    return made;
}

QStringList tst_TaskInterface::barTexts() const
{
    QStringList texts;
    for (const InfoBar *shown : barsOf(m_page))
        texts << shown->title + QStringLiteral(" / ") + shown->content;
    return texts;
}

void tst_TaskInterface::sparedVideosCountEachFileOnce_data()
{
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("replaced");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("bar"); // "title / content", empty for none
    QTest::addColumn<QStringList>("remaining");
    const QString dupKept =
        "Video kept / \"dup\" was kept: the file with that name is no longer the video its download saved.";
    const QString xKept =
        "Video kept / \"x\" was kept: the file with that name is no longer the video its download saved.";
    for (const bool stored : {false, true}) {
        const char *when = stored ? "after a restart" : "this session's";
        QTest::addRow("a pair of one name, the later one's video there, %s", when)
            << QStringList{"pair:earlier", "pair:own"} << QStringList{} << stored << QString() << QStringList{};
        QTest::addRow("a pair of one name, the user's file there now, %s", when)
            << QStringList{"dup:earlier", "dup:earlier"} << QStringList{"dup"} << stored << dupKept
            << QStringList{"dup"};
        QTest::addRow("one kept beside a pair whose video went, %s", when)
            << QStringList{"pair:earlier", "pair:own", "x:own"} << QStringList{"x"} << stored << xKept
            << QStringList{"x"};
    }
}

// A delete of everything with "Remove file" tells each kept video once, by
// the file it names: tasks of one name name one file, and a file that one of
// them removed as its own was not kept for the others.
void tst_TaskInterface::sparedVideosCountEachFileOnce()
{
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, replaced);
    QFETCH(bool, stored);
    QFETCH(QString, bar);
    QFETCH(QStringList, remaining);
    const QDir save(m_fixture.saveFolder());
    const QList<TaskPtr> made = showVideos(tasks, replaced, stored);
    QCOMPARE(made.size(), tasks.size());
    StoredTaskCardView *list = m_page->successTaskView;
    list->selectAll();
    answerDelete(m_window.get(), true, true);
    list->commandView->deleteAction->trigger();
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(list->count(), 0);
    QCOMPARE(barTexts(), bar.isEmpty() ? QStringList{} : QStringList{bar});
    for (const TaskPtr &task : made)
        QCOMPARE(QFileInfo::exists(save.filePath(task->fileName + ".mp4")), remaining.contains(task->fileName));
    for (const TaskPtr &task : made)
        QFile::remove(save.filePath(task->fileName + ".mp4"));
}

void tst_TaskInterface::sparedVideosBarIsThatDeletesAlone_data()
{
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("replaced");
    // The deletes one after the other, each of one card, by its task's place.
    QTest::addColumn<QList<int>>("deletes");
    QTest::addColumn<QStringList>("bars"); // after each delete
    const QString dupKept =
        "Video kept / \"dup\" was kept: the file with that name is no longer the video its download saved.";
    QTest::newRow("a later delete removed the file the bar named")
        << QStringList{"dup:earlier", "dup:own"} << QStringList{} << QList<int>{0, 1}
        << QStringList{dupKept, QString()};
    QTest::newRow("a later delete kept another")
        << QStringList{"dup:earlier", "dup:own", "x:own"} << QStringList{"x"} << QList<int>{0, 2}
        << QStringList{dupKept,
                       "Video kept / \"x\" was kept: the file with that name is no longer the video its download "
                       "saved."};
    QTest::newRow("a later delete that kept nothing")
        << QStringList{"dup:earlier", "dup:own", "y:own"} << QStringList{} << QList<int>{0, 2}
        << QStringList{dupKept, QString()};
}

// The kept-videos bar is one delete's: a later delete's bar names what it
// kept alone, and a later delete that kept nothing leaves no bar, since what
// the earlier one told may no longer hold.
void tst_TaskInterface::sparedVideosBarIsThatDeletesAlone()
{
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, replaced);
    QFETCH(QList<int>, deletes);
    QFETCH(QStringList, bars);
    const QList<TaskPtr> made = showVideos(tasks, replaced, false);
    QCOMPARE(made.size(), tasks.size());
    for (int i = 0; i < deletes.size(); ++i) {
        QVERIFY(m_page->successTaskView->deleteTask(made.at(deletes.at(i)), true));
        QVERIFY(testsupport::removalsDone());
        QCOMPARE(barTexts(), bars.at(i).isEmpty() ? QStringList{} : QStringList{bars.at(i)});
    }
    for (InfoBar *shown : barsOf(m_page))
        shown->close();
    for (const TaskPtr &task : made)
        QFile::remove(QDir(m_fixture.saveFolder()).filePath(task->fileName + ".mp4"));
}

void tst_TaskInterface::videosGoOnceTheDeleteIsStored_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("a task of this session") << false;
    QTest::newRow("a stored row, after a restart") << true;
}

// While another program holds the store, a delete with "Remove file" waits,
// and so does its video (as the lock's bar says): it goes once the delete is
// stored. Meanwhile its name stays pending.
void tst_TaskInterface::videosGoOnceTheDeleteIsStored()
{
    QFETCH(bool, stored);
    const QList<TaskPtr> made = showVideos({"waits:own"}, {}, stored);
    QCOMPARE(made.size(), 1);
    const QString video = QDir(m_fixture.saveFolder()).filePath("waits.mp4");
    bool told = false;
    QObject context;
    connect(m_fixture.database(), &DatabaseThread::storeLockWaiting, &context, [&told] { told = true; });
    {
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        QVERIFY(m_page->successTaskView->deleteTask(made.first(), true));
        QTRY_VERIFY_WITH_TIMEOUT(told, 30000);
        QVERIFY(QFileInfo::exists(video));
        QCOMPARE(testsupport::storedStatus(made.first()->id), stored ? TaskStatus::SUCCESS : -1);
        QVERIFY(z3i8zeService()->fileRemover()->isPending(m_fixture.saveFolder(), "waits"));
    }
    QVERIFY(testsupport::removalsDone());
    QVERIFY(!QFileInfo::exists(video));
    QCOMPARE(testsupport::storedStatus(made.first()->id), -1);
    QCOMPARE(barTexts(), QStringList());
}

// A Delete of everything that still takes in rows as they are read, and has
// kept a video, ends with the page when the page goes first: nothing is told
// on a page that is being destroyed.
void tst_TaskInterface::pageGoesWhileItsDeleteTakesRowsIn()
{
    // The page's reads of its history reach nobody: its rows stay to come.
    DatabaseThread *store = m_fixture.database();
    QVERIFY(QObject::disconnect(sqlSignalBus(), &SqlSignalBus::fetchDataSig, store, nullptr));
    reopenPage();
    connect(sqlSignalBus(), &SqlSignalBus::fetchDataSig, store, &DatabaseThread::onFetchData, Qt::DirectConnection);
    StoredTaskCardView *list = m_page->successTaskView;
    QVERIFY(list->hasUnreadRows());
    const QList<TaskPtr> made = showVideos({"kept:own"}, {"kept"}, false);
    QCOMPARE(made.size(), 1);

    list->selectAll();
    answerDelete(m_window.get(), true, true);
    list->commandView->deleteAction->trigger();
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(barTexts(), QStringList());
    m_window.reset();
    m_page = nullptr;
    flushDeletes();
    const QString video = QDir(m_fixture.saveFolder()).filePath("kept.mp4");
    QVERIFY(QFileInfo::exists(video));
    QFile::remove(video);
    openPage();
}

void tst_TaskInterface::keptWritesReadLaterShowInTheLists_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("finished");
    QTest::addColumn<QStringList>("failed");
    // Stored: "s1" (an hour ago) and "s0" (three hours ago) finished, "f0"
    // (two hours ago) failed; "new" ended in this run.
    QTest::newRow("a finished task, in its place by time")
        << "finished" << QStringList{"new", "s1", "kept", "s0"} << QStringList{"f0"};
    QTest::newRow("a failed task, in its own list")
        << "failed" << QStringList{"new", "s1", "s0"} << QStringList{"f0", "kept"};
    QTest::newRow("a delete") << "delete" << QStringList{"new", "s0"} << QStringList{"f0"};
    QTest::newRow("a task the list shows already")
        << "shown already" << QStringList{"new", "s1", "s0"} << QStringList{"f0"};
}

// A start that finds the kept file's lock held by another copy reads the
// lists meanwhile; what the file stores once the lock goes shows in them as
// if it had been stored at the start: in the right list, in its place by
// time, once, and a delete takes its row off.
void tst_TaskInterface::keptWritesReadLaterShowInTheLists()
{
    QFETCH(QString, kept);
    QFETCH(QStringList, finished);
    QFETCH(QStringList, failed);
    const QString keptPath = m_fixture.filePath(QStringLiteral("kept later.json"));
    const QDateTime now = QDateTime::currentDateTime();
    const auto made = [&](const char *name, int status, int hoursAgo) {
        TaskPtr task = m_fixture.makeTask(name, status);
        task->createTime = now.addSecs(-3600 * hoursAgo);
        return task;
    };
    const TaskPtr s0 = made("s0", TaskStatus::SUCCESS, 3);
    const TaskPtr s1 = made("s1", TaskStatus::SUCCESS, 1);
    QVERIFY(taskpage::Fixture::store({s0, s1, made("f0", TaskStatus::FAILED, 2)}));
    SqlRequest write;
    if (kept == "finished")
        write = SqlRequest("taskService", "add", {}, {{"task", QVariant::fromValue(made("kept", TaskStatus::SUCCESS, 2))}});
    else if (kept == "failed")
        write = SqlRequest("taskService", "add", {}, {{"task", QVariant::fromValue(made("kept", TaskStatus::FAILED, 4))}});
    else if (kept == "delete")
        write = SqlRequest("taskService", "removeById", {}, {{"id", s1->id}});
    else
        write = SqlRequest("taskService", "add", {}, {{"task", QVariant::fromValue(s0)}});
    QCOMPARE(KeptWritesFile(keptPath).keep({write}), QString());
    testsupport::KeptFileLock held(keptPath);
    QVERIFY(held.taken());

    OwnStart start(m_fixture.database(), keptPath);
    reopenPage();
    start.follow(m_page);
    StoredTaskCardView *finishedList = m_page->successTaskView;
    StoredTaskCardView *failedList = m_page->failedTaskView;
    QTRY_VERIFY(!finishedList->hasUnreadRows() && !failedList->hasUnreadRows());
    finishedList->addTask(m_fixture.makeTask("new", TaskStatus::SUCCESS));
    QCOMPARE(names(finishedList), (QStringList{"new", "s1", "s0"}));
    QCOMPARE(names(failedList), QStringList{"f0"});

    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
    QTRY_COMPARE(names(finishedList), finished);
    QTRY_COMPARE(names(failedList), failed);
    QCOMPARE(finishedList->count(), finished.size());
}

// A task that finished in this session waits for the store, which another
// copy of the program holds; that copy read it from the kept file and its
// delete of it is stored: the row leaves the Finished list there and then,
// not at the next start.
void tst_TaskInterface::deleteByAnotherCopyLeavesTheList()
{
    OwnStart start(m_fixture.database(), m_fixture.filePath(QStringLiteral("deleted elsewhere.json")));
    reopenPage();
    start.follow(m_page);
    StoredTaskCardView *finishedList = m_page->successTaskView;
    QTRY_VERIFY(!finishedList->hasUnreadRows());
    const TaskPtr task = m_fixture.makeTask("elsewhere", TaskStatus::SUCCESS);
    bool told = false;
    QObject context;
    connect(start.thread.get(), &DatabaseThread::storeLockWaiting, &context, [&told] { told = true; });
    {
        testsupport::StoreWriter other(DB_PATH());
        QVERIFY(other.taken());
        finishedList->addTask(task);
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(task)}});
        QTRY_VERIFY_WITH_TIMEOUT(told, 30000);
        QVERIFY(names(finishedList).contains("elsewhere"));
        QVERIFY(TaskDao(QSqlDatabase::database(other.connectionName())).deleteWithFolderOwnership({task->id}));
        QVERIFY(other.commit(false));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!names(finishedList).contains("elsewhere"), 30000);
    QCOMPARE(testsupport::storedStatus(task->id), -1);
}

void tst_TaskInterface::keptDeleteRemovesItsFilesWhereStored_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("replaced");
    // Another program holds the store as the next start begins: the delete
    // waits there too.
    QTest::addColumn<bool>("heldAtTheNextStart");
    QTest::addColumn<QStringList>("bars");
    QTest::newRow("a task of that run") << false << false << false << QStringList{};
    QTest::newRow("a stored row") << true << false << false << QStringList{};
    QTest::newRow("a stored row, the store held at the next start") << true << false << true << QStringList{};
    QTest::newRow("a file of the name the task's no more")
        << true << true << false
        << QStringList{"Video kept / \"kd\" was kept: the file with that name is no longer the video its download "
                       "saved."};
}

// A delete with "Remove file" that still waits for another program's lock
// at a quit keeps its removals with it: the start that stores it removes the
// video then, only while it is still the task's own; one that is not is kept
// and told as any delete's.
void tst_TaskInterface::keptDeleteRemovesItsFilesWhereStored()
{
    QFETCH(bool, stored);
    QFETCH(bool, replaced);
    QFETCH(bool, heldAtTheNextStart);
    QFETCH(QStringList, bars);
    const QString keptPath = m_fixture.filePath(QStringLiteral("kept delete.json"));
    const QString video = QDir(m_fixture.saveFolder()).filePath("kd.mp4");
    QList<TaskPtr> made;
    {
        OwnStart first(m_fixture.database(), keptPath);
        made = showVideos({"kd:own"}, {}, stored);
        QCOMPARE(made.size(), 1);
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        QVERIFY(m_page->successTaskView->deleteTask(made.first(), true));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(keptPath), 30000);
        QTest::ignoreMessage(QtCriticalMsg, "The database closed with 1 requests unserved");
        first.quit();
    }
    QVERIFY(QFileInfo::exists(video));
    QCOMPARE(testsupport::storedStatus(made.first()->id), stored ? TaskStatus::SUCCESS : -1);
    if (replaced) {
        QVERIFY(QFile::remove(video));
        touch(video, "the user's");
    }

    std::optional<testsupport::StoreLock> held;
    if (heldAtTheNextStart) {
        held.emplace(DB_PATH());
        QVERIFY(held->taken());
    }
    OwnStart next(m_fixture.database(), keptPath);
    bool waitTold = false;
    QObject context;
    connect(next.thread.get(), &DatabaseThread::storeLockWaiting, &context, [&waitTold] { waitTold = true; });
    if (held) {
        // Tried meanwhile, told after a while: the delete does not go
        // through, nor its removals.
        QTRY_VERIFY_WITH_TIMEOUT(waitTold, 30000);
        QVERIFY(QFileInfo::exists(video));
        held.reset();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
    QCOMPARE(testsupport::storedStatus(made.first()->id), -1);
    QVERIFY(testsupport::removalsDone());
    QTRY_COMPARE(QFileInfo::exists(video), replaced);
    QTRY_COMPARE(barTexts(), bars);
    for (InfoBar *shown : barsOf(m_page))
        shown->close();
    QFile::remove(video);
}

void tst_TaskInterface::translated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");
    // Page title, segments, empty state, live card state and stop tooltip,
    // finished card restart tooltip, failed card log tooltip, bar command,
    // delete question title and bulk question, the bar of videos kept.
    QTest::newRow("zh_CN") << "zh_CN"
                           << QStringList{"任务", "正在下载", "已完成", "已失败", "暂无下载任务", "录制中",
                                          "停止录制", "重新下载", "查看日志", "全选", "删除任务",
                                          "确定要删除选中的任务吗？", "视频已保留",
                                          "已保留 2 个视频：现在同名的文件不是其下载所保存的视频。"};
    QTest::newRow("zh_HK") << "zh_HK"
                           << QStringList{"任務", "下載中", "已完成", "已失敗", "暫無下載任務", "錄製中",
                                          "停止錄製", "重新下載", "查看日誌", "全選", "刪除任務",
                                          "確定要刪除所選的任務嗎？", "影片已保留",
                                          "已保留 2 個影片：現在同名的檔案並非其下載所儲存的影片。"};
}

// The catalogues are found under the bare class names.
void tst_TaskInterface::translated()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
    QCoreApplication::installTranslator(&translator);
    QWidget window;
    auto *page = new TaskInterface(&window);
    page->downloadingTaskView->addTask(m_fixture.makeTask("live", TaskStatus::RUNNING, true));
    page->successTaskView->addTask(m_fixture.makeTask("done", TaskStatus::SUCCESS));
    page->failedTaskView->addTask(m_fixture.makeTask("broken", TaskStatus::FAILED));
    window.show();
    auto *live = topCard<LiveDownloadingTaskCard>(page, page->downloadingTaskView);
    auto *done = topCard<SuccessTaskCard>(page, page->successTaskView);
    auto *broken = topCard<FailedTaskCard>(page, page->failedTaskView);
    QVERIFY(live && done && broken);
    page->successTaskView->selectAll();
    QString title, question;
    taskpage::whenOpen<DeleteTaskDialog>(&window, [&](DeleteTaskDialog *dialog) {
        title = dialog->titleLabel->text();
        question = dialog->contentLabel->text();
        dialog->cancelButton->click();
    });
    page->successTaskView->commandView->deleteAction->trigger();
    page->sparedVideosBar->tell({"done", "again"}, {});
    const QString keptTitle = page->sparedVideosBar->title();
    const QString keptContent = page->sparedVideosBar->content();
    QCoreApplication::removeTranslator(&translator);

    const auto segment = [&](const char *key) {
        return static_cast<QAbstractButton *>(page->pivot->widget(QString::fromLatin1(key)))->text();
    };
    QCOMPARE((QStringList{page->objectName(), segment("downloading"), segment("finished"), segment("failed"),
                          page->emptyStatusWidget->label->text(), live->statusLabel->text(),
                          live->stopButton->toolTip(), done->restartButton->toolTip(),
                          broken->logButton->toolTip(), page->successTaskView->commandView->selectAllAction->text(),
                          title, question, keptTitle, keptContent}),
             texts);
}

QTEST_MAIN(tst_TaskInterface)
void tst_TaskInterface::refusedDeleteStaysInItsList_data()
{
    QTest::addColumn<int>("status");
    // "card": one task's Delete; "selection": the first two of the list;
    // "everything": Select All while the history still comes in.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("removeFile");
    // Rows read back from the store, or tasks of this session.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("count");
    QTest::newRow("a finished task, files kept") << int(TaskStatus::SUCCESS) << "card" << false << true << 3;
    QTest::newRow("a finished task, files removed") << int(TaskStatus::SUCCESS) << "card" << true << true << 3;
    QTest::newRow("a failed task, files removed") << int(TaskStatus::FAILED) << "card" << true << true << 3;
    QTest::newRow("a task of this session, files removed") << int(TaskStatus::SUCCESS) << "card" << true << false << 3;
    QTest::newRow("a selection, files removed") << int(TaskStatus::SUCCESS) << "selection" << true << true << 3;
    QTest::newRow("a selection of this session's") << int(TaskStatus::SUCCESS) << "selection" << false << false << 3;
    QTest::newRow("everything while the history comes in")
        << int(TaskStatus::SUCCESS) << "everything" << true << true << 20000;
}

// A delete the store refuses (a full disk) leaves the list as the store is:
// each task it took out comes back, in its place, with its files, and the
// refusal is told once for each delete with SQLite's reason, not as kept
// videos. Refused again, a Delete of everything does not take back what came
// back.
void tst_TaskInterface::refusedDeleteStaysInItsList()
{
    QFETCH(int, status);
    QFETCH(QString, how);
    QFETCH(bool, removeFile);
    QFETCH(bool, stored);
    QFETCH(int, count);
    const bool failed = status == int(TaskStatus::FAILED);
    const QDir save(m_fixture.saveFolder());
    QList<TaskPtr> tasks;
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < count; ++i) {
        TaskPtr task = m_fixture.makeTask(QStringLiteral("kept %1").arg(i, 5, 10, QLatin1Char('0')), status);
        task->createTime = base.addSecs(i);
        // The newest, read first, have their videos.
        if (i >= count - 3)
            taskpage::saveVideo(*task);
        tasks << task;
    }
    QVERIFY(taskpage::Fixture::store(tasks));
    if (stored)
        reopenPage();
    StoredTaskCardView *list = failed ? m_page->failedTaskView : m_page->successTaskView;
    m_page->stackedWidget->setCurrentWidget(list);
    if (!stored) {
        for (const TaskPtr &task : std::as_const(tasks))
            list->addTask(task);
    }
    const QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON tbl_task "
                                              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    const auto allowDeletes = qScopeGuard([&db] { QSqlQuery(db).exec(QStringLiteral("DROP TRIGGER refuse_delete")); });
    QSignalSpy refused(downloadTaskService(), &DownloadTaskService::deleteRefused);
    QStringList shown;
    if (how == "everything") {
        // Every name, newest first, as the whole list shows them.
        for (auto it = tasks.crbegin(); it != tasks.crend(); ++it)
            shown << (*it)->fileName;
        bool deleted = false;
        bool loadingAtDelete = false;
        connect(list, &StoredTaskCardView::rowsLoaded, list, [&] {
            if (std::exchange(deleted, true))
                return;
            list->selectAll();
            QTimer::singleShot(0, list, [&] {
                loadingAtDelete = list->isLoading();
                answerDelete(m_window.get(), true, removeFile);
                list->commandView->deleteAction->trigger();
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(deleted && !list->isLoading() && list->count() == count, 60000);
        QVERIFY(loadingAtDelete);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(list->count() == count && !list->isLoading(), 30000);
        shown = names(list);
        if (how == "card") {
            QVERIFY(list->deleteTask(list->taskAt(0), removeFile));
            QCOMPARE(list->count(), count - 1);
        } else {
            for (int i = 0; i < 2; ++i) {
                TaskCardBase *card = nullptr;
                QTRY_VERIFY((card = list->findCard(list->taskAt(i))) != nullptr);
                card->setChecked(true);
            }
            answerDelete(m_window.get(), true, removeFile);
            list->commandView->deleteAction->trigger();
            QCOMPARE(list->count(), count - 2);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(names(list), shown, 30000);
    QVERIFY(!list->selection().isSelectionMode());
    for (const auto &row : list->rows)
        QVERIFY(!row->checked);
    // Every request before this one has been served: nothing more comes back.
    QCOMPARE(taskpage::Fixture::ask(QStringLiteral("count")).toInt(), count);
    QVERIFY(testsupport::removalsDone());
    QCOMPARE(names(list), shown);
    int toldTasks = 0;
    for (const QList<QVariant> &told : std::as_const(refused)) {
        toldTasks += int(told.at(0).value<QList<TaskPtr>>().size());
        QCOMPARE(told.at(1).toString(), QStringLiteral("database or disk is full"));
    }
    QCOMPARE(toldTasks, how == "card" ? 1 : how == "selection" ? 2 : count);
    // A Delete of everything takes the rows read after it in deletes of their own.
    if (how == "everything")
        QVERIFY2(refused.size() > 1, qPrintable(QString::number(refused.size())));
    else
        QCOMPARE(refused.size(), 1);
    for (int i = count - 3; i < count; ++i)
        QVERIFY(QFileInfo::exists(save.filePath(tasks.at(i)->fileName + ".mp4")));
    // What the store kept is told by the window's bar of refusals, not as videos kept.
    QCOMPARE(barTexts(), QStringList());
    // A task of this session comes back with its record.
    if (!stored)
        QCOMPARE(list->rows.find(tasks.last()->id)->task, tasks.last());
}

#include "tst_task_interface.moc"
