/*
 * Looks up the caption for a control word bit in a constant table, keeping no state.
 */
#include "devices/CTCControlWord.h"

#include <array>
#include <utility>

namespace corvalis::ctc {

std::string_view ControlBitLabel(int bit, bool set) {
    // {when 1, when 0} for bits 1..7.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kLabels{{
        {"", ""},
        {"Reset", "Continue"},
        {"TC Follows", "No TC to follow"},
        {"Trigger=Clk/Trg", "Trigger=Auto"},
        {"Rising Edge", "Falling Edge"},
        {"Prescaler=256", "Prescaler=16"},
        {"Mode=Counter", "Mode=Timer"},
        {"INT Enabled", "INT Disabled"},
    }};
    // Bit 0 passes this check and finds its empty row; -1 or 8 would index outside the table.
    if (bit < 0 || bit > 7) return {};
    return set ? kLabels[bit].first : kLabels[bit].second;
}

}  // namespace corvalis::ctc
