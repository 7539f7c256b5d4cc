#pragma once

#include "app/store/request_bus.h"

#include <QString>

namespace cadmora {

// An entry of the file of kept writes (KeptWritesFile): a write with the key
// it is known by there, the same however often and by whichever copy of the
// program the file is written.
struct KeptWrite
{
    QString key;
    SqlRequest request;
    // Left by the quit of the program that kept it, for a later start;
    // otherwise kept while it waited, by a program that may still run, or
    // ended without its quit.
    bool atQuit = false;
};

} // namespace cadmora
