#pragma once

#include <cstdint>
#include <string>

namespace corvalis {

class RamStore;

// The two text styles of the decoder: the short style of the Registers
// window's current instruction, and the style of the disassembly listing.
enum class TextStyle { Short, Listing };

// Decodes the instruction whose first byte is at address (taken AND FFFFH by
// RAM reads) into text, replacing its contents, and returns its length, 1 to 4.
// The text is written into the caller's string, so a listing never changes
// the Registers window's current instruction and a fetch never the listing's.
int DisassembleInstruction(const RamStore& ram, int32_t address, TextStyle style, std::string& text);

}  // namespace corvalis
