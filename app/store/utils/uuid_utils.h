#pragma once

#include <QString>

namespace cadmora {

class UUIDUtils
{
public:
    // A new time-based (version 1) UUID as 32 lower-case hex digits, no hyphens.
    static QString getUUID();
};

} // namespace cadmora
