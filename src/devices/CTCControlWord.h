#pragma once

#include <cstdint>
#include <string_view>

namespace corvalis {

// Z80 CTC channel control word, as the Z80 family manual draws it. The
// processor writes it with D0 = 1; the channel stores it with D0 cleared, so
// a stored word never has bit 0.
//
//   | D7 | D6 | D5 | D4 | D3 | D2 | D1 | D0 |
//   | EI | MD | PS | ED | TR | TC | RS |  1 |
//     |    |    |    |    |    |    |    +-- 1: control word (0: interrupt vector)
//     |    |    |    |    |    |    +------- 1: channel reset (0: continue)
//     |    |    |    |    |    +------------ 1: a time constant follows
//     |    |    |    |    +----------------- 1: the timer starts on a Clk/Trg pulse
//     |    |    |    +---------------------- 1: rising edge (0: falling); no effect here
//     |    |    +--------------------------- 1: prescaler 256 (0: 16)
//     |    +-------------------------------- 1: counter mode (0: timer mode)
//     +------------------------------------- 1: interrupt on zero count
namespace ctc {
constexpr uint8_t kControl = 0x01;
constexpr uint8_t kReset = 0x02;
constexpr uint8_t kTimeConstantFollows = 0x04;
constexpr uint8_t kTriggerWait = 0x08;
constexpr uint8_t kRisingEdge = 0x10;
constexpr uint8_t kPrescaler256 = 0x20;
constexpr uint8_t kCounterMode = 0x40;
constexpr uint8_t kInterruptEnable = 0x80;

// Interrupt vector, written with D0 = 0 on any of the four ports. The
// acknowledge fills D2 and D1 with the number of the channel it serves.
//
//   | V7 | V6 | V5 | V4 | V3 | C1 | C0 |  0 |
constexpr uint8_t kVectorMask = 0xF8;

constexpr int kChannels = 4;

// The caption beside the LED of bit 1..7 of a control word, for the bit's
// value; bit 0 has no LED and gives an empty text.
std::string_view ControlBitLabel(int bit, bool set);

}  // namespace ctc

}  // namespace corvalis
