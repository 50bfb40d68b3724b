#pragma once

#include <cstdint>

namespace corvalis {

class Machine;

// The executors of one instruction whose first byte (prefix included) is at
// address. PC is already past the instruction when they run (on it for HALT
// and the block repeats); every register write goes through its setter, and
// the RAM writes of an instruction are followed by one DoRedrawMemoryEditor
// with the operand's address. An opcode that no executor handles turns the
// bus acknowledge on (Machine::SetBusack) and returns normally.
void ExecuteInstruction(Machine& m, int32_t address);
void ExecuteCBInstruction(Machine& m, int32_t address);
void ExecuteEDInstruction(Machine& m, int32_t address);

}  // namespace corvalis
