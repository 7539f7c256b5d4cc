#include "detached_process.h"

#include "open_file_limit.h"

#include <QProcess>

#include <unistd.h>

namespace cadmora {

namespace {

// Starting takes a fork and an exec; the middle process ends right after its fork.
constexpr int kStartTimeoutMs = 10000;

} // namespace

bool startDetachedProcess(const QString &program, const QStringList &arguments, const QString &workingDirectory)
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
    // which init adopts, runs the program, while the child ends at once. A
    // failed exec still reaches QProcess: the grandchild holds the start pipe
    // until its exec. _Fork, not fork: no atfork handler may run here.
    starter.setChildProcessModifier([] {
        restoreOpenFileLimitInChild();
        ::setsid();
        const pid_t grandchild = ::_Fork();
        if (grandchild != 0)
            ::_exit(grandchild > 0 ? 0 : 127);
    });
    starter.start();
    if (!starter.waitForStarted(kStartTimeoutMs))
        return false;
    return starter.waitForFinished(kStartTimeoutMs) && starter.exitStatus() == QProcess::NormalExit
        && starter.exitCode() == 0;
}

} // namespace cadmora
