#pragma once

#include <cstdint>
#include <string>

namespace corvalis {

class InstructionBytes;
class RAMStore;

// The two text styles of the decoder: the short style of the Registers
// window's current instruction, and the style of the disassembly listing.
// They differ only in RST, whose address the listing writes in decimal
// ("RST  56" for "RST  38"), and in the relative jumps, to which the listing
// adds the target: "JR   NZ,-4      ; 00FE".
enum class TextStyle { Short, Listing };

// Decodes the instruction whose first byte is at address (taken AND FFFFH by
// RAM reads) into text, replacing its contents, and returns its length, 1 to 4.
// The text is written into the caller's string, so a listing never changes
// the Registers window's current instruction and a fetch never the listing's.
// Every byte sequence has a text: codes that decode to no instruction read as
// data ("DB   EDH,4CH"). Operands past FFFFH are read from 0000H on.
int DisassembleInstruction(const RAMStore& ram, int32_t address, TextStyle style,
                           std::string& text);

// The same, appending the text to out rather than replacing it: a listing
// composes its lines in one string.
int AppendInstruction(const RAMStore& ram, int32_t address, TextStyle style, std::string& out);

// DisassembleInstruction over an instruction's four bytes kept apart from
// RAM: the text and length are those of the same bytes at the same address.
int DisassembleInstruction(const InstructionBytes& bytes, TextStyle style, std::string& text);

// The prefix decoders DisassembleInstruction hands on to, for an instruction
// whose prefix byte is at address (the prefix itself is not read). Their
// texts are the same in both styles. Each replaces text and returns the
// length: 2 for CB; 2, 3 or 4 for DD and FD; 4 for DD CB and FD CB, the
// undecoded codes included.
int DisassembleCB(const RAMStore& ram, int32_t address, std::string& text);
int DisassembleDD(const RAMStore& ram, int32_t address, std::string& text);
int DisassembleFD(const RAMStore& ram, int32_t address, std::string& text);
int DisassembleDDCB(const RAMStore& ram, int32_t address, std::string& text);
int DisassembleFDCB(const RAMStore& ram, int32_t address, std::string& text);

}  // namespace corvalis
