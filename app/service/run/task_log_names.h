#pragma once

#include <QString>

#include <memory>

namespace cadmora {

class Logger;

// Gives each download a task log of its own, named for the second its task
// was created in. A batch starts many downloads within one second: the
// second and later of them get "_2", "_3"..., and a name whose file is there
// already (a task that has ended, an earlier session's) is passed over.
class TaskLogNames
{
public:
    // The log of a task created at that time stamp, of its own.
    std::shared_ptr<Logger> open(const QString &timeStamp);

private:
    // The name given last: where the search for a free one goes on.
    QString m_stamp;
    int m_number = 1;
};

} // namespace cadmora
