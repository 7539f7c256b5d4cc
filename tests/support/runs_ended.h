#pragma once

#include "app/service/z3i8ze_service.h"

#include <QTest>

namespace testsupport {

// Ends every run as a quit does and lets events go on until the quit has
// ended, as the window's exit does; false when it had not after `waitMs`.
inline bool endRuns(int saveLimitMs = cadmora::Z3I8ZEService::kQuitSaveLimitMs, int waitMs = 60000)
{
    cadmora::z3i8zeService()->endRuns(saveLimitMs);
    return QTest::qWaitFor([] { return !cadmora::z3i8zeService()->isQuitting(); }, waitMs);
}

} // namespace testsupport
