#pragma once

#include <cstdint>

namespace corvalis {

class Machine;

// The executors of the IX and IY instructions: address is that of the DDH or
// FDH prefix byte, PC is already past the whole instruction. A second byte
// that no row handles turns the bus acknowledge on and changes nothing else.
void ExecuteDDInstruction(Machine& m, int32_t address);
void ExecuteFDInstruction(Machine& m, int32_t address);

// DD CB d op and FD CB d op: d at address + 2, op at address + 3. The SET
// executors take op C0H-FFH and read d and op again themselves.
void ExecuteDDCBInstruction(Machine& m, int32_t address);
void ExecuteFDCBInstruction(Machine& m, int32_t address);
void ExecuteDDCBSetInstruction(Machine& m, int32_t address);
void ExecuteFDCBSetInstruction(Machine& m, int32_t address);

}  // namespace corvalis
