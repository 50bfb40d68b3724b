#include "decoder/Decoder.h"

#include <cstring>

#include "decoder/DecoderTables.h"
#include "decoder/InstructionBytes.h"

namespace corvalis {

namespace {

using decoder_tables::Form;
using decoder_tables::Operand;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// One instruction's text, composed on the stack. Fixed pieces are copied
// whole (their arrays are at most 16 bytes) and the cursor advanced by their
// size, so the buffer keeps 16 bytes of room beyond the longest text.
struct TextBuffer {
    static constexpr int kLongest = 22;  // "DB   DDH,CBH,0FEH,0FFH", "JR   NC,-128    ; 1F82"
    char chars[kLongest + 24];
    int size = 0;

    template <std::size_t N>
    void put(const decoder_tables::Piece<N>& piece) {
        static_assert(N <= 16);
        std::memcpy(chars + size, piece.chars.data(), N);
        size += piece.size;
    }
    void put(char c) { chars[size++] = c; }
    void putHex2(int value) {
        put(kHexDigits[value >> 4 & 15]);
        put(kHexDigits[value & 15]);
    }
    // 0 to 128, without leading zeros.
    void putDecimal(int value) {
        if (value >= 100) put(static_cast<char>('0' + value / 100));
        if (value >= 10) put(static_cast<char>('0' + value / 10 % 10));
        put(static_cast<char>('0' + value % 10));
    }
    // Byte rule: two hex digits, a further "0" before a letter, then "H".
    void putByte(int value) {
        if (value >= 0xA0) put('0');
        putHex2(value);
        put('H');
    }
    // Word rule: the byte rule's leading "0" decided by the high byte alone.
    void putWord(int value) {
        if (value >= 0xA000) put('0');
        putHex2(value >> 8);
        putHex2(value & 0xFF);
        put('H');
    }
};

int Signed(int byte) {
    return byte > 127 ? byte - 256 : byte;
}

// The word at offset k of an instruction, low byte first.
template <class Source>
int WordAt(const Source& src, int k) {
    return src.at(k + 1) << 8 | src.at(k);
}

template <class Source>
void PutOperand(Operand op, const Source& src, TextStyle style, TextBuffer& out) {
    switch (op) {
        case Operand::None: return;
        case Operand::Byte1: out.putByte(src.at(1)); return;
        case Operand::Byte2: out.putByte(src.at(2)); return;
        case Operand::Byte3: out.putByte(src.at(3)); return;
        case Operand::Word1: out.putWord(WordAt(src, 1)); return;
        case Operand::Word2: out.putWord(WordAt(src, 2)); return;
        case Operand::Relative: {
            const int d = Signed(src.at(1));
            if (d < 0) out.put('-');
            out.putDecimal(d < 0 ? -d : d);
            return;
        }
        case Operand::Index: {
            // "(IX+5)", "(IX-128)", and "(IX)" for a displacement of 0.
            const int d = Signed(src.at(2));
            if (d == 0) return;
            out.put(d < 0 ? '-' : '+');
            out.putDecimal(d < 0 ? -d : d);
            return;
        }
        case Operand::Restart: {
            const int target = src.at(0) & 0x38;
            if (style == TextStyle::Short) {
                out.putHex2(target);
            } else {
                out.putDecimal(target);
            }
            return;
        }
    }
}

template <class Source>
int Render(const Form& f, const Source& src, TextStyle style, TextBuffer& out) {
    out.put(f.head);
    PutOperand(f.first, src, style, out);
    out.put(f.middle);
    PutOperand(f.second, src, style, out);
    out.put(f.tail);
    if (f.first == Operand::Relative && style == TextStyle::Listing) {
        // The listing pads a relative jump to 16 characters and adds the
        // target: the address after the two-byte jump plus d, in 16 bits.
        while (out.size < 16) out.put(' ');
        out.put(';');
        out.put(' ');
        const int target = (src.address() + 2 + Signed(src.at(1))) & 0xFFFF;
        out.putHex2(target >> 8);
        out.putHex2(target & 0xFF);
    }
    return f.length;
}

template <class Source>
const Form& IndexForm(const Source& src, const decoder_tables::FormTable& table,
                      const decoder_tables::FormTable& bitTable) {
    const int second = src.at(1);
    return second == 0xCB ? bitTable[src.at(3)] : table[second];
}

template <class Source>
const Form& FormAt(const Source& src) {
    using namespace decoder_tables;
    switch (const int first = src.at(0)) {
        case 0xCB: return kCB[src.at(1)];
        case 0xED: return kED[src.at(1)];
        case 0xDD: return IndexForm(src, kDD, kDDCB);
        case 0xFD: return IndexForm(src, kFD, kFDCB);
        default: return kUnprefixed[first];
    }
}

template <class Source>
int Append(const Source& src, TextStyle style, std::string& out) {
    TextBuffer buf;
    const int length = Render(FormAt(src), src, style, buf);
    out.append(buf.chars, static_cast<std::size_t>(buf.size));
    return length;
}

int Replace(const Form& f, const RamBytes& src, std::string& text) {
    TextBuffer buf;
    const int length = Render(f, src, TextStyle::Short, buf);
    text.assign(buf.chars, static_cast<std::size_t>(buf.size));
    return length;
}

}  // namespace

// A reader over RAM takes the address AND FFFFH once: RAM masks every read
// anyway, and the relative-jump target is taken modulo 10000H, so nothing
// changes but that address + 3 cannot overflow.
int AppendInstruction(const RAMStore& ram, int32_t address, TextStyle style, std::string& out) {
    return Append(RamBytes(ram, address), style, out);
}

int DisassembleInstruction(const RAMStore& ram, int32_t address, TextStyle style,
                           std::string& text) {
    text.clear();
    return Append(RamBytes(ram, address), style, text);
}

int DisassembleInstruction(const InstructionBytes& bytes, TextStyle style, std::string& text) {
    text.clear();
    return Append(bytes, style, text);
}

int DisassembleCB(const RAMStore& ram, int32_t address, std::string& text) {
    const RamBytes src(ram, address);
    return Replace(decoder_tables::kCB[src.at(1)], src, text);
}

int DisassembleDD(const RAMStore& ram, int32_t address, std::string& text) {
    const RamBytes src(ram, address);
    return Replace(IndexForm(src, decoder_tables::kDD, decoder_tables::kDDCB), src, text);
}

int DisassembleFD(const RAMStore& ram, int32_t address, std::string& text) {
    const RamBytes src(ram, address);
    return Replace(IndexForm(src, decoder_tables::kFD, decoder_tables::kFDCB), src, text);
}

int DisassembleDDCB(const RAMStore& ram, int32_t address, std::string& text) {
    const RamBytes src(ram, address);
    return Replace(decoder_tables::kDDCB[src.at(3)], src, text);
}

int DisassembleFDCB(const RAMStore& ram, int32_t address, std::string& text) {
    const RamBytes src(ram, address);
    return Replace(decoder_tables::kFDCB[src.at(3)], src, text);
}

}  // namespace corvalis
