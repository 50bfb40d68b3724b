#pragma once

#include <cstdint>

namespace corvalis {

// What the Memory Disassemble window implements so that the Memory window, the
// assembler and its listing can keep the disassembly current. It is attached
// to the machine only while the window is loaded (the frame's
// DisassemblerFormVisible), so a refresh never opens the window.
class DisassemblyView {
public:
    virtual ~DisassemblyView() = default;
    // Rebuilds the listing over the range it shows.
    virtual void RedoDisassemble() = 0;
    // A breakpoint at address was toggled: the listing is rebuilt, keeping its
    // caret, when address lies in its range.
    virtual void AddBreakpoint(int32_t address) = 0;
    // Sets the start of the range, as the start box shows it.
    virtual void SetStartAddress(int32_t address) = 0;
    // Closes the window; its listing no longer matches RAM.
    virtual void Unload() = 0;
};

}  // namespace corvalis
