#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/Machine.h"
#include "disassembly/DisassemblyText.h"

namespace corvalis {
namespace {

TEST(DisassemblyText, TheLineAToggleWorksOn) {
    const std::string listing = "0000    NOP\r\n0001    LD   A,5\r\n";
    const struct {
        const char* text;
        int line;
        std::optional<int> found;
        const char* why;
    } cases[] = {
        {listing.c_str(), 0, 0, "the caret's own line"},
        {listing.c_str(), 1, 1, "a later line"},
        {listing.c_str(), 2, 1, "the empty line after the final CR LF: the last instruction"},
        {listing.c_str(), 9, 1, "a line past the end counts as the last"},
        {"A000    NOP\r\n", 0, 0, "an address beginning with a letter"},
        {"0000    NOP\r\nxyz\r\n\r\n", 3, 0, "moves up over lines without an address"},
        {"xyz\r\nabc\r\n", 1, std::nullopt, "no address line up to the first: nothing"},
        {"", 0, std::nullopt, "an empty listing"},
        {"a000    NOP\r\n", 0, std::nullopt, "lower case is not a listing address"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressLineAtOrAbove(c.text, c.line), c.found)
            << c.text << " @" << c.line << ": " << c.why;
    }
}

class ToggleOnListing : public ::testing::Test {
protected:
    void SetUp() override {
        const int program[] = {0x00, 0x3E, 0x05, 0xC3, 0x00, 0x01};  // NOP; LD A,5; JP 0100H
        for (int k = 0; k < 6; ++k) ram.poke(0x0100 + k, program[k]);
    }
    Machine machine;
    RAMStore& ram = machine.ram;
    BreakPointList& breakPoints = machine.frame.breakPoints;
    std::string listing = "0100    NOP\r\n0101    LD   A,05H\r\n0103    JP   0100H\r\n";
};

TEST_F(ToggleOnListing, SetsAndClearsTheMarkerOfTheLine) {
    auto t = ToggleListingBreakpoint(listing, 1, machine);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->line, 1);
    EXPECT_EQ(t->address, 0x0101);
    EXPECT_TRUE(t->marked);
    EXPECT_EQ(listing, "0100    NOP\r\n0101*   LD   A,05H\r\n0103    JP   0100H\r\n");
    EXPECT_TRUE(breakPoints.CheckBreakPoint(0x0101, 1));
    t = ToggleListingBreakpoint(listing, 3, machine);  // the empty last line
    ASSERT_TRUE(t);
    EXPECT_EQ(t->address, 0x0103);
    EXPECT_EQ(listing, "0100    NOP\r\n0101*   LD   A,05H\r\n0103*   JP   0100H\r\n");
    ToggleListingBreakpoint(listing, 1, machine);
    EXPECT_EQ(listing, "0100    NOP\r\n0101    LD   A,05H\r\n0103*   JP   0100H\r\n");
    EXPECT_FALSE(breakPoints.CheckBreakPoint(0x0101, 1));
}

TEST_F(ToggleOnListing, TheMarkerFollowsTheListForTheWholeInstruction) {
    // A breakpoint on the operand byte of LD A,05H, as the Memory window sets it.
    breakPoints.ToggleBreakPoint(0x0102);
    listing = "0100    NOP\r\n0101*   LD   A,05H\r\n0103    JP   0100H\r\n";
    auto t = ToggleListingBreakpoint(listing, 1, machine);  // on at 0101H
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->marked);
    t = ToggleListingBreakpoint(listing, 1, machine);  // off again at 0101H
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->marked) << "0102H still lies in the instruction";
    EXPECT_EQ(listing, "0100    NOP\r\n0101*   LD   A,05H\r\n0103    JP   0100H\r\n");
}

TEST_F(ToggleOnListing, ASettingTheFullListRefusesShowsNoMarker) {
    for (int k = 0; k < BreakPointList::kEntries; ++k) breakPoints.ToggleBreakPoint(0x8000 + k);
    for (int k = 0; k < BreakPointList::kEntries; ++k) breakPoints.ToggleBreakPoint(0x8000 + k);
    auto t = ToggleListingBreakpoint(listing, 0, machine);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->marked, breakPoints.CheckBreakPoint(0x0100, 1));
    EXPECT_EQ(listing[4], t->marked ? '*' : ' ');
}

TEST_F(ToggleOnListing, NoAddressLineChangesNothing) {
    std::string text = "not\r\na listing\r\n";
    EXPECT_FALSE(ToggleListingBreakpoint(text, 1, machine));
    EXPECT_EQ(text, "not\r\na listing\r\n");
    EXPECT_EQ(breakPoints.count(), 0);
}

TEST(DisassemblyText, ListingAsAssemblerSource) {
    // The first eight characters of a line are the four address digits, the marker and three
    // blanks. They are replaced by two tabs whether or not the star is set, and the rest of the
    // line is copied as it is.
    const struct {
        const char* listing;
        const char* source;
        const char* why;
    } cases[] = {
        {"0100    NOP\r\n0101*   LD   A,05H\r\n", "\t\tNOP\r\n\t\tLD   A,05H\r\n",
         "address and marker columns become two tabs"},
        {"0100    JR   NZ,-4      ; 00FE\r\n", "\t\tJR   NZ,-4      ; 00FE\r\n",
         "a relative jump keeps its target comment"},
        {"", "", "an empty listing stays empty"},
        {"0100\r\n0101    NOP\r\n", "\t\t\r\n\t\tNOP\r\n",
         "a line shorter than eight characters keeps its line end"},
        {"0100    NOP", "\t\tNOP", "a last line without CR LF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListingAsAssemblerSource(c.listing), c.source) << c.why;
    }
}

}  // namespace
}  // namespace corvalis
