/*
 * Turns the operands of one statement into machine code and listing text by matching them against
 * the rows of a family's table. Encode picks the family and builds an encoder for this one
 * statement; encode then reads the operands, looks for the first row of the same length that
 * accepts them, and lets emit write the bytes. Operands are classified once, when read, and kept
 * in operands_, where their index is also their position in the row. Tokens, error letters and the
 * finished ListBytes and ListText belong to the SourceAssembly, so the order of token reads and
 * give-backs matters. If no row fits, the result is that of OperandError.
 */
#include "assembler/FormEncoder.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "assembler/ErrorLetters.h"
#include "assembler/NumberValue.h"
#include "assembler/OperandKind.h"
#include "assembler/SourceAssembly.h"
#include "assembler/WordLists.h"

namespace corvalis {

using forms::Form;
using forms::Op;
using forms::Shape;

namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    // toupper is undefined for a negative char, hence the step through unsigned char.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool OneOf(std::string_view text, std::initializer_list<std::string_view> set) {
    for (std::string_view s : set) {
        if (text == s) return true;
    }
    return false;
}

// The classes of operand that the register, pair and index shapes take,
// one bit each; an operand's are worked out from its kind once, as it is
// read, so a row's test is one mask.
enum OperandClass : uint16_t {
    kRegister = 1 << 0,          // A B C D E H L
    kRegisterOrM = 1 << 1,       // ... and (HL)
    kRegisterLow = 1 << 2,       // A B C D E
    kIndexHalf = 1 << 3,         // IXU IXL IYU IYL
    kIndexRegister = 1 << 4,     // IX IY
    kIndexIndirect = 1 << 5,     // (IX) (IY)
    kIndexed = 1 << 6,           // (IX) (IY) with or without a displacement
    kPair = 1 << 7,              // BC DE HL SP
    kPairNoHL = 1 << 8,          // BC DE SP
    kStackPair = 1 << 9,         // BC DE HL AF
    kNumberOrLabel = 1 << 10,    // n label
    kIndirectAddress = 1 << 11,  // (n) (label)
};

// Classes overlap on purpose: HL sets both kPair and kStackPair, and A sets three register bits. A
// kind not listed here gets 0, which fails each mask test in Accepts, though the operand can still
// match by name, condition or number.
uint16_t ClassesOf(std::string_view k) {
    uint16_t c = 0;
    if (OneOf(k, {"A", "B", "C", "D", "E", "H", "L"})) c |= kRegister | kRegisterOrM;
    if (k == "(HL)") c |= kRegisterOrM;
    if (OneOf(k, {"A", "B", "C", "D", "E"})) c |= kRegisterLow;
    if (OneOf(k, {"IXU", "IXL", "IYU", "IYL"})) c |= kIndexHalf;
    if (OneOf(k, {"IX", "IY"})) c |= kIndexRegister;
    if (OneOf(k, {"(IX)", "(IY)"})) c |= kIndexIndirect;
    if (OneOf(k, {"(IX)", "(IX+n)", "(IX+label)", "(IY)", "(IY+n)", "(IY+label)"})) c |= kIndexed;
    if (OneOf(k, {"BC", "DE", "HL", "SP"})) c |= kPair;
    if (OneOf(k, {"BC", "DE", "SP"})) c |= kPairNoHL;
    if (OneOf(k, {"BC", "DE", "HL", "AF"})) c |= kStackPair;
    if (k == "n" || k == "label") c |= kNumberOrLabel;
    if (k == "(n)" || k == "(label)") c |= kIndirectAddress;
    return c;
}

// The condition a token names, in either case: its code NZ Z NC C PO PE P M
// as 0 to 7, or -1.
int8_t ConditionOf(std::string_view token) {
    // The condition names have at most two letters, and this test must come before the loop
    // because upper holds just two.
    if (token.empty() || token.size() > 2) return -1;
    char upper[2] = {};
    for (std::size_t i = 0; i < token.size(); ++i) {
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(token[i])));
    }
    return static_cast<int8_t>(ConditionNumber(std::string_view(upper, token.size())));
}

// DD for IX and its halves and indirections, FD for IY; 0 for other operands.
int IndexPrefix(Shape shape, std::string_view kind) {
    // Only these four shapes can call for a prefix byte, whatever the operand looks like.
    if (shape != Shape::Half && shape != Shape::IndexReg && shape != Shape::IndexInd &&
        shape != Shape::Indexed) {
        return 0;
    }
    // With the parenthesis dropped, IXU, IX and (IX+n) can be told from their IY partners by the
    // same two letters.
    const std::string_view k = kind.starts_with('(') ? kind.substr(1) : kind;
    if (k.starts_with("IX")) return 0xDD;
    if (k.starts_with("IY")) return 0xFD;
    return 0;
}

bool IsRestart(const std::string& token) {
    std::string text = token;
    int32_t v = 0;
    if (!value(text, v)) v = 0;  // a bad number counts 0, as the encoding then reads it
    // The accepted values are multiples of 8 that emit can add straight to the opcode: 38H turns
    // C7H into FFH, while 3 or 40H would give another instruction.
    return v >= 0 && v <= 0x38 && v % 8 == 0;
}

// Tests one operand against one place in a row. It sets no error letter and reads no token, so the
// same operand can be tried against many rows.
bool Accepts(const Op& op, const FormEncoder::Operand& o) {
    if (o.end) return false;  // a missing operand fits nothing
    switch (op.shape) {
        case Shape::None: return false;
        case Shape::Name: return o.kind == op.name;
        case Shape::Reg: return o.classes & kRegister;
        case Shape::RegM: return o.classes & kRegisterOrM;
        case Shape::RegLow: return o.classes & kRegisterLow;
        case Shape::Half: return o.classes & kIndexHalf;
        case Shape::IndexReg: return o.classes & kIndexRegister;
        case Shape::IndexInd: return o.classes & kIndexIndirect;
        case Shape::Indexed: return o.classes & kIndexed;
        case Shape::Pair: return o.classes & kPair;
        case Shape::PairNoHL: return o.classes & kPairNoHL;
        case Shape::StackPair: return o.classes & kStackPair;
        // These four are equal at this point: a number or a label. Size and reach are not tested
        // here but dealt with in emit, so rows that differ only among these shapes are told apart
        // by their order in the table.
        case Shape::Byte:
        case Shape::Word:
        case Shape::Relative:
        case Shape::Bit: return o.classes & kNumberOrLabel;
        case Shape::Address:
        case Shape::Port: return o.classes & kIndirectAddress;
        case Shape::Condition: return o.condition >= 0;
        // JR has room for two condition bits. PO, code 4, would make 20H + 8 * 4 = 40H, which is
        // LD B,B.
        case Shape::JrCondition: return o.condition >= 0 && o.condition < 4;  // NZ Z NC C
        case Shape::Restart: return IsRestart(o.token);
        case Shape::Mode:
            // The row's name holds the expected digit as text, so 2H, read up to its H, equals the
            // row named 2.
            return FormEncoder::LeadingNumber(o.token) == std::atof(std::string(op.name).c_str());
        case Shape::Zero: return o.kind == "n" && FormEncoder::LeadingNumber(o.token) == 0;
        // Takes whatever token stands there, but not a statement end, which was refused at the
        // top.
        case Shape::Ignored: return true;
    }
    return false;
}

// Works on the low byte only: 56 gives 3 and 8, so RST 56 is listed with 38.
std::string TwoHexDigits(int b) {
    static constexpr char hex[] = "0123456789ABCDEF";
    return {hex[b >> 4 & 15], hex[b & 15]};
}

// The mnemonic left-justified in five characters.
std::string Field(std::string_view mnemonic) {
    // Pads but does not cut: JP gets three blanks, and a name of five or more letters stays as it
    // is.
    std::string s(mnemonic);
    if (s.size() < 5) s.resize(5, ' ');
    return s;
}

}  // namespace

// Reads the number at the start of the text and ignores what follows it; text that does not start
// with a number gives 0. &H and &O mark hexadecimal and octal, anything else is read as decimal.
double FormEncoder::LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    if (text.size() >= 2 && text[0] == '&') {
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
        const int base = kind == 'H' ? 16 : kind == 'O' ? 8 : 0;
        if (base != 0) {
            double v = 0;
            for (i = 2; i < text.size(); ++i) {
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                int d = -1;
                if (c >= '0' && c <= '9') d = c - '0';
                if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
                // The first character that is no digit of the base ends the number: &H1F is 1 * 16
                // + 15 = 31, and &O18 is 1.
                if (d < 0 || d >= base) break;
                v = v * base + d;
            }
            return v;
        }
    }
    // The longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            digits = true;
        }
    }
    // Past this point the string holds at least one digit, so looking at its first character below
    // is valid.
    if (!digits) return 0;
    if (i + 1 < text.size() && (std::toupper(static_cast<unsigned char>(text[i])) == 'E' ||
                                std::toupper(static_cast<unsigned char>(text[i])) == 'D')) {
        std::size_t j = i + 1;
        // The exponent is collected apart and joined only once a digit is found, so 2DH stays 2.
        // Its letter is rewritten as E because from_chars does not know D: 1D2 is 100.
        std::string exponent = "E";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                exponent += text[j++];
            }
            number += exponent;
        }
    }
    // from_chars reads "." whatever the C locale says (the windows set the
    // user's, where the decimal point may be a comma); it takes no "+", and
    // leaves 0 for a number out of the double's range.
    const char* first = number.data();
    if (*first == '+') ++first;
    double v = 0;
    std::from_chars(first, number.data() + number.size(), v);
    return std::isfinite(v) ? v : 0;
}

FormEncoder::FormEncoder(SourceAssembly& a, const forms::Family& family, std::string_view mnemonic)
    : a_(a), family_(family), mnemonic_(mnemonic) {}

int FormEncoder::Encode(SourceAssembly& a, std::span<const forms::Family> families,
                        std::string_view mnemonic) {
    // The tables hold capitals, so the search uses a capital copy. The mnemonic as written is
    // passed on for the error listing, while a good statement lists the table's spelling.
    const std::string name = Upper(mnemonic);
    for (const forms::Family& family : families) {
        // A new encoder for each statement starts with no operands; readOperands relies on that,
        // since it appends without clearing.
        if (family.mnemonic == name) return FormEncoder(a, family, mnemonic).encode();
    }
    // No family has this name: the error is set before any operand has been read.
    return a.OperandError(mnemonic);
}

FormEncoder::Operand FormEncoder::readOperand() {
    Operand o;
    o.token = a_.GetToken();
    // These describe the token just read, so they are copied into the operand before another read
    // can replace them.
    o.expression = a_.LastTokenWasExpression;
    if (o.expression) o.expressionText = a_.ExpressionText;
    const bool quoted = o.token.starts_with('"');
    switch (family_.characters) {
        case forms::Characters::Never: break;
        case forms::Characters::Always: o.character = quoted; break;
        // The operand being read is not yet in operands_, so front is the one before the comma. In
        // LD A,"x" that is A, and the quoted text counts as a character; a quoted first operand
        // does not.
        case forms::Characters::AfterRegister:
            o.character = quoted && !operands_.empty() && (operands_.front().classes & kRegister);
            break;
    }
    // A character takes the kind of a number, so the rows for n accept it without rows of their
    // own; emit looks at the flag to tell them apart.
    o.kind = o.character ? std::string_view("n") : OperandKind(o.token);
    o.classes = ClassesOf(o.kind);
    // Worked out for all operands, since C is both a register and condition 3; the shape in the
    // row decides which reading counts.
    o.condition = ConditionOf(o.token);
    o.end = IsStatementEnd(o.token);
    return o;
}

// Tests the first count places of a row, which may be longer, so it also serves while operands are
// still being read. The caller must have read at least count operands.
bool FormEncoder::fits(const Form& form, std::size_t count) const {
    if (form.arity < count) return false;
    int prefix = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!Accepts(form.ops[i], operands_[i])) return false;
        if (const int p = IndexPrefix(form.ops[i].shape, operands_[i].kind)) {
            // An instruction gets one index prefix. IXU beside IYL would need DD and FD at once,
            // so the row is refused; IXU beside A is fine.
            if (prefix != 0 && p != prefix) return false;  // IX beside IY
            prefix = p;
        }
    }
    return true;
}

// With wantsMore set, a row counts only if it still has a place after those read, which is the
// question whether to read on. Without it, a row that ends exactly here counts too.
bool FormEncoder::anyRowTakes(std::size_t count, bool wantsMore) const {
    for (const forms::FormSet& set : family_.sets) {
        for (const Form& form : set.forms) {
            if (fits(form, count) && (!wantsMore || form.arity > count)) return true;
        }
    }
    return false;
}

// The length must match exactly, and the order of sets and rows decides when several fit. base is
// written only on success, as sets can share rows and differ in this value alone.
const Form* FormEncoder::firstRowTaking(std::size_t count, uint8_t& base) const {
    for (const forms::FormSet& set : family_.sets) {
        for (const Form& form : set.forms) {
            if (form.arity == count && fits(form, count)) {
                base = set.base;
                return &form;
            }
        }
    }
    return nullptr;
}

void FormEncoder::readOperands() {
    operands_.push_back(readOperand());
    switch (family_.reading) {
        // For LD, A fits rows of two places, so a second operand is read; no row has a third, so
        // the loop stops. A statement end fits nothing and stops it too. It stays in operands_, so
        // a statement cut short matches no row.
        case forms::Reading::Fixed:
            while (anyRowTakes(operands_.size(), true)) operands_.push_back(readOperand());
            break;
        case forms::Reading::TrailingToken:
            if (!operands_.front().end) {
                Operand next = readOperand();
                // A mnemonic there starts the next statement on the line
                // ("RLC (HL) NOP" is two), never an operand to swallow.
                if (next.end || IsMnemonic(next.token)) {
                    a_.PushToken();
                } else {
                    operands_.push_back(next);
                }
            }
            break;
        // A written before another operand is replaced by it, so A,B and B alone both leave one
        // operand and use the same rows. A on its own stays the operand, and the end read after it
        // is given back.
        case forms::Reading::OptionalA:
            if (operands_.front().kind == "A") {
                Operand next = readOperand();
                if (next.end) {
                    a_.PushToken();
                } else {
                    operands_.front() = next;
                }
            }
            break;
        // A token that fits no row is not an operand at all. With the list emptied, the row
        // without operands matches: RET alone becomes C9H, and the token is there for the next
        // read.
        case forms::Reading::OptionalFirst:
            if (!anyRowTakes(1, false)) {
                operands_.clear();
                a_.PushToken();
            }
            break;
    }
}

int FormEncoder::encode() {
    readOperands();
    uint8_t base = 0;
    if (const Form* form = firstRowTaking(operands_.size(), base)) return emit(*form, base);
    // List the operands up to the first that no row takes.
    std::size_t count = 1;
    while (count < operands_.size() && anyRowTakes(count, false)) ++count;
    // The count rises past operands that still fit, so the refused one is listed as well. In LD
    // A,AF the A fits, the count becomes 2 and both tokens are handed on. Places beyond the count
    // give empty text.
    const auto token = [this, count](std::size_t i) -> std::string_view {
        return i < count ? std::string_view(operands_[i].token) : std::string_view();
    };
    switch (count) {
        case 1: return a_.OperandError(mnemonic_, {token(0)});
        case 2: return a_.OperandError(mnemonic_, {token(0), token(1)});
        default: return a_.OperandError(mnemonic_, {token(0), token(1), token(2)});
    }
}

// Gives the operand's text for the listing. Empty text means that emit adds neither the piece nor
// a comma.
std::string FormEncoder::listed(const Op& op, const Operand& o) const {
    switch (op.shape) {
        case Shape::Indexed:
            if (o.kind == "(IX)" || o.kind == "(IY)") return std::string(o.kind);
            // The first three characters of the kind are "(IX" or "(IY"; the displacement's text
            // and the closing parenthesis complete it.
            return std::string(o.kind.substr(0, 3)) + SourceAssembly::DisplacementText(o.token) +
                   ")";
        case Shape::Byte:
        case Shape::Word:
        case Shape::Relative:
        case Shape::Bit:
            // A quoted character must keep its case, as "a" and "A" are different bytes, so it is
            // returned before Upper is reached.
            if (o.character) return o.token;
            if (o.kind == "n" && o.expression) return o.expressionText;
            return Upper(o.token);
        case Shape::Address:
        case Shape::Port: return "(" + SourceAssembly::InnerText(o.token) + ")";
        case Shape::Condition:
        case Shape::JrCondition: return Upper(o.token);
        case Shape::Mode: return std::string(op.name);
        case Shape::Zero: return "0";
        case Shape::Ignored:
        case Shape::Restart:  // its digits come from the encoding
        case Shape::None: return {};
        default: return std::string(o.kind);  // a register or indirection lists as its class
    }
}

// A label's distance from the instruction after the two-byte relative jump,
// as the processor adds it (modulo 65536); "R" when one signed byte cannot
// hold it, the low byte placed all the same.
uint8_t FormEncoder::relative(const Operand& o) {
    if (o.kind == "n") return a_.ByteHex(o.token);  // the displacement itself
    // A jump at 0105H to 0100H: 0100H - 0107H is FFF9H after the mask, then -7, placed as F9H. The
    // reach is thus from 126 bytes before the jump's own address to 129 after it.
    const int target = a_.LabelWord(o.token);
    int distance = (target - (a_.LocationCounter + 2)) & 0xFFFF;
    if (distance >= 0x8000) distance -= 0x10000;
    // An undefined label has its own letter; its 0 says nothing of the reach.
    const bool undefined = a_.ListError == error_letter::kUndefined;
    if (!undefined && (distance < -128 || distance > 127)) a_.SetError(error_letter::kRange);
    return static_cast<uint8_t>(distance & 0xFF);
}

// Needs a row that firstRowTaking has accepted, because operands and places are paired by index
// without another test. Operand bytes are gathered in data first, as prefix and opcode are
// complete only after the last operand.
int FormEncoder::emit(const Form& form, uint8_t base) {
    // The base selects the operation within shared rows: SRL (HL) is 38H + 06H = 3EH, after CB.
    int opcode = base + form.opcode;
    int prefix = 0;
    bool cbIndexed = false;
    StatementBytes data;
    std::string text;

    for (std::size_t i = 0; i < form.arity; ++i) {
        const Op& op = form.ops[i];
        const Operand& o = operands_[i];
        std::string piece = listed(op, o);
        const bool isN = o.kind == "n";
        int code = -1;
        // A later operand may overwrite the prefix, but only with the same value, as fits refuses
        // a mixed pair.
        if (const int p = IndexPrefix(op.shape, o.kind)) prefix = p;
        switch (op.shape) {
            case Shape::Reg:
            case Shape::RegM:
            case Shape::RegLow: code = RegisterCode(o.kind); break;
            // The halves use the codes of H and L, and the prefix turns them into halves: LD B,IXU
            // is DD 44.
            case Shape::Half: code = o.kind.ends_with('U') ? 4 : 5; break;
            case Shape::Pair:
            case Shape::PairNoHL:
            case Shape::StackPair: code = RegisterPairCode(o.kind); break;
            case Shape::Condition:
            case Shape::JrCondition: code = o.condition; break;
            case Shape::Indexed:
                cbIndexed = form.prefix == forms::Prefix::CB;
                // The processor expects a displacement byte in any case, so INC (IX) becomes DD 34
                // 00.
                if (o.kind == "(IX)" || o.kind == "(IY)") {
                    data.add(0);
                } else {
                    data.add(o.kind.ends_with("+n)") ? a_.DisplacementHex(o.token)
                                                     : a_.LabelDisplacement(o.token));
                }
                break;
            case Shape::Byte:
                if (o.character) {
                    // Index 1 is the character after the opening quote; a quote with nothing after
                    // it gives 0.
                    data.add(o.token.size() > 1 ? static_cast<uint8_t>(o.token[1]) : 0);
                } else {
                    data.add(isN ? a_.ByteHex(o.token) : a_.LabelByte(o.token));
                }
                break;
            case Shape::Word:
                data.addWord(isN ? a_.WordHex(o.token) : a_.LabelWord(o.token));
                break;
            case Shape::Address:
                data.addWord(o.kind == "(n)" ? a_.IndirectWordHex(o.token)
                                             : a_.IndirectLabelWord(o.token));
                break;
            case Shape::Port:
                data.add(o.kind == "(n)" ? a_.IndirectByteHex(o.token)
                                         : a_.IndirectLabelByte(o.token));
                break;
            case Shape::Relative: data.add(relative(o)); break;
            // Three bits are kept, so 9 selects bit 1 and cannot spill into neighbouring opcode
            // bits. The listing still shows the number as written.
            case Shape::Bit: code = (isN ? a_.Value(o.token) : a_.LabelWord(o.token)) & 7; break;
            case Shape::Restart:
                code = a_.Value(o.token);
                // Replaces the empty text from listed, so RST 8 is listed as 08.
                piece = TwoHexDigits(code);
                break;
            default: break;
        }
        // A code of -1 means that the shape leaves the opcode alone. The scale moves a code to its
        // bit field: LD D,E is 40H + 8 * 2 + 3 = 53H.
        if (code >= 0) opcode += op.scale * code;
        if (!piece.empty()) text += (text.empty() ? "" : ",") + piece;
    }

    StatementBytes& bytes = a_.ListBytes;
    bytes.clear();
    if (prefix != 0) bytes.add(static_cast<uint8_t>(prefix));
    if (form.prefix == forms::Prefix::ED) bytes.add(0xED);
    if (form.prefix == forms::Prefix::CB) bytes.add(0xCB);
    // With an index operand under CB the displacement comes before the opcode, so RLC (IX+5) is DD
    // CB 05 06. Otherwise the opcode comes first and the data follow in operand order, as in DD 36
    // 05 07 for LD (IX+5),7.
    if (!cbIndexed) bytes.add(static_cast<uint8_t>(opcode));
    for (int i = 0; i < data.size(); ++i) bytes.add(data[i]);
    if (cbIndexed) bytes.add(static_cast<uint8_t>(opcode));
    // Without operands the bare mnemonic is listed, with no padding after it.
    a_.ListText = text.empty() ? std::string(family_.mnemonic) : Field(family_.mnemonic) + text;
    return bytes.size();
}

}  // namespace corvalis
