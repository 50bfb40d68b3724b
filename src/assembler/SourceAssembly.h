#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/AssemblyContext.h"
#include "assembler/ErrorLetters.h"
#include "assembler/StatementBytes.h"
#include "assembler/SymbolTable.h"
#include "assembler/Tokenizer.h"
#include "core/RunningAssembly.h"

namespace corvalis {

class Machine;

// The whole state of one source window's assemblies: the preprocessed text
// and the token reader, the symbol table, the statement fields and the
// listing being built. Source windows assemble independently; a test needs
// no window.
//
// Encoder contract. Every instruction family and the directives have an
// encoder
//     int AssembleXxx(SourceAssembly& a, std::string_view mnemonic);
// (declared in Encode*.h), called by AssembleStatement after it reset
// ListBytes, ListText and ListError. The encoder reads exactly the operands
// its form needs with GetToken, classifies them with OperandKind and the code
// routines (OperandKind.h) and the value routines below, fills ListBytes and
// ListText, and returns the statement's size. A form it does not accept goes
// to OperandError, whose result (0) it returns. The token that ends the
// statement (a line end, ";" or the end of the text) is left unread or
// pushed back (PushToken). The statement's address is LocationCounter; only
// the DB and DW directive moves it itself (PrintFullLine). AssembleStatement
// then lists the statement, writes ListBytes to RAM and advances the counter.
//
// One operand reader for both passes. Pass 1 sizes a statement by running
// the very same AssembleStatement and encoder as pass 2, with RAM writes,
// breakpoint toggles and the listing switched off (Placing() is false), so
// pass 1 always counts exactly what pass 2 places and reads exactly the same
// tokens. An encoder need not know which pass runs it; only a directive with
// an effect outside its bytes (EQU's label value, BRK's breakpoint) asks
// Placing(). Error letters set in pass 1 are never listed. Pass 2 checks
// each statement's size and each label's address against pass 1 and marks a
// difference with the letter P (ErrorLetters.h).
//
// A missing operand: the line end, ";" and the end of the text arrive as the
// tokens "_EOL", ";" and "_EOF". OperandKind classes them as the empty class,
// which no form accepts; OperandError lists no such marker and pushes it back
// for the driver, so a missing operand is always an "O" and never a label.
// An encoder that takes any token as its operand (IM, RST) tests
// IsStatementEnd first, and no encoder reads past such a marker: once an
// operand is one, the statement is rejected with what was read so far.
//
// Values: the hex routines (WordHex, ByteHex, LabelWord, ...) return numbers;
// ListBytes.add and addWord keep them as bytes and make the listing's text.
// They set "N" and "U" through SetError. Error letters: ErrorLetters.h.
class SourceAssembly {
public:
    // --- statement fields ----------------------------------------------------
    // Address of the statement being handled ("$"), 0 at the start of each
    // pass. Kept within 0..10000H (10000H: just past the top of memory).
    int32_t LocationCounter = 0;
    StatementBytes ListBytes;
    // The statement as listed: the mnemonic padded to five characters, then
    // the operands joined by ","; empty lists nothing.
    std::string ListText;
    char ListError = error_letter::kNone;
    // The label column, 13 characters.
    std::string ListLabel = std::string(13, ' ');
    bool AssemblyFailed = false;
    // The upper-cased text of the last token computed as an expression, and
    // whether the token read last was one.
    std::string ExpressionText;
    bool LastTokenWasExpression = false;

    // --- the driver ----------------------------------------------------------
    // Assembles sourceText (Latin-1 bytes, any line ends) into machine's RAM:
    // preprocessor, pass 1, the sorted symbol table, pass 2, the status line;
    // shows the listing through context.listing and tells the machine that
    // RAM was assembled, so the loaded views follow. Only one assembly
    // runs on a machine at a time, for the length of which it holds the
    // machine's RunningAssembly: a call made while one runs (from a progress
    // callback) does nothing and says so.
    AssemblyResult AssembleSource(Machine& machine, std::string_view sourceText,
                                  const AssemblyContext& context);
    // The same under a hold the caller took for this assembly (owner this)
    // before it let events run; the hold ends with the assembly. A hold that
    // is not machine's, or not this assembly's, starts nothing.
    AssemblyResult AssembleSource(RunningAssembly hold, Machine& machine,
                                  std::string_view sourceText, const AssemblyContext& context);

    // --- tokens --------------------------------------------------------------
    // The next token: a word, a quoted string, "_EOL", ";" or "_EOF". A word
    // holding an operator arrives computed, as a decimal number.
    std::string GetToken();
    // Gives the token read last back: the next GetToken returns it again.
    const std::string& PushToken();
    // The rest of the line from the position, without its line end, which is
    // consumed; right after ";" it is the whole comment.
    std::string RawLine();
    // Puts the reader at the start of text (which must outlive the reading).
    void ResetTokens(std::string_view text);

    // --- statements ----------------------------------------------------------
    // Pass 2 (true) places bytes and lists; pass 1 (false) only counts.
    bool Placing() const { return placing_; }
    void SetPlacing(bool placing) { placing_ = placing; }
    // Resets the fields, runs the mnemonic's encoder, lists the statement,
    // writes its bytes and advances LocationCounter.
    void AssembleStatement(std::string_view mnemonic);
    // Pass 1's step: reads the statement's operands and returns the bytes it
    // occupies at counter (negative for an ORG that goes back), running
    // AssembleStatement with nothing placed or listed. LocationCounter is left
    // at counter: the caller adds the size.
    int32_t StatementSize(std::string_view mnemonic, int32_t counter);
    // Rejects the statement: "O", no bytes, the mnemonic and operands listed
    // with the rest of the line; the ending token is pushed back. Returns 0,
    // the size of a rejected statement.
    int OperandError(std::string_view mnemonic,
                     std::initializer_list<std::string_view> operands = {});
    // Sets the statement's error letter (the last one set is listed).
    void SetError(char letter) { ListError = letter; }
    // For DB and DW: prints the current four-byte line on its own, writes its
    // bytes, moves LocationCounter by 4 and clears ListBytes and ListText.
    void PrintFullLine();
    // The label column back to 13 blanks.
    void ResetListLabel();
    // Name of the label standing on the current statement (upper case, no
    // colon), empty when none.
    const std::string& StatementLabel() const { return labelName_; }

    // --- values --------------------------------------------------------------
    // A number literal; a bad digit gives 0 and "N".
    int32_t Value(std::string_view text);
    // The symbol's value, "$" the counter; undefined gives 0 and "U".
    uint16_t LabelWord(std::string_view name);
    uint8_t LabelByte(std::string_view name) { return LabelWord(name) & 0xFF; }
    // (IX+name), (IY-name): the signed low byte of the name's value.
    uint8_t LabelDisplacement(std::string_view operand);
    // (name)
    uint16_t IndirectLabelWord(std::string_view operand);
    uint8_t IndirectLabelByte(std::string_view operand) {
        return IndirectLabelWord(operand) & 0xFF;
    }
    // n, read by Value: modulo 65536, and its low byte.
    uint16_t WordHex(std::string_view operand);
    uint8_t ByteHex(std::string_view operand) { return WordHex(operand) & 0xFF; }
    // (n)
    uint16_t IndirectWordHex(std::string_view operand);
    uint8_t IndirectByteHex(std::string_view operand) { return IndirectWordHex(operand) & 0xFF; }
    // (IX+n), (IY-n): the signed number's low byte.
    uint8_t DisplacementHex(std::string_view operand);
    // For the listing: "+5" of (IX+5), "-LOOP" of (IY-LOOP); upper case.
    static std::string DisplacementText(std::string_view operand);
    // For the listing: the text inside the parentheses, upper case.
    static std::string InnerText(std::string_view operand);
    // For the listing: ExpressionText when the token read last was computed,
    // else the token upper-cased. Call it right after reading the token.
    std::string ListedOperand(std::string_view token) const;

    SymbolTable& Symbols() { return symbols_; }
    const SymbolTable& Symbols() const { return symbols_; }
    Machine* machine() const { return machine_; }

    // The listing text built so far (pass 2): tests read it.
    const std::string& ListingText() const { return listing_; }

private:
    // AssembleSource's steps.
    bool preprocess(std::string_view sourceText, AssemblyResult& result);
    void runPasses();
    void publishListing(AssemblyResult& result);
    void pass1();
    void pass2();
    void noteProgress();
    void takeLabel(const std::string& token);
    char takeLabelError();
    void appendEntry(int32_t size);
    std::string computeExpression(const std::string& token);

    Machine* machine_ = nullptr;
    const AssemblyContext* context_ = nullptr;
    // The preprocessed source that both passes read.
    std::string SourceText;
    // Where the reading of SourceText stands: the cutter's position, the
    // token read last and the token given back.
    struct ReadingState {
        Tokenizer cutter;
        std::string current;
        std::string pushed;
        bool hasPushed = false;
    };
    ReadingState TokenizerState;
    SymbolTable symbols_;
    bool placing_ = true;

    std::string labelName_;
    char labelError_ = error_letter::kNone;
    char shownLetter_ = error_letter::kNone;  // the letter a full DB/DW line showed
    // Pass 1's size of each statement, by the source position of its
    // mnemonic, for pass 2's check; the cursor walks it in step.
    std::vector<std::pair<int32_t, int32_t>> pass1Sizes_;
    std::size_t sizeCursor_ = 0;
    std::string listing_;
    uint32_t tokenCount_ = 0;
    int64_t lastProgress_ = 0;
};

// True for the tokens that end a statement: "_EOL", ";" and "_EOF".
inline bool IsStatementEnd(std::string_view token) {
    return token == "_EOL" || token == ";" || token == "_EOF";
}

}  // namespace corvalis
