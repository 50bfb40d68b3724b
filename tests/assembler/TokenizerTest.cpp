/*
 * Checks how the assembler cuts source text into tokens. Each test hands a SourceAssembly its text
 * through ResetTokens and then draws tokens with GetToken, which also computes words with
 * operators, using the symbol table, and marks faults in ListError. Line ends and the end of the
 * source come back as the tokens _EOL and _EOF; a comment comes as a bare ; whose line RawLine
 * takes. The text must outlive the reading, so the tests keep it in a named string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/Preprocessor.h"
#include "assembler/SourceAssembly.h"

namespace corvalis {
namespace {

// Every token of a source line (or lines) up to the first "_EOF", joined by "|".
std::string tokens(SourceAssembly& a, const std::string& source) {
    // Static, so that the text is still there for the reader after this function returns; the next
    // call overwrites it.
    static std::string text;  // the reader views it
    // The added LF closes the last line, so even an empty source gives _EOL before _EOF.
    text = NormaliseLineEnds(source) + "\n";
    a.ResetTokens(text);
    std::string out;
    // The bound turns a reader that never reaches _EOF into a failed comparison instead of an
    // endless loop.
    for (int guard = 0; guard < 100; ++guard) {
        const std::string t = a.GetToken();
        if (!out.empty()) out += '|';
        out += t;
        if (t == "_EOF") break;
    }
    return out;
}

TEST(Tokenizer, CutsWordsStringsAndMarkers) {
    const struct {
        const char* source;
        const char* tokens;
        const char* why;
    } cases[] = {
        {"LD A,B", "LD|A|B|_EOL|_EOF", "a comma separates"},
        {"LD A , B", "LD|A|B|_EOL|_EOF", "blanks around the comma"},
        {"LD A B", "LD|A|B|_EOL|_EOF", "a blank alone separates too"},
        {"\tLD\tA,B", "LD|A|B|_EOL|_EOF", "tabs separate"},
        {"DB \"a, ;b\",1", "DB|\"a, ;b\"|1|_EOL|_EOF", "a string holds commas, blanks and ;"},
        {"DB \"1+2*3\"", "DB|\"1+2*3\"|_EOL|_EOF", "operators in a string stay text"},
        {"LD A,END", "LD|A|_EOF", "END ends the source even as an operand"},
        {"nop\nend\nnop", "nop|_EOL|_EOF", "END in lower case"},
        {"End: NOP", "End:|NOP|_EOL|_EOF", "END with a colon is a label"},
        {"EX AF,AF'", "EX|AF|AF'|_EOL|_EOF", "the apostrophe belongs to the word"},
        {"LD A,(IX+5)", "LD|A|(IX+5)|_EOL|_EOF", "an index operand keeps its form"},
        {"LD A,(iy-2)", "LD|A|(iy-2)|_EOL|_EOF", "in lower case too"},
        {"LD A,(IX + 5)", "LD|A|(IX|+|5)|_EOL|_EOF", "blanks cut an index operand apart"},
        {"LD A,-5", "LD|A|-5|_EOL|_EOF", "a sign before digits stays as written"},
        {"NOP ; a, comment", "NOP|;", "the comment stops at its ;"},
        {"NOP #X", "NOP|#X|_EOL|_EOF", "a # is part of a word"},
        {"#", "#|_EOL|_EOF", "a # alone is a word"},
        {"A\rB\r\nC", "A|_EOL|B|_EOL|C|_EOL|_EOF", "CR, CR LF and LF are all line ends"},
        {"DB \"AB\nNOP", "DB|\"AB|_EOL|NOP|_EOL|_EOF", "an open string ends at the line end"},
        {"DB \"AB\"CD", "DB|\"AB\"|CD|_EOL|_EOF", "a string ends at its closing quote"},
        {"", "_EOL|_EOF", "an empty source is one line end"},
    };
    for (const auto& c : cases) {
        SourceAssembly a;
        // tokens never calls RawLine, so after a ; it goes on into the words of the comment; the
        // cut below keeps what stands up to the first ; and drops the rest.
        std::string got = tokens(a, c.source);
        // A comment is taken whole by RawLine, which the ; case stops before.
        if (std::string(c.tokens).ends_with(";")) got = got.substr(0, got.find(';') + 1);
        EXPECT_EQ(got, c.tokens) << c.source << ": " << c.why;
    }
}

TEST(Tokenizer, ComputesWordsWithOperators) {
    const struct {
        const char* token;
        const char* result;
        bool expression;
        const char* why;
    } cases[] = {
        {"LOOP+2", "258", true, "a symbol plus a number"},
        {"(LOOP+2)", "(258)", true, "the parentheses stay around the result"},
        {"-LOOP", "-256", true, "a sign before a name"},
        {"+LOOP", "256", true, "a plus sign before a name"},
        {"-5", "-5", false, "a sign before digits alone"},
        {"-5+1", "-4", true, "a sign and a further operator"},
        {"(IX+LOOP)", "(IX+LOOP)", false, "an index operand is never computed"},
        {"\"A+B\"", "\"A+B\"", false, "a string is never computed"},
        {"2*3", "6", true, "a product"},
    };
    for (const auto& c : cases) {
        SourceAssembly a;
        // LOOP is 100H, 256 in decimal: LOOP+2 gives 258 and -LOOP gives -256. Results come back
        // as decimal text.
        a.Symbols().DefineLabel(0x100, "LOOP");
        std::string text = std::string(c.token) + "\n";
        a.ResetTokens(text);
        EXPECT_EQ(a.GetToken(), c.result) << c.token << ": " << c.why;
        EXPECT_EQ(a.LastTokenWasExpression, c.expression) << c.token << ": " << c.why;
        // ExpressionText is compared only where an expression was computed; for the other words
        // the table says nothing about it.
        if (c.expression) {
            EXPECT_EQ(a.ExpressionText, std::string(c.token)) << c.token << ": " << c.why;
        }
    }
}

TEST(Tokenizer, ExpressionTextIsUpperCased) {
    SourceAssembly a;
    a.Symbols().DefineLabel(1, "loop");
    std::string text = "loop+1\n";
    a.ResetTokens(text);
    EXPECT_EQ(a.GetToken(), "2");
    EXPECT_EQ(a.ExpressionText, "LOOP+1");
}

TEST(Tokenizer, PushGivesTheLastTokenOnceMore) {
    SourceAssembly a;
    std::string text = "A B\n";
    a.ResetTokens(text);
    EXPECT_EQ(a.GetToken(), "A");
    EXPECT_EQ(a.PushToken(), "A");
    a.PushToken();  // twice without reading: still once
    EXPECT_EQ(a.GetToken(), "A");
    EXPECT_EQ(a.GetToken(), "B");
}

TEST(Tokenizer, RawLineTakesTheCommentAndItsLineEnd) {
    SourceAssembly a;
    std::string text = "NOP ; two, words\nHALT\n";
    a.ResetTokens(text);
    EXPECT_EQ(a.GetToken(), "NOP");
    EXPECT_EQ(a.GetToken(), ";");
    EXPECT_EQ(a.RawLine(), "; two, words");
    // RawLine has taken the line end with the comment, so the next token is HALT and no _EOL comes
    // between.
    EXPECT_EQ(a.GetToken(), "HALT");
}

TEST(Tokenizer, EndIsReadAgainAndAgain) {
    SourceAssembly a;
    std::string text = "END NOP\n";
    a.ResetTokens(text);
    // The NOP after END is not reached, however often the caller asks.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.GetToken(), "_EOF");
}

TEST(Tokenizer, AnOpenStringIsMarked) {
    SourceAssembly a;
    std::string text = "\"AB\n";
    a.ResetTokens(text);
    EXPECT_EQ(a.GetToken(), "\"AB");
    EXPECT_EQ(a.ListError, 'Q');
}

TEST(Tokenizer, AForwardSymbolCountsZeroUntilDefined) {
    SourceAssembly a;
    std::string text = "VAL+1\n";
    a.ResetTokens(text);
    // VAL is not defined yet and counts as 0, so 0+1 gives 1 and the mark U.
    EXPECT_EQ(a.GetToken(), "1");
    EXPECT_EQ(a.ListError, 'U');
    // Cleared by hand, so that a blank afterwards shows the second reading set no mark of its own.
    a.ListError = ' ';
    a.Symbols().DefineLabel(0x10, "VAL");
    a.ResetTokens(text);
    // 10H is 16, plus 1.
    EXPECT_EQ(a.GetToken(), "17");
    EXPECT_EQ(a.ListError, ' ');
}

TEST(Tokenizer, ReadsALongSourceInOneScan) {
    // 20,000 lines: the reader keeps one position and never copies the rest.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "LD A,B ; comment\n";
    SourceAssembly a;
    a.ResetTokens(text);
    int lines = 0;
    for (;;) {
        const std::string t = a.GetToken();
        if (t == "_EOF") break;
        if (t == ";") {
            // Taking the comment with its line end keeps its words out of the token loop; one ; is
            // then met per line, which makes the count 20,000.
            a.RawLine();
            ++lines;
        }
    }
    EXPECT_EQ(lines, 20000);
}

}  // namespace
}  // namespace corvalis
