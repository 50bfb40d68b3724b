/*
 * Checks the text and the length the decoder gives for Z80 machine code. Each table row goes
 * through Check, which places the bytes in fresh RAM, decodes them at the row's address in both
 * text styles and compares the results. The tables follow the opcode groups: unprefixed, ED, CB,
 * DD and FD, then the four-byte DDCB and FDCB forms, with undecoded codes expected as DB data. The
 * last test holds no literal texts; it compares the separate prefix decoders with
 * DisassembleInstruction for every operation byte.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/RAMStore.h"
#include "decoder/Decoder.h"
#include "decoder/DecoderTestSupport.h"

namespace corvalis {
namespace {

using testing::Describe;
using testing::Place;

// The initializer_list refers to the braced numbers without owning them, so rows must be written
// inside the call to Check, where they live until it returns. A vector of cases filled in an
// earlier statement would leave bytes dangling. The two defaulted fields come last so that a row
// can stop after why; a row with a listing text has to give the address as well.
struct TextCase {
    std::initializer_list<int> bytes;
    std::string_view shortText;
    int length;
    std::string_view why;
    int32_t at = 0x0100;
    std::string_view listingText = {};  // empty: the same as the short style
};

// Decodes every case in both styles. The text is primed with other text, so
// a decode that appends instead of replacing shows.
void Check(const std::vector<TextCase>& cases) {
    for (const auto& c : cases) {
        // New memory for each row keeps bytes of an earlier case from being read as operands of
        // this one.
        RAMStore ram;
        Place(ram, c.at, c.bytes);
        const std::string_view listing = c.listingText.empty() ? c.shortText : c.listingText;
        // The braced list needs both pairs to have one type, which is why the listing text is a
        // string_view like the short one.
        for (auto [style, expected] :
             {std::pair{TextStyle::Short, c.shortText}, std::pair{TextStyle::Listing, listing}}) {
            std::string text = "previous text that must go";
            const int length = DisassembleInstruction(ram, c.at, style, text);
            const char* name = style == TextStyle::Short ? "short" : "listing";
            EXPECT_EQ(text, expected) << Describe(c.bytes, c.at) << ", " << name << ": " << c.why;
            EXPECT_EQ(length, c.length) << Describe(c.bytes, c.at) << ", " << name << ": " << c.why;
        }
    }
}

// A number gets a leading 0 when its first hex digit is a letter: 0AH stays as it is, A0H becomes
// 0A0H. For a word only the high byte decides. Words are stored low byte first, so 00 C0 is C000H,
// written 0C000H, while FF 00 is 00FFH. The mnemonic is padded to five characters, so CALL is
// followed by one blank and LD by three.
TEST(DecoderText, UnprefixedOperandsFollowTheByteAndWordRules) {
    Check({
        {{0x01, 0x00, 0xC0}, "LD   BC,0C000H", 3, "word with a letter first gets a 0"},
        {{0x21, 0xFF, 0x00}, "LD   HL,00FFH", 3, "the low byte never gets a 0"},
        {{0x32, 0x80, 0x00}, "LD   (0080H),A", 3, "store to an address"},
        {{0x2A, 0x34, 0x12}, "LD   HL,(1234H)", 3, "load from an address"},
        {{0xCD, 0x00, 0xFF}, "CALL 0FF00H", 3, "CALL fills its field exactly"},
        {{0xC2, 0x00, 0xA0}, "JP   NZ,0A000H", 3, "conditional jump"},
        {{0x06, 0x0A}, "LD   B,0AH", 2, "byte below A0H: digit first"},
        {{0x06, 0xA0}, "LD   B,0A0H", 2, "byte with a letter first"},
        {{0x06, 0x00}, "LD   B,00H", 2, "zero byte keeps two digits"},
        {{0x36, 0x7F}, "LD   (HL),7FH", 2, "immediate right after the opcode"},
        {{0xD6, 0xF0}, "SUB  0F0H", 2, "SUB names no A"},
        {{0xFE, 0x3A}, "CP   3AH", 2, "CP names no A"},
        {{0xCE, 0x9F}, "ADC  A,9FH", 2, "ADC names A"},
        {{0xDB, 0xCD}, "IN   A,(0CDH)", 2, "port number by the byte rule"},
        {{0xD3, 0x05}, "OUT  (05H),A", 2, "output port"},
    });
}

// Strings are compared whole, so a blank after NOP or EI would fail. A mnemonic is padded only
// when an operand follows it.
TEST(DecoderText, UnprefixedFixedTexts) {
    Check({
        {{0x00}, "NOP", 1, "no operands: no blank"},
        {{0x76}, "HALT", 1, "HALT in place of LD (HL),(HL)"},
        {{0xFB}, "EI", 1, "the execute phase compares the whole text"},
        {{0x08}, "EX   AF,AF'", 1, "the primed pair"},
        {{0xE3}, "EX   (SP),HL", 1, "store through EX"},
        {{0xE9}, "JP   (HL)", 1, "indirect jump"},
        {{0x40}, "LD   B,B", 1, "first register copy"},
        {{0x77}, "LD   (HL),A", 1, "register to memory"},
        {{0x7E}, "LD   A,(HL)", 1, "memory to register"},
        {{0x80}, "ADD  A,B", 1, "accumulator group"},
        {{0x96}, "SUB  (HL)", 1, "SUB on memory"},
        {{0x9E}, "SBC  A,(HL)", 1, "SBC names A"},
        {{0xBF}, "CP   A", 1, "last of the group"},
        {{0x34}, "INC  (HL)", 1, "increment in memory"},
        {{0x3B}, "DEC  SP", 1, "pair decrement"},
        {{0x39}, "ADD  HL,SP", 1, "16-bit add"},
        {{0x0A}, "LD   A,(BC)", 1, "load through BC"},
        {{0xC9}, "RET", 1, "plain return"},
        {{0xE8}, "RET  PE", 1, "conditional return"},
        {{0xF1}, "POP  AF", 1, "AF in the stack group"},
        {{0xC5}, "PUSH BC", 1, "PUSH fills the field"},
        {{0xF9}, "LD   SP,HL", 1, "SP from HL"},
        {{0xD9}, "EXX", 1, "exchange"},
        {{0x27}, "DAA", 1, "accumulator rotates and adjusts"},
    });
}

// Bits 5 to 3 of the opcode are the restart address: D7H & 38H = 10H, shown as 10 in the short
// style and as 16 in the listing. The same digits can therefore mean different addresses in the
// two styles.
TEST(DecoderText, RestartsInBothStyles) {
    Check({
        {{0xC7}, "RST  00", 1, "short: two hex digits, no H", 0x0100, "RST  0"},
        {{0xCF}, "RST  08", 1, "listing: decimal", 0x0100, "RST  8"},
        {{0xD7}, "RST  10", 1, "10H is 16", 0x0100, "RST  16"},
        {{0xDF}, "RST  18", 1, "", 0x0100, "RST  24"},
        {{0xE7}, "RST  20", 1, "", 0x0100, "RST  32"},
        {{0xEF}, "RST  28", 1, "", 0x0100, "RST  40"},
        {{0xF7}, "RST  30", 1, "", 0x0100, "RST  48"},
        {{0xFF}, "RST  38", 1, "", 0x0038, "RST  56"},
    });
}

// The target is the address after the two bytes plus the signed displacement, modulo 65536. At
// 2000H, 80H is -128 and gives 2002H - 80H = 1F82H; at FFFFH, 7FH gives FFFFH + 2 + 7FH = 10080H,
// cut to 0080H. The listing pads the instruction to 16 characters, so the semicolons line up even
// after the longest text, JR NC,-128 with its 12.
TEST(DecoderText, RelativeJumpsShowTheDisplacementAndInTheListingTheTarget) {
    Check({
        {{0x18, 0x80}, "JR   -128", 2, "most negative", 0x2000, "JR   -128       ; 1F82"},
        {{0x18, 0x7F}, "JR   127", 2, "most positive", 0x2000, "JR   127        ; 2081"},
        {{0x10, 0x00}, "DJNZ 0", 2, "zero as 0, no sign", 0x0100, "DJNZ 0          ; 0102"},
        {{0x10, 0x05}, "DJNZ 5", 2, "no + on a positive value", 0x1000, "DJNZ 5          ; 1007"},
        {{0x20, 0xFE}, "JR   NZ,-2", 2, "a loop on itself", 0x0100, "JR   NZ,-2      ; 0100"},
        {{0x20, 0xFC}, "JR   NZ,-4", 2, "listing example", 0x0100, "JR   NZ,-4      ; 00FE"},
        {{0x28, 0x10}, "JR   Z,16", 2, "Z", 0x0100, "JR   Z,16       ; 0112"},
        {{0x30, 0x80}, "JR   NC,-128", 2, "longest text", 0x2000, "JR   NC,-128    ; 1F82"},
        {{0x38, 0x01}, "JR   C,1", 2, "C", 0x0100, "JR   C,1        ; 0103"},
        {{0x18, 0xFD}, "JR   -3", 2, "target below 0000H wraps", 0x0000, "JR   -3         ; FFFF"},
        {{0x18, 0x00}, "JR   0", 2, "target above FFFFH wraps", 0xFFFE, "JR   0          ; 0000"},
        {{0x10, 0x7F},
         "DJNZ 127",
         2,
         "displacement read at 0000H",
         0xFFFF,
         "DJNZ 127        ; 0080"},
    });
}

// Each byte's address has to wrap on its own, since the break can fall at any point of an
// instruction. With 01H at FFFFH the word is read from 0000H and 0001H, 34H and ABH, and shows as
// 0AB34H. With FDH at FFFFH even the CB byte lies past the end.
TEST(DecoderText, OperandsPastFFFFHComeFromTheStartOfMemory) {
    Check({
        {{0x01, 0x34, 0xAB}, "LD   BC,0AB34H", 3, "word at 0000H and 0001H", 0xFFFF},
        {{0xED, 0x43, 0x34, 0xAB}, "LD   (0AB34H),BC", 4, "ED word from 0000H", 0xFFFE},
        {{0xCB, 0x36}, "SLIA (HL)", 2, "CB operation byte at 0000H", 0xFFFF},
        {{0xDD, 0x23}, "INC  IX", 2, "DD second byte at 0000H", 0xFFFF},
        {{0xDD, 0x21, 0x34, 0xAB}, "LD   IX,0AB34H", 4, "DD word at 0000H and 0001H", 0xFFFE},
        {{0xDD, 0xCB, 0x05, 0x46}, "BIT  0,(IX+5)", 4, "d at 0000H, op at 0001H", 0xFFFE},
        {{0xFD, 0xCB, 0xFE, 0xFF}, "SET  A,7,(IY-2)", 4, "d at 0001H, op at 0002H", 0xFFFF},
    });
}

// The length depends on the form: loads and stores of a pair at an address take four bytes, the
// other ED codes here two. HL can be stored and loaded through ED as well as by an unprefixed
// code, with the same text but one byte more, so the text alone does not tell the length.
TEST(DecoderText, ED) {
    Check({
        {{0xED, 0x43, 0x34, 0x12}, "LD   (1234H),BC", 4, "pair store with W4"},
        {{0xED, 0x7B, 0x00, 0xC0}, "LD   SP,(0C000H)", 4, "pair load with W4"},
        {{0xED, 0x63, 0x00, 0xC0}, "LD   (0C000H),HL", 4, "second HL store, four bytes"},
        {{0xED, 0x6B, 0x00, 0x80}, "LD   HL,(8000H)", 4, "second HL load, four bytes"},
        {{0xED, 0x70}, "IN   F,(C)", 2, "undocumented input to flags"},
        {{0xED, 0x71}, "OUT  (C),0", 2, "undocumented output of 0"},
        {{0xED, 0x78}, "IN   A,(C)", 2, "input through C"},
        {{0xED, 0x41}, "OUT  (C),B", 2, "output through C"},
        {{0xED, 0x42}, "SBC  HL,BC", 2, "16-bit subtract"},
        {{0xED, 0x7A}, "ADC  HL,SP", 2, "16-bit add with carry"},
        {{0xED, 0x44}, "NEG", 2, "the one NEG"},
        {{0xED, 0x45}, "RETN", 2, "the one RETN"},
        {{0xED, 0x4D}, "RETI", 2, "RETI"},
        {{0xED, 0x46}, "IM   0", 2, "interrupt modes"},
        {{0xED, 0x56}, "IM   1", 2, ""},
        {{0xED, 0x5E}, "IM   2", 2, ""},
        {{0xED, 0x47}, "LD   I,A", 2, "I and R"},
        {{0xED, 0x5F}, "LD   A,R", 2, ""},
        {{0xED, 0x67}, "RRD", 2, "digit rotates"},
        {{0xED, 0x6F}, "RLD", 2, ""},
        {{0xED, 0xA0}, "LDI", 2, "block group"},
        {{0xED, 0xA3}, "OUTI", 2, ""},
        {{0xED, 0xB0}, "LDIR", 2, "block repeats"},
        {{0xED, 0xB3}, "OTIR", 2, "OTIR, not OUTIR"},
        {{0xED, 0xB9}, "CPDR", 2, ""},
        {{0xED, 0xBB}, "OTDR", 2, "last decoded code"},
    });
}

// The prefix is written EDH without a leading 0, while the second byte follows the byte rule, so
// ED A4 gives EDH,0A4H. Both bytes count even when the second is a prefix itself: after ED ED the
// next decode starts behind the second ED and does not begin with it.
TEST(DecoderText, UndecodedEDCodesReadAsDataOfTwoBytes) {
    Check({
        {{0xED, 0x00}, "DB   EDH,00H", 2, "below 40H"},
        {{0xED, 0x4C}, "DB   EDH,4CH", 2, "NEG mirror"},
        {{0xED, 0x54}, "DB   EDH,54H", 2, "NEG mirror"},
        {{0xED, 0x55}, "DB   EDH,55H", 2, "RETN mirror"},
        {{0xED, 0x7D}, "DB   EDH,7DH", 2, "RETN mirror"},
        {{0xED, 0x4E}, "DB   EDH,4EH", 2, "IM mirror"},
        {{0xED, 0x77}, "DB   EDH,77H", 2, "no instruction there"},
        {{0xED, 0x7F}, "DB   EDH,7FH", 2, "no instruction there"},
        {{0xED, 0xA4}, "DB   EDH,0A4H", 2, "letter first gets a 0"},
        {{0xED, 0xBC}, "DB   EDH,0BCH", 2, "past the block group"},
        {{0xED, 0xFF}, "DB   EDH,0FFH", 2, "last code"},
        {{0xED, 0xED}, "DB   EDH,0EDH", 2, "a prefix as second byte is taken in"},
        {{0xED, 0xCB}, "DB   EDH,0CBH", 2, "CB as second byte is taken in"},
    });
}

// The operation byte splits into two, three and three bits: group, shift kind or bit number,
// operand. 36H is 00 110 110, shift kind 6 (SLIA) on operand 6, (HL); 7EH is 01 111 110, BIT 7 on
// (HL). In the first group the middle field picks the mnemonic, in the others it is printed as the
// bit number.
TEST(DecoderText, CB) {
    Check({
        {{0xCB, 0x00}, "RLC  B", 2, "first code"},
        {{0xCB, 0x06}, "RLC  (HL)", 2, "memory operand"},
        {{0xCB, 0x0F}, "RRC  A", 2, "RRC"},
        {{0xCB, 0x16}, "RL   (HL)", 2, "RL takes three blanks"},
        {{0xCB, 0x1D}, "RR   L", 2, "RR takes three blanks"},
        {{0xCB, 0x23}, "SLA  E", 2, "SLA"},
        {{0xCB, 0x2A}, "SRA  D", 2, "SRA"},
        {{0xCB, 0x30}, "SLIA B", 2, "SLIA: shift left setting bit 0"},
        {{0xCB, 0x36}, "SLIA (HL)", 2, "SLIA on memory"},
        {{0xCB, 0x37}, "SLIA A", 2, "SLIA on A"},
        {{0xCB, 0x3F}, "SRL  A", 2, "SRL"},
        {{0xCB, 0x40}, "BIT  0,B", 2, "bit number before the operand"},
        {{0xCB, 0x7E}, "BIT  7,(HL)", 2, "eleven characters, nothing after"},
        {{0xCB, 0x80}, "RES  0,B", 2, "RES"},
        {{0xCB, 0xBE}, "RES  7,(HL)", 2, "RES on memory"},
        {{0xCB, 0xC7}, "SET  0,A", 2, "SET"},
        {{0xCB, 0xFF}, "SET  7,A", 2, "last code"},
    });
}

// The prefix puts IX or IY in HL's place and (IX+d) in (HL)'s. When an instruction has the memory
// form, H and L stay the real registers, so DD 66 05 is LD H,(IX+5) and not a load into IXU. The
// displacement comes before an immediate: in DD 36 FE 0A, FEH is -2 and 0AH is the value. JP (IY)
// and EX (SP),IY take no displacement and stay at two bytes.
TEST(DecoderText, DDAndFD) {
    Check({
        {{0xDD, 0x34, 0x00}, "INC  (IX)", 3, "displacement 0 writes nothing"},
        {{0xDD, 0x35, 0x05}, "DEC  (IX+5)", 3, "positive displacement with +"},
        {{0xDD, 0x7E, 0x80}, "LD   A,(IX-128)", 3, "most negative displacement"},
        {{0xDD, 0x7E, 0x7F}, "LD   A,(IX+127)", 3, "most positive displacement"},
        {{0xDD, 0x36, 0xFE, 0x0A}, "LD   (IX-2),0AH", 4, "displacement and immediate"},
        {{0xFD, 0x36, 0x05, 0xFF}, "LD   (IY+5),0FFH", 4, "IY form, byte rule on +3"},
        {{0xDD, 0x21, 0x00, 0xC0}, "LD   IX,0C000H", 4, "immediate word"},
        {{0xDD, 0x22, 0x34, 0x12}, "LD   (1234H),IX", 4, "store to an address"},
        {{0xFD, 0x2A, 0x00, 0x00}, "LD   IY,(0000H)", 4, "load from an address"},
        {{0xDD, 0x09}, "ADD  IX,BC", 2, "16-bit add"},
        {{0xFD, 0x29}, "ADD  IY,IY", 2, "HL's place taken by IY"},
        {{0xDD, 0x23}, "INC  IX", 2, "pair increment"},
        {{0xFD, 0x2B}, "DEC  IY", 2, "pair decrement"},
        {{0xDD, 0x66, 0x05}, "LD   H,(IX+5)", 3, "H keeps its name beside (IX+d)"},
        {{0xDD, 0x74, 0x05}, "LD   (IX+5),H", 3, "H keeps its name as source"},
        {{0xFD, 0x75, 0xFF}, "LD   (IY-1),L", 3, "L keeps its name"},
        {{0xDD, 0x86, 0x05}, "ADD  A,(IX+5)", 3, "accumulator on memory"},
        {{0xFD, 0xBE, 0x80}, "CP   (IY-128)", 3, "CP names no A"},
        {{0xDD, 0xE1}, "POP  IX", 2, ""},
        {{0xFD, 0xE3}, "EX   (SP),IY", 2, "store through EX"},
        {{0xDD, 0xE5}, "PUSH IX", 2, ""},
        {{0xFD, 0xE9}, "JP   (IY)", 2, ""},
        {{0xDD, 0xF9}, "LD   SP,IX", 2, ""},
    });
}

// With no memory operand, fields 4 and 5 name the halves of the index register instead of H and L.
// DD 65 is 01 100 101, destination 4 and source 5, so LD IXU,IXL. These forms have no
// displacement: an immediate follows the opcode directly and makes three bytes.
TEST(DecoderText, IndexHalvesAreIXUAndIXL) {
    Check({
        {{0xDD, 0x24}, "INC  IXU", 2, "high half"},
        {{0xDD, 0x2D}, "DEC  IXL", 2, "low half"},
        {{0xFD, 0x25}, "DEC  IYU", 2, "IY high half"},
        {{0xDD, 0x26, 0x0A}, "LD   IXU,0AH", 3, "immediate to a half"},
        {{0xFD, 0x2E, 0xFF}, "LD   IYL,0FFH", 3, "immediate to IY's low half"},
        {{0xDD, 0x44}, "LD   B,IXU", 2, "half to register"},
        {{0xFD, 0x7D}, "LD   A,IYL", 2, "half to A"},
        {{0xDD, 0x60}, "LD   IXU,B", 2, "register to half"},
        {{0xDD, 0x65}, "LD   IXU,IXL", 2, "half to half"},
        {{0xDD, 0x6C}, "LD   IXL,IXU", 2, "the other way"},
        {{0xFD, 0x64}, "LD   IYU,IYU", 2, "a half into itself"},
        {{0xDD, 0x84}, "ADD  A,IXU", 2, "ADD names A"},
        {{0xDD, 0x94}, "SUB  IXU", 2, "SUB names no A"},
        {{0xFD, 0x9D}, "SBC  A,IYL", 2, ""},
        {{0xFD, 0xA4}, "AND  IYU", 2, ""},
        {{0xFD, 0xA5}, "AND  IYL", 2, ""},
        {{0xDD, 0xBD}, "CP   IXL", 2, ""},
    });
}

// A code that uses neither HL, its halves nor (HL) is not decoded after the prefix. The length
// stays 2 whatever the second byte would take alone: after FD C3 the bytes 00 10 are left for the
// next decode, where they are read as instructions of their own.
TEST(DecoderText, UndecodedDDAndFDCodesReadAsDataOfTwoBytes) {
    Check({
        {{0xDD, 0xDD}, "DB   DDH,0DDH", 2, "a second prefix is taken in"},
        {{0xDD, 0xED}, "DB   DDH,0EDH", 2, "ED after DD"},
        {{0xFD, 0xED}, "DB   FDH,0EDH", 2, "the FD prefix named"},
        {{0xDD, 0x76}, "DB   DDH,76H", 2, "no indexed HALT"},
        {{0xFD, 0x00}, "DB   FDH,00H", 2, "NOP after the prefix"},
        {{0xDD, 0x40}, "DB   DDH,40H", 2, "a copy that touches no half"},
        {{0xDD, 0x7F}, "DB   DDH,7FH", 2, ""},
        {{0xDD, 0x80}, "DB   DDH,80H", 2, "accumulator op on B"},
        {{0xFD, 0xC3, 0x00, 0x10}, "DB   FDH,0C3H", 2, "operands of the skipped code not taken"},
    });
}

// The displacement stands before the operation byte, so the operation is read at offset 3 and not
// at offset 2. In DD CB 80 16 the 80H is d = -128 and 16H selects RL. Operand field 6, as in all
// these rows, means memory alone with no register copy.
TEST(DecoderText, DDCBAndFDCB) {
    Check({
        {{0xDD, 0xCB, 0x00, 0x06}, "RLC  (IX)", 4, "displacement 0"},
        {{0xDD, 0xCB, 0x7F, 0x0E}, "RRC  (IX+127)", 4, ""},
        {{0xDD, 0xCB, 0x80, 0x16}, "RL   (IX-128)", 4, "RL takes three blanks"},
        {{0xDD, 0xCB, 0xFF, 0x1E}, "RR   (IX-1)", 4, ""},
        {{0xFD, 0xCB, 0x05, 0x26}, "SLA  (IY+5)", 4, ""},
        {{0xFD, 0xCB, 0x05, 0x2E}, "SRA  (IY+5)", 4, ""},
        {{0xDD, 0xCB, 0x05, 0x36}, "SLIA (IX+5)", 4, "SLIA on memory"},
        {{0xDD, 0xCB, 0x05, 0x3E}, "SRL  (IX+5)", 4, ""},
        {{0xDD, 0xCB, 0x05, 0x46}, "BIT  0,(IX+5)", 4, "BIT on memory"},
        {{0xDD, 0xCB, 0x00, 0x46}, "BIT  0,(IX)", 4, ""},
        {{0xFD, 0xCB, 0x80, 0x7E}, "BIT  7,(IY-128)", 4, ""},
        {{0xDD, 0xCB, 0x00, 0x86}, "RES  0,(IX)", 4, "RES on memory"},
        {{0xFD, 0xCB, 0xFE, 0xFE}, "SET  7,(IY-2)", 4, "SET on memory"},
    });
}

// An operand field other than 6 names a register that receives a copy of the result, and it is
// written before the bit number. ECH is 11 101 100: SET, bit 5, register 4, hence SET H,5,(IX+5).
// Field 4 means H itself here, not IXU.
TEST(DecoderText, RegisterCopyFormsNameTheRegisterFirst) {
    Check({
        {{0xDD, 0xCB, 0x05, 0x00}, "RLC  B,(IX+5)", 4, "rotate with copy to B"},
        {{0xDD, 0xCB, 0x03, 0x0D}, "RRC  L,(IX+3)", 4, "copy to L"},
        {{0xDD, 0xCB, 0x05, 0x17}, "RL   A,(IX+5)", 4, "copy to A"},
        {{0xDD, 0xCB, 0x05, 0x30}, "SLIA B,(IX+5)", 4, "SLIA with a copy"},
        {{0xFD, 0xCB, 0x00, 0x3F}, "SRL  A,(IY)", 4, "copy with displacement 0"},
        {{0xDD, 0xCB, 0x05, 0x80}, "RES  B,0,(IX+5)", 4, "register, bit, memory"},
        {{0xFD, 0xCB, 0x05, 0x80}, "RES  B,0,(IY+5)", 4, "IY twin"},
        {{0xFD, 0xCB, 0xFE, 0xFF}, "SET  A,7,(IY-2)", 4, "last code"},
        {{0xDD, 0xCB, 0x05, 0xEC}, "SET  H,5,(IX+5)", 4, "H named beside IX"},
    });
}

// Codes 40H to 7FH whose operand field is not 6 are shown as data, all four bytes of them, so
// decoding goes on behind the operation byte. The two prefixes are written without a leading 0 and
// the last two bytes by the byte rule: FD CB FE 7D gives FDH,CBH,0FEH,7DH. The displacement is a
// plain byte here, so 90H stays 90H.
TEST(DecoderText, BITWithARegisterFieldReadsAsFourBytesOfData) {
    Check({
        {{0xDD, 0xCB, 0x05, 0x47}, "DB   DDH,CBH,05H,47H", 4, "BIT 0 with A"},
        {{0xDD, 0xCB, 0x0A, 0x7D}, "DB   DDH,CBH,0AH,7DH", 4, "no extra 0 before a digit"},
        {{0xDD, 0xCB, 0x90, 0x41}, "DB   DDH,CBH,90H,41H", 4, "d unsigned, not -112"},
        {{0xFD, 0xCB, 0xFE, 0x7D}, "DB   FDH,CBH,0FEH,7DH", 4, "d with a letter first"},
        {{0xFD, 0xCB, 0xA0, 0x40}, "DB   FDH,CBH,0A0H,40H", 4, ""},
        {{0xFD, 0xCB, 0x00, 0x40}, "DB   FDH,CBH,00H,40H", 4, "first undecoded code"},
        {{0xFD, 0xCB, 0xF0, 0x40}, "DB   FDH,CBH,0F0H,40H", 4, ""},
    });
}

// The named prefix decoders give what the entry point gives for the same
// bytes, with the prefix at the address they are handed.
TEST(DecoderText, PrefixDecodersAgreeWithTheEntryPoint) {
    using Decode = int (*)(const RAMStore&, int32_t, std::string&);
    // The head is what precedes the operation byte. For the DDCB and FDCB groups it includes a
    // displacement, negative with 85H (-123) and positive with 05H, so that both signs are
    // covered.
    const struct {
        std::initializer_list<int> head;
        Decode decode;
    } groups[] = {
        {{0xCB}, DisassembleCB},
        {{0xDD}, DisassembleDD},
        {{0xFD}, DisassembleFD},
        {{0xDD, 0xCB, 0x85}, DisassembleDDCB},
        {{0xFD, 0xCB, 0x05}, DisassembleFDCB},
    };
    for (const auto& g : groups) {
        // When the byte after DD or FD reaches CBH, the two filler bytes become displacement 9AH
        // and operation BCH, so these groups also pass through the four-byte forms.
        for (int op = 0; op < 256; ++op) {
            RAMStore ram;
            Place(ram, 0x4000, g.head);
            ram.poke(0x4000 + static_cast<int32_t>(g.head.size()), op);
            // Two fillers cover the longest need: DD 36 takes 9AH as displacement and BCH as
            // immediate. They differ, so reading them in the wrong order changes the text.
            ram.poke(0x4000 + static_cast<int32_t>(g.head.size()) + 1, 0x9A);
            ram.poke(0x4000 + static_cast<int32_t>(g.head.size()) + 2, 0xBC);
            // Only the text for the prefix decoder is primed, so one that appended instead of
            // replacing would differ from expected.
            std::string expected, text = "previous";
            const int expectedLength =
                DisassembleInstruction(ram, 0x4000, TextStyle::Short, expected);
            // The prefix decoders take no style, so they are held against the short one. The
            // operation byte in the failure message is decimal: CBH appears as 203.
            EXPECT_EQ(g.decode(ram, 0x4000, text), expectedLength)
                << Describe(g.head, 0x4000) << " then " << op;
            EXPECT_EQ(text, expected) << Describe(g.head, 0x4000) << " then " << op;
        }
    }
}

}  // namespace
}  // namespace corvalis
