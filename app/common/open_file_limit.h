#pragma once

namespace cadmora {

// A batch of hundreds of downloads holds a pipe, a process handle and a log
// for each: this program may hold as many open files as the system lets it
// (the hard limit), not the usual soft limit of 1024. Called once at start-up;
// nothing changes where the limit cannot be raised.
void raiseOpenFileLimit();

// For a child between fork and exec (async-signal-safe): gives back the soft
// limit this program started with, which programs that wait with select()
// rely on.
void restoreOpenFileLimitInChild();

} // namespace cadmora
