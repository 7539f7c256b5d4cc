#include "app/common/platform/open_file_limit.h"

#include <sys/resource.h>

namespace cadmora {

namespace {

// The limit at start-up, once raised; constant-initialised, so a child may
// read it without any initialisation running after fork.
struct StartLimit
{
    bool raised = false;
    rlimit limit{};
};

StartLimit &startLimit()
{
    static StartLimit start;
    return start;
}

// Linux's ceiling when the hard limit is "unlimited" (fs.nr_open's default).
constexpr rlim_t kUnlimitedCeiling = 1 << 20;

} // namespace

void raiseOpenFileLimit()
{
    StartLimit &start = startLimit();
    if (start.raised)
        return;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlimit original = limit;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kUnlimitedCeiling : limit.rlim_max;
    if (limit.rlim_cur <= original.rlim_cur || ::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    start.limit = original;
    start.raised = true;
}

void restoreOpenFileLimitInChild()
{
    const StartLimit &start = startLimit();
    if (start.raised)
        ::setrlimit(RLIMIT_NOFILE, &start.limit);
}

} // namespace cadmora
