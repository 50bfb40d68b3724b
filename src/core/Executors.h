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
// and the block repeats); every register write goes through its setter, and
// the RAM writes of an instruction are followed by one DoRedrawMemoryEditor
// with the operand's address. An opcode that no executor handles turns the
// bus acknowledge on (Machine::SetBusack) and returns normally.
// ExecuteInstruction is one indexed call into the unprefixed table, in line
// so that the execute phase makes no other.
extern const std::array<Executor, 256> kUnprefixedExecutors;
inline void ExecuteInstruction(Machine& m, int32_t address) {
    kUnprefixedExecutors[m.ram.RAM(address)](m, address);
}
void ExecuteCBInstruction(Machine& m, int32_t address);
void ExecuteEDInstruction(Machine& m, int32_t address);

}  // namespace corvalis
