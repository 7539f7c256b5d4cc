#pragma once

#include <QString>

class QProcess;

namespace testsupport {

// Exit status of a child for which the system allows no mount namespace of
// its own (user namespaces switched off, a locked-down container).
inline constexpr int kNoPrivateMountsStatus = 77;

// What the child that `process` starts next finds, and nobody else does: in a
// mount namespace of its own (inside a user namespace of its own, so that no
// privilege is needed), the file or folder `path` on a read-only mount, as on
// a medium or a share that cannot be written.
void readOnlyInChild(QProcess &process, const QString &path);

// The same, with an empty filesystem of `bytes` bytes in memory mounted on
// the folder `folder`: a small disk that the child can fill.
void smallDiskInChild(QProcess &process, const QString &folder, qint64 bytes);

// For a test's whole process: called first in main, before any thread is
// started (a thread made earlier would keep the mounts of everybody), it
// gives the process and what it starts a mount namespace of its own. False
// where the system allows none; the cases that need mounts then skip.
bool enterMountsOfItsOwn();
// Whether the process has mounts of its own (enterMountsOfItsOwn).
bool hasMountsOfItsOwn();

// In such a process: mounts an empty ramfs on `folder`, a disk of a kind whose
// folders are listed at each question rather than indexed, and of no kind known
// to keep case. False when it cannot.
bool mountListedDisk(const QString &folder);
// In such a process: `folder` shows the folder `source`, as a bind mount does.
bool bindFolder(const QString &source, const QString &folder);
// In such a process: `folder` lies on a read-only mount of itself, as on a
// disk the system made read-only after an error.
bool mountReadOnly(const QString &folder);
// Undoes the mounts of mountListedDisk, bindFolder and mountReadOnly, so that the folders
// under them can be removed (at cleanupTestCase).
void releaseMounts();

} // namespace testsupport

// A QtTest main (as QTEST_GUILESS_MAIN) whose process has mounts of its own.
#define TESTSUPPORT_MAIN_WITH_OWN_MOUNTS(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, testsupport::enterMountsOfItsOwn(); QTEST_QAPP_SETUP(QCoreApplication))
