#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "devices/OutputPeripheral.h"

namespace corvalis {

// An 80 by 24 character terminal. Every byte but three is drawn at the cursor,
// which then moves right, wrapping to the next row and scrolling the screen
// up from the last. The three:
//   10        returns the cursor to column 0 of its row (no line feed);
//   13        moves it down one row in the same column (no carriage return),
//             scrolling from the last row;
//   27 [ ... sequences, of which only ESC [ col ; row m does anything: it
//             puts the cursor at col, row (counted from 0, a missing number
//             is 0, clamped to the screen). Any other final byte ends the
//             sequence unseen; ESC followed by anything but "[" is dropped.
class GreenScreenTerminal : public OutputPeripheral {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 24;

    void PortValue(int value) override;

    // Row r of the screen: kColumns character codes (blank is 32).
    const std::string& line(int row) const { return lines_[row]; }
    char cell(int column, int row) const { return lines_[row][column]; }
    int column() const { return column_; }
    int row() const { return row_; }

private:
    enum class Escape { Idle, Seen, InSequence };
    // A number in a sequence stops growing here; the screen is far smaller.
    static constexpr int kMaxParameter = 9999;

    void print(char code);
    void lineDown();
    void scroll();
    void endSequence();

    std::array<std::string, kRows> lines_ = blankScreen();
    int column_ = 0;
    int row_ = 0;
    Escape escape_ = Escape::Idle;
    int parameterIndex_ = 0;
    std::array<int, 3> parameters_{};  // a third is read and has no use

    static std::array<std::string, kRows> blankScreen();
};

}  // namespace corvalis
