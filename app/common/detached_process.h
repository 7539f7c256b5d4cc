#pragma once

#include <QString>
#include <QStringList>

namespace cadmora {

// Starts a program that outlives this one, in a session of its own, with the
// open-file limit this program was started with (QProcess::startDetached
// would hand it the raised one: it runs no child modifier). False when the
// program could not be run; the program itself is not watched.
bool startDetachedProcess(const QString &program, const QStringList &arguments,
                          const QString &workingDirectory = QString());

} // namespace cadmora
