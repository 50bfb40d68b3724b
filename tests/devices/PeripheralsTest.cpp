/*
 * Runs the peripherals without a PIO. Output kinds are fed bytes through PortValue and asked for
 * what they display; input kinds are given a DeviceLink by Feedback, and their strobes are read
 * back from a StrobeRecorder. The link must not keep the device alive, so a strobe sent after the
 * device is gone has to do nothing. The last tests fix the range of the ready delay and the list
 * entry, feedback flag and factory result of each kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/BitControlLinePeripheral.h"
#include "devices/GreenScreenTerminal.h"
#include "devices/InputLinePeripheral.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/LedLinePeripheral.h"
#include "devices/PeripheralKind.h"
#include "devices/PeripheralView.h"
#include "devices/SegmentLedPeripheral.h"
#include "devices/StrobeRecorder.h"

namespace corvalis {
namespace {

// Counts notifications, so a test can show that one byte causes exactly one.
class ChangeCounter : public PeripheralView {
public:
    void PeripheralChanged() override { ++changes; }
    int changes = 0;
};

TEST(LedLine, LightsTheOneBits) {
    LedLinePeripheral line;
    ChangeCounter view;
    line.attachView(&view);
    line.PortValue(0xA5);
    for (int bit = 0; bit < 8; ++bit) {
        EXPECT_EQ(line.lit(bit), bit == 7 || bit == 5 || bit == 2 || bit == 0) << bit;
    }
    EXPECT_EQ(line.value(), 0xA5);
    EXPECT_EQ(view.changes, 1);
}

TEST(SegmentLed, SegmentsByBit) {
    using S = SegmentLedPeripheral;
    const struct {
        int byte;
        std::vector<int> lit;
        const char* reason;
    } cases[] = {
        {0x4F, {S::kTop, S::kUpperRight, S::kUpperLeft, S::kMiddle, S::kBottom}, "bits 0-3 and 6"},
        {0x80, {S::kPoint}, "the point alone"},
        {0x00, {}, "all dark"},
    };
    for (auto& c : cases) {
        SegmentLedPeripheral display;
        // A new display has all eight segments lit until its first byte, which gives the 0x00 row
        // its point: that byte must turn every segment off.
        for (int s = 0; s < 8; ++s) EXPECT_TRUE(display.lit(s)) << "before any byte, segment " << s;
        display.PortValue(c.byte);
        for (int s = 0; s < 8; ++s) {
            const bool expected = std::find(c.lit.begin(), c.lit.end(), s) != c.lit.end();
            EXPECT_EQ(display.lit(s), expected) << c.reason << ": segment " << s;
        }
    }
}

// Feeds a text to the terminal, byte by byte.
void Feed(GreenScreenTerminal& t, const std::string& bytes) {
    // Reading as unsigned char keeps bytes from 0x80 up positive where plain char is signed.
    for (unsigned char b : bytes) t.PortValue(b);
}

TEST(GreenScreen, CursorAndEscapes) {
    // Positions are column first, counted from 0, on 80 columns by 24 rows. ESC [ 200;99 m clamps
    // to (79,23); Z is drawn there, the cursor wraps past the last row, the screen scrolls, and Z
    // ends at (79,22) with the cursor at (0,23).
    const struct {
        std::string bytes;
        std::vector<std::pair<std::pair<int, int>, char>> cells;  // (column, row) -> char
        int column, row;
        const char* reason;
    } cases[] = {
        {"A\rB", {{{0, 0}, 'A'}, {{1, 1}, 'B'}}, 2, 1, "13 moves down and keeps the column"},
        {"A\nB", {{{0, 0}, 'B'}, {{1, 0}, ' '}}, 1, 0, "10 returns to column 0"},
        {"\x1b[5;2mX", {{{5, 2}, 'X'}, {{0, 0}, ' '}}, 6, 2, "ESC [ col ; row m places the cursor"},
        {"AB\x1b[m", {{{0, 0}, 'A'}}, 0, 0, "missing numbers count as 0"},
        {"\x1bxQ", {{{0, 0}, 'Q'}, {{1, 0}, ' '}}, 1, 0, "ESC x: both dropped"},
        {"AB\x1b[7H", {{{2, 0}, ' '}}, 2, 0, "an unknown sequence is dropped, the cursor stays"},
        {"\x1b[1;2;3mZ", {{{1, 2}, 'Z'}}, 2, 2, "a third number has no effect"},
        {"\x1b[1;2;3;4mZ", {{{1, 2}, 'Z'}}, 2, 2, "a fourth is read and ignored"},
        {"\x1b[200;99mZ",
         {{{79, 22}, 'Z'}},
         0,
         23,
         "clamped to the last cell; Z wraps and scrolls"},
        {"\x1b[99999999999;1mZ",
         {{{79, 1}, 'Z'}},
         0,
         2,
         "a huge number neither wraps nor overflows"},
        {std::string("\x01", 1), {{{0, 0}, '\x01'}}, 1, 0, "a control code is drawn like any byte"},
    };
    for (auto& c : cases) {
        GreenScreenTerminal t;
        Feed(t, c.bytes);
        for (auto& [place, ch] : c.cells) {
            EXPECT_EQ(t.cell(place.first, place.second), ch)
                << c.reason << ": cell " << place.first << "," << place.second;
        }
        EXPECT_EQ(t.column(), c.column) << c.reason;
        EXPECT_EQ(t.row(), c.row) << c.reason;
    }
}

TEST(GreenScreen, WrapOnTheLastRowScrollsOnce) {
    GreenScreenTerminal t;
    Feed(t, "top");
    Feed(t, "\x1b[0;23m");
    // The 80th x fills column 79 and the wrap happens at once, not at the next character: row 23
    // moves to 22 and "top" leaves row 0. The y below therefore lands in a row that is already
    // blank, with no second scroll.
    Feed(t, std::string(80, 'x'));
    EXPECT_EQ(t.column(), 0);
    EXPECT_EQ(t.row(), 23);
    EXPECT_EQ(t.line(22), std::string(80, 'x')) << "the full row moved up";
    EXPECT_EQ(t.line(23), std::string(80, ' ')) << "the last row is blank";
    EXPECT_EQ(t.line(0), std::string(80, ' ')) << "the top row scrolled off";
    Feed(t, "y");
    EXPECT_EQ(t.cell(0, 23), 'y') << "the 81st character starts the blank row";
}

TEST(GreenScreen, LineDownOnTheLastRowScrollsAndKeepsTheColumn) {
    GreenScreenTerminal t;
    // B goes to (0,1) and C to (7,23), leaving the cursor at column 8. Byte 13 on the last row
    // scrolls instead of moving down, so both letters rise one row and the column stays 8.
    Feed(t, "\x1b[0;1mB\x1b[7;23mC\r");
    EXPECT_EQ(t.cell(0, 0), 'B');
    EXPECT_EQ(t.cell(7, 22), 'C');
    EXPECT_EQ(t.column(), 8);
    EXPECT_EQ(t.row(), 23);
}

TEST(InputLine, SwitchesThenSet) {
    auto device = std::make_shared<StrobeRecorder>();
    InputLinePeripheral line;
    line.Feedback(DeviceLink(device, 1));
    line.ToggleSwitch(0);
    line.ToggleSwitch(7);
    EXPECT_EQ(line.value(), 0x81);
    EXPECT_TRUE(device->strobes.empty()) << "a switch click sends nothing";
    // The value does not change between the two calls, and both must still reach the device.
    line.Set();
    line.Set();
    using R = StrobeRecorder::Received;
    EXPECT_EQ(device->strobes, (std::vector<R>{{1, 0x81}, {1, 0x81}})) << "every Set sends";
}

TEST(Keyboard, EachKeyIsOneStrobe) {
    auto device = std::make_shared<StrobeRecorder>();
    KeyboardPeripheral keyboard;
    keyboard.Feedback(DeviceLink(device, 0));
    EXPECT_EQ(keyboard.shown(), -1);
    keyboard.KeyPressed('a');
    keyboard.KeyPressed('b');
    using R = StrobeRecorder::Received;
    EXPECT_EQ(device->strobes, (std::vector<R>{{0, 0x61}, {0, 0x62}}));
    EXPECT_EQ(keyboard.shown(), 'b');
}

TEST(BitControlLine, SendsInputsOrOutputs) {
    // The rows build on each other through one line object. What is sent is the switches ORed with
    // the held output 0xF0: 0x01 gives 0xF1, 0x00 gives 0xF0, and 0x80 gives 0xF0 again because
    // bit 7 is already 1. That unchanged value is still strobed.
    const struct {
        int toggled;
        int sent;
        const char* reason;
    } clicks[] = {
        {0, 0xF1, "switch 0 on"},
        {0, 0xF0, "switch 0 off again"},
        {7, 0xF0, "line 7 is already held by the device's output"},
    };
    auto device = std::make_shared<StrobeRecorder>();
    BitControlLinePeripheral line;
    line.Feedback(DeviceLink(device, 1));
    line.PortValue(0xF0);
    for (auto& c : clicks) {
        device->strobes.clear();
        line.ToggleSwitch(c.toggled);
        ASSERT_EQ(device->strobes.size(), 1u) << c.reason;
        EXPECT_EQ(device->strobes[0].value, c.sent) << c.reason;
    }
}

TEST(DeviceLink, AStrobeToNoDeviceOrAGoneOneDoesNothing) {
    KeyboardPeripheral keyboard;
    keyboard.KeyPressed('x');  // no Feedback yet
    auto device = std::make_shared<StrobeRecorder>();
    keyboard.Feedback(DeviceLink(device, 0));
    EXPECT_TRUE(keyboard.device().connected());
    // Drops the last owner. The link then reports itself unconnected, so it holds no ownership of
    // the device.
    device.reset();
    EXPECT_FALSE(keyboard.device().connected());
    keyboard.KeyPressed('y');  // must not touch the freed device
    EXPECT_EQ(keyboard.shown(), 'y') << "the keyboard itself keeps working";
}

TEST(ReadyDelay, OutputKindsStartAt60AndClampInputKindsAre0) {
    // Typed values are limited to 0 through 30000, so 30001 becomes 30000 and -5 becomes 0.
    const struct {
        int typed;
        int value;
    } cases[] = {{0, 0}, {30000, 30000}, {30001, 30000}, {-5, 0}, {123, 123}};
    for (auto& c : cases) {
        LedLinePeripheral line;
        EXPECT_EQ(line.ReadyDelayValue(), 60);
        line.SetReadyDelay(c.typed);
        EXPECT_EQ(line.ReadyDelayValue(), c.value) << c.typed;
    }
    EXPECT_EQ(KeyboardPeripheral().ReadyDelayValue(), 0);
}

TEST(PeripheralKind, ListEntriesAndFactory) {
    // The feedback column is true for the three kinds that send strobes. None has a list entry
    // too, but the factory gives a null pointer for it.
    const struct {
        PeripheralKind kind;
        const char* entry;
        bool feedback;
    } kinds[] = {
        {PeripheralKind::None, "<No Connection>", false},
        {PeripheralKind::InputLine, "Input Line", true},
        {PeripheralKind::LedLine, "LED Line", false},
        {PeripheralKind::SegmentLed, "7-Segment LED", false},
        {PeripheralKind::BitControlLine, "Bit Control Line", true},
        {PeripheralKind::GreenScreen, "Green Screen", false},
        {PeripheralKind::Keyboard, "Keyboard", true},
    };
    for (auto& k : kinds) {
        EXPECT_EQ(PeripheralEntry(k.kind), k.entry);
        EXPECT_EQ(TakesFeedback(k.kind), k.feedback) << k.entry;
        EXPECT_EQ(MakePeripheral(k.kind) != nullptr, k.kind != PeripheralKind::None) << k.entry;
    }
}

}  // namespace
}  // namespace corvalis
