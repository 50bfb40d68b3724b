#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "core/Machine.h"

namespace corvalis {

// A daisy-chain device with one unit: it requests when told to, goes under
// service at the acknowledge (DeviceVector) and leaves it at ReleaseINT or
// the processor's Reset; it counts the acknowledges and the clock ticks it is
// sent. Its IEI is high unless a test lowers it.
struct FakeChainDevice : BusDevice {
    int vector = 0;
    bool pending = false;
    bool underService = false;
    bool iei = true;
    int acknowledged = 0;
    std::vector<int> ticks;

    int ServiceIORQ_RD(int) override { return 0xFF; }
    void ServiceIORQ_WR(int, int) override {}
    void ClockTick(int n) override { ticks.push_back(n); }
    bool INTPending() const override { return pending; }
    bool IEI() const override { return iei; }
    int DeviceVector() override {
        ++acknowledged;
        pending = false;
        underService = true;
        return vector;
    }
    bool INTUnderService() const override { return underService; }
    void ReleaseINT() override { underService = false; }
    void EndService() override { underService = false; }
};

// A powered-on, reset processor with the Speed slider at 25 (stopped), so
// phases run only when a test calls them.
class RunFixture {
public:
    RunFixture() : owner_(std::make_unique<Machine>()), m(*owner_) {
        m.run.PowerOn();
        m.run.SetSpeed(RunControl::kStopped);
        m.run.Reset_Click();
    }

    // Bytes into RAM from address on.
    void load(int32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) m.ram.poke(address++, b);
    }
    // Loads the bytes at address and points PC at them for the next fetch.
    void program(int32_t address, std::initializer_list<int> bytes) {
        load(address, bytes);
        m.regs.SetRegPC(address);
    }
    void phase() { m.run.ClockStep(); }
    void instruction() {
        phase();
        phase();
    }
    // A device that requests an interrupt, in daisy-chain slot.
    void requestFrom(FakeChainDevice& device, int slot) {
        m.frame.SetPriority(slot, &device);
        device.pending = true;
        m.regs.SetINTPending(true);
    }
    bool stopped() const { return m.run.Speed() == RunControl::kStopped; }

private:
    std::unique_ptr<Machine> owner_;

public:
    Machine& m;
};

}  // namespace corvalis
