#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/BreakPointList.h"
#include "core/BusDevice.h"
#include "core/Watch.h"

namespace corvalis {

// The open bus devices, keyed by text and iterated in the order they were
// added. The collection does not own them: each device window adds itself
// when it loads and removes itself when it unloads.
class DeviceCollection {
public:
    // watchers is the owner's count (FrameState::Watchers): each device in
    // the collection is one, held by its entry.
    explicit DeviceCollection(WatcherCount& watchers) : watchers_(watchers) {}
    DeviceCollection(const DeviceCollection&) = delete;
    DeviceCollection& operator=(const DeviceCollection&) = delete;

    // An open device under its key, counted as a watcher while it is listed.
    struct Entry {
        std::string key;
        BusDevice* device;
        Watch watch;
    };

    void add(std::string key, BusDevice* device) {
        entries_.push_back({std::move(key), device, Watch(&watchers_)});
    }
    void remove(const std::string& key);
    BusDevice* find(const std::string& key) const;
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    WatcherCount& watchers_;
};

// The state the frame window holds for every window: the port map, the daisy
// chain, the device collection, the window-loaded flags and the breakpoint
// list. It outlives every child window.
class FrameState {
    // First, so that it outlives every Watch held in it below.
    WatcherCount watchers_;

public:
    static constexpr int kPortEntries = 257;   // ports 0..255 in use
    static constexpr int kPrioritySlots = 61;  // slots 1..60 in use, 1 highest

    // The port map serves IN and OUT alike; an empty entry (nullptr) means no
    // device holds the port. Indices outside the table read as empty and are
    // ignored on write.
    BusDevice* OUTPorts(int index) const {
        return index >= 0 && index < kPortEntries ? outPorts_[index].get() : nullptr;
    }
    void SetOUTPorts(int index, BusDevice* device) {
        if (index >= 0 && index < kPortEntries) outPorts_[index].set(device, &watchers_);
    }

    BusDevice* Priority(int slot) const {
        return slot >= 0 && slot < kPrioritySlots ? priority_[slot].get() : nullptr;
    }
    void SetPriority(int slot, BusDevice* device) {
        if (slot >= 0 && slot < kPrioritySlots) priority_[slot].set(device, &watchers_);
    }

    // How many things a clock phase must serve beyond the processor and RAM:
    // open devices, port map and chain entries that name a device, the
    // Memory and register views, the interrupt request, a bus acknowledge
    // listener other than the run control, and the run control's own (see
    // RunControl::watching_). Each holds a Watch in watcherCount() while it
    // watches; while there are none the phases take their short forms.
    int Watchers() const { return watchers_.value(); }
    WatcherCount* watcherCount() { return &watchers_; }

    DeviceCollection Components{watchers_};
    int ComponentCount = 0;

    bool MemoryFormVisible = false;
    bool RegisterFormVisible = false;
    bool AssemblerOutputVisible = false;
    bool DisassemblerFormVisible = false;

    // An assembly is writing RAM, and a source window's lets window events
    // run for painting: meanwhile no clock phase runs, the run control's
    // actions and the register, RAM and breakpoint edits are refused, and the
    // program does not close. Set only by a RunningAssembly, for the length
    // of the assembly.
    bool AssemblyRunning() const { return assemblyRunning_; }
    // Whether the running assembly is owner's (see RunningAssembly).
    bool AssemblyRunning(const void* owner) const {
        return assemblyRunning_ && assemblyOwner_ == owner;
    }

    BreakPointList breakPoints;

private:
    friend class RunningAssembly;
    bool assemblyRunning_ = false;
    const void* assemblyOwner_ = nullptr;

    std::array<Watched<BusDevice>, kPortEntries> outPorts_{};
    std::array<Watched<BusDevice>, kPrioritySlots> priority_{};
};

}  // namespace corvalis
