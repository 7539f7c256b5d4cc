// Every way this program starts another gives it the open-file limit this
// program was started with, not the one it raised itself to: programs that
// wait with select() break past 1024. The case starts as under
// "prlimit --nofile=1024:<hard>" and raises its limit as the program does.
// What the desktop opens is told when its opener fails, without the window
// waiting for it. It runs under X, where Qt itself would start the desktop's
// opener.
#include "app/common/platform/desktop_launcher.h"
#include "app/common/platform/file_revealer.h"
#include "app/common/logger.h"
#include "app/common/platform/open_file_limit.h"
#include "app/common/signal_bus.h"
#include "app/common/utils.h"
#include "app/service/ffmpeg_service.h"
#include "app/service/process/process_guard.h"

#include "support/test_support.h"
#include "support/url_catcher.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace cadmora;
using testsupport::readText;
using testsupport::writeFile;

namespace {

constexpr rlim_t kStartLimit = 1024;
// Where each started program writes the limit it got.
constexpr char kReportVariable[] = "STARTED_LIMIT_REPORT";

enum class Way {
    RunProcess,
    RunDetachedProcess,
    OpenFile,
    OpenWebAddress,
    ToolkitLink,
    FolderOfRevealedFile,
    FFmpeg,
    ProcessGuard,
};

} // namespace

Q_DECLARE_METATYPE(Way)

class tst_StartedPrograms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startLimit_data();
    void startLimit();
    void nothingToOpenWith();
    void openerEnds_data();
    void openerEnds();

private:
    // Stand-ins of the desktop's opener, FFmpeg and the guard, first on PATH.
    QTemporaryDir m_tools;
};

void tst_StartedPrograms::initTestCase()
{
    rlimit files{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_max <= kStartLimit)
        QSKIP("the hard open-file limit leaves no room to raise");
    files.rlim_cur = kStartLimit;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &files), 0);
    raiseOpenFileLimit();
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
    QVERIFY(files.rlim_cur > kStartLimit);

    QVERIFY(m_tools.isValid());
    const QByteArray report = QByteArray("ulimit -n > \"$") + kReportVariable + "\"\n";
    const QList<QPair<QString, QByteArray>> tools{
        {QStringLiteral("xdg-open"), report},
        {QStringLiteral("ffmpeg"), report},
        // A guard reads its pipe until the program has gone.
        {QStringLiteral("guard"), report + "exec cat > /dev/null\n"},
    };
    for (const auto &[name, script] : tools) {
        const QString path = m_tools.filePath(name);
        QVERIFY(writeFile(path, "#!/bin/sh\n" + script));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    qputenv("PATH", QFile::encodeName(m_tools.path()) + ':' + qgetenv("PATH"));
}

void tst_StartedPrograms::startLimit_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("runProcess") << Way::RunProcess;
    QTest::newRow("runDetachedProcess") << Way::RunDetachedProcess;
    QTest::newRow("a file opened with its program") << Way::OpenFile;
    QTest::newRow("a web address opened in the browser") << Way::OpenWebAddress;
    QTest::newRow("a link of the toolkit") << Way::ToolkitLink;
    // No file manager answers on the bus: the folder is opened instead.
    QTest::newRow("the folder of a revealed file") << Way::FolderOfRevealedFile;
    QTest::newRow("FFmpeg") << Way::FFmpeg;
    QTest::newRow("the process guard") << Way::ProcessGuard;
}

void tst_StartedPrograms::startLimit()
{
    QFETCH(Way, way);
    testsupport::ScopedWorkDir work;
    const QString report = work.filePath(QStringLiteral("limit.txt"));
    qputenv(kReportVariable, QFile::encodeName(report));
    const QString video = work.filePath(QStringLiteral("video.mp4"));
    QVERIFY(writeFile(video, "x"));
    const QString toReport = QStringLiteral("ulimit -n > \"$%1\"").arg(QString::fromLatin1(kReportVariable));
    // As the program has it from its start on.
    DesktopLauncher launcher;
    std::optional<ProcessGuard> guard;

    switch (way) {
    case Way::RunProcess:
        runProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), toReport});
        break;
    case Way::RunDetachedProcess:
        runDetachedProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), toReport});
        break;
    case Way::OpenFile:
        QCOMPARE(openUrl(video), OpenResult::Opened);
        break;
    case Way::OpenWebAddress:
        QCOMPARE(openUrl(QStringLiteral("https://example.org/help")), OpenResult::Opened);
        break;
    case Way::ToolkitLink:
        QVERIFY(QDesktopServices::openUrl(QUrl(QStringLiteral("https://example.org/link"))));
        break;
    case Way::FolderOfRevealedFile: {
        DBusFileRevealer revealer(QDBusConnection(QStringLiteral("not-connected")));
        bool failed = false;
        revealer.reveal(video, [&failed](const OpenFailure &) { failed = true; });
        QVERIFY(!failed);
        break;
    }
    case Way::FFmpeg:
        FFmpegService::saveVideoCover(m_tools.filePath(QStringLiteral("ffmpeg")), video,
                                      work.filePath(QStringLiteral("cover.jpg")), FFmpegService::kCoverTimeoutMs);
        break;
    case Way::ProcessGuard:
        guard.emplace(Logger::get(QStringLiteral("guard"), false));
        guard->setProgram(m_tools.filePath(QStringLiteral("guard")));
        guard->hold(::getpid());
        QVERIFY(guard->processId() > 0);
        break;
    }
    QTRY_COMPARE_WITH_TIMEOUT(readText(report).trimmed(), QString::number(kStartLimit), 10000);
}

// QDesktopServices drops the launcher's answer; the program's callers still
// learn that no program could be started.
void tst_StartedPrograms::nothingToOpenWith()
{
    testsupport::ScopedWorkDir work;
    const QString video = work.filePath(QStringLiteral("video.mp4"));
    QVERIFY(writeFile(video, "x"));
    DesktopLauncher launcher;
    const testsupport::NoOpener none(&launcher, {});
    QCOMPARE(openUrl(video), OpenResult::NoOpener);
    QVERIFY(!openWithDesktop(QUrl(QStringLiteral("https://example.org/help"))));
    DBusFileRevealer revealer(QDBusConnection(QStringLiteral("not-connected")));
    int failures = 0;
    revealer.reveal(video, [&failures](const OpenFailure &failure) { failures += failure.started() ? 100 : 1; });
    QCOMPARE(failures, 1);
}

void tst_StartedPrograms::openerEnds_data()
{
    QTest::addColumn<Way>("way");
    // The stand-in opener's status, its wait before it ends (ms), or -1: no opener.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("delay");
    // What the caller hears: nothing (0), that nothing could be started (-1), a status.
    QTest::addColumn<int>("told");

    const struct
    {
        const char *name;
        Way way;
    } ways[] = {{"web address", Way::OpenWebAddress},
                {"file", Way::OpenFile},
                {"toolkit link", Way::ToolkitLink},
                {"folder of a revealed file", Way::FolderOfRevealedFile}};
    for (const auto &w : ways) {
        QTest::addRow("%s, opener succeeds", w.name) << w.way << 0 << 0 << 0;
        QTest::addRow("%s, no program set", w.name) << w.way << 3 << 0 << 3;
        QTest::addRow("%s, no opener", w.name) << w.way << -1 << 0 << -1;
    }
    QTest::newRow("web address, opener fails otherwise") << Way::OpenWebAddress << 4 << 0 << 4;
    // The window goes on meanwhile: the call returns before the opener ends.
    QTest::newRow("web address, no program set, told late") << Way::OpenWebAddress << 3 << 1500 << 3;
    QTest::newRow("file, no program set, told late") << Way::OpenFile << 3 << 1500 << 3;
    // A browser or player the opener waits for: its end, past the answer, says nothing.
    QTest::newRow("web address, opener still running past the answer") << Way::OpenWebAddress << 3 << 4000 << 0;
}

void tst_StartedPrograms::openerEnds()
{
    QFETCH(Way, way);
    QFETCH(int, status);
    QFETCH(int, delay);
    QFETCH(int, told);
    testsupport::ScopedWorkDir work;
    qputenv(kReportVariable, QFile::encodeName(work.filePath(QStringLiteral("limit.txt"))));
    const QString video = work.filePath(QStringLiteral("video.mp4"));
    QVERIFY(writeFile(video, "x"));
    constexpr std::chrono::milliseconds answerWindow{2500};
    std::optional<testsupport::StandInOpener> opener;
    if (status >= 0)
        opener.emplace(status, delay);
    DesktopLauncher launcher(nullptr, answerWindow);
    std::optional<testsupport::NoOpener> none;
    if (status < 0)
        none.emplace(&launcher, QStringList{});

    QList<int> heard;
    const auto note = [&heard](const OpenFailure &failure) { heard << failure.status; };
    QSignalSpy linkFailures(signalBus(), &SignalBus::urlNotOpened);
    const QUrl address(QStringLiteral("https://example.org/help"));
    QElapsedTimer clock;
    clock.start();
    switch (way) {
    case Way::OpenWebAddress:
        if (openUrl(address.toString(), note) == OpenResult::NoOpener)
            heard << OpenFailure::kNotStarted;
        break;
    case Way::OpenFile:
        if (openUrl(video, note) == OpenResult::NoOpener)
            heard << OpenFailure::kNotStarted;
        break;
    case Way::ToolkitLink:
        QVERIFY(QDesktopServices::openUrl(address));
        break;
    case Way::FolderOfRevealedFile: {
        DBusFileRevealer revealer(QDBusConnection(QStringLiteral("not-connected")));
        revealer.reveal(video, note);
        break;
    }
    default:
        QFAIL("not a way to open");
    }
    QVERIFY2(clock.elapsed() < delay / 2 + 500, "the call waited for the opener");
    const auto toldOf = [&] {
        if (way != Way::ToolkitLink)
            return heard;
        QList<int> statuses;
        for (const QList<QVariant> &signal : std::as_const(linkFailures))
            statuses << signal.at(1).value<OpenFailure>().status;
        return statuses;
    };
    if (told != 0) {
        QTRY_COMPARE_WITH_TIMEOUT(toldOf(), QList<int>{told}, 10000);
        if (way == Way::ToolkitLink)
            QCOMPARE(linkFailures.first().at(0).toUrl(), address);
    }
    if (opener) {
        // The opener was given the address, or the folder of the revealed file.
        const QString given = way == Way::FolderOfRevealedFile ? QUrl::fromLocalFile(work.path()).toString()
                                  : way == Way::OpenFile        ? QUrl::fromLocalFile(video).toString()
                                                                : address.toString();
        QTRY_COMPARE(opener->opened(), QStringList{given});
        // Past its answer the opener is let go, not ended: it gets to its end.
        QTRY_VERIFY_WITH_TIMEOUT(opener->ended(), 10000);
    }
    // Nothing more comes, also once every waiter is done.
    QTRY_VERIFY_WITH_TIMEOUT(launcher.children().isEmpty(), 10000);
    QCoreApplication::processEvents();
    QCOMPARE(toldOf(), told != 0 ? QList<int>{told} : QList<int>{});
}

QTEST_MAIN(tst_StartedPrograms)
#include "tst_x11_started_programs.moc"
