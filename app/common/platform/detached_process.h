#pragma once

#include <QString>
#include <QStringList>

namespace cadmora {

// Starts a program that outlives this one, in a session of its own, with the
// open-file limit this program was started with (QProcess::startDetached
// would hand it the raised one: it runs no child modifier). False when the
// program could not be run; nothing waits for the program itself.
bool startDetachedProcess(const QString &program, const QStringList &arguments,
                          const QString &workingDirectory = QString());

// The same, and a process that waits for the program, in its place as its
// parent, writes the status it ended with (an int: its exit code, or 128 and
// the number of the signal that ended it) to `statusPipe`, the write end of a
// pipe opened with O_CLOEXEC, which the caller then closes. Nothing is
// written when that cannot be told; the program goes on when the reader has
// gone.
bool startDetachedProcessTellingStatus(const QString &program, const QStringList &arguments, int statusPipe);

} // namespace cadmora
