#pragma once

// Stand-ins for the windows' views, recording what the machine tells them.
#include <cstdint>
#include <vector>

#include "core/DisassemblyView.h"
#include "core/MemoryView.h"
#include "core/RegisterView.h"

namespace corvalis::test {

// A Memory window's page: lines of 16 bytes from line start (by default
// 0020H..0160H), counting its redraws.
struct CountingMemoryPage : MemoryView {
    int start = 2, lines = 20, redraws = 0;
    CountingMemoryPage() = default;
    CountingMemoryPage(int startLine, int pageLines) : start(startLine), lines(pageLines) {}
    int Start() const override { return start; }
    int PageLines() const override { return lines; }
    void RedrawMemoryEditor() override { ++redraws; }
};

// A Memory Disassemble window: what it was asked to do, in order.
struct RecordingDisassemblyView : DisassemblyView {
    int redos = 0, unloads = 0;
    std::vector<int32_t> breakpoints, starts;
    void RedoDisassemble() override { ++redos; }
    void AddBreakpoint(int32_t address) override { breakpoints.push_back(address); }
    void SetStartAddress(int32_t address) override { starts.push_back(address); }
    void Unload() override { ++unloads; }
};

// A Registers window that counts the registers it is told of.
struct CountingRegisterView : RegisterView {
    int changes = 0;
    void RegisterChanged(Reg) override { ++changes; }
    void LampChanged(Lamp) override {}
    void InPortChanged() override {}
    void OutPortChanged() override {}
};

}  // namespace corvalis::test
