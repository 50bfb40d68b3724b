/*
 * Keeps strobes in the order they arrive, each with the index its sender's link carries, so tests
 * can compare whole sequences; reads answer 0 and writes do nothing.
 */
#pragma once

#include <vector>

#include "core/BusDevice.h"

namespace corvalis {

// A device that records the strobes its peripherals send it.
class StrobeRecorder : public BusDevice {
public:
    struct Received {
        int index;
        int value;
        // Lets a test compare a whole vector of strobes in one EXPECT_EQ.
        bool operator==(const Received&) const = default;
    };

    int ServiceIORQ_RD(int) override { return 0; }
    void ServiceIORQ_WR(int, int) override {}
    void Strobe(int index, int value) override { strobes.push_back({index, value}); }

    std::vector<int> values() const {
        std::vector<int> v;
        for (const Received& r : strobes) v.push_back(r.value);
        return v;
    }

    std::vector<Received> strobes;
};

}  // namespace corvalis
