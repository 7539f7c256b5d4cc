// Every way this program starts another gives it the open-file limit this
// program was started with, not the one it raised itself to: programs that
// wait with select() break past 1024. The case starts as under
// "prlimit --nofile=1024:<hard>" and raises its limit as the program does.
// It runs under X, where Qt itself would start the desktop's opener.
#include "app/common/desktop_launcher.h"
#include "app/common/file_revealer.h"
#include "app/common/logger.h"
#include "app/common/open_file_limit.h"
#include "app/common/utils.h"
#include "app/service/ffmpeg_service.h"
#include "app/service/process_guard.h"

#include "support/test_support.h"
#include "support/url_catcher.h"

#include <QDesktopServices>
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
        revealer.reveal(video, [&failed] { failed = true; });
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
        guard->watch(::getpid());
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
    revealer.reveal(video, [&failures] { ++failures; });
    QCOMPARE(failures, 1);
}

QTEST_MAIN(tst_StartedPrograms)
#include "tst_x11_started_programs.moc"
