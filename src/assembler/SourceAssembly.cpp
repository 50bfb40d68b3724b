/*
 * Carries a statement from source tokens to bytes, listing and RAM. AssembleStatement picks an
 * encoder by mnemonic; the encoder draws operands through GetToken, turns them into numbers with
 * the value routines and leaves its result in the List fields. While placing_ is set, those fields
 * go to the listing and to RAM. While it is clear, the same path only records the statement's size
 * by source position, which the placing pass then compares with its own.
 */
#include "assembler/SourceAssembly.h"

#include <algorithm>

#include "assembler/EncodeNoOperand.h"
#include "assembler/Expression.h"
#include "assembler/ListingLine.h"
#include "assembler/NumberValue.h"
#include "assembler/WordLists.h"
#include "core/Machine.h"

namespace corvalis {

namespace {

bool isOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// A word with an operator is computed, except an index operand such as
// (IX+5), and a sign before digits alone (-5): a sign before a name, or a
// signed word with more operators, is computed.
bool isExpression(std::string_view t) {
    if (t.empty() || t[0] == '"') return false;
    const auto hasOperator = [t](std::size_t from) {
        for (std::size_t i = from; i < t.size(); ++i) {
            if (isOperator(t[i])) return true;
        }
        return false;
    };
    if (t[0] != '+' && t[0] != '-') {
        if (!hasOperator(0)) return false;
        // The sign in (IX+5) belongs to the operand's form, so the word reaches the encoder whole
        // and the displacement routines split it.
        if (t.size() >= 4 && t[0] == '(' && upper(t[1]) == 'I' &&
            (upper(t[2]) == 'X' || upper(t[2]) == 'Y') && (t[3] == '+' || t[3] == '-')) {
            return false;
        }
        return true;
    }
    if (hasOperator(1)) return true;
    // The cast keeps Latin-1 bytes above 127 from comparing as negative, so they count as name
    // characters: -LOOP is computed, -5 stays a literal.
    return t.size() > 1 && static_cast<unsigned char>(upper(t[1])) >= 'A';
}

}  // namespace

// --- tokens ------------------------------------------------------------------

void SourceAssembly::ResetTokens(std::string_view text) {
    TokenizerState.cutter.Reset(text);
    TokenizerState.current.clear();
    TokenizerState.hasPushed = false;
}

std::string SourceAssembly::GetToken() {
    LastTokenWasExpression = false;
    // A token given back is neither cut nor computed again, and it returns with
    // LastTokenWasExpression false, so ListedOperand then shows the token itself and not
    // ExpressionText.
    if (TokenizerState.hasPushed) {
        TokenizerState.hasPushed = false;
        TokenizerState.current = TokenizerState.pushed;
        return TokenizerState.current;
    }
    const std::string_view raw = TokenizerState.cutter.Cut();
    // Progress is noted on every 256th token cut; tokens given back do not count.
    if ((++tokenCount_ & 0xFF) == 0) noteProgress();
    if (TokenizerState.cutter.LastWasUnterminated()) SetError(error_letter::kQuote);
    if (isExpression(raw)) {
        LastTokenWasExpression = true;
        ExpressionText = UpperCase(raw);
        TokenizerState.current = EvaluateExpression(*this, raw);
    } else {
        TokenizerState.current.assign(raw);
    }
    return TokenizerState.current;
}

// There is one slot, so only the token read last can be given back, and it must be read again
// before another is pushed.
const std::string& SourceAssembly::PushToken() {
    TokenizerState.pushed = TokenizerState.current;
    TokenizerState.hasPushed = true;
    return TokenizerState.current;
}

std::string SourceAssembly::RawLine() {
    return std::string(TokenizerState.cutter.RawLine());
}

// --- values ------------------------------------------------------------------

int32_t SourceAssembly::Value(std::string_view text) {
    std::string t(text);
    int32_t result = 0;
    if (!value(t, result)) SetError(error_letter::kNumber);
    return result;
}

uint16_t SourceAssembly::LabelWord(std::string_view name) {
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    // The table is asked first, so "$" means the counter only when no symbol has that name. A
    // counter of 10000H gives 0.
    if (const auto v = symbols_.Find(UpperCase(name))) return *v;
    if (name == "$") return static_cast<uint16_t>(LocationCounter & 0xFFFF);
    SetError(error_letter::kUndefined);
    return 0;
}

uint8_t SourceAssembly::LabelDisplacement(std::string_view operand) {
    if (operand.size() < 5) {
        SetError(error_letter::kUndefined);
        return 0;
    }
    // The name starts after "(IX+" and stops before ")". For (IX-TAB) with TAB = 5, the name is
    // TAB, the sign at index 3 makes it -5, and the result is FBH.
    std::string_view name = operand.substr(4, operand.size() - 5);
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    const auto v = symbols_.Find(UpperCase(name));
    if (!v) {
        SetError(error_letter::kUndefined);
        return 0;
    }
    const int32_t d = operand[3] == '-' ? -int32_t{*v} : int32_t{*v};
    return static_cast<uint8_t>(d & 0xFF);
}

uint16_t SourceAssembly::IndirectLabelWord(std::string_view operand) {
    return LabelWord(operand.size() >= 2 ? operand.substr(1, operand.size() - 2) : "");
}

uint16_t SourceAssembly::WordHex(std::string_view operand) {
    return static_cast<uint16_t>(Value(operand) & 0xFFFF);
}

uint16_t SourceAssembly::IndirectWordHex(std::string_view operand) {
    return WordHex(operand.size() >= 2 ? operand.substr(1, operand.size() - 2) : "");
}

// Unlike LabelDisplacement, this cuts from index 3 so that the sign stays with the number: (IX-5)
// hands "-5" to Value.
uint8_t SourceAssembly::DisplacementHex(std::string_view operand) {
    return static_cast<uint8_t>(
        Value(operand.size() >= 4 ? operand.substr(3, operand.size() - 4) : "") & 0xFF);
}

std::string SourceAssembly::DisplacementText(std::string_view operand) {
    return UpperCase(operand.size() >= 4 ? operand.substr(3, operand.size() - 4) : "");
}

std::string SourceAssembly::InnerText(std::string_view operand) {
    return UpperCase(operand.size() >= 2 ? operand.substr(1, operand.size() - 2) : "");
}

std::string SourceAssembly::ListedOperand(std::string_view token) const {
    return LastTokenWasExpression ? ExpressionText : UpperCase(token);
}

// --- statements --------------------------------------------------------------

void SourceAssembly::AssembleStatement(std::string_view mnemonic) {
    ListBytes.clear();
    ListText.clear();
    ListError = error_letter::kNone;
    shownLetter_ = error_letter::kNone;
    const int32_t start = LocationCounter;
    // Taken before the encoder runs, because reading operands moves the cutter past the mnemonic.
    const int32_t at = TokenizerState.cutter.LastStart();
    const std::string name = UpperCase(mnemonic);

    int32_t size = 0;
    const Encoder encoder = FindEncoder(name);
    if (encoder) {
        size = encoder(*this, mnemonic);
        if (encoder == AssembleNoOperand) ListText = name;
    } else {
        // OperandError consumes the rest of the line but sets its own letter, so the mnemonic's
        // letter must be set after it.
        size = OperandError(mnemonic);
        SetError(error_letter::kMnemonic);
    }

    // DB and DW have moved the counter for the lines they printed themselves.
    const int64_t moved = int64_t{LocationCounter} - start + size;
    // The sizes compared include full lines already printed: one such line and a returned size of
    // 2 make 6. Entries lie in source order, so the cursor only moves forward, and a statement
    // with no entry at its position is not compared.
    if (placing_) {
        while (sizeCursor_ < pass1Sizes_.size() && pass1Sizes_[sizeCursor_].first < at)
            ++sizeCursor_;
        if (sizeCursor_ < pass1Sizes_.size() && pass1Sizes_[sizeCursor_].first == at) {
            if (pass1Sizes_[sizeCursor_].second != moved) SetError(error_letter::kPhase);
            ++sizeCursor_;
        }
    } else {
        pass1Sizes_.emplace_back(at, static_cast<int32_t>(moved));
    }

    int64_t end = int64_t{LocationCounter} + size;
    // An end of exactly 10000H is allowed; 10001H sets the letter and wraps to 1. This comes
    // before the listing so that the letter can still be shown.
    if (end < 0 || end > 0x10000) {
        SetError(error_letter::kAddress);
        end &= 0xFFFF;
    }
    // A letter is never silent: a statement that would list nothing, and whose
    // full lines did not show it, lists its mnemonic.
    if (ListText.empty() && ListError != error_letter::kNone && ListError != shownLetter_) {
        ListText = name;
    }
    // The entry needs the statement's own address, so the counter advances only afterwards. A
    // statement that lists nothing keeps the label column for the next one listed.
    if (!ListText.empty()) {
        if (placing_) appendEntry(size);
        ResetListLabel();
    }
    LocationCounter = static_cast<int32_t>(end);
}

int32_t SourceAssembly::StatementSize(std::string_view mnemonic, int32_t counter) {
    const bool placing = placing_;
    placing_ = false;
    LocationCounter = counter;
    AssembleStatement(mnemonic);
    // After a wrap the difference is negative, yet still right for the caller's sum: two bytes at
    // FFFFH end at 1, giving -65534.
    const int32_t size = LocationCounter - counter;
    LocationCounter = counter;
    placing_ = placing;
    return size;
}

void SourceAssembly::appendEntry(int32_t size) {
    // A pending label error replaces the statement's own letter.
    if (const char e = takeLabelError(); e != error_letter::kNone) ListError = e;
    if (ListError != error_letter::kNone) AssemblyFailed = true;
    const bool marker =
        machine_ && machine_->frame.breakPoints.CheckBreakPoint(LocationCounter, size);
    AppendListingEntry(listing_, LocationCounter, marker, ListBytes, ListError, ListLabel,
                       ListText);
    if (machine_) {
        // Only the bytes held are written; where size is larger, the remaining addresses keep
        // their contents.
        for (int i = 0; i < ListBytes.size(); ++i)
            machine_->ram.poke(LocationCounter + i, ListBytes[i]);
    }
}

void SourceAssembly::PrintFullLine() {
    if (placing_) {
        if (const char e = takeLabelError(); e != error_letter::kNone) ListError = e;
        if (ListError != error_letter::kNone) AssemblyFailed = true;
        AppendFullLine(listing_, LocationCounter, ListBytes, ListError, ListLabel, ListText);
        // Remembered so that AssembleStatement does not list the mnemonic again just to show the
        // same letter.
        shownLetter_ = ListError;
        if (machine_) {
            for (int i = 0; i < ListBytes.size(); ++i) {
                machine_->ram.poke(LocationCounter + i, ListBytes[i]);
            }
        }
    }
    ResetListLabel();
    // Done in both passes, so that their sizes agree. The fixed step expects ListBytes to hold
    // four bytes.
    LocationCounter += 4;
    ListBytes.clear();
    ListText.clear();
}

void SourceAssembly::ResetListLabel() {
    ListLabel.assign(13, ' ');
    labelName_.clear();
}

// Reading the letter clears it, so a label's error marks one listed line only.
char SourceAssembly::takeLabelError() {
    const char e = labelError_;
    labelError_ = error_letter::kNone;
    return e;
}

int SourceAssembly::OperandError(std::string_view mnemonic,
                                 std::initializer_list<std::string_view> operands) {
    ListBytes.clear();
    ListText = UpperCase(mnemonic);
    // LD gets two blanks here and one more before its operand, which then starts at the sixth
    // character.
    ListText.append(std::max<std::size_t>(1, 4 > mnemonic.size() ? 4 - mnemonic.size() : 0), ' ');
    bool ended = false;
    for (std::string_view op : operands) {
        if (IsStatementEnd(op)) {
            ended = true;  // a missing operand: the marker stays for the driver
            break;
        }
        ListText += ' ';
        ListText += UpperCase(op);
    }
    // Once the marker has been read, another GetToken would take tokens from the next line.
    if (!ended) {
        for (;;) {
            const std::string t = GetToken();
            if (IsStatementEnd(t)) break;
            ListText += ' ';
            ListText += UpperCase(t);
        }
    }
    // In either case the marker must be the token read last, since PushToken gives back whatever
    // is current.
    PushToken();
    // Set last, so it replaces any letter that reading the remaining tokens caused.
    SetError(error_letter::kOperand);
    return 0;
}

}  // namespace corvalis
