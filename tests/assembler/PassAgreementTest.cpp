/*
 * Assembles whole sources and compares the listing, the memory, the symbols, the breakpoints and
 * the overall result with what both passes should agree on. The common thread is that pass 1 gives
 * labels their addresses from the sizes it counts, so pass 2 has to place the same number of bytes
 * or show a letter. Expected listings are built with Entry and compared as exact text, so the
 * address, bytes, letter and columns all count.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "AssemblyFixture.h"

namespace corvalis {
namespace {

// Inputs on which the two passes used to disagree, or a fault went unreported.
// Each case names the letter it must now show and the bytes that stand.
TEST(PassAgreement, DisagreementsAndFaultsAreLettered) {
    // In the first row pass 1 does not know X, counts it as 0 and reserves one byte, so X becomes
    // 1. Pass 2 then reads X+1 as 2 and reaches the label at 0002, which no longer matches, and
    // both lines get a P.
    const struct {
        const char* source;
        std::string body;
        std::vector<int> ram;  // from 0000H
        const char* why;
    } cases[] = {
        {"DS X+1\r\nX: NOP",
         Entry("0000", "", 'P', "", "DS   X+1") + "\r\n" + Entry("0002", "00", 'P', "X:", "NOP") +
             "\r\n",
         {0, 0, 0},
         "a forward reference grows DS in pass 2: size and label differ"},
        {"X: NOP\r\nX: HALT",
         Entry("0000", "00", 'M', "X:", "NOP") + "\r\n" + Entry("0001", "76", 'M', "X:", "HALT") +
             "\r\n",
         {0x00, 0x76},
         "a redefined label"},
        {"DB 1,$,2\r\nL: DW L",
         Entry("0000", "01 02", 'O', "", "DB   1,2") + "\r\n" +
             Entry("0002", "02 00", ' ', "L:", "DW   L") + "\r\n",
         {1, 2, 2, 0},
         "a DB operand that places nothing is counted as nothing"},
        {"DB 1,-1\r\nL: DW L",
         Entry("0000", "01", 'O', "", "DB   1") + "\r\n" +
             Entry("0001", "01 00", ' ', "L:", "DW   L") + "\r\n",
         {1, 1, 0},
         "a negative DB operand too"},
        {"NOP: HALT\r\nNOP",
         Entry("0000", "76", ' ', "NOP:", "HALT") + "\r\n" + Entry("0001", "00", ' ', "", "NOP") +
             "\r\n",
         {0x76, 0x00},
         "a label named like a mnemonic swallows no later instruction"},
        {"ORG\r\nNOP",
         Entry("0000", "", 'O', "", "ORG") + "\r\n" + Entry("0000", "00", ' ', "", "NOP") + "\r\n",
         {0x00},
         "a missing ORG operand is an O and keeps the line end"},
        {"DS ; room\r\nNOP",
         Entry("0000", "", 'O', "", "DS") + "; room\r\n" + Entry("0000", "00", ' ', "", "NOP") +
             "\r\n",
         {0x00},
         "a missing DS operand leaves the comment"},
        {"DB \"AB\r\nL: DW L",
         Entry("0000", "41 42", 'Q', "", "DB   \"A\",\"B\"") + "\r\n" +
             Entry("0002", "02 00", ' ', "L:", "DW   L") + "\r\n",
         {0x41, 0x42, 0x02, 0x00},
         "an open string ends at its line end in both passes"},
        {"NOP #X\r\nHALT",
         Entry("0000", "00", ' ', "", "NOP") + Entry("0001", "", 'X', "", "#X") + "\r\n" +
             Entry("0001", "76", ' ', "", "HALT") + "\r\n",
         {0x00, 0x76},
         "a # inside a line is an unknown word"},
        {"ORG $",
         Entry("0000", "", 'O', "", "ORG  $") + "\r\n",
         {0},
         "ORG $ is refused in both passes alike"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps symbols, memory and breakpoints of one source out of
        // the next.
        AssemblyFixture f;
        f.assemble(c.source);
        // Only the mnemonic-named label is no fault; every other case shows a letter.
        EXPECT_EQ(f.result.successful, std::string(c.source).starts_with("NOP:")) << c.source;
        EXPECT_EQ(f.body(), c.body) << c.source << ": " << c.why;
        // Memory is checked for faulty sources too: a fault is lettered, but the bytes placed
        // around it stand. "DB 1,-1" still places its 1, and L follows directly at 0001.
        EXPECT_EQ(f.ram(0, static_cast<int>(c.ram.size())), c.ram) << c.source << ": " << c.why;
    }
}

TEST(PassAgreement, EquTakesANameAndNeedsALabel) {
    AssemblyFixture f;
    // Y is defined before X uses it, so pass 1 can already resolve the name. The NOP at A1 takes
    // address 0000, which puts the EQU without a label at 0001; it must leave A1 at 0 rather than
    // set it to 7.
    f.assemble("Y EQU 5\r\nX EQU Y\r\nA1: NOP\r\n EQU 7\r\nZ EQU -1");
    EXPECT_EQ(f.assembly.Symbols().Find("X"), 5) << "a name operand gives its value";
    EXPECT_EQ(f.assembly.Symbols().Find("A1"), 0) << "an EQU without a label rewrites nothing";
    // A negative value is stored as its low sixteen bits.
    EXPECT_EQ(f.assembly.Symbols().Find("Z"), 0xFFFF);
    EXPECT_FALSE(f.result.successful);
    EXPECT_NE(f.body().find(Entry("0001", "", 'L', "", "EQU  7")), std::string::npos) << f.body();
}

TEST(PassAgreement, AnEquValueThatChangesBetweenThePasses) {
    AssemblyFixture f;
    // The NOP takes 0000, so Y ends up at 0001 and pass 2 would make X 1 where pass 1 had made it
    // 0. The symbol keeps the first value and the P reports the difference.
    f.assemble("X EQU Y+0\r\nNOP\r\nY: NOP");
    // Pass 1 could not know Y yet: X stays 0, marked.
    EXPECT_EQ(f.assembly.Symbols().Find("X"), 0);
    EXPECT_TRUE(f.body().starts_with(Entry("0000", "", 'P', "X", "EQU  Y+0"))) << f.body();
}

// Three rows fill FFFFH with a NOP, which moves the counter to 10000H; the entry that starts there
// is listed at 0000 with an A. In the other two rows 0000 is simply where the source begins.
TEST(PassAgreement, TheCounterStaysWithinSixteenBits) {
    const struct {
        const char* source;
        std::string entry;
        const char* why;
    } cases[] = {
        {"ORG 0FFFFH\r\nNOP\r\nNOP", Entry("0000", "00", 'A', "", "NOP"),
         "code running past FFFFH"},
        {"ORG 0FFFFH\r\nNOP\r\nL: EQU 1", Entry("0000", "", 'A', "L", "EQU  1"),
         "a label at 10000H"},
        {"DS -1", Entry("0000", "", 'A', "", "DS   -1"), "a negative count"},
        {"ORG 10001H", Entry("0000", "", 'A', "", "ORG  10001H"), "an ORG above FFFFH"},
        {"ORG 0FFFFH\r\nNOP\r\nBRK", Entry("0000", "", 'A', "", "BRK"),
         "a breakpoint at 10000H, where no fetch reaches"},
    };
    for (const auto& c : cases) {
        AssemblyFixture f;
        f.assemble(c.source);
        EXPECT_FALSE(f.result.successful) << c.source;
        EXPECT_NE(f.body().find(c.entry), std::string::npos) << c.source << ": " << c.why << "\n"
                                                             << f.body();
        // This matters for the BRK row: a refused breakpoint must not turn up at 0000, the address
        // its entry shows.
        EXPECT_EQ(f.machine->frame.breakPoints.count(), 0) << c.source << ": " << c.why;
    }
    AssemblyFixture f;
    // The four bytes fill FFFCH to FFFFH. The counter ends at 10000H, but nothing starts there, so
    // no letter is due.
    f.assemble("ORG 0FFFCH\r\nDB 1,2,3,4");
    EXPECT_TRUE(f.result.successful) << "filling memory to its last byte is no fault";
}

TEST(PassAgreement, ABrkTheFullListRefusesIsLettered) {
    std::string source;
    // BRK places no byte and NOP places one, so the breakpoints fall on consecutive addresses from
    // 0000 to 0201H. The first 513 are taken, the last of them at 0200H; the 514th, at 0201H,
    // finds the list full and gets a B.
    for (int i = 0; i < 514; ++i) source += "BRK\r\nNOP\r\n";
    AssemblyFixture f;
    f.assemble(source);
    EXPECT_FALSE(f.result.successful);
    EXPECT_NE(f.body().find(Entry("0201", "", 'B', "", "BRK")), std::string::npos);
    EXPECT_TRUE(f.machine->frame.breakPoints.CheckBreakPoint(0x200, 1));
}

TEST(PassAgreement, ManySymbols) {
    std::string source;
    // Each NOP takes one byte, so a label's number is also its address. L2999 is 0BB7H, and DW
    // stores the low byte first: B7, then 0B, at address 3000.
    for (int i = 0; i < 3000; ++i) source += "L" + std::to_string(i) + ": NOP\r\n";
    source += "DW L2999";
    AssemblyFixture f;
    f.assemble(source);
    EXPECT_TRUE(f.result.successful);
    EXPECT_EQ(f.assembly.Symbols().size(), 3000u);
    EXPECT_EQ(f.ram(3000, 2), (std::vector<int>{0xB7, 0x0B}));
}

TEST(PassAgreement, LineEndsAndBytesAsTheyCome) {
    AssemblyFixture f;
    // A lone CR, a lone LF and the pair each end one line, and the listing writes the pair for all
    // of them. The byte E9H must pass unchanged into memory and into the listed text.
    f.assemble(std::string("NOP\rHALT\nEI\r\nDB \"\xE9\""));
    EXPECT_EQ(f.ram(0, 4), (std::vector<int>{0x00, 0x76, 0xFB, 0xE9}));
    EXPECT_EQ(f.body(), Entry("0000", "00", ' ', "", "NOP") + "\r\n" +
                            Entry("0001", "76", ' ', "", "HALT") + "\r\n" +
                            Entry("0002", "FB", ' ', "", "EI") + "\r\n" +
                            Entry("0003", "E9", ' ', "", "DB   \"\xE9\"") + "\r\n");
}

// The error letters of the listing body, one for each line that begins
// with an address (its first statement's letter).
std::string lettersOf(const AssemblyFixture& f) {
    // An entry holds four address digits, a separator and twelve columns for up to four bytes, so
    // its letter stands at index 17. The length is tested before that index is read.
    std::string letters;
    const std::string body = f.body();
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t end = body.find("\r\n", pos);
        if (end == std::string::npos) end = body.size();
        const std::string line = body.substr(pos, end - pos);
        // The cast is needed because isxdigit is undefined for negative values, which a plain char
        // can hold for bytes above 7FH.
        if (line.size() > 17 && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line[17] != ' ') {
            letters += line[17];
        }
        // Steps over the CR and LF. After a last line without them, pos lands beyond the end of
        // the body and the loop stops.
        pos = end + 2;
    }
    return letters;
}

// Odd inputs end the reader and get the status and letters they earn; a
// preprocessor line it cannot take stops before the passes with its message.
TEST(PassAgreement, NoInputHangsTheReader) {
    // The message ends after the colon and blank because no command word directly follows the # in
    // these sources.
    const std::string unknownCommand = "Preprocessor Error: Unknown Command: ";
    const struct {
        const char* source;
        std::string status;  // the status line, or the preprocessor's whole message
        const char* letters;
    } cases[] = {
        {"#", unknownCommand, ""},
        {"# # #\r\n#\r\n", unknownCommand, ""},
        {"#INCLUDE", "Preprocessor Error: INCLUDE without a file name", ""},
        {"\"", kIncomplete, "X"},
        {";", kSuccess, ""},
        {"\"\"\"", kIncomplete, "X"},
        {",,,,", kSuccess, ""},
        {"((((", kIncomplete, "X"},
        {")+-*/", kIncomplete, "X"},
        {"END", kSuccess, ""},
        {"\r\r\r", kSuccess, ""},
        {"  #INCLUDE x", kIncomplete, "X"},
        {"LD A,\"", kIncomplete, "Q"},
        {"DB ;", kIncomplete, "O"},
        {"X EQU", kIncomplete, "O"},
        {"BRK", kSuccess, ""},
        {"DW \"", kIncomplete, "O"},
        {"-", kIncomplete, "X"},
        {"+-+-", kIncomplete, "X"},
    };
    for (const auto& c : cases) {
        AssemblyFixture f;
        f.assemble(c.source);
        // A status that is neither of the two assembler results is a preprocessor message. The
        // passes did not run then, so the listing is that message alone and has no body to take
        // letters from.
        const bool passesRan = c.status == kSuccess || c.status == kIncomplete;
        EXPECT_EQ(f.result.preprocessed, passesRan) << c.source;
        if (!passesRan) {
            EXPECT_EQ(f.result.listing, c.status) << c.source;
            continue;
        }
        EXPECT_TRUE(f.result.listing.starts_with(c.status)) << c.source << "\n" << f.result.listing;
        EXPECT_EQ(f.result.successful, c.status == kSuccess) << c.source;
        // A successful row expects no letters, and each incomplete row expects exactly one, so a
        // second fault reported for the same input fails here as well.
        EXPECT_EQ(lettersOf(f), c.letters) << c.source << "\n" << f.body();
    }
}

}  // namespace
}  // namespace corvalis
