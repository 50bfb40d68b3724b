#pragma once

// The instruction forms of every opcode group, one table of 256 entries per
// group, built at compile time. The text builder (Decoder.cpp) and the shape
// tables of the clock step (InstructionShape.cpp) both read these, so a text
// and its shape cannot disagree. Internal to the decoder.
//
// A form is fixed text around at most two operands:
//     head  first  middle  second  tail
// "LD   (IX" Index "),"   Byte3   ""     ->  LD   (IX+5),0AH
// Mnemonics and operand order are those of the Zilog Z80 CPU User Manual,
// with this machine's departures noted where they are built.

#include <array>
#include <cstdint>
#include <string_view>

namespace corvalis::decoder_tables {

// Where an operand's value comes from, counted from the instruction's first
// byte, and how it is written.
enum class Operand : uint8_t {
    None,
    Byte1,     // byte rule on the byte at +1: "0AH", "0FFH"
    Byte2,     // byte rule on +2
    Byte3,     // byte rule on +3
    Word1,     // word rule on +1 (low) and +2 (high): "0C000H"
    Word2,     // word rule on +2 (low) and +3 (high)
    Relative,  // JR/DJNZ displacement at +1 in signed decimal, no "+": "-2", "0"
    Index,     // index displacement at +2: "+5", "-128", nothing for 0
    Restart,   // RST address from the opcode: "38" short, "56" in the listing
};

// Offset of the last byte an operand reads, 0 for none.
constexpr int Reach(Operand op) {
    switch (op) {
        case Operand::Byte1:
        case Operand::Relative: return 1;
        case Operand::Byte2:
        case Operand::Word1:
        case Operand::Index: return 2;
        case Operand::Byte3:
        case Operand::Word2: return 3;
        case Operand::None:
        case Operand::Restart: return 0;
    }
    return 0;
}

template <std::size_t N>
struct Piece {
    std::array<char, N> chars{};
    uint8_t size = 0;

    constexpr Piece() = default;
    // Implicit, so that the tables below read as their texts.
    constexpr Piece(std::string_view s) { append(s); }
    template <std::size_t M>
    constexpr Piece(const char (&s)[M]) : Piece(std::string_view(s, M - 1)) {}
    constexpr Piece& append(std::string_view s) {
        for (char c : s) chars[size++] = c;  // overflow fails the constant evaluation
        return *this;
    }
    constexpr std::string_view view() const { return {chars.data(), size}; }
    // Replaces every occurrence of from with to, both of one length.
    constexpr Piece replaced(std::string_view from, std::string_view to) const {
        Piece p = *this;
        for (std::size_t k = 0; k + from.size() <= size; ++k) {
            if (view().substr(k, from.size()) == from) {
                for (std::size_t j = 0; j < to.size(); ++j) p.chars[k + j] = to[j];
            }
        }
        return p;
    }
};

using Head = Piece<16>;

struct Form {
    Head head;
    Operand first = Operand::None;
    Piece<4> middle;
    Operand second = Operand::None;
    Piece<6> tail;
    uint8_t length = 0;  // 0 only for the prefix bytes of the unprefixed table
};

using FormTable = std::array<Form, 256>;

// A form's length: the bytes its operands reach, at least base (1 for an
// unprefixed opcode, 2 for a prefix and its opcode, 4 for DD CB and FD CB).
constexpr Form Make(int base, Head head, Operand first = Operand::None, Piece<4> middle = {},
                    Operand second = Operand::None, Piece<6> tail = {}) {
    Form f{head, first, middle, second, tail, 0};
    int n = base;
    if (Reach(first) + 1 > n) n = Reach(first) + 1;
    if (Reach(second) + 1 > n) n = Reach(second) + 1;
    f.length = static_cast<uint8_t>(n);
    return f;
}

constexpr Head Cat(std::string_view a, std::string_view b = {}, std::string_view c = {},
                   std::string_view d = {}) {
    Head h(a);
    h.append(b).append(c).append(d);
    return h;
}

// The mnemonic field: the mnemonic left-justified in five characters.
constexpr Head Field(std::string_view mnemonic) {
    Head h(mnemonic);
    while (h.size < 5) h.append(" ");
    return h;
}

constexpr Head FieldThen(std::string_view mnemonic, std::string_view a, std::string_view b = {},
                         std::string_view c = {}) {
    Head h = Field(mnemonic);
    h.append(a).append(b).append(c);
    return h;
}

// Register codes of bits 2-0 and 5-3; condition codes; register pairs.
inline constexpr std::array<std::string_view, 8> kReg{"B", "C", "D", "E", "H", "L", "(HL)", "A"};
inline constexpr std::array<std::string_view, 8> kCond{"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
inline constexpr std::array<std::string_view, 4> kPairSP{"BC", "DE", "HL", "SP"};
inline constexpr std::array<std::string_view, 4> kPairAF{"BC", "DE", "HL", "AF"};
inline constexpr std::array<std::string_view, 8> kDigit{"0", "1", "2", "3", "4", "5", "6", "7"};
// The accumulator group by bits 5-3: ADD, ADC and SBC name A, the others not.
inline constexpr std::array<std::string_view, 8> kAlu{"ADD  A,", "ADC  A,", "SUB  ", "SBC  A,",
                                                      "AND  ",   "XOR  ",   "OR   ", "CP   "};
// The CB rotates and shifts by bits 5-3. 30H-37H, absent from the Zilog
// manual, shift left and set bit 0; this machine calls it SLIA.
inline constexpr std::array<std::string_view, 8> kShift{"RLC", "RRC", "RL",   "RR",
                                                        "SLA", "SRA", "SLIA", "SRL"};
inline constexpr std::array<std::string_view, 3> kBitOp{"BIT", "RES", "SET"};

constexpr FormTable MakeUnprefixed() {
    using enum Operand;
    FormTable t{};
    auto one = [](Head h) { return Make(1, h); };

    constexpr std::array<std::string_view, 8> col0{
        "NOP", "EX   AF,AF'", "DJNZ ", "JR   ", "JR   NZ,", "JR   Z,", "JR   NC,", "JR   C,"};
    constexpr std::array<std::string_view, 8> col7{"RLCA", "RRCA", "RLA", "RRA",
                                                   "DAA",  "CPL",  "SCF", "CCF"};
    for (int row = 0; row < 8; ++row) {
        const int op = row << 3;
        const auto rp = kPairSP[row >> 1];
        const bool odd = row & 1;
        t[op] = row < 2 ? one(col0[row]) : Make(1, col0[row], Relative);
        t[op + 1] = odd ? one(Cat("ADD  HL,", rp)) : Make(1, Cat("LD   ", rp, ","), Word1);
        t[op + 3] = one(FieldThen(odd ? "DEC" : "INC", rp));
        t[op + 4] = one(FieldThen("INC", kReg[row]));
        t[op + 5] = one(FieldThen("DEC", kReg[row]));
        t[op + 6] = Make(1, Cat("LD   ", kReg[row], ","), Byte1);
        t[op + 7] = one(col7[row]);
    }
    t[0x02] = one("LD   (BC),A");
    t[0x0A] = one("LD   A,(BC)");
    t[0x12] = one("LD   (DE),A");
    t[0x1A] = one("LD   A,(DE)");
    t[0x22] = Make(1, "LD   (", Word1, {}, None, "),HL");
    t[0x2A] = Make(1, "LD   HL,(", Word1, {}, None, ")");
    t[0x32] = Make(1, "LD   (", Word1, {}, None, "),A");
    t[0x3A] = Make(1, "LD   A,(", Word1, {}, None, ")");

    for (int op = 0x40; op < 0x80; ++op)
        t[op] = one(Cat("LD   ", kReg[op >> 3 & 7], ",", kReg[op & 7]));
    t[0x76] = one("HALT");
    for (int op = 0x80; op < 0xC0; ++op) t[op] = one(Cat(kAlu[op >> 3 & 7], kReg[op & 7]));

    for (int row = 0; row < 8; ++row) {
        const int op = 0xC0 | row << 3;
        const auto rp = kPairAF[row >> 1];
        t[op] = one(FieldThen("RET", kCond[row]));
        t[op + 2] = Make(1, FieldThen("JP", kCond[row], ","), Word1);
        t[op + 4] = Make(1, FieldThen("CALL", kCond[row], ","), Word1);
        t[op + 6] = Make(1, kAlu[row], Byte1);
        t[op + 7] = Make(1, "RST  ", Restart);
        if (!(row & 1)) {
            t[op + 1] = one(FieldThen("POP", rp));
            t[op + 5] = one(FieldThen("PUSH", rp));
        }
    }
    t[0xC9] = one("RET");
    t[0xD9] = one("EXX");
    t[0xE9] = one("JP   (HL)");
    t[0xF9] = one("LD   SP,HL");
    t[0xC3] = Make(1, "JP   ", Word1);
    t[0xD3] = Make(1, "OUT  (", Byte1, {}, None, "),A");
    t[0xDB] = Make(1, "IN   A,(", Byte1, {}, None, ")");
    t[0xE3] = one("EX   (SP),HL");
    t[0xEB] = one("EX   DE,HL");
    t[0xF3] = one("DI");
    t[0xFB] = one("EI");
    t[0xCD] = Make(1, "CALL ", Word1);
    // CBH, DDH, EDH and FDH are prefixes: length 0, decoded by their own tables.
    return t;
}

// ED: 60 second bytes decode; the other 196, the undocumented mirrors of NEG,
// RETN and IM among them, read as data. ED 70H and 71H are the undocumented
// IN F,(C) and OUT (C),0, which the ED executor runs.
constexpr FormTable MakeED() {
    using enum Operand;
    FormTable t{};
    for (auto& f : t) f = Make(2, "DB   EDH,", Byte1);
    auto two = [](Head h) { return Make(2, h); };

    constexpr std::array<std::string_view, 8> in{"B", "C", "D", "E", "H", "L", "F", "A"};
    constexpr std::array<std::string_view, 8> out{"B", "C", "D", "E", "H", "L", "0", "A"};
    for (int row = 0; row < 8; ++row) {
        const int op = 0x40 | row << 3;
        const auto rp = kPairSP[row >> 1];
        const bool odd = row & 1;
        t[op] = two(Cat("IN   ", in[row], ",(C)"));
        t[op + 1] = two(Cat("OUT  (C),", out[row]));
        t[op + 2] = two(Cat(odd ? "ADC  HL," : "SBC  HL,", rp));
        // 63H and 6BH repeat the unprefixed HL store and load, four bytes long.
        t[op + 3] = odd ? Make(2, Cat("LD   ", rp, ",("), Word2, {}, None, ")")
                        : Make(2, "LD   (", Word2, {}, None, Cat("),", rp).view());
    }
    t[0x44] = two("NEG");
    t[0x45] = two("RETN");
    t[0x4D] = two("RETI");
    t[0x46] = two("IM   0");
    t[0x56] = two("IM   1");
    t[0x5E] = two("IM   2");
    t[0x47] = two("LD   I,A");
    t[0x4F] = two("LD   R,A");
    t[0x57] = two("LD   A,I");
    t[0x5F] = two("LD   A,R");
    t[0x67] = two("RRD");
    t[0x6F] = two("RLD");

    constexpr std::array<std::array<std::string_view, 4>, 4> block{{
        {"LDI", "CPI", "INI", "OUTI"},
        {"LDD", "CPD", "IND", "OUTD"},
        {"LDIR", "CPIR", "INIR", "OTIR"},
        {"LDDR", "CPDR", "INDR", "OTDR"},
    }};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) t[0xA0 + row * 8 + k] = two(block[row][k]);
    }
    return t;
}

constexpr FormTable MakeCB() {
    FormTable t{};
    for (int op = 0; op < 256; ++op) {
        const int kind = op >> 3 & 7;
        const auto r = kReg[op & 7];
        t[op] = op < 0x40 ? Make(2, FieldThen(kShift[kind], r))
                          : Make(2, FieldThen(kBitOp[(op >> 6) - 1], kDigit[kind], ",", r));
    }
    return t;
}

// DD, written with IX; FD is the same table with IY (see MakeFD). The
// undocumented forms on the halves of IX are decoded and name them IXU (high)
// and IXL (low); in forms with a displacement H and L keep their names. Every
// second byte outside the table, including those after which a real Z80 drops
// the prefix, reads as data, two bytes long. CBH goes on to the DD CB table.
constexpr FormTable MakeDD() {
    using enum Operand;
    FormTable t{};
    for (auto& f : t) f = Make(2, "DB   DDH,", Byte1);
    auto two = [](Head h) { return Make(2, h); };
    constexpr std::array<std::string_view, 8> half{"B", "C", "D", "E", "IXU", "IXL", "", "A"};

    for (int row = 0; row < 4; ++row) {
        t[0x09 + row * 16] = two(Cat("ADD  IX,", row == 2 ? "IX" : kPairSP[row]));
    }
    t[0x21] = Make(2, "LD   IX,", Word2);
    t[0x22] = Make(2, "LD   (", Word2, {}, None, "),IX");
    t[0x2A] = Make(2, "LD   IX,(", Word2, {}, None, ")");
    t[0x23] = two("INC  IX");
    t[0x2B] = two("DEC  IX");
    t[0x24] = two("INC  IXU");
    t[0x25] = two("DEC  IXU");
    t[0x2C] = two("INC  IXL");
    t[0x2D] = two("DEC  IXL");
    t[0x26] = Make(2, "LD   IXU,", Byte2);
    t[0x2E] = Make(2, "LD   IXL,", Byte2);
    t[0x34] = Make(2, "INC  (IX", Index, ")");
    t[0x35] = Make(2, "DEC  (IX", Index, ")");
    t[0x36] = Make(2, "LD   (IX", Index, "),", Byte3);

    for (int op = 0x40; op < 0x80; ++op) {
        const int dst = op >> 3 & 7, src = op & 7;
        if (op == 0x76) continue;
        if (src == 6) {
            t[op] = Make(2, Cat("LD   ", kReg[dst], ",(IX"), Index, ")");
        } else if (dst == 6) {
            t[op] = Make(2, "LD   (IX", Index, {}, None, Cat("),", kReg[src]).view());
        } else if (dst == 4 || dst == 5 || src == 4 || src == 5) {
            t[op] = two(Cat("LD   ", half[dst], ",", half[src]));
        }
    }
    for (int op = 0x80; op < 0xC0; ++op) {
        const int src = op & 7;
        if (src == 6) {
            t[op] = Make(2, Cat(kAlu[op >> 3 & 7], "(IX"), Index, ")");
        } else if (src == 4 || src == 5) {
            t[op] = two(Cat(kAlu[op >> 3 & 7], half[src]));
        }
    }
    t[0xE1] = two("POP  IX");
    t[0xE3] = two("EX   (SP),IX");
    t[0xE5] = two("PUSH IX");
    t[0xE9] = two("JP   (IX)");
    t[0xF9] = two("LD   SP,IX");
    t[0xCB].length = 4;  // never rendered from here: DD CB has its own table
    return t;
}

// DD CB d op, written with IX. The undocumented register-copy forms (register
// field not 6, outside BIT) also load the result into the register, which is
// written first: "RLC  B,(IX+5)", "RES  B,0,(IX+5)". BIT with a register field
// other than 6 is not decoded and shows the four bytes as data; the length is
// 4 on every path.
constexpr FormTable MakeDDCB() {
    using enum Operand;
    FormTable t{};
    for (int op = 0; op < 256; ++op) {
        const int group = op >> 6, kind = op >> 3 & 7, reg = op & 7;
        const std::string_view copy = reg == 6 ? "" : kReg[reg];
        const std::string_view comma = reg == 6 ? "" : ",";
        if (group == 0) {
            t[op] = Make(4, FieldThen(kShift[kind], copy, comma, "(IX"), Index, ")");
        } else if (group == 1 && reg != 6) {
            t[op] = Make(4, "DB   DDH,CBH,", Byte2, ",", Byte3);
        } else {
            Head h = FieldThen(kBitOp[group - 1], copy, comma);
            h.append(kDigit[kind]).append(",(IX");
            t[op] = Make(4, h, Index, ")");
        }
    }
    return t;
}

// An IY table from its IX twin: IX, IXU and IXL become IY, IYU and IYL, and
// the data form names the FD prefix.
constexpr FormTable ToIY(const FormTable& ix) {
    FormTable t = ix;
    for (auto& f : t) {
        f.head = f.head.replaced("IX", "IY").replaced("DDH", "FDH");
        f.middle = f.middle.replaced("IX", "IY");
        f.tail = f.tail.replaced("IX", "IY");
    }
    return t;
}

inline constexpr FormTable kUnprefixed = MakeUnprefixed();
inline constexpr FormTable kED = MakeED();
inline constexpr FormTable kCB = MakeCB();
inline constexpr FormTable kDD = MakeDD();
inline constexpr FormTable kFD = ToIY(kDD);
inline constexpr FormTable kDDCB = MakeDDCB();
inline constexpr FormTable kFDCB = ToIY(kDDCB);

}  // namespace corvalis::decoder_tables
