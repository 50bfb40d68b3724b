#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace corvalis {

// The one list of breakpoint addresses of the whole program. Entries are kept
// in the order they were set; toggling a breakpoint off leaves its entry in
// place holding kRemoved until ClearBreakPoints. kRemoved lies outside every
// 32-bit value, so no address and no range matches it, even one that runs
// past FFFFH (an assembler listing's location counter can).
// When every entry is in use, a new setting takes the first removed entry;
// with none free it is refused (see ToggleBreakPoint).
class BreakPointList {
public:
    static constexpr int kEntries = 513;
    static constexpr int64_t kRemoved = INT64_MIN;

    void ClearBreakPoints() { BreakPointCount = 0; }

    // True when an entry in use lies in address .. address + length - 1 (no
    // wrap at FFFFH); always false for a length of 0 or less.
    bool CheckBreakPoint(int32_t address, int32_t length) const {
        const int64_t end = int64_t{address} + length;
        for (int k = 0; k < BreakPointCount; ++k) {
            if (address <= BreakPoints[k] && BreakPoints[k] < end) return true;
        }
        return false;
    }

    // Takes the breakpoint at address off when it is set (result false), else
    // sets it (result true). A setting that finds the list full and no removed
    // entry to reuse changes nothing, returns false and, when failed is given,
    // sets *failed.
    bool ToggleBreakPoint(int32_t address, bool* failed = nullptr);

    // CheckBreakPoint(first + k, 1) for a run of addresses in one scan of the
    // list: marks[k] is set true for each set breakpoint, the rest left alone.
    void MarkBreakPoints(int64_t first, std::span<bool> marks) const;

    int count() const { return BreakPointCount; }

private:
    // Entries 0 .. BreakPointCount - 1 are in use, removed ones included.
    std::array<int64_t, kEntries> BreakPoints{};
    int BreakPointCount = 0;
};

}  // namespace corvalis
