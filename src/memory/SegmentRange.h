#pragma once

#include <cstdint>

namespace corvalis {

// The address range of the Save Segment dialog, start to stop inclusive.
// Setting one end through its property drags the other along so that the
// range stays ordered; the address boxes set each end alone, and a start
// typed above the stop stays so (the segment is then empty).
class SegmentRange {
public:
    int32_t start() const { return start_; }
    int32_t stop() const { return stop_; }

    void SetStartAddress(int32_t address) {
        start_ = address;
        if (stop_ < address) stop_ = address;
    }
    void SetStopAddress(int32_t address) {
        stop_ = address;
        if (start_ > address) start_ = address;
    }

    // What a change of the start or end box gives.
    void setStart(int32_t address) { start_ = address; }
    void setStop(int32_t address) { stop_ = address; }

private:
    int32_t start_ = 0;
    int32_t stop_ = 0;
};

}  // namespace corvalis
