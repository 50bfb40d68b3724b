#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/BreakPointList.h"
#include "core/BusDevice.h"

namespace corvalis {

// The open bus devices, keyed by text and iterated in the order they were
// added. The collection does not own them: each device window adds itself
// when it loads and removes itself when it unloads.
class DeviceCollection {
public:
    // watchers is the owner's count of watchers (FrameState::Watchers): each
    // device in the collection is one.
    explicit DeviceCollection(int& watchers) : watchers_(watchers) {}
    DeviceCollection(const DeviceCollection&) = delete;
    DeviceCollection& operator=(const DeviceCollection&) = delete;

    void add(std::string key, BusDevice* device) {
        items_.emplace_back(std::move(key), device);
        ++watchers_;
    }
    void remove(const std::string& key);
    BusDevice* find(const std::string& key) const;
    std::size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::pair<std::string, BusDevice*>> items_;
    int& watchers_;
};

// The state the frame window holds for every window: the port map, the daisy
// chain, the device collection, the window-loaded flags and the breakpoint
// list. It outlives every child window.
class FrameState {
public:
    static constexpr int kPortEntries = 257;   // ports 0..255 in use
    static constexpr int kPrioritySlots = 61;  // slots 1..60 in use, 1 highest

    // The port map serves IN and OUT alike; an empty entry (nullptr) means no
    // device holds the port. Indices outside the table read as empty and are
    // ignored on write.
    BusDevice* OUTPorts(int index) const {
        return index >= 0 && index < kPortEntries ? outPorts_[index] : nullptr;
    }
    void SetOUTPorts(int index, BusDevice* device) {
        if (index >= 0 && index < kPortEntries) hold(outPorts_[index], device);
    }

    BusDevice* Priority(int slot) const {
        return slot >= 0 && slot < kPrioritySlots ? priority_[slot] : nullptr;
    }
    void SetPriority(int slot, BusDevice* device) {
        if (slot >= 0 && slot < kPrioritySlots) hold(priority_[slot], device);
    }

    // How many things a clock phase must serve beyond the processor and RAM:
    // open devices, port map and chain entries that name a device, the
    // views, the interrupt request and the run control's own (see
    // RunControl::watch), each counted through CountWatcher. While there
    // are none the phases take their short forms.
    int Watchers() const { return watchers_; }
    // One watcher going from before to after.
    void CountWatcher(bool before, bool after) { watchers_ += after - before; }
    int* watcherCount() { return &watchers_; }

    DeviceCollection Components{watchers_};
    int ComponentCount = 0;

    bool MemoryFormVisible = false;
    bool RegisterFormVisible = false;
    bool AssemblerOutputVisible = false;
    bool DisassemblerFormVisible = false;

    // A source window's assembly is writing RAM and lets window events run
    // for painting: meanwhile no clock phase runs and the program does not
    // close.
    bool AssemblyRunning = false;

    BreakPointList breakPoints;

private:
    void hold(BusDevice*& entry, BusDevice* device) {
        CountWatcher(entry != nullptr, device != nullptr);
        entry = device;
    }

    std::array<BusDevice*, kPortEntries> outPorts_{};
    std::array<BusDevice*, kPrioritySlots> priority_{};
    int watchers_ = 0;
};

}  // namespace corvalis
