// The sampling of a run's open files: which files its processes hold open count
// as its tracks or may be its video, and that what a sample begun saw is on the task once the
// downloader has ended, and a sample the busy pool had not begun is none.
#include "app/common/concurrent/task_executor.h"
#include "app/store/entity/task.h"
#include "app/service/run/run_open_files.h"
#include "app/service/files/entry_facts.h"

#include "support/test_support.h"

#include <QProcess>
#include <QThreadPool>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace cadmora;

namespace {

// A downloader that holds `leaderFile` open, and a process it started that
// holds `childFile`; either may be empty. Killed, with its child, at the end.
class Holder
{
public:
    Holder(const QString &leaderFile, const QString &childFile)
    {
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        const QString open = QStringLiteral("exec %1>\"$%2\"; ");
        const QString script = QStringLiteral("(%1echo child; exec sleep 300) & %2echo leader; wait")
                                   .arg(childFile.isEmpty() ? QString() : open.arg(5).arg(2),
                                        leaderFile.isEmpty() ? QString() : open.arg(3).arg(1));
        m_process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("holder"),
                                                    leaderFile, childFile});
    }
    ~Holder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(-pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(10000);
        }
    }
    // Both have opened their files.
    bool ready()
    {
        QByteArray said;
        while (!(said.contains("child") && said.contains("leader"))) {
            if (!m_process.waitForReadyRead(10000))
                return false;
            said += m_process.readAllStandardOutput();
        }
        return true;
    }
    qint64 leader() const { return m_process.processId(); }

private:
    QProcess m_process;
};

} // namespace

class tst_RunOpenFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void whatCountsAsItsFile_data();
    void whatCountsAsItsFile();
    void finishNotesTheSampleThatRan();
    void finishDoesNotWaitForABusyPool();

private:
    std::unique_ptr<testsupport::ScopedWorkDir> m_work;
    Task m_task;
};

void tst_RunOpenFiles::init()
{
    m_work = std::make_unique<testsupport::ScopedWorkDir>();
    QVERIFY(QDir(m_work->path()).mkdir(QStringLiteral("clip")));
    m_task = Task();
    m_task.fileName = QStringLiteral("clip");
    m_task.saveFolder = m_work->path();
}

void tst_RunOpenFiles::whatCountsAsItsFile_data()
{
    QTest::addColumn<QString>("name");
    // "leader", "child" (a process the downloader started) or "none".
    QTest::addColumn<QString>("heldBy");
    // Whether its live check told the kind (an on-demand download).
    QTest::addColumn<bool>("told");
    // "track", "video" (what may become its video) or "none".
    QTest::addColumn<QString>("counts");

    QTest::newRow("a track its downloader holds") << "clip.en.srt" << "leader" << true << "track";
    QTest::newRow("a track its muxer holds") << "clip.pt-BR.m4a" << "child" << true << "track";
    QTest::newRow("a track no process of it holds") << "clip.de.srt" << "none" << true << "none";
    QTest::newRow("its video") << "clip.mp4" << "leader" << true << "video";
    QTest::newRow("its video, its muxer writing it") << "clip.mp4" << "child" << true << "video";
    // A part to be renamed into place, or a segment.
    QTest::newRow("a part in its temporary folder") << "clip/merged.part" << "leader" << true << "video";
    QTest::newRow("deeper in its temporary folder") << "clip/0/segment_0.ts" << "child" << true << "video";
    QTest::newRow("a file of its name's other ending") << "clip.ts" << "leader" << true << "none";
    QTest::newRow("the other ending, its kind untold") << "clip.ts" << "leader" << false << "video";
    QTest::newRow("a track of another name") << "clip2.en.srt" << "leader" << true << "none";
    QTest::newRow("in another download's folder") << "clip2/merged.part" << "leader" << true << "none";
    QTest::newRow("not a language") << "clip.notes.srt" << "leader" << true << "none";
}

void tst_RunOpenFiles::whatCountsAsItsFile()
{
    QFETCH(QString, name);
    QFETCH(QString, heldBy);
    QFETCH(bool, told);
    QFETCH(QString, counts);

    const QString path = m_work->filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(testsupport::writeFile(path, "track"));
    m_task.isLiveRealTimeMerge = true;
    m_task.liveKnown = told;
    Holder holder(heldBy == "leader" ? path : QString(), heldBy == "child" ? path : QString());
    QVERIFY(holder.ready());
    const RunOpenFiles::Held held = RunOpenFiles::heldOpen(m_task, holder.leader());
    QCOMPARE(held.tracks, counts == "track" ? QStringList{fileMark(path)} : QStringList());
    QCOMPARE(held.videos, counts == "video" ? QSet<QString>{fileIdentity(path)} : QSet<QString>());
}

// The downloader ended after a sample had run: what it saw is on the task
// before the run's end is decided, without another sample.
void tst_RunOpenFiles::finishNotesTheSampleThatRan()
{
    const QString path = m_work->filePath(QStringLiteral("clip.en.srt"));
    QVERIFY(testsupport::writeFile(path, "track"));
    Holder holder(path, QString());
    QVERIFY(holder.ready());
    RunOpenFiles openFiles;
    openFiles.sample(m_task, holder.leader());
    // It has sampled; no output came since to note what it saw.
    TaskExecutor::instance()->threadPool()->waitForDone();
    QCOMPARE(m_task.tracksHeldOpen, QStringList());
    openFiles.finish(m_task);
    QCOMPARE(m_task.tracksHeldOpen, QStringList{fileMark(path)});
}

// A sample the busy pool has not begun when the downloader ends is taken
// back: the end does not wait for the pool, the sample never reads the table
// of what may be another process by then, and no sample follows.
void tst_RunOpenFiles::finishDoesNotWaitForABusyPool()
{
    const QString path = m_work->filePath(QStringLiteral("clip.en.srt"));
    const QString later = m_work->filePath(QStringLiteral("clip.fr.srt"));
    QVERIFY(testsupport::writeFile(path, "track") && testsupport::writeFile(later, "track"));
    Holder holder(path, QString());
    Holder laterHolder(later, QString());
    QVERIFY(holder.ready() && laterHolder.ready());
    QThreadPool *pool = TaskExecutor::instance()->threadPool();
    testsupport::BusyPool busy(pool);

    RunOpenFiles openFiles;
    openFiles.sample(m_task, holder.leader());
    openFiles.finish(m_task);
    busy.release();
    pool->waitForDone();
    QCOMPARE(m_task.tracksHeldOpen, QStringList());
    openFiles.sample(m_task, laterHolder.leader());
    pool->waitForDone();
    openFiles.finish(m_task);
    QCOMPARE(m_task.tracksHeldOpen, QStringList());
}

QTEST_GUILESS_MAIN(tst_RunOpenFiles)
#include "tst_run_open_files.moc"
