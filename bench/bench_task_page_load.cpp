// The task page with a stored history of N finished tasks (rows as long as
// real ones: a kilobyte of command each), in the real main window, each N in
// a process of its own started on a fresh copy of the store:
//   - the time from the start of the process to the window's first paint
//     (under its splash, while it is built), and the length of the turn that
//     first paints it whole once shown (start-up work that has no history),
//   - the time until the newest task's card has been painted,
//   - the resident memory once the history is in and the window idle,
//   - the longest stretch the event loop was away from the window's showing
//     until 1.5 s after the load,
//   - the longest such stretch, and the time, for scrolling the whole list
//     from top to bottom by wheel steps (twenty notches each 40 ms; the page
//     moves by at most a screen per frame, so 100,000 rows take minutes),
//   - the longest stretch the event loop was away while the theme switched to
//     dark and back, the history shown (each switch until idle),
//   - the time of Select All and Delete (files kept) of all N: until the list
//     is empty, and until the store is.
// With --files, each task has its video on disk (a small file in a folder of
// the run's own), and only the load and Select All, Delete with "Remove
// file" are run, measured from OK: the longest stretch the event loop was
// away until the files are gone, the time until the list is empty, until the
// files are gone (seen from a thread of the bench's own) and until the store
// is empty. With --files --keep, the same without "Remove file" (the stretch
// until 1.5 s after the list is empty), for comparison. A wait given up after
// two minutes says so on its row; one for the store says what the store
// answered last and whether it waited for another program's lock, and the
// store's log goes to stderr.
// Run it under an X server (xvfb-run -a bench_task_page_load) or with
// QT_QPA_PLATFORM=offscreen.
//   bench_task_page_load [--files [--keep]] [N...]
//       (default: 0 1000 10000 100000; with --files 1000 10000 100000)
#include "app/common/app_init.h"
#include "app/common/config.h"
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/service/files/entry_facts.h"
#include "app/store/database.h"
#include "app/view/main_window.h"
#include "app/view/task_interface.h"

#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/widgets/check_box.h"

#include "bench_event_loop.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <dirent.h>

using namespace cadmora;
using bench::residentKiB;
using bench::StallMeter;

namespace {

constexpr int kSettleMs = 1500;
// Apart by more than the glide's frame: a step restarts the glide's timer.
constexpr int kStepMs = 40;
constexpr int kNotchesPerStep = 20;
constexpr qint64 kGiveUpMs = 120000;
constexpr qint64 kScrollMsPerRow = 4;


// A store of `count` finished tasks in the data folder of `folder`; answers
// the newest task's id. With `videos`, the tasks are saved there, each with
// its video.
QString makeStore(const QString &folder, int count, const QString &videos = QString())
{
    if (!QDir::setCurrent(folder) || !initializeDataFolder())
        return QString();
    QFile::remove(DB_PATH());
    if (!DBInitializer::init())
        return QString();
    QString newest;
    {
        TaskService service(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        const QDateTime start = QDateTime::currentDateTime().addDays(-400);
        const QString cookie = QStringLiteral("Cookie: session=") + QString(420, QLatin1Char('c'));
        QList<EntityPtr> tasks;
        for (int i = 0; i < count; ++i) {
            auto task = std::make_shared<Task>();
            // Every tenth name long enough to wrap onto a second line.
            task->fileName = i % 10 == 3
                ? QStringLiteral("Evening documentary %1, the long director's cut with commentary and extras in "
                                 "full length")
                      .arg(i)
                : QStringLiteral("Episode %1 of the series").arg(i);
            task->saveFolder = videos.isEmpty() ? QStringLiteral("/home/user/Videos/Cadmora") : videos;
            if (!videos.isEmpty()) {
                QFile video(QDir(videos).filePath(task->fileName + QStringLiteral(".mp4")));
                if (!video.open(QIODevice::WriteOnly) || video.write("video") != 5)
                    return QString();
                video.close();
                // As the run's end takes it.
                task->videoMark = fileMark(video.fileName());
            }
            task->url = QStringLiteral("https://media.example.org/streams/%1/master.m3u8?token=%2")
                            .arg(i)
                            .arg(QString(40, QLatin1Char('a' + i % 26)));
            task->command = task->url + QStringLiteral(" --save-name \"%1\" --save-dir \"%2\" --tmp-dir \"%2\" "
                                                       "--thread-count 8 --header \"User-Agent: Mozilla/5.0 (X11; "
                                                       "Linux x86_64) AppleWebKit/537.36\" --header \"%3\" "
                                                       "--auto-select --no-log --del-after-done --binary-merge")
                                            .arg(task->fileName, task->saveFolder, cookie);
            task->logFile = QStringLiteral("/home/user/Cadmora/AppData/Log/Tasks/task-%1.log").arg(i);
            task->size = QStringLiteral("%1.%2MB").arg(100 + i % 900).arg(i % 100, 2, 10, QLatin1Char('0'));
            task->status = TaskStatus::SUCCESS;
            task->createTime = start.addSecs(i * 30);
            tasks.append(task);
            newest = task->id;
        }
        if (!service.addBatch(tasks))
            return QString();
    }
    QSqlDatabase::database(DBInitializer::CONNECTION_NAME).close();
    QSqlDatabase::removeDatabase(DBInitializer::CONNECTION_NAME);
    return newest.isEmpty() ? QStringLiteral("-") : newest;
}

// Notes when a window and the newest task's card are first painted.
class PaintWatch : public QObject
{
public:
    PaintWatch(QString newestId, const QElapsedTimer &clock)
        : m_newestId(std::move(newestId))
        , m_clock(clock)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            if (++windowPaints == 1)
                firstWindowPaintMs = m_clock.nsecsElapsed() / 1e6;
            if (!firstPaintMs)
                firstPaintMs = m_clock.nsecsElapsed() / 1e6;
        }
        if (!newestCardMs) {
            auto *card = qobject_cast<SuccessTaskCard *>(watched);
            if (card && card->task && card->task->id == m_newestId)
                newestCardMs = m_clock.nsecsElapsed() / 1e6;
        }
        return false;
    }

    std::optional<double> firstPaintMs;
    std::optional<double> newestCardMs;
    // Counted, and the first one's time, from the last reset.
    int windowPaints = 0;
    double firstWindowPaintMs = 0;

private:
    QString m_newestId;
    const QElapsedTimer &m_clock;
};


// Notes, from a thread of its own, when a folder has become empty: the
// window's thread is what is measured, so it must not do the looking.
class EmptyFolderWatch
{
public:
    EmptyFolderWatch(const QString &folder, const QElapsedTimer &clock)
        : m_folder(QFile::encodeName(folder))
        , m_clock(clock)
        , m_thread([this] { watch(); })
    {
    }
    ~EmptyFolderWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool isEmpty() const { return m_emptyAtNs >= 0; }
    double emptyAtMs() const { return m_emptyAtNs / 1e6; }

private:
    bool folderEmpty() const
    {
        DIR *dir = ::opendir(m_folder.constData());
        if (!dir)
            return false;
        bool empty = true;
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                empty = false;
                break;
            }
        }
        ::closedir(dir);
        return empty;
    }
    void watch()
    {
        while (!m_stop && !folderEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!m_stop)
            m_emptyAtNs = m_clock.nsecsElapsed();
    }

    QByteArray m_folder;
    const QElapsedTimer &m_clock;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_emptyAtNs{-1};
    std::thread m_thread;
};

// The number of tasks the store holds, asked once and waited for until
// `deadline`; none when the store refused the count (its answer would read
// 0) or did not answer in time, and then `*why` says which.
std::optional<int> storedCount(const QDeadlineTimer &deadline, QString *why)
{
    std::optional<int> count;
    bool answered = false;
    QObject context;
    sqlRequestWithError(&context, QStringLiteral("taskService"), QStringLiteral("count"),
                        [&](const QVariant &answer, const QString &storeError) {
                            answered = true;
                            if (storeError.isEmpty())
                                count = answer.toInt();
                            else
                                *why = QStringLiteral("the store refused the count: ") + storeError;
                        });
    if (!bench::runUntil([&] { return answered; }, qMax(qint64(0), deadline.remainingTime())))
        *why = QStringLiteral("the store did not answer the count");
    return count;
}

// Waits until the store of `window` holds no task, asking its number again
// and again; tells what it answered last when the wait is given up, and
// whether the store waited for another program's lock meanwhile: made
// before the delete, so that a wait told during it counts.
class StoreWait
{
public:
    explicit StoreWait(MainWindow &window)
    {
        QObject::connect(window.databaseThread, &DatabaseThread::storeLockWaiting, &m_context,
                         [this] { m_lockWaited = true; });
    }

    bool untilEmpty(qint64 timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const std::optional<int> held = storedCount(deadline, &m_why);
            if (held == 0)
                return true;
            if (held)
                m_why = QStringLiteral("%1 tasks still stored").arg(*held);
        }
        return false;
    }

    QString why() const
    {
        if (!m_lockWaited)
            return m_why;
        const QString lock = QStringLiteral("it waited for another program's lock");
        return m_why.isEmpty() ? lock : m_why + QStringLiteral(", ") + lock;
    }

private:
    QObject m_context;
    QString m_why;
    bool m_lockWaited = false;
};

// The store's own account of a run (its waits for locks, its refusals, what
// its end kept), to stderr once the window has gone: what a give-up of the
// store's wait is read with.
void printStoreLog()
{
    QFile log(LOG_FOLDER() + QStringLiteral("/cache.log"));
    if (!log.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the store's log %s was not written\n", qPrintable(log.fileName()));
        return;
    }
    std::fprintf(stderr, "the store's log %s:\n%s\n", qPrintable(log.fileName()), log.readAll().constData());
}

// The note for a wait given up after `ms`: what was waited for, and why.
QString gaveUp(const char *what, double ms, const QString &why = QString())
{
    return QStringLiteral("  (%1 not empty after %2 ms%3)")
        .arg(QLatin1String(what))
        .arg(ms, 0, 'f', 0)
        .arg(why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

// Answers the delete question as soon as it shows, with "Remove file" as
// told; `beforeOk` runs right before OK is clicked.
void answerDeleteQuestion(QWidget *window, QTimer &answer, bool removeFile,
                          const std::function<void()> &beforeOk = {})
{
    answer.setInterval(1);
    QObject::connect(&answer, &QTimer::timeout, window, [window, &answer, removeFile, beforeOk] {
        for (DeleteTaskDialog *dialog : window->findChildren<DeleteTaskDialog *>()) {
            if (dialog->isVisible()) {
                answer.stop();
                dialog->deleteFileCheckBox->setChecked(removeFile);
                if (beforeOk)
                    beforeOk();
                dialog->yesButton->click();
            }
        }
    });
    answer.start();
}

// Load, then Select All and Delete with "Remove file" (or, with `spareFiles`,
// without), the videos in `videos`; measured from OK.
int runWithFiles(const QString &folder, int count, const QString &videos, bool spareFiles)
{
    if (!QDir::setCurrent(folder) || !initialize() || !DBInitializer::init())
        return 1;
    std::optional<MainWindow> window;
    window.emplace();
    TaskInterface *page = window->taskInterface;
    StoredTaskCardView *list = page->successTaskView;
    window->switchTo(page);
    page->stackedWidget->setCurrentIndex(1);
    window->show();
    const bool loaded = bench::runUntil([&] { return !list->isLoading() && list->count() == count; }, kGiveUpMs);
    bench::runUntil([] { return false; }, kSettleMs);

    double stallMs = -1, listMs = -1, filesMs = -1, storeMs = -1;
    QString note = loaded ? QString() : QStringLiteral("  (did not load)");
    bool storeEmptied = true;
    if (loaded && count > 0) {
        StoreWait store(*window);
        StallMeter stalls;
        QElapsedTimer deleting;
        QTimer answer;
        list->selectAll();
        std::optional<EmptyFolderWatch> gone;
        answerDeleteQuestion(&*window, answer, !spareFiles, [&] {
            stalls.start();
            deleting.start();
            if (!spareFiles)
                gone.emplace(videos, deleting);
        });
        list->commandView->deleteAction->trigger();
        if (bench::runUntil([&] { return list->count() == 0; }, kGiveUpMs))
            listMs = deleting.nsecsElapsed() / 1e6;
        if (gone && bench::runUntil([&] { return gone->isEmpty(); }, kGiveUpMs))
            filesMs = gone->emptyAtMs();
        if (!gone)
            bench::runUntil([] { return false; }, kSettleMs);
        stallMs = stalls.stop();
        if (store.untilEmpty(kGiveUpMs)) {
            storeMs = deleting.nsecsElapsed() / 1e6;
        } else {
            storeEmptied = false;
            note += gaveUp("store", deleting.nsecsElapsed() / 1e6, store.why());
        }
    }
    std::printf("%8d %14.1f ms %11.0f ms %11.0f ms %11.0f ms%s\n", count, stallMs, listMs, filesMs, storeMs,
                qPrintable(note));
    std::fflush(stdout);
    window.reset();
    if (!storeEmptied)
        printStoreLog();
    return 0;
}

int runOne(const QString &folder, int count, const QString &newestId, const QElapsedTimer &sinceStart)
{
    if (!QDir::setCurrent(folder) || !initialize() || !DBInitializer::init())
        return 1;

    // The window paints first while it is being built, under its splash.
    PaintWatch paints(newestId, sinceStart);
    qApp->installEventFilter(&paints);
    std::optional<MainWindow> window;
    window.emplace();
    TaskInterface *page = window->taskInterface;
    StoredTaskCardView *list = page->successTaskView;
    StallMeter stalls;
    window->switchTo(page);
    page->stackedWidget->setCurrentIndex(1);
    // The first frame after showing, which every start has, history or none.
    bench::runUntil([&] { return paints.windowPaints > 0; }, kGiveUpMs);
    paints.windowPaints = 0;
    const double shownMs = sinceStart.nsecsElapsed() / 1e6;
    stalls.start();
    window->show();
    bench::runUntil([&] { return paints.windowPaints > 0; }, kGiveUpMs);
    const double firstFrameMs = paints.firstWindowPaintMs - shownMs;

    const bool loaded = bench::runUntil([&] { return !list->isLoading() && list->count() == count; }, kGiveUpMs);
    bench::runUntil([] { return false; }, kSettleMs);
    const double loadStallMs = stalls.stop();
    const long rssKiB = residentKiB();

    // Dark and back: every card and every shown widget takes the new sheets.
    double themeStallMs = 0;
    for (lumetta::Theme theme : {lumetta::Theme::DARK, lumetta::Theme::LIGHT}) {
        stalls.start();
        lumetta::setTheme(theme);
        bench::runUntil([] { return false; }, kSettleMs);
        themeStallMs = std::max(themeStallMs, stalls.stop());
    }

    double scrollStallMs = 0;
    double scrollMs = 0;
    double deleteMs = 0;
    double storeMs = 0;
    bool scrolledToEnd = true;
    bool listEmptied = true;
    bool storeEmptied = true;
    QString storeHeld;
    if (loaded && count > 0) {
        // Wheel steps down, a fast spin's worth each, until the end: the page
        // glides each over a few frames, as a user's wheel does.
        QScrollBar *bar = page->verticalScrollBar();
        QTimer wheel;
        wheel.setInterval(kStepMs);
        QObject::connect(&wheel, &QTimer::timeout, page, [page] {
            QWidget *viewport = page->viewport();
            const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
            QWheelEvent step(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120 * kNotchesPerStep), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &step);
        });
        QElapsedTimer scrolling;
        scrolling.start();
        stalls.start();
        wheel.start();
        // Qt moves the page by at most a screen per wheel event.
        scrolledToEnd = bench::runUntil([&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); },
                                 kGiveUpMs + qint64(count) * kScrollMsPerRow);
        wheel.stop();
        scrollStallMs = stalls.stop();
        scrollMs = scrolling.nsecsElapsed() / 1e6;

        // Select All, then Delete with the files kept, the question answered at once.
        QTimer answer;
        QElapsedTimer deleting;
        deleting.start();
        StoreWait store(*window);
        list->selectAll();
        answerDeleteQuestion(window.operator->(), answer, false);
        list->commandView->deleteAction->trigger();
        listEmptied = bench::runUntil([&] { return list->count() == 0; }, kGiveUpMs);
        deleteMs = deleting.nsecsElapsed() / 1e6;
        storeEmptied = store.untilEmpty(kGiveUpMs);
        storeMs = deleting.nsecsElapsed() / 1e6;
        storeHeld = store.why();
    }

    QString note;
    if (!loaded)
        note = QStringLiteral("  (did not load: %1 rows%2)")
                   .arg(list->count())
                   .arg(list->isLoading() ? QStringLiteral(", loading") : QString());
    else if (!scrolledToEnd)
        note = QStringLiteral("  (scrolling did not reach the end)");
    if (!listEmptied)
        note += gaveUp("list", deleteMs);
    if (!storeEmptied)
        note += gaveUp("store", storeMs, storeHeld);
    std::printf("%8d %11.0f ms %9.0f ms %11.0f ms %8.1f MB %11.1f ms %11.1f ms %11.1f ms %9.0f ms %9.0f ms %9.0f ms%s\n",
                count, paints.firstPaintMs.value_or(-1), firstFrameMs, paints.newestCardMs.value_or(-1),
                rssKiB / 1024.0, loadStallMs, themeStallMs, scrollStallMs, scrollMs, deleteMs, storeMs,
                qPrintable(note));
    std::fflush(stdout);
    window.reset();
    if (!storeEmptied)
        printStoreLog();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return runOne(args.value(1), args.value(2).toInt(), args.value(3), sinceStart);
    if (args.value(0) == QLatin1String("--one-with-files"))
        return runWithFiles(args.value(1), args.value(2).toInt(), args.value(3), args.value(4) == QLatin1String("keep"));
    const bool withFiles = args.value(0) == QLatin1String("--files");
    if (withFiles)
        args.removeFirst();
    const bool spareFiles = withFiles && args.value(0) == QLatin1String("--keep");
    if (spareFiles)
        args.removeFirst();

    QList<int> sizes;
    for (const QString &arg : args)
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = withFiles ? QList<int>{1000, 10000, 100000} : QList<int>{0, 1000, 10000, 100000};

    if (withFiles)
        std::printf("%8s %17s %14s %14s %14s\n", "stored", "delete stall", "list empty", "files gone", "(store)");
    else
        std::printf("%8s %14s %12s %14s %11s %14s %14s %14s %12s %12s %12s\n", "stored", "first paint",
                    "first frame", "newest card", "memory", "load stall", "theme stall", "scroll stall", "scroll",
                    "delete", "(store)");
    std::fflush(stdout);
    // The data folder is resolved once per process: one seed folder, its
    // store made anew for each N.
    QTemporaryDir seed;
    for (int count : std::as_const(sizes)) {
        QTemporaryDir run;
        const QString videos = withFiles ? run.filePath(QStringLiteral("Videos")) : QString();
        if (withFiles && !QDir().mkpath(videos))
            return 1;
        const QString newest = makeStore(seed.path(), count, videos);
        if (newest.isEmpty()) {
            std::fprintf(stderr, "cannot make a store of %d tasks\n", count);
            return 1;
        }
        // A fresh copy for each process: the delete empties it.
        QDir().mkpath(run.filePath(QStringLiteral("AppData")));
        QFile config(run.filePath(QStringLiteral("AppData/config.json")));
        if (!config.open(QIODevice::WriteOnly) || !QFile::copy(DB_PATH(), run.filePath(QStringLiteral("AppData/database.db"))))
            return 1;
        config.write("{\"Update\": {\"CheckUpdateAtStartUp\": false}}");
        config.close();
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        if (withFiles)
            one.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--one-with-files"), run.path(), QString::number(count), videos,
                       spareFiles ? QStringLiteral("keep") : QStringLiteral("remove")});
        else
            one.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--one"), run.path(), QString::number(count), newest});
        one.waitForFinished(-1);
    }
    return 0;
}
