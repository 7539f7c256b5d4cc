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

} // namespace testsupport
