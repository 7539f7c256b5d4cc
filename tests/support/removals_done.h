#pragma once

namespace testsupport {

// The files of deleted tasks go on the pool: true once every removal asked
// for is done. The deadline holds for a busy machine; a removal that never
// ends fails the caller's check.
bool removalsDone();

} // namespace testsupport
