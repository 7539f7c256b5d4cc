/*
 * Keeps one bus for the whole process, built on first use.
 */
#include "signal_bus.h"

namespace cadmora {

SignalBus *signalBus()
{
    static SignalBus bus;
    return &bus;
}

} // namespace cadmora
