/*
 * Linear scans over the entries in use: ToggleBreakPoint edits the list, MarkBreakPoints only
 * reads it.
 */
#include "core/BreakPointList.h"

namespace corvalis {

bool BreakPointList::ToggleBreakPoint(int32_t address, bool* failed) {
    if (failed) *failed = false;
    // Searching every used entry before adding keeps an address from being held twice.
    for (int k = 0; k < BreakPointCount; ++k) {
        if (BreakPoints[k] == address) {
            BreakPoints[k] = kRemoved;
            return false;
        }
    }
    if (BreakPointCount < kEntries) {
        BreakPoints[BreakPointCount++] = address;
        return true;
    }
    // Reached only when the array is full, so no append is possible.
    for (int k = 0; k < BreakPointCount; ++k) {
        if (BreakPoints[k] == kRemoved) {
            BreakPoints[k] = address;
            return true;
        }
    }
    if (failed) *failed = true;
    return false;
}

void BreakPointList::MarkBreakPoints(int64_t first, std::span<bool> marks) const {
    const int64_t end = first + static_cast<int64_t>(marks.size());
    for (int k = 0; k < BreakPointCount; ++k) {
        // With first = 100 and 8 marks, end is 108: entry 103 sets marks[3], 108 sets nothing.
        if (first <= BreakPoints[k] && BreakPoints[k] < end) marks[BreakPoints[k] - first] = true;
    }
}

}  // namespace corvalis
