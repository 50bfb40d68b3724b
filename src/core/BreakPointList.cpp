#include "core/BreakPointList.h"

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
    for (int k = 0; k < count_; ++k) {
        if (entries_[k] == kRemoved) {
            entries_[k] = address;
            return true;
        }
    }
    if (failed) *failed = true;
    return false;
}

void BreakPointList::MarkBreakPoints(int64_t first, std::span<bool> marks) const {
    const int64_t end = first + static_cast<int64_t>(marks.size());
    for (int k = 0; k < count_; ++k) {
        if (first <= entries_[k] && entries_[k] < end) marks[entries_[k] - first] = true;
    }
}

}  // namespace corvalis
