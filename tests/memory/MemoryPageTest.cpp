#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

#include "core/Machine.h"
#include "memory/MemoryPage.h"

namespace corvalis {
namespace {

using Key = MemoryPage::Key;
// A line has 4 address digits, 16 groups of a marker and two digits, a blank and CR LF: 4 + 48 + 1
// + 2 = 55. The character column adds 16 and makes it 71.
constexpr int L = MemoryPage::kHexLineLength;

class MemoryPageTest : public ::testing::Test {
protected:
    MemoryPageTest() : page(m) {
        page.setPageLines(20);
        page.rebuild();
        page.caretToTop();
    }
    // The caret on the high (or low) digit of byte b of page line k.
    void caretOn(int k, int b, bool low = false) {
        page.setCaret(k * page.LineLength() + 5 + 3 * b + (low ? 1 : 0));
    }
    char caretChar() const { return page.text()[page.caret()]; }

    // Declared before page, which is constructed from its members and must not outlive them.
    Machine m;
    MemoryPage page;
};

TEST_F(MemoryPageTest, LineFormat) {
    m.ram.poke(0x0100, 0x3E);
    m.ram.poke(0x0101, 0x41);
    m.frame.breakPoints.ToggleBreakPoint(0x0101);
    // Start counts lines of 16 bytes, not addresses: 10H stands for 0100H.
    page.setStart(0x10);
    page.rebuild();
    EXPECT_EQ(page.line(0), "0100 3E*41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ");
    EXPECT_EQ(page.text().substr(53, 4), "\r\n01") << "lines are joined by CR LF";
    EXPECT_EQ(page.text().size(), 20u * L - 2) << "no CR LF after the last line";
    EXPECT_EQ(page.line(19).substr(0, 4), "0230");

    page.setCharColumn(true);
    page.rebuild();
    EXPECT_EQ(page.line(0),
              "0100 3E*41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 >A..............");
    EXPECT_EQ(page.text().size(), 20u * 71 - 2);
}

// The codes stand on both sides of each limit, so the range shown as itself is exactly 20H to 7EH
// and the rest become dots.
TEST_F(MemoryPageTest, CharacterColumnShowsOnlyPrintableCodes) {
    const struct {
        int byte;
        char shown;
    } cases[] = {{0x00, '.'}, {0x1F, '.'}, {0x20, ' '}, {0x41, 'A'},
                 {0x7E, '~'}, {0x7F, '.'}, {0x80, '.'}, {0xFF, '.'}};
    page.setCharColumn(true);
    for (const auto& c : cases) {
        m.ram.poke(0, c.byte);
        page.rebuild();
        // Column 53 is the first of the 16 characters, right after the blank that ends the digits.
        EXPECT_EQ(page.line(0)[53], c.shown) << "byte " << c.byte;
    }
}

// With 20 lines the highest Start is 4096 - 20 = 4076, whose last line is FFF0H. A request for
// 4095 is therefore lowered, and with all 4096 lines on the page Start can only be 0.
TEST_F(MemoryPageTest, OnlyTheLinesOfThePageAreBuilt) {
    const struct {
        int pageLines, start, lines;
        const char* why;
    } cases[] = {
        {20, 4095, 20, "Start is kept at 4096 - PageLines"},
        {1, 4095, 1, "one line, the last"},
        {0, 12, 0, "too low for a line: an empty page"},
        {4096, 3, 4096, "every line"},
    };
    for (const auto& c : cases) {
        page.setPageLines(c.pageLines);
        page.setStart(c.start);
        page.rebuild();
        EXPECT_EQ(page.lineCount(), c.lines) << c.why;
        EXPECT_LE(page.Start() + page.PageLines(), MemoryPage::kLines) << c.why;
        // An empty page has no last line to look at.
        if (c.lines > 0) {
            EXPECT_EQ(page.line(c.lines - 1).substr(0, 4), "FFF0") << c.why;
        }
    }
}

// Each row gives Start and caret before the key and after it. Columns 5 and 51 are the first high
// and the last low digit of a line. A key that leaves the page at the top or bottom moves Start by
// one instead, and the caret lands where the neighbouring byte now appears. Page keys move by 19,
// one line less than the page, and stop at the limits: 4070 + 19 is cut to 4076.
TEST_F(MemoryPageTest, TheKeyTable) {
    const int last = 19 * L;  // first index of the last line
    const struct {
        int start, caret;
        Key key;
        int start2, caret2;
        const char* why;
    } cases[] = {
        {0, 5, Key::Left, 0, 5, "Left at 0000H moves nothing"},
        {0, 5, Key::Up, 0, 5, "Up at 0000H moves nothing"},
        {7, 5, Key::Left, 6, 51, "Left at the top scrolls up to the new top's last low digit"},
        {7, 30, Key::Up, 6, 30, "Up on the top line scrolls, caret kept"},
        {0, L + 5, Key::Left, 0, 51, "Left from a line's first digit to the line above's last"},
        {0, 8, Key::Left, 0, 6, "Left from a high digit to the byte before's low digit"},
        {0, 9, Key::Left, 0, 8, "Left from a low digit to its high digit"},
        {0, 51, Key::Right, 0, L + 5, "Right from a line's last digit to the next line's first"},
        {0, 5, Key::Right, 0, 6, "Right from a high digit to its low digit"},
        {0, 6, Key::Right, 0, 8, "Right from a low digit to the next byte"},
        {0, last + 51, Key::Right, 1, last + 5, "Right at the bottom scrolls down"},
        {0, L + 7, Key::Up, 0, 7, "Up one line"},
        {0, 7, Key::Down, 0, L + 7, "Down one line"},
        {0, last + 7, Key::Down, 1, last + 7, "Down on the last line scrolls, caret kept"},
        {3, 40, Key::PageUp, 0, 40, "Page Up stops at 0"},
        {30, 40, Key::PageUp, 11, 40, "Page Up by PageLines - 1"},
        {0, 40, Key::PageDown, 19, 40, "Page Down by PageLines - 1"},
        {4070, 40, Key::PageDown, 4076, 40, "Page Down stops at the maximum"},
        {100, 40, Key::Home, 0, 5, "Home: 0000H's high digit"},
        {0, 40, Key::End, 4076, last + 50, "End: FFFFH's high digit"},
        {4076, last + 50, Key::Right, 4076, last + 51, "Right to FFFFH's low digit"},
        {4076, last + 51, Key::Right, 4076, last + 51, "Right at FFFFH moves nothing"},
        {4076, last + 51, Key::Down, 4076, last + 51, "Down at the bottom moves nothing"},
    };
    for (const auto& c : cases) {
        // The caret is set after the rebuild, so that it refers to the text of this row's Start.
        page.setStart(c.start);
        page.rebuild();
        page.setCaret(c.caret);
        const bool scrolled = page.press(c.key);
        EXPECT_EQ(page.Start(), c.start2) << c.why;
        EXPECT_EQ(page.caret(), c.caret2) << c.why;
        // The result of press says whether Start changed, not whether the caret moved.
        EXPECT_EQ(scrolled, c.start != c.start2) << c.why;
        EXPECT_EQ(page.line(0).substr(0, 4), page.text().substr(0, 4))
            << c.why << ": the page follows Start";
    }
    // End must give the last page from a Start in the middle of RAM as well.
    page.setStart(0x0FF);
    page.rebuild();
    page.caretToTop();
    page.press(Key::End);
    EXPECT_EQ(page.caretAddress(), 0xFFFF);
    EXPECT_EQ(page.line(19).substr(0, 4), "FFF0");
}

// One digit is one step of undo. From 12H, typing "a" gives A2H and "7" gives A7H; undo returns to
// A2H, not to 12H.
TEST_F(MemoryPageTest, TypingOvertypesOneDigitAndUndoTakesItBack) {
    m.ram.poke(0x0000, 0x12);
    page.rebuild();
    EXPECT_TRUE(page.type('a'));
    EXPECT_EQ(m.ram.RAM(0), 0xA2) << "a lower-case digit counts";
    EXPECT_EQ(page.caret(), 6) << "on to the low digit";
    // Names the half of the byte that the next undo would restore.
    EXPECT_EQ(page.undoNibble(), UndoNibble::High);
    EXPECT_TRUE(page.type('7'));
    EXPECT_EQ(m.ram.RAM(0), 0xA7);
    EXPECT_EQ(page.caret(), 8) << "on to the next byte";
    EXPECT_EQ(page.undoNibble(), UndoNibble::Low);
    EXPECT_EQ(page.line(0).substr(5, 2), "A7") << "the page is rebuilt";
    EXPECT_TRUE(page.undo());
    EXPECT_EQ(m.ram.RAM(0), 0xA2);
    EXPECT_EQ(page.caret(), 6) << "the caret goes to the digit undone";
    EXPECT_EQ(page.line(0).substr(5, 2), "A2");
    EXPECT_FALSE(page.canUndo());
    // The first undo used up the stored digit, so a second call must return false and leave RAM
    // alone.
    EXPECT_FALSE(page.undo()) << "one level only";
    EXPECT_EQ(m.ram.RAM(0), 0xA2);
}

TEST_F(MemoryPageTest, OnlyHexDigitsChangeRam) {
    m.ram.poke(0, 0x12);
    page.rebuild();
    // Letters just past F in both cases, a blank, control codes and a code beyond ASCII: each must
    // leave byte, caret and undo untouched.
    for (char32_t ch : {U'G', U' ', U'\b', U'\r', U'g', U'-', U'\u00e9'}) {
        EXPECT_FALSE(page.type(ch)) << static_cast<int>(ch);
        EXPECT_EQ(m.ram.RAM(0), 0x12) << static_cast<int>(ch);
        EXPECT_EQ(page.caret(), 5) << static_cast<int>(ch);
    }
    EXPECT_FALSE(page.canUndo());
}

// End puts the caret on the high digit of FFFFH and Right on the low one. There is no digit after
// it, so typing writes the byte but neither moves the caret nor scrolls.
TEST_F(MemoryPageTest, TheLastDigitOfRamStaysPut) {
    page.press(Key::End);
    page.press(Key::Right);
    EXPECT_TRUE(page.type('9'));
    EXPECT_EQ(m.ram.RAM(0xFFFF), 0x09);
    EXPECT_EQ(page.caretAddress(), 0xFFFF);
    EXPECT_TRUE(page.caretOnLowDigit());
    EXPECT_EQ(page.Start(), 4076);
}

TEST_F(MemoryPageTest, TypingOnTheLastDigitOfThePageScrolls) {
    // The last low digit of the page belongs to 19 * 16 + 15 = 319, or 013FH.
    caretOn(19, 15, true);
    EXPECT_TRUE(page.type('1'));
    EXPECT_EQ(m.ram.RAM(0x013F), 0x01);
    EXPECT_EQ(page.Start(), 1);
    EXPECT_EQ(page.caretAddress(), 0x0140);
}

TEST_F(MemoryPageTest, UndoOffThePageRestoresRamAndLeavesTheCaret) {
    m.ram.poke(0x0003, 0x55);
    page.rebuild();
    caretOn(0, 3);
    page.type('F');
    // With Start at 100 the page begins at 0640H, so the byte to be restored at 0003H is not
    // shown.
    page.setStart(100);
    page.rebuild();
    page.setCaret(200);
    EXPECT_TRUE(page.undo());
    EXPECT_EQ(m.ram.RAM(3), 0x55);
    EXPECT_EQ(page.caret(), 200);
    EXPECT_EQ(page.Start(), 100);
}

TEST_F(MemoryPageTest, UndoRefreshesTheCharacterColumn) {
    page.setCharColumn(true);
    m.ram.poke(0, 0x41);
    page.rebuild();
    // Replacing the high digit of 41H gives 31H, the code of '1', so the character must change
    // along with the digits.
    page.type('3');
    EXPECT_EQ(page.line(0)[53], '1');
    page.undo();
    EXPECT_EQ(page.line(0)[53], 'A');
}

TEST_F(MemoryPageTest, TheCharacterColumnWritesTheByteItStandsOn) {
    page.setCharColumn(true);
    page.rebuild();
    page.click(2, 53 + 15);  // the last byte of line 2, 002FH
    EXPECT_TRUE(page.caretInCharColumn());
    EXPECT_EQ(page.caretAddress(), 0x002F);
    EXPECT_TRUE(page.type('z'));
    EXPECT_EQ(m.ram.RAM(0x002F), 'z') << "the character's own code, not a digit";
    EXPECT_EQ(m.ram.RAM(0x003F), 0) << "not a byte of the next line";
    EXPECT_EQ(page.caretAddress(), 0x0030) << "on to the next line's first character";
    EXPECT_TRUE(page.caretInCharColumn());
    EXPECT_FALSE(page.type(U'\u00e9')) << "only 20H..7EH";
    // Moves the caret away so that undo has to bring it back. The rejected character before this
    // must not have replaced the stored change either.
    page.setCaret(4 * 71 + 53);
    EXPECT_TRUE(page.undo());
    EXPECT_EQ(m.ram.RAM(0x002F), 0);
    EXPECT_EQ(page.caret(), 2 * 71 + 68) << "the caret goes back to the character";
}

TEST_F(MemoryPageTest, LeftAndRightInTheCharacterColumn) {
    page.setCharColumn(true);
    page.rebuild();
    // Lines are 71 long here. The characters fill columns 53 to 68, so Left and Right wrap between
    // these two and do not enter the digits.
    const int last = 19 * 71;
    const struct {
        int start, caret;
        Key key;
        int start2, caret2;
        const char* why;
    } cases[] = {
        {0, 60, Key::Left, 0, 59, "one character left"},
        {0, 60, Key::Right, 0, 61, "one character right"},
        {0, 71 + 53, Key::Left, 0, 68, "to the end of the line above"},
        {0, 68, Key::Right, 0, 71 + 53, "to the start of the next line"},
        {5, 53, Key::Left, 4, 68, "scrolls at the top"},
        {5, last + 68, Key::Right, 6, last + 53, "scrolls at the bottom"},
        {0, 53, Key::Left, 0, 53, "nothing before 0000H"},
        {4076, last + 68, Key::Right, 4076, last + 68, "nothing after FFFFH"},
    };
    for (const auto& c : cases) {
        page.setStart(c.start);
        page.rebuild();
        page.setCaret(c.caret);
        page.press(c.key);
        EXPECT_EQ(page.Start(), c.start2) << c.why;
        EXPECT_EQ(page.caret(), c.caret2) << c.why;
    }
}

// Markers stand in columns 4, 7, 10 and so on, in front of their byte. A click on one goes to the
// digit before it, so column 7 gives 6; column 4 has no digit before it and gives 5. Lines and
// columns past the end are brought back to the last one.
TEST_F(MemoryPageTest, ClicksLandOnDigits) {
    const struct {
        bool chars;
        int line, column, caret;
        const char* why;
    } cases[] = {
        {false, 1, 2, L + 5, "on the address: the line's first high digit"},
        {false, 0, 7, 6, "on a marker: the low digit of the byte before"},
        {false, 0, 4, 5, "on the first marker: the first high digit"},
        {false, 0, 52, 51, "on the blank at the end: the last low digit"},
        {false, 0, 53, 51, "past the end of the line: the last low digit"},
        {false, 0, 90, 51, "far past the end"},
        {false, 0, 11, 11, "on a high digit: stays"},
        {false, 0, 12, 12, "on a low digit: stays"},
        {false, 40, 5, 19 * L + 5, "below the last line: the last line"},
        {true, 0, 53, 53, "on the first character: stays"},
        {true, 0, 55, 55, "on a character: stays"},
        {true, 0, 80, 68, "past the characters: the last one"},
        {true, 0, 52, 51, "on the blank before them: the last low digit"},
    };
    for (const auto& c : cases) {
        page.setCharColumn(c.chars);
        page.rebuild();
        page.click(c.line, c.column);
        EXPECT_EQ(page.caret(), c.caret) << c.why;
    }
}

TEST_F(MemoryPageTest, ToggleShowsTheMarkerOfTheCaretsByte) {
    caretOn(2, 4, true);
    EXPECT_TRUE(page.toggleBreakPoint());
    EXPECT_TRUE(m.frame.breakPoints.CheckBreakPoint(0x0024, 1));
    // Read without a rebuild in between: the toggle itself must update the text.
    EXPECT_EQ(page.text()[2 * L + 4 + 3 * 4], '*') << "just before the high digit";
    EXPECT_EQ(page.caret(), 2 * L + 5 + 12 + 1) << "the caret stays";
    EXPECT_FALSE(page.toggleBreakPoint());
    EXPECT_EQ(page.text()[2 * L + 4 + 3 * 4], ' ');
    // Rebuilding takes the markers from the breakpoint list, so this shows that the removal
    // reached the list and not just the text.
    page.rebuild();
    EXPECT_EQ(page.text()[2 * L + 4 + 3 * 4], ' ') << "the list agrees";

    page.setCharColumn(true);
    page.rebuild();
    page.setCaret(71 + 53 + 9);  // the character of 0019H
    EXPECT_TRUE(page.toggleBreakPoint());
    EXPECT_TRUE(m.frame.breakPoints.CheckBreakPoint(0x0019, 1));
    EXPECT_EQ(page.line(1)[4 + 3 * 9], '*');
}

// With no lines there is no text, and the caret rests at 0. Keys and typing must report false.
TEST_F(MemoryPageTest, AnEmptyPageTakesNoInput) {
    page.setPageLines(0);
    page.rebuild();
    EXPECT_EQ(page.text(), "");
    EXPECT_FALSE(page.press(Key::Down));
    EXPECT_FALSE(page.type('1'));
    page.click(0, 5);
    EXPECT_EQ(page.caret(), 0);
    // The caret's address must remain one that RAM can be read at, and the 0 shows that the typed
    // digit was not written there.
    EXPECT_EQ(m.ram.RAM(page.caretAddress()), 0);
}

// Call sequences a caller may use in any order. Each ends with the page's
// text built for the layout last set and the caret on a character of it.
TEST_F(MemoryPageTest, AnyOrderOfCallsKeepsTheCaretOnTheText) {
    const struct {
        std::function<void(MemoryPage&)> calls;
        int caret;  // where the caret ends, or -1 for anywhere on the text
        const char* why;
    } cases[] = {
        {[](MemoryPage& p) {
             p.setPageLines(2);
             p.rebuild();
             p.setCaret(54);  // the LF at the end of the top line
             p.press(Key::Down);
         },
         107, "Down from the top line's LF: the end of the last line, not past it"},
        {[](MemoryPage& p) {
             p.setCharColumn(true);
             p.setPageLines(2);
             p.rebuild();
             p.setCaret(69);  // the CR at the end of the top line
             p.press(Key::Down);
         },
         139, "the same with the character column"},
        {[](MemoryPage& p) {
             p.setPageLines(1);
             p.rebuild();
             p.setPageLines(2);
             p.press(Key::Down);
             p.toggleBreakPoint();
         },
         -1, "more lines with no rebuild, Down, toggle: the marker lands on the text"},
        {[](MemoryPage& p) {
             p.setPageLines(1);
             p.rebuild();
             p.setCharColumn(true);
             p.click(0, 60);
         },
         60, "the character column switched on with no rebuild, then a click"},
        {[](MemoryPage& p) {
             p.setPageLines(3);
             p.rebuild();
             p.setCaret(2 * L + 41);  // the high digit of 002CH
             p.setPageLines(1);
             p.type('7');
         },
         52, "fewer lines with no rebuild, then typing: no byte off the page changes"},
        {[](MemoryPage& p) {
             p.setPageLines(2);
             p.rebuild();
             p.setStart(0x100);
             p.caretToTop();
             p.toggleBreakPoint();
         },
         5, "Start moved with no rebuild: the marker is the new top line's"},
        {[](MemoryPage& p) {
             p.setPageLines(2);
             p.rebuild();
             p.setCaret(L);  // the address of the second line
             p.press(Key::Up);
         },
         0, "Up from the second line's first column goes up, not a scroll"},
    };
    for (const auto& c : cases) {
        Machine fresh;
        MemoryPage p(fresh);
        c.calls(p);
        if (p.text().size() != static_cast<std::size_t>(p.PageLines() * p.LineLength() - 2)) {
            ADD_FAILURE() << c.why << ": the text is not the page of the layout";
            continue;
        }
        EXPECT_EQ(p.lineCount(), p.PageLines()) << c.why;
        EXPECT_GE(p.caret(), 0) << c.why;
        EXPECT_LT(p.caret(), static_cast<int>(p.text().size())) << c.why;
        if (c.caret >= 0) {
            EXPECT_EQ(p.caret(), c.caret) << c.why;
        }
        for (int32_t a = 0; a <= 0xFFFF; ++a) {
            if (fresh.ram.RAM(a) != 0) {
                EXPECT_TRUE(p.onPage(a)) << c.why << ": wrote " << a;
            }
        }
        // The lines are those from Start, and a marker shown is the list's.
        for (int k = 0; k < p.lineCount(); ++k) {
            char address[5];
            std::snprintf(address, sizeof address, "%04X", (p.Start() + k) * 16);
            EXPECT_EQ(p.line(k).substr(0, 4), address) << c.why << ": line " << k;
            for (int b = 0; b < 16; ++b) {
                const int32_t a = (p.Start() + k) * 16 + b;
                EXPECT_EQ(p.line(k)[4 + 3 * b] == '*',
                          fresh.frame.breakPoints.CheckBreakPoint(a, 1))
                    << c.why << ": the marker of " << a;
            }
        }
    }
}

// Random calls in any order, under the sanitizers as well: the caret stays on
// a character of the text, which stays the page of the layout.
TEST_F(MemoryPageTest, RandomCallsKeepTheInvariants) {
    // The fixed seed gives the same generator output on each run, so a failing step can be reached
    // again.
    std::mt19937 rng(1234);
    // Both limits are included.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Key keys[] = {Key::PageUp, Key::PageDown, Key::Home, Key::End,
                        Key::Left,   Key::Right,    Key::Up,   Key::Down};
    const char32_t typed[] = {U'0', U'a', U'F', U'z', U' ', U'~', U'\r', U'\u00e9'};
    for (int step = 0; step < 5000; ++step) {
        const int op = pick(0, 11);
        switch (op) {
            // Mostly 0 to 4 lines, so that limits of the page are met often; about one draw in six
            // takes the wide range, with values below 0 and above 4096.
            case 0: page.setPageLines(pick(0, 5) == 0 ? pick(-2, 4100) : pick(0, 4)); break;
            case 1: page.setStart(pick(-10, 4200)); break;
            case 2: page.setCharColumn(pick(0, 1) == 1); break;
            case 3: page.rebuild(); break;
            // Reaches before the text and, on small pages, beyond its end, so the caret has to be
            // limited by the page.
            case 4: page.setCaret(pick(-100, 400)); break;
            case 5: page.click(pick(-2, 6), pick(-5, 90)); break;
            case 6: page.type(typed[pick(0, 7)]); break;
            case 7: page.undo(); break;
            case 8: page.toggleBreakPoint(); break;
            case 9: page.caretToTop(); break;
            // Takes both 10 and 11, which makes keys twice as frequent as any other call.
            default: page.press(keys[pick(0, 7)]); break;
        }
        const int size = static_cast<int>(page.text().size());
        const int lines = page.PageLines();
        // The size follows from the layout after each step, whether or not a rebuild was among the
        // calls.
        ASSERT_EQ(size, lines == 0 ? 0 : lines * page.LineLength() - 2) << "step " << step;
        ASSERT_GE(page.Start(), 0) << "step " << step;
        ASSERT_LE(page.Start() + lines, MemoryPage::kLines) << "step " << step;
        // With no character to stand on, the caret must be 0; the range check below could not hold
        // for an empty text.
        if (size == 0) {
            ASSERT_EQ(page.caret(), 0) << "step " << step;
        } else {
            ASSERT_GE(page.caret(), 0) << "step " << step << ", op " << op;
            ASSERT_LT(page.caret(), size) << "step " << step << ", op " << op;
            ASSERT_TRUE(page.onPage(page.caretAddress())) << "step " << step << ", op " << op;
        }
    }
}

// Start 10H begins at 0100H, and 20 lines of 16 bytes are 140H, so the last byte shown is 023FH.
// The addresses lie just inside and outside both ends.
TEST_F(MemoryPageTest, OnPageIsTheBytesShown) {
    page.setStart(0x10);
    const struct {
        int32_t address;
        bool shown;
    } cases[] = {{0x00FF, false}, {0x0100, true}, {0x023F, true}, {0x0240, false}};
    for (const auto& c : cases) EXPECT_EQ(page.onPage(c.address), c.shown) << c.address;
}

}  // namespace
}  // namespace corvalis
