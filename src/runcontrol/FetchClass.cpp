/*
 * Finds the fetch class of an instruction from the first word of its text by a linear search
 * through a constant table.
 */
#include "runcontrol/FetchClass.h"

#include <array>
#include <utility>

namespace corvalis {

namespace {

// Holds the same words and classes as the switch in FetchClassOf, so a change to one belongs in
// the other too. The size must match the rows: spare elements would hold an empty word with the
// class OperandStore, and an empty head would match them.
constexpr std::array<std::pair<std::string_view, FetchClass>, 32> kHeads{{
    {"LD", FetchClass::OperandStore},    {"EX", FetchClass::OperandStore},
    {"INC", FetchClass::MemoryOperand},  {"DEC", FetchClass::MemoryOperand},
    {"RLC", FetchClass::MemoryOperand},  {"RL", FetchClass::MemoryOperand},
    {"RRC", FetchClass::MemoryOperand},  {"RR", FetchClass::MemoryOperand},
    {"SLA", FetchClass::MemoryOperand},  {"SRA", FetchClass::MemoryOperand},
    {"SLIA", FetchClass::MemoryOperand}, {"SRL", FetchClass::MemoryOperand},
    {"SET", FetchClass::MemoryOperand},  {"RES", FetchClass::MemoryOperand},
    {"PUSH", FetchClass::MemoryWrite},   {"LDI", FetchClass::MemoryWrite},
    {"LDD", FetchClass::MemoryWrite},    {"RLD", FetchClass::MemoryWrite},
    {"RRD", FetchClass::MemoryWrite},    {"CALL", FetchClass::MemoryWrite},
    {"RST", FetchClass::MemoryWrite},    {"LDIR", FetchClass::RepeatWrite},
    {"LDDR", FetchClass::RepeatWrite},   {"CPIR", FetchClass::RepeatInput},
    {"CPDR", FetchClass::RepeatInput},   {"INIR", FetchClass::RepeatInput},
    {"INDR", FetchClass::RepeatInput},   {"OTIR", FetchClass::RepeatOutput},
    {"OTDR", FetchClass::RepeatOutput},  {"HALT", FetchClass::Halt},
    {"IN", FetchClass::Input},           {"OUT", FetchClass::Output},
}};

}  // namespace

FetchClass ClassifyInstructionHead(std::string_view head) {
    // Whole words are compared, so LDIR does not stop at LD and the order of rows is free.
    for (const auto& [word, cls] : kHeads) {
        if (word == head) return cls;
    }
    return FetchClass::Other;
}

}  // namespace corvalis
