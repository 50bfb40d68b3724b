#pragma once

#include <cstdint>

#include "find/FindMemory.h"

namespace corvalis {

// What the Memory Disassemble window keeps while it is closed: the range it
// lists and its last search. The range is inclusive; start and stop are
// independent except through SetStartAddress and SetStopAddress, which keep
// start <= stop by moving the other end. Every address is taken AND FFFFH,
// so the window's boxes always have four digits to show.
class DisassemblerState {
public:
    int32_t start() const { return start_; }
    int32_t stop() const { return stop_; }

    // The window's StartAddress: the start, and the stop too when it lay below.
    void SetStartAddress(int32_t value) {
        start_ = value & 0xFFFF;
        if (stop_ < start_) stop_ = start_;
    }
    // The window's StopAddress: the stop, and the start too when it lay above.
    void SetStopAddress(int32_t value) {
        stop_ = value & 0xFFFF;
        if (start_ > stop_) start_ = stop_;
    }
    // What the user types into a box moves only that end.
    void setStart(int32_t value) { start_ = value & 0xFFFF; }
    void setStop(int32_t value) { stop_ = value & 0xFFFF; }

    FindMemory find;

private:
    int32_t start_ = 0;
    int32_t stop_ = 0;
};

}  // namespace corvalis
