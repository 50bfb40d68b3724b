#pragma once

#include <cstdint>

#include "core/BusackListener.h"
#include "core/DisassemblyView.h"
#include "core/FrameState.h"
#include "core/MemoryView.h"
#include "core/PortTables.h"
#include "core/RamStore.h"
#include "core/RegisterFile.h"
#include "runcontrol/RunControl.h"

namespace corvalis {

// The simulated microcomputer as one object: the processor's registers and
// port tables, RAM, and the frame's shared state. Windows present it and call
// into it; it knows them only through the small view interfaces.
class Machine {
public:
    RegisterFile regs;
    RamStore ram;
    PortTables ports;
    FrameState frame;
    // The clock and the processor's external lines; the bus acknowledge's listener.
    RunControl run{*this};

    Machine() {
        busackListener_ = &run;
        regs.countWatchersIn(frame.watcherCount());
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- views ---------------------------------------------------------------
    // The Memory window attaches itself while it is loaded.
    void attachMemoryView(MemoryView* view) {
        frame.CountWatcher(memoryView_ != nullptr, view != nullptr);
        memoryView_ = view;
    }
    MemoryView* memoryView() const { return memoryView_; }
    // The Memory Disassemble window attaches itself while it is loaded.
    void attachDisassemblyView(DisassemblyView* view) { disassemblyView_ = view; }
    DisassemblyView* disassemblyView() const { return disassemblyView_; }
    void setBusackListener(BusackListener* listener) { busackListener_ = listener; }

    void CheckRegisterViews() { regs.CheckRegisterViews(); }

    // After the RAM writes of an instruction, or the push of an interrupt:
    // refreshes the register views and redraws the Memory window when it is
    // loaded and shows address (see MemoryPageShows). Nothing attached, nothing done.
    void DoRedrawMemoryEditor(int32_t address) {
        if (regs.view() || memoryView_) [[unlikely]]
            redrawViews(address);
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

private:
    // DoRedrawMemoryEditor's work, out of line so that an executor that
    // writes RAM with nothing attached saves no registers for it.
    void redrawViews(int32_t address);

    MemoryView* memoryView_ = nullptr;
    DisassemblyView* disassemblyView_ = nullptr;
    BusackListener* busackListener_ = nullptr;
};

}  // namespace corvalis
