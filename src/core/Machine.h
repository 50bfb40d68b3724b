#pragma once

#include <cstdint>
#include <span>

#include "core/BusackListener.h"
#include "core/DisassemblyView.h"
#include "core/FrameState.h"
#include "core/MemoryView.h"
#include "core/PortTables.h"
#include "core/RAMStore.h"
#include "core/RegisterFile.h"
#include "runcontrol/RunControl.h"

namespace corvalis {

// The simulated microcomputer as one object: the processor's registers and
// port tables, RAM, and the frame's shared state. Windows present it and call
// into it; it knows them only through the small view interfaces.
class Machine {
public:
    RegisterFile regs;
    RAMStore ram;
    PortTables ports;
    FrameState frame;
    // The clock and the processor's external lines; the bus acknowledge's listener.
    RunControl run{*this};

    Machine() {
        busackListener_ = &run;
        regs.countWatchersIn(frame.watcherCount());
    }
    // The register file stands before the count it is a watcher in.
    ~Machine() { regs.countWatchersIn(nullptr); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- views ---------------------------------------------------------------
    // The Memory window attaches itself while it is loaded.
    void attachMemoryView(MemoryView* view) { memoryView_.set(view, frame.watcherCount()); }
    MemoryView* memoryView() const { return memoryView_.get(); }
    // The Memory Disassemble window attaches itself while it is loaded.
    void attachDisassemblyView(DisassemblyView* view) { disassemblyView_ = view; }
    DisassemblyView* disassemblyView() const { return disassemblyView_; }
    // The bus acknowledge's listener, the run control unless replaced; any
    // other listener is a watcher, since an executor can call it.
    void setBusackListener(BusackListener* listener) {
        busackListener_ = listener;
        busackWatch_.hold(frame.watcherCount(), listener && listener != &run);
    }
    BusackListener* busackListener() const { return busackListener_; }

    // A window's load and unload: its view attached and the frame's loaded
    // flag (MemoryFormVisible, DisassemblerFormVisible) set in one step. An
    // unload of a view that is no longer attached leaves both alone.
    void LoadView(MemoryView* view);
    void UnloadView(const MemoryView* view);
    void LoadView(DisassemblyView* view);
    void UnloadView(const DisassemblyView* view);
    // The view while its window is loaded, else nullptr.
    MemoryView* loadedMemoryView() const {
        return frame.MemoryFormVisible ? memoryView_.get() : nullptr;
    }
    DisassemblyView* loadedDisassemblyView() const {
        return frame.DisassemblerFormVisible ? disassemblyView_ : nullptr;
    }

    void CheckRegisterViews() { regs.CheckRegisterViews(); }

    // What changed in RAM or the breakpoint list. Changed tells each loaded
    // view that shows it; a window that made the change passes itself and is
    // not told, since it shows its own change:
    //
    //   change             registers          Memory page          disassembly
    //   RamWritten         read RAM again (*) redrawn if it shows  -
    //   RamEdited          read RAM again     redrawn if it shows  rebuilt
    //   RamReloaded        read RAM again     redrawn              closed
    //   RamAssembled       read RAM again     redrawn              rebuilt
    //   BreakPointToggled  -                  redrawn if it shows  AddBreakpoint
    //
    // (*) whenever a register view is attached; the others while the Registers
    // window is loaded. "Shows" is MemoryPageShows for the change's address.
    // A running program's writes leave the disassembly as it was built.
    enum class Change {
        RamWritten,         // an instruction or an interrupt's push wrote RAM from address
        RamEdited,          // RAM from address typed or undone in the Memory window
        RamReloaded,        // RAM zeroed or loaded from a file: a listing of it is void
        RamAssembled,       // an assembly placed its bytes and set its breakpoints
        BreakPointToggled,  // the breakpoint at address set or cleared
    };
    void Changed(Change change, int32_t address = 0) { fanOut(change, address, nullptr, nullptr); }
    void Changed(Change change, int32_t address, const MemoryView* from) {
        fanOut(change, address, from, nullptr);
    }
    void Changed(Change change, int32_t address, const DisassemblyView* from) {
        fanOut(change, address, nullptr, from);
    }

    // --- changes that announce themselves -------------------------------------
    // Each makes its change and tells the loaded views through Changed; the
    // window that asks (from) shows its own change and is not told. While an
    // assembly runs (FrameState::AssemblyRunning) each is refused: nothing
    // changes and no one is told.
    //
    // Sets or clears the breakpoint at address and returns whether it is set
    // now (BreakPointList::ToggleBreakPoint; *failed when the full list had no
    // room). A setting the list refused changed nothing and tells no one; a
    // refused toggle returns whether the breakpoint is set, as it stays. The
    // listing window, which is no view, passes no from.
    bool ToggleBreakPoint(int32_t address, bool* failed = nullptr) {
        return toggleBreakPoint(address, failed, nullptr, nullptr);
    }
    bool ToggleBreakPoint(int32_t address, const MemoryView* from, bool* failed = nullptr) {
        return toggleBreakPoint(address, failed, from, nullptr);
    }
    bool ToggleBreakPoint(int32_t address, const DisassemblyView* from, bool* failed = nullptr) {
        return toggleBreakPoint(address, failed, nullptr, from);
    }
    // Zero RAM contents: every byte 0 and the breakpoint list emptied, whose
    // entries would otherwise mark code that is gone (RamReloaded).
    // Returns false when refused.
    bool ZeroRAM(const MemoryView* from = nullptr);
    // A RAM image in place of RAM: the breakpoint list emptied, then RAM filled
    // from 0000H with image's first 65,536 bytes, the addresses past a shorter
    // image's end 0 (RamReloaded). Returns false when refused.
    bool LoadRAM(std::span<const uint8_t> image, const MemoryView* from = nullptr);

    // After the RAM writes of an instruction, or the push of an interrupt: the
    // RamWritten change. Nothing attached, nothing done.
    void DoRedrawMemoryEditor(int32_t address) {
        if (regs.view() || memoryView_.get()) [[unlikely]]
            fanOut(Change::RamWritten, address, nullptr, nullptr);
    }

    // --- port routines -------------------------------------------------------
    // The IN cycle: a device holding the port is asked and its answer stored
    // as the port's value; the caller takes the byte from ports.INPortData.
    void ReadINPort(int port);
    // Chooses the port of the next OUT cycle; touches no device.
    void SelectOUTPort(int port);
    // The OUT cycle's byte, to the table and then to the device holding the port.
    void WriteOUTPort(int value);
    // The byte the current IN port gives while no device holds it.
    void SetINPortValue(int value);

    // --- processor lines -----------------------------------------------------
    // The bus acknowledge line. While it is on the processor takes no clock
    // phase; an executor that meets an opcode it does not handle turns it on.
    bool Busack() const { return regs.lamp(Lamp::Busack); }
    void SetBusack(bool granted) {
        regs.setLamp(Lamp::Busack, granted);
        if (busackListener_) busackListener_->BusackChanged(granted);
    }
    // Called by the ED executor right after RETN and RETI have popped PC.
    void ProcessRETN();
    void ProcessRETI();

    // --- the interrupt daisy chain -------------------------------------------
    // The device an interrupt acknowledge goes to: the first in slot order
    // that requests with its IEI high; none when no device can be
    // acknowledged.
    BusDevice* InterruptingDevice() const;
    // Works out every device's IEI and IEO from slot 1 down, after any
    // change of the chain: a unit's request, acknowledge, release or
    // withdrawal, a chip's reset, a slot taken, changed or left, RETI and
    // the processor's Reset. Then it sets the processor's request latch,
    // and nothing else does from the chain: it is raised when a device
    // becomes the one the acknowledge would go to, and cleared when there is
    // none. So the latch stands exactly while a device may be acknowledged
    // (the processor clears it itself only when it serves the interrupt,
    // which leaves none, and at its Reset, which raises it again here).
    void RecomputeChain();
    // The processor's Reset: no RETI will come for a service that the
    // processor was in, so every device leaves it, and the chain is worked
    // out again, so a request that still stands reaches the processor once
    // the chain lets it through.
    void EndEveryService();

private:
    bool toggleBreakPoint(int32_t address, bool* failed, const MemoryView* fromMemory,
                          const DisassemblyView* fromDisassembly);
    // Changed's work, out of line (see bench/runcontrol/zexdoc_bench.cpp).
    void fanOut(Change change, int32_t address, const MemoryView* fromMemory,
                const DisassemblyView* fromDisassembly);

    // The device the chain last raised the processor's request for; none
    // when no device could be acknowledged, and after the processor's Reset.
    const BusDevice* requestFor_ = nullptr;
    Watched<MemoryView> memoryView_;
    DisassemblyView* disassemblyView_ = nullptr;
    BusackListener* busackListener_ = nullptr;
    Watch busackWatch_;
};

}  // namespace corvalis
