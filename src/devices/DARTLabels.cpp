/*
 * Maps a front-panel LED to its label text by one switch on the LED index, with eight consecutive
 * indexes per register. Single-bit labels are constants, while a multi-bit field is decoded from
 * the register's byte and its text hangs on the field's highest bit, its lower bits staying blank.
 * The tables are indexed directly by the field's code, so their order must follow the bit
 * patterns.
 */
#include "devices/DARTLabels.h"

#include "core/TextForms.h"
#include "devices/DARTObject.h"

namespace corvalis {

namespace {

constexpr const char* kCommandNames[8] = {
    "Null code",      "Not used",     "Reset Ext/Status Ints", "Channel Reset",
    "INT on next Rx", "Reset Tx INT", "Error Reset",           "RETI",
};
constexpr const char* kRxIntModes[4] = {"Rx INT disable", "Rx INT on 1st",
                                        "Rx INT on all (Parity->Vector)", "Rx INT on all"};
// The codes do not run in order of size: code 1 is 7 bits and code 2 is 6. Sorting the entries
// would mislabel both.
constexpr const char* kRxBits[4] = {"Rx 5 Bits/Char", "Rx 7 Bits/Char", "Rx 6 Bits/Char",
                                    "Rx 8 Bits/Char"};
constexpr const char* kStopBits[4] = {"Not used", "1 Stop Bit/Char", "1\u00BD Stop Bits/Char",
                                      "2 Stop Bits/Char"};
constexpr const char* kClockModes[4] = {"x1 Clock Mode", "x16 Clock Mode", "x32 Clock Mode",
                                        "x64 Clock Mode"};
constexpr const char* kTxBits[4] = {"Tx <6 Bits/Char", "Tx 7 Bits/Char", "Tx 6 Bits/Char",
                                    "Tx 8 Bits/Char"};

}  // namespace

std::string DARTLabelText(int index, int channel, int value) {
    switch (index) {
        // RR0
        case 0: return "Rx Character";
        case 1: return "INT Pending";
        case 2: return "Tx Buffer Empty";
        case 3: return "DCD";
        case 4: return "RI";
        case 5: return "CTS";
        case 7: return "Break";
        // RR1
        case 8: return "All Sent";
        case 12: return "Parity Error";
        case 13: return "Rx Overrun";
        case 14: return "Frame Error";
        // WR0: pointer in bits 2..0, command in bits 5..3
        case 18: {
            // The byte 0x1D has pointer 5, giving "Register 5" here, and command 3, giving
            // "Channel Reset" at index 21.
            const int pointer = value & DARTObject::kPointerMask;
            return pointer <= 5 ? "Register " + std::to_string(pointer) : "Not used";
        }
        case 21: {
            const int command = (value & DARTObject::kCommandMask) >> 3;
            // The chip runs this command on channel A only, so channel B's label must not promise
            // it.
            if (command == 7 && channel != DARTObject::kChannelA) return "Not used";
            return kCommandNames[command];
        }
        // WR1
        case 24: return "EXT INT Enable";
        case 25: return "Tx INT Enable";
        case 26: return "Status->Vector";
        case 28: return kRxIntModes[(value >> 3) & 3];
        case 29: return "W/RDY on R/T";
        case 30: return "W/RDY Func";
        case 31: return "W/RDY Enable";
        // WR3
        case 32: return "Rx Enable";
        case 36: return "Not used (must be set to 0)";
        case 37: return "Auto Enables";
        // Bits 7..6 hold the code: 0x80 gives 2, "Rx 6 Bits/Char".
        case 39: return kRxBits[(value >> 6) & 3];
        // WR4
        case 40: return "Parity Enable";
        case 41: return "Parity Even";
        case 43: return kStopBits[(value >> 2) & 3];
        case 47: return kClockModes[(value >> 6) & 3];
        // WR5
        case 49: return "RTS";
        case 51: return "Tx Enable";
        case 52: return "Send BREAK";
        // This field sits one bit lower than the receive one, in bits 6..5: 0x40 gives 2, "Tx 6
        // Bits/Char".
        case 54: return kTxBits[(value >> 5) & 3];
        case 55: return "DTR";
        // Reserved bits, the lower bits of a field and an index outside the register file end
        // here.
        default: return {};
    }
}

std::string DARTRxTxValueText(int value) {
    return "Rx/Tx Value " + ByteDisplay(value);
}

}  // namespace corvalis
