/*
 * Runs each byte through a three-state escape parser whose state lasts between calls, so a
 * sequence may arrive one byte at a time. Idle bytes draw or move the cursor; the other states
 * gather numbers until a final byte. The cursor stays within the screen throughout, which lets
 * print index the rows unchecked.
 */
#include "devices/GreenScreenTerminal.h"

#include <algorithm>

namespace corvalis {

namespace {

constexpr int kEscape = 27;
constexpr int kCarriageReturnHere = 10;  // this terminal returns the carriage on 10
constexpr int kLineDownHere = 13;        // and moves down on 13

}  // namespace

std::array<std::string, GreenScreenTerminal::kRows> GreenScreenTerminal::blankScreen() {
    std::array<std::string, kRows> lines;
    lines.fill(std::string(kColumns, ' '));
    return lines;
}

void GreenScreenTerminal::PortValue(int value) {
    const int b = value & 0xFF;
    switch (escape_) {
        case Escape::Idle:
            if (b == kEscape) {
                escape_ = Escape::Seen;
                return;
            }
            if (b == kCarriageReturnHere) {
                column_ = 0;
            } else if (b == kLineDownHere) {
                lineDown();
            } else {
                print(static_cast<char>(b));
            }
            break;
        case Escape::Seen:
            if (b == '[') {
                escape_ = Escape::InSequence;
            } else {
                endSequence();
            }
            return;
        case Escape::InSequence:
            if (b >= '0' && b <= '9') {
                if (parameterIndex_ < static_cast<int>(parameters_.size())) {
                    int& p = parameters_[parameterIndex_];
                    // Capping at every digit keeps a long run from overflowing: the largest value
                    // formed is 9999 * 10 + 9.
                    p = std::min(p * 10 + (b - '0'), kMaxParameter);
                }
                return;
            }
            if (b == ';') {
                ++parameterIndex_;  // past the third, digits go nowhere
                return;
            }
            if (b == 'm') {
                // ESC [ 100 ; 5 m gives column 79, row 5.
                column_ = std::clamp(parameters_[0], 0, kColumns - 1);
                row_ = std::clamp(parameters_[1], 0, kRows - 1);
            }
            endSequence();
            break;
    }
    changed();
}

void GreenScreenTerminal::print(char code) {
    lines_[row_][column_] = code;
    // Wraps as soon as column 79 is drawn, so a 13 sent after a full row moves down a second time.
    if (++column_ < kColumns) return;
    column_ = 0;
    lineDown();
}

void GreenScreenTerminal::lineDown() {
    if (row_ < kRows - 1) {
        ++row_;
    } else {
        scroll();
    }
}

void GreenScreenTerminal::scroll() {
    // The top row goes to the end to be blanked; the cursor's row number stays.
    std::rotate(lines_.begin(), lines_.begin() + 1, lines_.end());
    lines_.back().assign(kColumns, ' ');
}

void GreenScreenTerminal::endSequence() {
    escape_ = Escape::Idle;
    // Cleared here so that numbers missing from the next sequence read as 0.
    parameterIndex_ = 0;
    parameters_.fill(0);
}

}  // namespace corvalis
