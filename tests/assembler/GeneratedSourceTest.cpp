#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "AssemblyFixture.h"
#include "ListingEntries.h"

namespace corvalis {
namespace {

// Random programs of one labelled statement a line (Ln: on line n), drawn
// from every mnemonic with operands good and bad, so that pass 1's label
// values can be read against what pass 2 placed. No ORG or DS (their size is
// no placed byte) and no DB of four bytes or more (whose full lines add
// listing lines).
class SourceGenerator {
public:
    explicit SourceGenerator(uint32_t seed) : rng_(seed) {}

    std::string program(int lines) {
        std::string s;
        for (int i = 0; i < lines; ++i) {
            s += "L" + std::to_string(i) + ": " + statement(lines);
            if (pick(6) == 0) s += " ; note, \"quoted\"";
            s += "\r\n";
        }
        s += "L" + std::to_string(lines) + ": NOP\r\n";
        return s;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    template <std::size_t N>
    std::string_view oneOf(const std::string_view (&list)[N]) {
        return list[pick(static_cast<int>(N))];
    }

    std::string label(int lines) {
        return pick(8) == 0 ? "UNDEF" : "L" + std::to_string(pick(lines + 1));
    }

    std::string operand(int lines) {
        static constexpr std::string_view kFixed[] = {
            "A",      "B",   "C",    "D",     "E",    "H",      "L",   "I",    "R",      "F",
            "AF",     "AF'", "BC",   "DE",    "HL",   "SP",     "IX",  "IY",   "IXU",    "IXL",
            "IYU",    "IYL", "(HL)", "(BC)",  "(DE)", "(SP)",   "(C)", "(IX)", "(IY)",   "(IX+5)",
            "(IY-3)", "NZ",  "Z",    "NC",    "PO",   "PE",     "P",   "M",    "0",      "1",
            "2",      "7",   "8",    "38H",   "0FFH", "FFH",    "1AB", "300",  "-5",     "+3",
            "(12H)",  "$",   "2*3",  "\"x\"", "\"\"", "(IZ+1)", "'q'", "ix",   "(iy+0)", "65536",
            "-129",   "1/0", "$+2",  "(0)",
        };
        switch (pick(6)) {
            case 0: return label(lines);
            case 1: return "(" + label(lines) + ")";
            case 2: return (pick(2) ? "(IX+" : "(IY-") + label(lines) + ")";
            case 3: return label(lines) + (pick(2) ? "+1" : "-2");
            default: return std::string(oneOf(kFixed));
        }
    }

    std::string statement(int lines) {
        static constexpr std::string_view kMnemonics[] = {
            "ADC",  "ADD",  "AND", "BIT",  "CALL", "CCF",  "CP",   "CPD",  "CPDR", "CPI",
            "CPIR", "CPL",  "DAA", "DEC",  "DI",   "DJNZ", "EI",   "EX",   "EXX",  "HALT",
            "IM",   "IN",   "INC", "IND",  "INDR", "INI",  "INIR", "JP",   "JR",   "LD",
            "LDD",  "LDDR", "LDI", "LDIR", "NEG",  "NOP",  "OR",   "OTDR", "OTIR", "OUT",
            "OUTD", "OUTI", "POP", "PUSH", "RES",  "RET",  "RETI", "RETN", "RL",   "RLA",
            "RLC",  "RLCA", "RLD", "RR",   "RRA",  "RRC",  "RRCA", "RRD",  "RST",  "SBC",
            "SCF",  "SET",  "SLA", "SRA",  "SRL",  "SUB",  "XOR",  "SLIA", "LDX",
        };
        static constexpr std::string_view kSeparators[] = {",", ", ", " ", ",,"};
        switch (pick(12)) {
            case 0: {
                std::string s = "DB ";
                const int n = 1 + pick(3);
                for (int i = 0; i < n; ++i) s += (i ? "," : "") + operand(lines);
                return s;
            }
            case 1: return "DW " + operand(lines);
            case 2: return "DB \"" + std::string(pick(4), 'z') + "\"";
            default: break;
        }
        std::string s(oneOf(kMnemonics));
        const int n = pick(4);
        for (int i = 0; i < n; ++i) {
            s += i == 0 ? " " : std::string(oneOf(kSeparators));
            s += operand(lines);
        }
        return s;
    }

    std::mt19937 rng_;
};

// Every generated program assembles to its end with one of the two status
// lines, and a line whose statements carry no letter placed exactly the bytes
// that pass 1 counted for it, at the address pass 1 gave its label. (A word
// that a statement leaves unread becomes a label of its own, which joins the
// next line's statement: a line's entries run from its label to the next
// line's.)
TEST(GeneratedSource, PassOneSizesAreTheBytesPassTwoPlaces) {
    constexpr int kPrograms = 120;
    constexpr int kLines = 30;
    SourceGenerator generator(20261222);
    int checked = 0;
    AssemblyFixture f;  // one machine and one source window for every program
    for (int p = 0; p < kPrograms; ++p) {
        const std::string source = generator.program(kLines);
        f.assemble(source);
        const std::string& listing = f.result.listing;
        ASSERT_TRUE(listing.starts_with(f.result.successful ? kSuccess : kIncomplete))
            << source << "\n"
            << listing;

        const SymbolTable& symbols = f.assembly.Symbols();
        const std::vector<ListedEntry> entries = ListedEntries(f.body());
        const auto labelled = [&entries](const std::string& name, std::size_t from) {
            std::size_t k = from;
            while (k < entries.size() && entries[k].label != name + ":") ++k;
            return k;
        };
        std::size_t from = 0;
        for (int i = 0; i < kLines; ++i) {
            const std::string here = "L" + std::to_string(i);
            const std::string next = "L" + std::to_string(i + 1);
            if (symbols.Redefined(here) || symbols.Redefined(next)) continue;
            const std::size_t first = labelled(here, from);
            const std::size_t last = labelled(next, first);
            if (first == entries.size() || last == entries.size()) continue;
            from = last;
            bool lettered = false;
            int placed = 0;
            for (std::size_t k = first; k < last; ++k) {
                lettered |= entries[k].error != ' ';
                placed += static_cast<int>(entries[k].bytes.size());
            }
            if (lettered) continue;
            const ListedEntry& e = entries[first];
            const int address = *symbols.Find(here);
            const std::string where = "line " + std::to_string(i) + "\n" + source;
            EXPECT_EQ(e.address, address) << where;
            EXPECT_EQ(placed, *symbols.Find(next) - address) << where;
            EXPECT_EQ(f.ram(address, static_cast<int>(e.bytes.size())), e.bytes) << where;
            ++checked;
        }
    }
    EXPECT_GT(checked, kPrograms * kLines / 8) << "too few lines without letters to say much";
}

}  // namespace
}  // namespace corvalis
