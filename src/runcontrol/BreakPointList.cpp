/*
 * Switches a breakpoint on or off in a fixed array, blanking the entry when the address is found
 * and storing the address when it is not.
 */
#include "runcontrol/BreakPointList.h"

namespace corvalis {

bool BreakPointList::ToggleBreakPoint(int32_t address, bool* failed) {
    if (failed) *failed = false;
    for (int k = 0; k < count_; ++k) {
        if (entries_[k] == address) {
            entries_[k] = kRemoved;
            return false;
        }
    }
    if (count_ < kEntries) {
        entries_[count_++] = address;
        return true;
    }
    // Removing leaves count_ alone, so blanked slots are reused only once the array is full.
    for (int k = 0; k < count_; ++k) {
        if (entries_[k] == kRemoved) {
            entries_[k] = address;
            return true;
        }
    }
    if (failed) *failed = true;
    return false;
}

}  // namespace corvalis
