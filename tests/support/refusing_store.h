#pragma once

#include <QObject>
#include <QString>

namespace testsupport {

// Answers every read of the lists as failed for `reason`, in the next turn,
// as the main window hands answers on.
class RefusingStore : public QObject
{
public:
    explicit RefusingStore(const QString &reason);
};

} // namespace testsupport
