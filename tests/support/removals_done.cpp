/*
 * Keeps events running until the file remover is idle, giving up after 30 seconds.
 */
#include "removals_done.h"

#include "app/service/files/task_file_remover.h"
#include "app/service/z3i8ze_service.h"

#include <QTest>

namespace testsupport {

bool removalsDone()
{
    return QTest::qWaitFor([] { return cadmora::z3i8zeService()->fileRemover()->isIdle(); }, 30000);
}

} // namespace testsupport
