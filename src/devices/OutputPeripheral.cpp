/*
 * Clamps the delay: -5 becomes 0, 40000 becomes 30000.
 */
#include "devices/OutputPeripheral.h"

#include <algorithm>

namespace corvalis {

void OutputPeripheral::SetReadyDelay(int ticks) {
    readyDelay_ = std::clamp(ticks, 0, kMaxReadyDelay);
}

}  // namespace corvalis
