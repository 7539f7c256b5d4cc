/*
 * Finds the request inside a queued job, with one shared empty request to refer to when there is
 * none.
 */
#include "store_queue.h"

namespace cadmora {

const SqlRequest &requestOf(const StoreJob &job)
{
    static const SqlRequest none;
    if (const auto *request = std::get_if<RequestJob>(&job))
        return request->request;
    if (const auto *change = std::get_if<ConnectionJob>(&job))
        return change->request;
    return none;
}

} // namespace cadmora
