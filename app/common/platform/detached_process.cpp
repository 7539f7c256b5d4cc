#include "detached_process.h"

#include "open_file_limit.h"

#include <QProcess>

#include <cerrno>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cadmora {

namespace {

// Starting takes a fork and an exec; the middle process ends right after its fork.
constexpr int kStartTimeoutMs = 10000;

// Closes every descriptor from `first` to `last`; async-signal-safe.
void closeRange(unsigned first, unsigned last)
{
    if (first > last || ::close_range(first, last, 0) == 0)
        return;
    rlimit files{};
    const rlim_t end = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_max != RLIM_INFINITY
        ? files.rlim_max
        : 65536;
    for (rlim_t fd = first; fd < end && fd <= last; ++fd)
        ::close(int(fd));
}

// In the process that waits for the program (a fork of the grandchild):
// what runs between fork and exec is async-signal-safe only.
[[noreturn]] void waitAndTell(pid_t program, int statusPipe)
{
    // Only the program may hold QProcess's start pipe: a failed exec still
    // reaches QProcess, a good one is known at once. Nothing else is kept
    // open for as long as the program runs.
    closeRange(3, unsigned(statusPipe) - 1);
    closeRange(unsigned(statusPipe) + 1, ~0U);
    int status = 0;
    pid_t ended = -1;
    do {
        ended = ::waitpid(program, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended == program) {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // A reader that has gone takes nothing: the write fails, or ends this process.
        [[maybe_unused]] const ssize_t written = ::write(statusPipe, &code, sizeof code);
    }
    ::_exit(0);
}

bool start(const QString &program, const QStringList &arguments, const QString &workingDirectory, int statusPipe)
{
    QProcess starter;
    starter.setProgram(program);
    starter.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        starter.setWorkingDirectory(workingDirectory);
    // Nothing is read from it: it shares this program's standard files, as a
    // detached start does.
    starter.setProcessChannelMode(QProcess::ForwardedChannels);
    starter.setInputChannelMode(QProcess::ForwardedInputChannel);
    // The child leaves for a session of its own and forks; the grandchild,
    // which init adopts, runs the program, while the child ends at once (Qt
    // holds this program still until the child's exec or end). A failed exec
    // still reaches QProcess: the grandchild holds the start pipe until its
    // exec. A program whose status is told is run by a child of the
    // grandchild, which waits for it. _Fork, not fork: no atfork handler may
    // run here.
    starter.setChildProcessModifier([statusPipe] {
        restoreOpenFileLimitInChild();
        ::setsid();
        const pid_t grandchild = ::_Fork();
        if (grandchild != 0)
            ::_exit(grandchild > 0 ? 0 : 127);
        if (statusPipe < 0)
            return;
        // Untold where no waiter can be made: the pipe closes at the exec.
        const pid_t runner = ::_Fork();
        if (runner > 0)
            waitAndTell(runner, statusPipe);
    });
    starter.start();
    if (!starter.waitForStarted(kStartTimeoutMs))
        return false;
    return starter.waitForFinished(kStartTimeoutMs) && starter.exitStatus() == QProcess::NormalExit
        && starter.exitCode() == 0;
}

} // namespace

bool startDetachedProcess(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    return start(program, arguments, workingDirectory, -1);
}

bool startDetachedProcessTellingStatus(const QString &program, const QStringList &arguments, int statusPipe)
{
    return start(program, arguments, QString(), statusPipe);
}

} // namespace cadmora
