/*
 * Checks the two conversions between a source file's bytes and the editor's text, and the reading
 * of addresses from listing lines. SourceTextFromFile keeps the line ends it finds and ends an
 * open last line; SourceFileFromText writes CR LF for LF, CR and CR LF alike and ends an open last
 * line too. One test chains the two, since a file must survive repeated opening and saving. The
 * listing test pairs IsListingAddressLine with ListingLineAddress, which may still find no address
 * on a line the first accepts.
 */
#include <gtest/gtest.h>

#include "assembler/ListingLines.h"
#include "assembler/SourceFileText.h"

namespace corvalis {
namespace {

TEST(SourceFileText, OpeningEndsTheLastLineOnce) {
    const struct {
        const char* file;
        const char* text;
        const char* why;
    } cases[] = {
        {"NOP", "NOP\r\n", "a last line without a line end gets CR LF"},
        {"NOP\r\n", "NOP\r\n", "a CR LF file stays as it is"},
        {"NOP\n", "NOP\n", "an LF line end counts as one"},
        {"NOP\r", "NOP\r", "so does a lone CR"},
        {"", "", "an empty file has no line to end"},
        {"A\r\nB", "A\r\nB\r\n", "only the last line is looked at"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SourceTextFromFile(c.file), c.text) << c.file << ": " << c.why;
    }
}

TEST(SourceFileText, SavingWritesCrLfAndAddsALineEndOnlyWhenMissing) {
    const struct {
        const char* text;
        const char* file;
        const char* why;
    } cases[] = {
        {"NOP\n", "NOP\r\n", "the editor's LF becomes CR LF, nothing added"},
        {"NOP", "NOP\r\n", "a last line typed without a line end gets one"},
        {"A\nB\n\n", "A\r\nB\r\n\r\n", "an empty last line stays one empty line"},
        {"A\r\nB\r\n", "A\r\nB\r\n", "CR LF pairs count as one line end"},
        {"A\rB", "A\r\nB\r\n", "a lone CR is a line end too"},
        {"", "", "an empty text writes an empty file"},
        {"\tLD A,\xE9\n", "\tLD A,\xE9\r\n", "bytes pass through unchanged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SourceFileFromText(c.text), c.file) << c.text << ": " << c.why;
    }
}

TEST(SourceFileText, OpenThenSaveGivesTheSameLines) {
    // The editor shows a file's CR LF as LF; saving what it shows writes the
    // file back byte for byte, however often.
    for (const char* file : {"NOP\r\n", "\tORG 100H\r\nL1: JP L1\r\n\r\n"}) {
        std::string text = SourceTextFromFile(file);
        // Three rounds show that nothing piles up: a line end added on each save would make the
        // text longer every time.
        for (int round = 0; round < 3; ++round) {
            std::string shown;
            for (std::size_t k = 0; k < text.size(); ++k) {
                // Drops a CR only before an LF, so NOP CR LF becomes NOP LF. The size check comes
                // first so that a CR at the very end is not followed by a read past the text.
                if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
                shown += text[k];
            }
            text = SourceTextFromFile(SourceFileFromText(shown));
        }
        EXPECT_EQ(text, file);
    }
}

TEST(ListingLines, AddressLinesAndTheirAddresses) {
    const struct {
        const char16_t* line;
        bool addressLine;
        int32_t address;  // -1: none (checked for address lines only)
        const char* why;
    } cases[] = {
        {u"C000  3E 05       LD   A,05H", true, 0xC000,
         "a statement line whose address starts with a letter"},
        {u"0100* 00          NOP", true, 0x0100, "a marked line"},
        {u"0100 LOOP           0103 START", true, 0x0100, "a symbol-table row: its first entry"},
        {u"   *** ASSEMBLY SUCCESSFUL ***", false, -1, "the status line"},
        {u"; comment", false, -1, "a comment line"},
        {u"", false, -1, "an empty line"},
        {u"a000  00", false, -1, "lower-case hex is no address line"},
        {u"Preprocessor Error: Unknown Command: X", false, -1, "a preprocessor message"},
        {u"ABC", true, 0xABC, "a short line reads what it has"},
        {u"0G00 x", true, -1, "a first digit but no hex number: no address"},
    };
    for (const auto& c : cases) {
        const std::u16string line(c.line);
        EXPECT_EQ(IsListingAddressLine(line), c.addressLine) << c.why;
        if (c.addressLine) {
            // value_or turns a missing address into -1, which no address read from hex digits can
            // equal. So 0G00 expects -1 though its first digit makes it an address line, while ABC
            // gives 0ABCH from three digits.
            EXPECT_EQ(ListingLineAddress(line).value_or(-1), c.address) << c.why;
        }
    }
}

}  // namespace
}  // namespace corvalis
