#include "core/Machine.h"

namespace corvalis {

namespace {
void notifyInPort(RegisterFile& regs) {
    if (regs.view()) regs.view()->InPortChanged();
}
void notifyOutPort(RegisterFile& regs) {
    if (regs.view()) regs.view()->OutPortChanged();
}
}  // namespace

void Machine::ReadINPort(int port) {
    ports.INPortNumber = port & 0xFF;
    // With no device on the port, its table entry is read as it stands, such as a byte left by
    // SetINPortValue.
    if (BusDevice* device = frame.OUTPorts(ports.INPortNumber)) {
        ports.INPortTable[ports.INPortNumber] = device->ServiceIORQ_RD(ports.INPortNumber) & 0xFF;
    }
    ports.INPortData = ports.INPortTable[ports.INPortNumber];
    notifyInPort(regs);
}

void Machine::SelectOUTPort(int port) {
    ports.OUTPortNumber = port & 0xFF;
    // Brings up the byte last written to this port; no device is called until WriteOUTPort.
    ports.OUTPortData = ports.OUTPortTable[ports.OUTPortNumber];
    notifyOutPort(regs);
}

void Machine::WriteOUTPort(int value) {
    ports.OUTPortData = value & 0xFF;
    ports.OUTPortTable[ports.OUTPortNumber] = ports.OUTPortData;
    notifyOutPort(regs);  // the display is updated before the device is called
    if (BusDevice* device = frame.OUTPorts(ports.OUTPortNumber)) {
        device->ServiceIORQ_WR(ports.OUTPortNumber, ports.OUTPortData);
    }
}

void Machine::SetINPortValue(int value) {
    ports.INPortData = value & 0xFF;
    ports.INPortTable[ports.INPortNumber] = ports.INPortData;
    notifyInPort(regs);
}

void Machine::LoadView(MemoryView* view) {
    attachMemoryView(view);
    frame.MemoryFormVisible = true;
}

void Machine::UnloadView(const MemoryView* view) {
    // A view that is not the attached one changes nothing, so unloading it cannot detach another.
    if (memoryView_.get() != view) return;
    frame.MemoryFormVisible = false;
    attachMemoryView(nullptr);
}

void Machine::LoadView(DisassemblyView* view) {
    attachDisassemblyView(view);
    frame.DisassemblerFormVisible = true;
}

void Machine::UnloadView(const DisassemblyView* view) {
    if (disassemblyView_ != view) return;
    frame.DisassemblerFormVisible = false;
    attachDisassemblyView(nullptr);
}

bool Machine::toggleBreakPoint(int32_t address, bool* failed, const MemoryView* fromMemory,
                               const DisassemblyView* fromDisassembly) {
    if (failed) *failed = false;
    if (frame.AssemblyRunning()) return frame.breakPoints.CheckBreakPoint(address, 1);
    bool full = false;
    const bool set = frame.breakPoints.ToggleBreakPoint(address, &full);
    if (failed) *failed = full;
    if (!full) fanOut(Change::BreakPointToggled, address, fromMemory, fromDisassembly);
    return set;
}

bool Machine::ZeroRAM(const MemoryView* from) {
    if (frame.AssemblyRunning()) return false;
    frame.breakPoints.ClearBreakPoints();
    ram.zero();
    fanOut(Change::RamReloaded, 0, from, nullptr);
    return true;
}

bool Machine::LoadRAM(std::span<const uint8_t> image, const MemoryView* from) {
    if (frame.AssemblyRunning()) return false;
    frame.breakPoints.ClearBreakPoints();
    ram.load(image);
    fanOut(Change::RamReloaded, 0, from, nullptr);
    return true;
}

[[gnu::noinline]] void Machine::fanOut(Change change, int32_t address,
                                       const MemoryView* fromMemory,
                                       const DisassemblyView* fromDisassembly) {
    const bool registers = change == Change::RamWritten ? regs.view() != nullptr
                                                        : frame.RegisterFormVisible;
    if (registers && change != Change::BreakPointToggled) regs.CheckRegisterViews();

    MemoryView* memory = loadedMemoryView();
    if (memory && memory != fromMemory) {
        // These two changes are not tied to one address, so the page test is skipped for them.
        const bool whole = change == Change::RamReloaded || change == Change::RamAssembled;
        if (whole || MemoryPageShows(memory->Start(), memory->PageLines(), address)) {
            memory->RedrawMemoryEditor();
        }
    }

    DisassemblyView* disassembly = loadedDisassemblyView();
    if (!disassembly || disassembly == fromDisassembly) return;
    switch (change) {
        case Change::RamWritten: break;
        case Change::RamEdited:
        case Change::RamAssembled: disassembly->RedoDisassemble(); break;
        case Change::RamReloaded: disassembly->Unload(); break;
        case Change::BreakPointToggled: disassembly->AddBreakpoint(address); break;
    }
}

void Machine::ProcessRETN() {
    regs.setLamp(Lamp::NMI, false);
    regs.SetIFF1(regs.IFF2());
}

// RETI ends the service of the first device under service; the INT LED
// comes back on while the processor is still inside a service, the first
// device that is not idle being under service.
void Machine::ProcessRETI() {
    regs.setLamp(Lamp::INT, false);
    BusDevice* served = nullptr;
    for (int slot = 1; slot < FrameState::kPrioritySlots && !served; ++slot) {
        BusDevice* d = frame.Priority(slot);
        if (d && d->INTUnderService()) served = d;
    }
    if (!served) return;
    served->ReleaseINT();
    RecomputeChain();
    for (int slot = 1; slot < FrameState::kPrioritySlots; ++slot) {
        BusDevice* d = frame.Priority(slot);
        if (!d) continue;
        if (d->INTUnderService()) regs.setLamp(Lamp::INT, true);
        if (d->INTUnderService() || d->INTPending()) return;
    }
}

BusDevice* Machine::InterruptingDevice() const {
    for (int slot = 1; slot < FrameState::kPrioritySlots; ++slot) {
        BusDevice* d = frame.Priority(slot);
        // A pending request counts only while the device's IEI is on.
        if (d && d->INTPending() && d->IEI()) return d;
    }
    return nullptr;
}

void Machine::RecomputeChain() {
    for (int slot = 1; slot < FrameState::kPrioritySlots; ++slot) {
        if (BusDevice* first = frame.Priority(slot)) {
            first->SetIEI(true);
            break;
        }
    }
    // The one place that sets the processor's request from the chain.
    BusDevice* device = InterruptingDevice();
    if (device == requestFor_) return;
    requestFor_ = device;
    regs.SetINTPending(device != nullptr);
}

void Machine::EndEveryService() {
    for (int slot = 1; slot < FrameState::kPrioritySlots; ++slot) {
        if (BusDevice* d = frame.Priority(slot)) d->EndService();
    }
    // Reset has cleared the request: whatever may be acknowledged now raises
    // it again.
    requestFor_ = nullptr;
    RecomputeChain();
}

}  // namespace corvalis
