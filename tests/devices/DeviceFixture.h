#pragma once

#include <memory>
#include <vector>

#include "core/Machine.h"
#include "devices/ChainDevice.h"
#include "devices/LatchObject.h"

namespace corvalis {

// A chip with units interrupting units: unit u's vector is vectorBase + 2u.
class FakeChip : public ChainDevice {
public:
    FakeChip(Machine& machine, int units, int vectorBase)
        : ChainDevice(machine, units, false), vectorBase_(vectorBase) {}

    int ServiceIORQ_RD(int) override { return 0xFF; }
    void ServiceIORQ_WR(int, int) override {}
    // The chip's reset: its chain part is all it has.
    void Reset() { ResetChain(); }

protected:
    int UnitVector(int unit) override { return vectorBase_ + 2 * unit; }

private:
    int vectorBase_;
};

// A machine whose processor is powered on and stopped, and devices opened on
// it as their windows would open them.
class DeviceFixture {
public:
    DeviceFixture() : owner_(std::make_unique<Machine>()), m(*owner_) {
        m.run.PowerOn();
        m.run.SetSpeed(RunControl::kStopped);
        m.run.Reset_Click();
    }

    std::shared_ptr<FakeChip> chip(int units = 2, int vectorBase = 0) {
        auto device = std::make_shared<FakeChip>(m, units, vectorBase);
        device->Load();
        device->Reset();
        return device;
    }
    std::shared_ptr<LatchObject> latch() {
        auto device = std::make_shared<LatchObject>(m);
        device->Load();
        return device;
    }

    void phase() { m.run.ClockStep(); }
    void instruction() {
        phase();
        phase();
    }

private:
    std::unique_ptr<Machine> owner_;

public:
    Machine& m;
};

}  // namespace corvalis
