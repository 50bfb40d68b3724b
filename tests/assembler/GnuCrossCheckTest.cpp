/*
 * Runs statements through both this assembler and GNU as and compares the bytes. GnuSpelling
 * rewrites each statement, GnuAssemble turns a list of them into one run of raw bytes with the
 * external tools, and the first two tests cut that run into statements by the length of this
 * assembler's own output. The third test takes the listed differences one at a time and expects a
 * rejection or other bytes. Where the tools are not installed, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/EncoderCases.h"
#include "assembler/EncoderTestSupport.h"
#include "support/ScratchFolder.h"

// The accepted forms of the encoder tables, assembled again by GNU as for the
// Z80 (binutils-z80, -march=z80+full for the undocumented codes), must give
// the same bytes. The spellings that differ are translated; the forms whose
// bytes differ on purpose are listed in kDifferences with the reason, and the
// check makes sure each of them does differ.

namespace corvalis {
namespace {

using testing::AssembleOne;
using testing::EncoderCase;

// ToolsPresent spells both tool names out in its own command, so a change here has to be made
// there as well.
constexpr const char* kAs = "z80-unknown-coff-as";
constexpr const char* kObjcopy = "z80-unknown-coff-objcopy";

// The source must be spelled exactly as in the encoder tables, blanks and case included, because
// IsDifference compares whole strings. An entry that is spelled otherwise leaves its case in the
// comparison.
struct Difference {
    std::string_view source;
    std::string_view reason;
};

// Every form this assembler encodes otherwise than GNU as, or that GNU as
// rejects.
constexpr Difference kDifferences[] = {
    {"LD A,(IX+200)", "an index displacement keeps its low byte; GNU as rejects it"},
    {"BIT 3,(IX+200)", "the same in the DD CB forms"},
    {"RLC (IX+300)", "the same in the rotates"},
    {"BIT 9,B", "the bit number is taken AND 7; GNU as rejects 8 and up"},
    {"BIT -1,B", "and negative bit numbers"},
    {"JR 0FFF0H", "a number is the displacement byte itself (its low byte)"},
    {"IM X", "IM reads the leading number of its operand, 0 for none"},
    {"IM 2.0", "the leading number may have a fraction"},
    {"IM 1E0", "and an exponent"},
    {"IM &H2", "and be written &H or &O"},
    {"OUT (C),0FFH", "OUT (C),n reads the leading number too: 0FFH is 0"},
    {"RLC (HL),B", "a token after (HL) is read and plays no part"},
    {"RLC (IX+5),B",
     "the copy form is written register first; after the index "
     "operand the register plays no part (GNU as: the copy form)"},
    {"SET 3,(IX+5),B",
     "SET and RES take two operands; B is the next statement "
     "(GNU as: the copy form)"},
};

bool IsDifference(std::string_view source) {
    for (const Difference& d : kDifferences) {
        if (d.source == source) return true;
    }
    return false;
}

std::string Upper(std::string_view s) {
    std::string u(s);
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Mnemonic and operands as the tokenizer cuts them (blanks and commas
// separate), without a comment.
std::vector<std::string> Words(std::string_view source) {
    std::vector<std::string> words;
    std::string word;
    for (char c : source) {
        if (c == ';') break;
        if (c == ' ' || c == '\t' || c == ',') {
            // Empty words are dropped, so a run of separators counts as one: "LD A, 5" gives LD, A
            // and 5.
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// A case that names a symbol or "$" has no meaning outside the table's
// address and symbols.
bool NamesASymbol(std::string_view source) {
    std::string text = Upper(source);
    if (text.find('$') != std::string::npos) return true;
    // The names are searched in upper-case text, so a symbol written in lower case is found too.
    for (const auto& [name, value] : testing::kSymbols) {
        // The search goes on after a hit inside a longer word, since the name may still stand
        // alone further on: for a symbol LOOP, the text "LOOPS+LOOP" matches at the second place
        // only.
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + 1)) {
            const bool startsWord =
                at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
            const std::size_t end = at + name.size();
            const bool endsWord =
                end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
            if (startsWord && endsWord) return true;
        }
    }
    return false;
}

bool IsRegister(const std::string& w) {
    return w == "A" || w == "B" || w == "C" || w == "D" || w == "E" || w == "H" || w == "L";
}

// The same statement in GNU as's spelling.
std::string GnuSpelling(std::string_view source) {
    std::vector<std::string> w = Words(source);
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i].starts_with('"')) {
            // A string operand becomes a character constant of its first character, "x" turning
            // into 'x', and its case is kept. A lone quote, left when Words cuts a string at a
            // blank, stands for the blank.
            w[i] = std::string("'") + (w[i].size() > 1 ? w[i][1] : ' ') + "'";
        } else {
            w[i] = Upper(w[i]);
        }
        if (w[i] == "IXU") w[i] = "IXH";
        if (w[i] == "IYU") w[i] = "IYH";
    }
    std::string& m = w[0];
    const std::set<std::string> rotates = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLIA", "SRL"};
    const std::set<std::string> accumulator = {"SUB", "AND", "XOR", "OR", "CP"};
    // Only the register-first form is swapped: RLC B,(IX+5) becomes RLC (IX+5),B. A source already
    // written as RLC (IX+5),B passes unchanged, and GNU as then reads it as the copy form, which
    // is the difference listed above.
    if (rotates.contains(m) && w.size() == 3 && IsRegister(w[1])) {
        std::swap(w[1], w[2]);  // GNU: RLC (IX+d),r
    }
    if ((m == "SET" || m == "RES") && w.size() == 4 && IsRegister(w[1])) {
        w = {m, w[2], w[3], w[1]};  // GNU: SET b,(IX+d),r
    }
    if (accumulator.contains(m) && w.size() == 3 && w[1] == "A") {
        // ADD, ADC and SBC are not in the set and keep their A. The size test leaves SUB A, with A
        // as its one operand, alone.
        w.erase(w.begin() + 1);  // GNU: SUB r, never SUB A,r
    }
    // This has to follow the rotate test, whose set knows the mnemonic as SLIA.
    if (m == "SLIA") m = "SLI";
    if (m == "JR" || m == "DJNZ") {
        std::string& target = w.back();  // a number here is the displacement
        // GNU as takes a target address and subtracts the address after the two-byte jump, so JR 5
        // is written as JR $+2+(5) and the byte comes out as 05 wherever the line lands. The last
        // word is used because JR may have a condition before it.
        target = "$+2+(" + target + ")";
    }
    std::string line = " " + w[0];
    for (std::size_t i = 1; i < w.size(); ++i) line += (i == 1 ? " " : ",") + w[i];
    return line;
}

bool ToolsPresent() {
    // The shell returns 0 only if both commands are found.
    return std::system(
               "command -v z80-unknown-coff-as >/dev/null 2>&1 && "
               "command -v z80-unknown-coff-objcopy >/dev/null 2>&1") == 0;
}

// Assembles lines with GNU as; the bytes of .text, or the error messages.
bool GnuAssemble(const std::vector<std::string>& lines, std::vector<uint8_t>& bytes,
                 std::string& errors) {
    test::ScratchFolder folder;
    {
        std::ofstream s(folder / "cases.s");
        // One statement a line: line n of the file is element n - 1 of lines, which the error
        // report of the first test relies on.
        for (const std::string& line : lines) s << line << "\n";
    }
    const std::string dir = folder.path().string();
    // The paths are quoted for the shell, and the messages go to a file because system returns
    // only a status.
    const std::string as = std::string(kAs) + " -march=z80+full -o '" + dir + "/cases.o' '" + dir +
                           "/cases.s' 2>'" + dir + "/errors.txt'";
    const bool ok = std::system(as.c_str()) == 0;
    std::ifstream e(folder / "errors.txt");
    std::stringstream text;
    text << e.rdbuf();
    // Filled even when GNU as succeeds, so the return value and not an empty text tells success.
    // If objcopy fails, the text holds just what GNU as wrote.
    errors = text.str();
    if (!ok) return false;
    // Copies .text as raw bytes without the object file's headers, so that offset 0 is the first
    // statement.
    const std::string copy =
        std::string(kObjcopy) + " -O binary -j .text '" + dir + "/cases.o' '" + dir + "/cases.bin'";
    if (std::system(copy.c_str()) != 0) return false;
    bytes = test::ReadBytes(folder / "cases.bin");
    return true;
}

std::string Hex(const std::vector<uint8_t>& bytes, std::size_t from, std::size_t count) {
    // A start past the end gives an empty text and a count that is too long is cut, so GNU output
    // that is too short shows up as a mismatch and not as a read outside the vector.
    if (from >= bytes.size()) return {};
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    const std::size_t n = std::min(count, bytes.size() - from);
    return testing::HexBytes({begin, begin + static_cast<std::ptrdiff_t>(n)});
}

std::vector<EncoderCase> AllCases() {
    std::vector<EncoderCase> all;
    // Taking these addresses needs functions that return references to tables that outlive the
    // call, not temporaries.
    for (const auto* table :
         {&testing::LoadCases(), &testing::ArithmeticCases(), &testing::BitCases(),
          &testing::RotateCases(), &testing::JumpCases(), &testing::MiscCases()}) {
        all.insert(all.end(), table->begin(), table->end());
    }
    return all;
}

TEST(GnuCrossCheck, AcceptedFormsGiveTheSameBytesAsGnuAs) {
    if (!ToolsPresent()) {
        GTEST_SKIP() << kAs << " and " << kObjcopy
                     << " not found: install binutils-z80 (scripts/install-deps.sh)";
    }
    std::vector<EncoderCase> cases;
    std::vector<std::string> lines;
    for (const EncoderCase& c : AllCases()) {
        // Left out are cases with an error letter or no bytes, the listed differences, and cases
        // that depend on the table's symbols or address, which the GNU source does not define.
        if (c.error != ' ' || c.bytes.empty() || IsDifference(c.source) || NamesASymbol(c.source))
            continue;
        if (c.next != "_EOL" && c.next != ";") continue;  // more statements on the line
        cases.push_back(c);
        lines.push_back(GnuSpelling(c.source));
    }
    // Keeps the test from passing on next to nothing if the filter above ever drops too much.
    ASSERT_GT(cases.size(), 200u);

    std::vector<uint8_t> gnu;
    std::string errors;
    if (!GnuAssemble(lines, gnu, errors)) {
        // Name the cases of the lines GNU as rejects.
        std::istringstream in(errors);
        std::string message;
        while (std::getline(in, message)) {
            const std::size_t colon = message.find(".s:");
            if (colon == std::string::npos || message.find("Error") == std::string::npos) continue;
            // A message has the form "cases.s:12: Error: ...", so the number starts three
            // characters after the found ".s:". strtoul gives 0 where no number follows, and the
            // range check then drops the message.
            const std::size_t line = std::strtoul(message.c_str() + colon + 3, nullptr, 10);
            if (line >= 1 && line <= cases.size()) {
                ADD_FAILURE() << "\"" << cases[line - 1].source << "\" as GNU \"" << lines[line - 1]
                              << "\": " << message.substr(message.find("Error"));
            }
        }
        // Ends the test here, since a failed run has left no bytes to compare.
        FAIL() << errors;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string ours = AssembleOne(cases[i].source, cases[i].at).bytes;
        // The GNU bytes carry no marks between statements, so each slice takes its length from
        // this assembler's text. One wrong length would shift all later slices, which is why the
        // first mismatch stops the test.
        const std::size_t size = (ours.size() + 1) / 3;
        ASSERT_EQ(Hex(gnu, at, size), ours)
            << "\"" << cases[i].source << "\" as GNU \"" << lines[i] << "\" (later cases not "
            << "compared: the offsets may have moved)";
        at += size;
    }
    // Catches GNU bytes left over after the last case, which the slices alone would not show.
    EXPECT_EQ(at, gnu.size());
}

// Every code the disassembler decodes, as it lists it, assembles here as GNU
// as assembles it (ED 63 and ED 6B included: both take the short HL forms).
TEST(GnuCrossCheck, EveryDecodedCodeAssemblesAsGnuAsAssemblesIt) {
    if (!ToolsPresent()) {
        GTEST_SKIP() << kAs << " and " << kObjcopy
                     << " not found: install binutils-z80 (scripts/install-deps.sh)";
    }
    const auto codes = testing::DecodedCodes();
    std::vector<std::string> lines;
    // The lines keep the order of codes, so that the running offset below stays in step with them.
    for (const auto& code : codes) lines.push_back(GnuSpelling(code.text));
    std::vector<uint8_t> gnu;
    std::string errors;
    // The messages are cut to 2000 characters, as thousands of lines could each add one.
    ASSERT_TRUE(GnuAssemble(lines, gnu, errors)) << errors.substr(0, 2000);
    std::size_t at = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Assembled at the address the listing was read from, while GNU as places the codes one
        // after another. Relative jumps can still be compared because GnuSpelling writes their
        // operands relative to $.
        const std::string ours = AssembleOne(codes[i].text, testing::kDecodedAt).bytes;
        const std::size_t size = (ours.size() + 1) / 3;
        ASSERT_EQ(Hex(gnu, at, size), ours) << "\"" << codes[i].text << "\" as GNU \"" << lines[i]
                                            << "\" (later codes not compared)";
        at += size;
    }
    EXPECT_EQ(at, gnu.size());
}

TEST(GnuCrossCheck, EveryListedDifferenceIsReal) {
    if (!ToolsPresent()) {
        GTEST_SKIP() << kAs << " and " << kObjcopy
                     << " not found: install binutils-z80 (scripts/install-deps.sh)";
    }
    for (const Difference& d : kDifferences) {
        const std::string ours = AssembleOne(d.source).bytes;
        // Without this check, a form this assembler places no bytes for would pass as a difference
        // merely because GNU as gives some.
        ASSERT_FALSE(ours.empty()) << d.source << ": this assembler accepts it";
        std::vector<uint8_t> gnu;
        std::string errors;
        const std::string line = GnuSpelling(d.source);
        // Each form gets its own run, so that one rejected line cannot hide the bytes of another.
        // A rejection already counts as a difference; only an accepted line has its bytes
        // compared.
        if (GnuAssemble({line}, gnu, errors)) {
            EXPECT_NE(Hex(gnu, 0, gnu.size()), ours)
                << d.source << " (GNU \"" << line << "\") is no difference: " << d.reason;
        }
    }
}

}  // namespace
}  // namespace corvalis
