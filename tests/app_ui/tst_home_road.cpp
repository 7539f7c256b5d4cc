#include "app/common/config.h"
#include "app/store/database.h"
#include "app/common/stream/media_parser.h"
#include "app/common/setting.h"
#include "app/common/signal_bus.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/empty_status_widget.h"
#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_cards/task_cover.h"
#include "app/components/task_cards/vod_downloading_task_card.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/task_interface.h"
#include "config_card_fixture.h"
#include "home_fixture.h"
#include "support/http_test_server.h"
#include "support/runs_ended.h"
#include "support/standin_scenario.h"
#include "support/store_thread.h"
#include "support/stored_rows.h"
#include "support/stream_fixtures.h"
#include "support/test_support.h"
#include "task_page_fixture.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/progress_bar.h"
#include "toolkit/components/widgets/spin_box.h"

#include <QtTest>

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>

#include <memory>

using namespace cadmora;

namespace {

// The path is fixed when the test is built. init() sets it as the downloader for each test, and
// one test copies the program to take away its run bit.
const QString kStandin = QStringLiteral(CADMORA_STANDIN_DOWNLOADER);

// What the main window does for these pages: the store thread with its
// answers handed to their slots, and "Check" showing the task page on its
// Downloading list.
class Window
{
public:
    // The store thread is made in the initializer list, so it already exists when the pages are
    // built in the body.
    Window()
        : store(std::make_unique<testsupport::StoreThread>())
    {
        taskInterface = new TaskInterface(&stack);
        home = new HomeInterface(&stack);
        stack.addWidget(home);
        stack.addWidget(taskInterface);
        // The stack is the context object, so the connection ends with it and the captured this is
        // not used after the window is gone. The list is chosen before the page is shown.
        QObject::connect(signalBus(), &SignalBus::switchToTaskInterfaceSig, &stack, [this] {
            taskInterface->stackedWidget->setCurrentIndex(0);
            stack.setCurrentWidget(taskInterface);
        });
        stack.resize(900, 800);
    }
    ~Window()
    {
        // The pages first, then the thread: it serves what is queued before it ends.
        delete home;
        // Deleting a page by hand also takes it out of the stack, so the stack's own destructor
        // does not delete it a second time.
        delete taskInterface;
        store.reset();
    }

    // Declared before the store, and built first because both pages take it as their parent.
    QStackedWidget stack;
    std::unique_ptr<testsupport::StoreThread> store;
    HomeInterface *home = nullptr;
    TaskInterface *taskInterface = nullptr;
};

// Holds copies rather than pointers into the card, so what was shown before a restart can be
// compared after the old window is destroyed.
struct CardTexts
{
    QString name;
    QString time;
    QString size;
    QImage cover;
};

CardTexts textsOf(const TaskCardBase *base)
{
    // qobject_cast gives null for a null pointer as well as for a card of another type, so both
    // cases come back as empty texts and a null image.
    const auto *card = qobject_cast<const SuccessTaskCard *>(base);
    if (!card)
        return {};
    return {card->fileNameLabel->text(), card->createTimeLabel->text(), card->sizeLabel->text(),
            card->imageLabel->image};
}

// What the finished card of the row at `index` shows, with the list on show.
CardTexts shownTexts(Window &window, int index)
{
    // This leaves the window on the Finished list. A caller that wants to work on the home page
    // afterwards has to switch back to it first.
    window.stack.setCurrentWidget(window.taskInterface);
    window.taskInterface->stackedWidget->setCurrentIndex(1);
    StoredTaskCardView *list = window.taskInterface->successTaskView;
    TaskCardBase *card = nullptr;
    // A card that does not come shows as none: the caller's checks fail.
    (void)QTest::qWaitFor([&] { return (card = list->findCard(list->taskAt(index))) != nullptr; }, 5000);
    return textsOf(card);
}

} // namespace

// From a pasted address to the finished card, and back after a restart.
class tst_HomeRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Must stay first: it expects exactly one finished card and one stored row after its first
    // download, and waits for the arguments file to appear. Qt Test runs the slots in the order
    // they are declared, and a download by an earlier test would upset all three.
    void pasteToFinishedCardAndRestart();
    void downloaderThatCannotRunEndsAsFailedCard_data();
    void downloaderThatCannotRunEndsAsFailedCard();
    void folderNamedLikeTheDownloadStays_data();
    void folderNamedLikeTheDownloadStays();
    void deleteWhileItsRestartRuns();
    void removeFileOfAFailedTask_data();
    void removeFileOfAFailedTask();

private:
    // The space in the folder name is carried into every save path these tests use.
    QString saveDir() const { return m_settings.filePath(QStringLiteral("My Videos")); }
    // Needs the server, so it can be called only once initTestCase() has made and started it.
    QString vodAddress() const
    {
        return m_server->url(QLatin1Char('/') + QLatin1String(testsupport::StreamFixtures::hlsVod)).toString();
    }
    // Starts one download from the home page's fields; answers the created task.
    static TaskPtr downloadFromFields(Window &window, const QString &address, const QString &name);
    // The card of the ended task on the Failed list, with that list shown.
    static FailedTaskCard *failedCard(Window &window, const TaskPtr &task);
    // Deletes the task of the card with "Remove file" ticked, as the user
    // answers the question; true once its row is gone, every answer the
    // removal waited for has come and the files are dealt with.
    static bool deleteWithFiles(Window &window, TaskCardBase *card, ToolButton *deleteButton, const QString &id);
    // Starts one download of the master playlist from the home page, choosing
    // the stream at `stream`; answers the created task.
    TaskPtr downloadMaster(Window &window, const QString &name, int stream, int threads);

    // One fixture serves the whole run. Its folder holds the save folder, the served streams, the
    // arguments file and the covers.
    cardtest::SettingsFixture m_settings;
    testsupport::HttpTestServer *m_server = nullptr;
    QString m_argsFile;
    QString m_master;
    // The widths of the master playlist's streams, in list order.
    QList<int> m_widths;
};

// The order matters: the streams are made inside the settings folder, the server is given that
// folder, and the master address can be asked for only once the server runs.
void tst_HomeRoad::initTestCase()
{
    QVERIFY(m_settings.start());
    QVERIFY(QDir().mkpath(saveDir()));
    const QString streams = m_settings.filePath(QStringLiteral("streams"));
    QVERIFY(QDir().mkpath(streams));
    // An empty answer means success; anything else is the message shown with the failure.
    const QString made = testsupport::makeStreamFixtures(streams);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    m_server = new testsupport::HttpTestServer(streams);
    QVERIFY(m_server->start());
    m_master = m_server->url(QLatin1Char('/') + QLatin1String(testsupport::StreamFixtures::hlsMaster)).toString();
    QVERIFY(DBInitializer::init());
    m_argsFile = m_settings.filePath(QStringLiteral("args.txt"));
    // Child processes inherit the environment, so a downloader started later by the service sees
    // this variable.
    qputenv("STANDIN_ARGS_FILE", m_argsFile.toUtf8());
}

void tst_HomeRoad::init()
{
    // The reset comes before the three values are set. The downloader path has to be set again for
    // each test, because one of them points it at a file that cannot run.
    m_settings.reset();
    cfg().set(cfg().z3i8zePath, kStandin, false);
    cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram(), false);
    cfg().set(cfg().saveFolder, saveDir(), false);
}

void tst_HomeRoad::cleanup()
{
    // A test that stops at a failed check can leave a download running, so runs are ended here
    // rather than at the end of each test.
    QVERIFY(testsupport::endRuns());
}

void tst_HomeRoad::cleanupTestCase()
{
    // The server has no owner but this class. The pointer starts as null, so deleting it is also
    // fine when initTestCase() stopped before making it.
    delete m_server;
}

TaskPtr tst_HomeRoad::downloadMaster(Window &window, const QString &name, int stream, int threads)
{
    BasicConfigCard *basic = window.home->basicSettingCard;
    // Pasted, as a user does.
    QGuiApplication::clipboard()->setText(m_master);
    // The field is emptied first so that the pasted text is all it holds; the comparison below
    // depends on that. The focus makes it the target of the key press.
    basic->urlLineEdit()->clear();
    basic->urlLineEdit()->setFocus();
    QTest::keyClick(basic->urlLineEdit(), Qt::Key_V, Qt::ControlModifier);
    if (basic->urlLineEdit()->text() != m_master)
        return nullptr;
    // The streams are listed some time after the address goes in. The master playlist has three,
    // so a count of three means the list is complete and an index can be chosen.
    if (!QTest::qWaitFor([basic] { return basic->streamInfoComboBox()->count() == 3; }, 20000))
        return nullptr;
    m_widths.clear();
    for (int i = 0; i < basic->streamInfoComboBox()->count(); ++i) {
        // A stream without a resolution is noted as width 0, which keeps the positions in m_widths
        // equal to those in the combo box.
        const auto info = basic->streamInfoComboBox()->itemData(i).value<StreamInfo>();
        m_widths << (info.resolution ? info.resolution->width : 0);
    }
    basic->streamInfoComboBox()->setCurrentIndex(stream);
    basic->fileNameLineEdit()->clear();
    QTest::keyClicks(basic->fileNameLineEdit(), name);
    basic->threadCountSpinBox()->setValue(threads);

    // The signal is counted right after the click with no waiting, so the task has to be created
    // while the click is handled. No task, or more than one, gives null.
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QTest::mouseClick(basic->downloadButton(), Qt::LeftButton);
    return created.size() == 1 ? created.at(0).at(0).value<TaskPtr>() : nullptr;
}

void tst_HomeRoad::pasteToFinishedCardAndRestart()
{
    // Held by pointer so that the test can destroy the window and build another halfway through.
    auto window = std::make_unique<Window>();
    window->stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window->stack));
    QCOMPARE(window->stack.currentWidget(), window->home);

    // The card follows progress: recorded after the task page has handled each record.
    QList<int> progressSeen;
    // Qt calls slots in the order they were connected. The pages were connected when the window
    // was built, so this one runs after theirs and reads the bar's new value.
    QObject::connect(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                        &Z3I8ZEService::progressChanged),
                     &window->stack, [&](const TaskPtr &task, const VODDownloadProgressInfo &) {
                         TaskCardBase *card = window->taskInterface->downloadingTaskView->findCard(task);
                         if (auto *vod = qobject_cast<VODDownloadingTaskCard *>(card))
                             progressSeen << vod->progressBar->value();
                     });
    // Both spies exist before the download starts, so that neither signal can be missed.
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);

    const int threads = 7;
    const TaskPtr task = downloadMaster(*window, QStringLiteral("road-movie"), 1, threads);
    QVERIFY(task);
    QCOMPARE(hometest::barTexts(*window->home), QStringList{"Task created / Please check the download task"});
    // The pointer turns null when the bar is deleted, which is how the test later sees that the
    // bar has closed.
    const QPointer<InfoBar> bar = hometest::bars(*window->home).first();

    // "Check" shows the task page on its Downloading list.
    window->taskInterface->stackedWidget->setCurrentIndex(2);
    QTest::mouseClick(hometest::checkButton(bar), Qt::LeftButton);
    QCOMPARE(window->stack.currentWidget(), window->taskInterface);
    QCOMPARE(window->taskInterface->stackedWidget->currentIndex(), 0);
    QCOMPARE(window->taskInterface->stackedWidget->currentWidget()->objectName(), QStringLiteral("downloading"));

    // What the downloader was given.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_argsFile), 20000);
    const QStringList args = hometest::linesOf(m_argsFile);
    QCOMPARE(args.value(0), m_master);
    QVERIFY(args.contains(QStringLiteral("--save-name=road-movie")));
    QVERIFY(args.contains(Z3I8ZECommand::THREAD_COUNT.command(threads)));
    // indexOf() gives -1 for a missing option, and position 0 holds the address, so a real match
    // is above 0.
    const qsizetype select = args.indexOf(QStringLiteral("--select-video"));
    QVERIFY(select > 0);
    // The second stream's own width selects it.
    const int chosenWidth = m_widths.value(1);
    // Had two streams the same width, the argument could not show which of them was chosen. A
    // width of 0 would mean the stream had no resolution.
    QVERIFY(chosenWidth > 0 && m_widths.count(chosenWidth) == 1);
    // The value follows its option as the next argument. For a width of 640 it has to begin with
    // res="640*".
    QVERIFY2(args.value(select + 1).startsWith(QStringLiteral("res=\"%1*\"").arg(chosenWidth)),
             qPrintable(args.value(select + 1)));
    QCOMPARE(args.mid(args.size() - 4), (QStringList{"--no-ansi-color", "--disable-update-check",
                                                     "--select-audio=all", "--select-subtitle=all"}));

    // The second argument of taskEnded tells whether the run succeeded.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(!progressSeen.isEmpty());
    QVERIFY(progressSeen.last() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!covered.isEmpty(), 60000);

    // On top of Finished with its time, size and the cut cover.
    const QString coverPath = QDir(m_settings.filePath(QStringLiteral("AppData/Cover")))
                                  .filePath(QStringLiteral("road-movie.jpg"));
    // Both sides are made absolute, so a different spelling of the same path does not count as a
    // difference.
    QCOMPARE(QFileInfo(task->coverPath()).absoluteFilePath(), QFileInfo(coverPath).absoluteFilePath());
    // The card shows the cut frame as it reads any cover, not the default picture.
    const QImage cut = readTaskCover(coverPath);
    QVERIFY(!cut.isNull());
    QVERIFY(cut != readTaskCover(QString::fromLatin1(kDefaultCoverPath)));
    StoredTaskCardView *finishedList = window->taskInterface->successTaskView;
    QTRY_COMPARE(finishedList->count(), 1);
    const CardTexts shown = shownTexts(*window, 0);
    QCOMPARE(shown.name, QStringLiteral("road-movie"));
    QCOMPARE(shown.time, task->createTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    QCOMPARE(shown.size, QStringLiteral("1.50MB"));
    // The cover may reach the card later than its texts, so each try finds the card again and
    // reads its image afresh.
    QTRY_COMPARE(shownTexts(*window, 0).cover, cut);
    QCOMPARE(window->taskInterface->downloadingTaskView->count(), 0);
    // The row is written on the store thread, so its status is polled rather than read once.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), int(TaskStatus::SUCCESS), 10000);
    QCOMPARE(testsupport::storedRows(), 1);

    // The success bar closes itself after its 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!bar, 30000);

    // A second task, so that the order after the restart shows.
    window->stack.setCurrentWidget(window->home);
    const TaskPtr second = downloadMaster(*window, QStringLiteral("second-take"), 0, threads);
    QVERIFY(second);
    QTRY_COMPARE_WITH_TIMEOUT(finishedList->count(), 2, 60000);
    // The cover is cut after the task has ended, so its file is waited for before it is read for
    // the comparison.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(second->coverPath()), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedRows(), 2, 10000);
    QTRY_COMPARE(shownTexts(*window, 0).cover, readTaskCover(second->coverPath()));
    // The newest comes first: entry 0 is second-take and entry 1 is road-movie. Both are read
    // while the old window still exists.
    const CardTexts before[2] = {shownTexts(*window, 0), shownTexts(*window, 1)};

    // Restart: both pages and the store thread go, and come back over the same folder.
    window.reset();
    window = std::make_unique<Window>();
    window->stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window->stack));
    // The earlier pointer went with the old window, so the list is fetched again.
    finishedList = window->taskInterface->successTaskView;
    QTRY_COMPARE_WITH_TIMEOUT(finishedList->count(), 2, 20000);
    QTRY_VERIFY(!finishedList->isLoading());
    for (int i = 0; i < 2; ++i) {
        const CardTexts after = shownTexts(*window, i);
        QCOMPARE(after.name, before[i].name);
        QCOMPARE(after.time, before[i].time);
        QCOMPARE(after.size, before[i].size);
        QCOMPARE(after.cover, before[i].cover);
    }
    QCOMPARE(shownTexts(*window, 0).name, QStringLiteral("second-take"));
    QCOMPARE(window->taskInterface->downloadingTaskView->count(), 0);
    // Sent directly, since no bar with a "Check" button is on show after the restart. The empty
    // message can be visible only while its page is the one shown.
    emit signalBus()->switchToTaskInterfaceSig();
    QCOMPARE(window->stack.currentWidget(), window->taskInterface);
    QTRY_VERIFY(window->taskInterface->emptyStatusWidget->isVisible());
    QCOMPARE(window->taskInterface->emptyStatusWidget->label->text(), QStringLiteral("Currently no download tasks"));
}

void tst_HomeRoad::downloaderThatCannotRunEndsAsFailedCard_data()
{
    // true: the file has its run bit but is no program, which only its start tells.
    QTest::addColumn<bool>("runBit");
    QTest::newRow("without its run bit: refused before any task") << false;
    QTest::newRow("no program: a failed task") << true;
}

void tst_HomeRoad::downloaderThatCannotRunEndsAsFailedCard()
{
    QFETCH(bool, runBit);
    const QString copy = m_settings.filePath(QStringLiteral("not-executable"));
    // Both rows use the same path, and QFile::copy() refuses to overwrite an existing file.
    QFile::remove(copy);
    if (runBit) {
        QVERIFY(testsupport::writeFile(copy, "plain text"));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else {
        QVERIFY(QFile::copy(kStandin, copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    }
    cfg().set(cfg().z3i8zePath, copy, false);

    Window window;
    window.stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.stack));
    StoredTaskCardView *failedList = window.taskInterface->failedTaskView;
    // Counting before the stored rows are loaded would give too low a number, and the later check
    // for one more card would mean nothing.
    QTRY_VERIFY(!failedList->isLoading());
    const int failedBefore = failedList->count();
    const int rowsBefore = testsupport::storedRows();

    window.home->setDownloadLink(m_master);
    // The space is there on purpose: the name becomes cannot_run, and the bar has to tell the user
    // about the change.
    window.home->basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("cannot run"));
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QTest::mouseClick(window.home->basicSettingCard->downloadButton(), Qt::LeftButton);

    if (!runBit) {
        // Started anyway, it showed "Task created" and then a failed task.
        QCOMPARE(created.count(), 0);
        QCOMPARE(hometest::barTexts(*window.home),
                 QStringList{"Task failed / N_z3i8ZE-RE at " + copy
                             + " is not allowed to run\nAllow it to run as a program, or choose another file in the "
                               "settings"});
        QCOMPARE(failedList->count(), failedBefore);
        QCOMPARE(testsupport::storedRows(), rowsBefore);
        return;
    }
    // The start was handed over, so the click reports it; the end comes later.
    QCOMPARE(created.count(), 1);
    QCOMPARE(hometest::barTexts(*window.home),
             QStringList{"Task created / Please check the download task\n"
                         "The file name was changed for saving to \"cannot_run\""});
    const TaskPtr task = created.at(0).at(0).value<TaskPtr>();
    QTRY_COMPARE_WITH_TIMEOUT(failedList->count(), failedBefore + 1, 30000);
    QCOMPARE(failedList->taskAt(0), task);
    QCOMPARE(window.taskInterface->downloadingTaskView->count(), 0);
    // The task must be on the Failed list only, so the finished rows are checked as well as the
    // downloading ones.
    QVERIFY(!window.taskInterface->successTaskView->rows.find(task->id));
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), int(TaskStatus::FAILED), 10000);
    QCOMPARE(testsupport::storedRows(), rowsBefore + 1);
    // Its card tells why, pointed at.
    FailedTaskCard *card = failedCard(window, task);
    QVERIFY(card);
    // The enter event is sent by hand, so the tooltip does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(card->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(card, &enter);
    QVERIFY2(card->fileNameLabel->toolTip().startsWith(QStringLiteral("\"cannot_run\"download failed: ")),
             qPrintable(card->fileNameLabel->toolTip()));
}

// Fills the fields directly and does not wait for a stream list. The address may also be the path
// of a batch file. Null means the click did not create exactly one task.
TaskPtr tst_HomeRoad::downloadFromFields(Window &window, const QString &address, const QString &name)
{
    window.stack.setCurrentWidget(window.home);
    window.home->setDownloadLink(address);
    window.home->basicSettingCard->fileNameLineEdit()->setText(name);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QTest::mouseClick(window.home->basicSettingCard->downloadButton(), Qt::LeftButton);
    return created.size() == 1 ? created.at(0).at(0).value<TaskPtr>() : nullptr;
}

FailedTaskCard *tst_HomeRoad::failedCard(Window &window, const TaskPtr &task)
{
    window.stack.setCurrentWidget(window.taskInterface);
    // Index 2 is the Failed list. The result is null when no card comes within 20 seconds or when
    // the card is of another type.
    window.taskInterface->stackedWidget->setCurrentIndex(2);
    StoredTaskCardView *list = window.taskInterface->failedTaskView;
    FailedTaskCard *card = nullptr;
    (void)QTest::qWaitFor([&] { return (card = qobject_cast<FailedTaskCard *>(list->findCard(task))) != nullptr; },
                          20000);
    return card;
}

bool tst_HomeRoad::deleteWithFiles(Window &window, TaskCardBase *card, ToolButton *deleteButton, const QString &id)
{
    if (!card)
        return false;
    // The answer is arranged before the click that brings up the question.
    taskpage::answerDelete(&window.stack, true, true);
    deleteButton->click();
    // A status of -1 stands for a row that no longer exists.
    if (!QTest::qWaitFor([&id] { return testsupport::storedStatus(id) == -1; }, 10000))
        return false;
    // Answers come in the order of the requests; the files go on the pool after them.
    return taskpage::Fixture::ask(QStringLiteral("count")).isValid() && testsupport::removalsDone();
}

void tst_HomeRoad::folderNamedLikeTheDownloadStays_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("home page") << false;
    QTest::newRow("batch line") << true;
}

// The downloader works in <save folder>/<file name>/ and removes it when it
// is done: a folder of the user's at that place must not be that folder.
void tst_HomeRoad::folderNamedLikeTheDownloadStays()
{
    QFETCH(bool, batch);
    const QString folder = QDir(saveDir()).filePath(QStringLiteral("fastTrip2"));
    const QString notes = QDir(folder).filePath(QStringLiteral("notes.txt"));
    taskpage::touch(notes, "my trip");
    // The next row's download, within the same second, would meet this one's video.
    const auto tidy = qScopeGuard([this, &folder] {
        // Runs however the test ends, also after a failed check. The pattern catches the downloads
        // renamed with a time suffix.
        QDir(folder).removeRecursively();
        QDir save(saveDir());
        for (const QString &made : save.entryList({QStringLiteral("fastTrip2_*")}))
            QFile::remove(save.filePath(made));
    });

    Window window;
    window.stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.stack));
    StoredTaskCardView *finishedList = window.taskInterface->successTaskView;
    QTRY_VERIFY(!finishedList->isLoading());
    const int finishedBefore = finishedList->count();
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    TaskPtr task;
    if (batch) {
        const QString list = m_settings.filePath(QStringLiteral("trips.txt"));
        // A batch line is the name, a comma and the address. The name in the home page's field
        // must then have no effect, hence "ignored" below.
        QVERIFY(testsupport::writeFile(list, "fastTrip2," + vodAddress().toUtf8() + "\n"));
        task = downloadFromFields(window, list, QStringLiteral("ignored"));
    } else {
        task = downloadFromFields(window, vodAddress(), QStringLiteral("fastTrip2"));
    }
    QVERIFY(task);
    // The suffix is the task's creation time, so a task made at 09:05:07 has a name ending in
    // _09-05-07. Taking it from the task avoids a mismatch when the second changes during the
    // test.
    const QString renamed = "fastTrip2_" + task->createTime.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    QCOMPARE(task->fileName, renamed);

    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    // With this option the downloader deletes its working folder when done, so the notes survive
    // only if that folder was not the user's.
    QVERIFY(hometest::linesOf(m_argsFile).contains(QStringLiteral("--del-after-done=True")));
    QTRY_COMPARE(finishedList->count(), finishedBefore + 1);
    QCOMPARE(finishedList->taskAt(0), task);
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath(renamed + QStringLiteral(".mp4"))));
    QCOMPARE(testsupport::readText(notes), QStringLiteral("my trip"));
}

// A failed task's Restart carries on in the folder its run left; deleting the
// failed task with its files meanwhile leaves that folder to the restart.
void tst_HomeRoad::deleteWhileItsRestartRuns()
{
    Window window;
    window.stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.stack));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    TaskPtr failed;
    {
        // The block ends right after the click has been handled, so this scenario covers the first
        // run alone and is gone before the next one is set.
        testsupport::Scenario standin("fail");
        failed = downloadFromFields(window, vodAddress(), QStringLiteral("clip"));
    }
    QVERIFY(failed);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
    QCOMPARE(failed->status, TaskStatus::FAILED);
    const QString folder = QDir(saveDir()).filePath(QStringLiteral("clip"));
    const QString segment = QDir(folder).filePath(QStringLiteral("00001.ts"));
    // Marks the folder with a file from the first run, so the test can tell that the folder was
    // kept and not deleted and made again.
    taskpage::touch(segment, "first run");

    // Stays in force to the end of the test, so the restarted run is still going while the failed
    // task is deleted.
    testsupport::Scenario standin("hold");
    FailedTaskCard *card = failedCard(window, failed);
    QVERIFY(card);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    card->restartButton->click();
    QCOMPARE(created.count(), 1);
    const TaskPtr restart = created.at(0).at(0).value<TaskPtr>();
    // The name stays as it was although a folder called clip exists. A restart carries on in that
    // folder, where a new download would get a time suffix.
    QCOMPARE(restart->fileName, QStringLiteral("clip"));
    // This file shows that the restarted run is at work in the folder. Deleting earlier would not
    // test the two against each other.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("segment_0.part"))), 10000);

    card = failedCard(window, failed);
    // A missing card gives a null button too, and deleteWithFiles() returns false before it
    // touches either.
    QVERIFY(deleteWithFiles(window, card, card ? card->deleteButton : nullptr, failed->id));
    QCOMPARE(testsupport::readText(segment), QStringLiteral("first run"));
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("segment_0.part"))));
    // The process must still be listed: deleting the failed task may not end the run that took
    // over its folder.
    QVERIFY(z3i8zeService()->processMap().contains(*restart->pid));

    // The folder is the restart's now: it goes with the restart's files.
    window.taskInterface->stackedWidget->setCurrentIndex(0);
    auto *running = qobject_cast<VODDownloadingTaskCard *>(window.taskInterface->downloadingTaskView->findCard(restart));
    QVERIFY(running);
    taskpage::answerDelete(&window.stack, true, true);
    running->deleteButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 10000);
}

void tst_HomeRoad::removeFileOfAFailedTask_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<bool>("removed");
    // The downloader's segments of the failed run, gigabytes at times.
    QTest::newRow("partial download, after a restart") << QByteArray("fail") << "Partial" << true << true;
    // A 404 ends before the downloader makes its folder; the user makes a
    // folder of that name later.
    QTest::newRow("not found, the user's folder made later") << QByteArray("notfound") << "Holiday" << false << false;
    QTest::newRow("not found, after a restart") << QByteArray("notfound") << "Holiday again" << true << false;
}

void tst_HomeRoad::removeFileOfAFailedTask()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QString, name);
    QFETCH(bool, restart);
    QFETCH(bool, removed);
    const QString folder = QDir(saveDir()).filePath(name);
    const auto tidy = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });

    auto window = std::make_unique<Window>();
    window->stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window->stack));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    TaskPtr task;
    {
        testsupport::Scenario standin(scenario);
        task = downloadFromFields(*window, vodAddress(), name);
    }
    QVERIFY(task);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
    QCOMPARE(task->status, TaskStatus::FAILED);
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::storedStatus(task->id), int(TaskStatus::FAILED), 10000);
    // Only the "fail" scenario leaves a segment behind. After "notfound" there must be none, which
    // shows the run never worked in that folder.
    const bool partial = scenario == "fail";
    QCOMPARE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("segment_0.part"))), partial);
    const QString photo = QDir(folder).filePath(QStringLiteral("beach.jpg"));
    if (!partial)
        taskpage::touch(photo, "sand");

    if (restart) {
        // The new window has only what was stored, so the choice between removing and keeping the
        // folder must still come out right without the first window. The old one is destroyed
        // before the new one is built.
        window.reset();
        window = std::make_unique<Window>();
        window->stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window->stack));
    }
    FailedTaskCard *card = failedCard(*window, task);
    QVERIFY(card);
    // After a restart the card may hold another object for the same task, so the ids are compared
    // and not the pointers.
    QCOMPARE(card->task->id, task->id);
    QVERIFY(deleteWithFiles(*window, card, card->deleteButton, task->id));
    // For "Partial" the folder must be gone; for both "Holiday" rows it must still be there with
    // the photo in it.
    QCOMPARE(QFileInfo::exists(folder), !removed);
    if (!partial)
        QCOMPARE(testsupport::readText(photo), QStringLiteral("sand"));
}

// The test class is declared in this source file and uses Q_OBJECT, so its moc file has to be
// included below.
QTEST_MAIN(tst_HomeRoad)
#include "tst_home_road.moc"
