#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "core/Machine.h"

namespace corvalis {

// An executor of one opcode: the machine and the address of its first byte.
using Executor = void (*)(Machine& m, int32_t address);

// The 256 executors of a prefix group, one for each value of the byte that
// selects the operation: Group::Run<byte>, the group's code compiled with the
// byte fixed, so its fields are decided at compile time and the dispatch is
// one indexed call.
template <class Group>
constexpr std::array<Executor, 256> ExecutorTable() {
    return []<int... Byte>(std::integer_sequence<int, Byte...>) {
        return std::array<Executor, 256>{&Group::template Run<Byte>...};
    }
    (std::make_integer_sequence<int, 256>{});
}

// The executors of one instruction whose first byte (prefix included) is at
// address. PC is already past the instruction when they run (on it for HALT
// and the block repeats); every register write goes through its setter (but
// RestatePC, which stores the value PC holds once more), and the RAM writes
// of an instruction are followed by one DoRedrawMemoryEditor with the
// operand's address. An opcode that no executor handles turns the
// bus acknowledge on (Machine::SetBusack) and returns normally.
// ExecuteInstruction is one indexed call into the unprefixed table, in line
// so that the execute phase makes no other.
extern const std::array<Executor, 256> kUnprefixedExecutors;
inline void ExecuteInstruction(Machine& m, int32_t address) {
    kUnprefixedExecutors[m.ram.RAM(address)](m, address);
}
void ExecuteCBInstruction(Machine& m, int32_t address);
void ExecuteEDInstruction(Machine& m, int32_t address);

// The length of the unprefixed instruction with this first byte, as the
// decoder gives it; 0 for the prefixes CB, ED, DD and FD.
constexpr int UnprefixedLength(int op) {
    switch (op) {
        case 0xCB:
        case 0xED:
        case 0xDD:
        case 0xFD: return 0;
        case 0x01:  // LD rr,nn
        case 0x11:
        case 0x21:
        case 0x31:
        case 0x22:  // LD (nn),HL / LD HL,(nn) / LD (nn),A / LD A,(nn)
        case 0x2A:
        case 0x32:
        case 0x3A: return 3;
        default: break;
    }
    if (op >= 0xC0 && (op & 7) == 2) return 3;  // JP cc,nn
    if (op >= 0xC0 && (op & 7) == 4) return 3;  // CALL cc,nn
    if (op == 0xC3 || op == 0xCD) return 3;
    if (op < 0x40 && (op & 7) == 6) return 2;                       // LD r,n
    if (op == 0x10 || op == 0x18 || (op & 0xE7) == 0x20) return 2;  // DJNZ, JR, JR cc
    if (op >= 0xC0 && (op & 7) == 6) return 2;                      // ALU A,n
    if (op == 0xD3 || op == 0xDB) return 2;                         // OUT (n),A / IN A,(n)
    return 1;
}

}  // namespace corvalis
