#pragma once

namespace cadmora {

// A batch of hundreds of downloads holds a pipe, a process handle and a log
// for each: this program may hold as many open files as the system lets it
// (the hard limit), not the usual soft limit of 1024. Called once at start-up;
// nothing changes where the limit cannot be raised.
void raiseOpenFileLimit();

// For a child between fork and exec (async-signal-safe): gives back the soft
// limit this program started with, which programs that wait with select()
// rely on. Every program this one starts gets it: as a QProcess child
// modifier, through startDetachedProcess (detached_process.h), and through
// the DesktopLauncher for what the desktop opens.
void restoreOpenFileLimitInChild();

} // namespace cadmora
