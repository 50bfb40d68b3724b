#include "assembler/EncodeDirectives.h"

#include <string>

#include "assembler/SourceAssembly.h"
#include "assembler/WordLists.h"
#include "core/Machine.h"

namespace corvalis {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ORG's and EQU's operand: a number, or a label's value. False for any other
// operand, which sets "O".
bool target(SourceAssembly& a, const std::string& op, bool signedNumber, int32_t& value) {
    const char c = op[0];
    if (isDigit(c) || (signedNumber && (c == '+' || c == '-'))) {
        value = a.Value(op);
    } else if (isLetter(c)) {
        value = a.LabelWord(op);
    } else if (signedNumber && op == "$") {
        value = a.LocationCounter & 0xFFFF;
    } else {
        a.SetError(error_letter::kOperand);
        value = 0;
        return false;
    }
    return true;
}

int org(SourceAssembly& a) {
    const std::string op = a.GetToken();
    if (IsStatementEnd(op)) return a.OperandError("ORG", {op});
    const std::string listed = a.ListedOperand(op);
    int32_t to = 0;
    target(a, op, false, to);  // "$" or a sign: "O" and the counter restarts at 0
    a.ListText = "ORG  " + listed;
    return to - a.LocationCounter;
}

// Sets the value of the label on its line in pass 1; pass 2 finds the same
// value again or marks the difference.
int equ(SourceAssembly& a) {
    const std::string op = a.GetToken();
    if (IsStatementEnd(op)) return a.OperandError("EQU", {op});
    const std::string listed = a.ListedOperand(op);
    int32_t v = 0;
    const bool good = target(a, op, true, v);
    if (const std::size_t colon = a.ListLabel.find(':'); colon != std::string::npos) {
        a.ListLabel[colon] = ' ';
    }
    a.ListText = "EQU  " + listed;
    const std::string& label = a.StatementLabel();
    if (label.empty()) {
        a.SetError(error_letter::kNoLabel);
    } else if (good) {
        const auto value = static_cast<uint16_t>(v & 0xFFFF);
        if (!a.Placing()) {
            a.Symbols().SetValue(label, value);
        } else if (a.Symbols().Find(label) != value) {
            a.SetError(error_letter::kPhase);
        }
    }
    return 0;
}

int ds(SourceAssembly& a) {
    const std::string op = a.GetToken();
    if (IsStatementEnd(op)) return a.OperandError("DS", {op});
    a.ListText = "DS   " + a.ListedOperand(op);
    return a.Value(op);  // a label is no count: 0 and "N"
}

int brk(SourceAssembly& a) {
    if (a.LocationCounter > 0xFFFF) {
        // Past the end of memory no fetch can reach it: no breakpoint.
        a.SetError(error_letter::kAddress);
    } else if (a.Placing() && a.machine()) {
        bool refused = false;
        a.machine()->frame.breakPoints.ToggleBreakPoint(a.LocationCounter, &refused);
        if (refused) a.SetError(error_letter::kBreakPoint);
    }
    // The BRK's line end, and empty lines after it, list nothing.
    while (std::string_view(a.GetToken()) == "_EOL") {
    }
    a.PushToken();
    return 0;
}

// DB (width 1) and DW (width 2): operands up to the end of the statement,
// four bytes a listing line; full lines are printed on their own.
int data(SourceAssembly& a, int width) {
    const char* const head = width == 1 ? "DB   " : "DW   ";
    int count = 0;  // bytes on the current line
    const auto add = [&](uint16_t v, std::string_view listed) {
        a.ListText += count == 0 ? head : ",";
        a.ListText += listed;
        if (width == 1) {
            a.ListBytes.add(static_cast<uint8_t>(v));
        } else {
            a.ListBytes.addWord(v);
        }
        count += width;
        if (count == 4) {
            a.PrintFullLine();
            count = 0;
        }
    };
    for (bool first = true;; first = false) {
        const std::string op = a.GetToken();
        if (IsStatementEnd(op)) {
            // Not a single operand: missing, as for every other statement.
            if (first) return a.OperandError(width == 1 ? "DB" : "DW", {op});
            a.PushToken();
            break;
        }
        const char c = op[0];
        if (isDigit(c)) {
            const std::string listed = a.ListedOperand(op);
            add(width == 1 ? a.ByteHex(op) : a.WordHex(op), listed);
        } else if (isLetter(c)) {
            add(width == 1 ? a.LabelByte(op) : a.LabelWord(op), UpperCase(op));
        } else if (c == '"' && width == 1) {
            // Without its closing quote the string ran to the line end.
            const bool closed = op.size() >= 2 && op.back() == '"';
            const std::string_view chars =
                std::string_view(op).substr(1, op.size() - (closed ? 2 : 1));
            for (const char ch : chars) {
                const char quoted[] = {'"', ch, '"'};
                add(static_cast<unsigned char>(ch), std::string_view(quoted, 3));
            }
        } else {
            // A sign, "$", an apostrophe (and for DW a string) places nothing.
            a.SetError(error_letter::kOperand);
        }
    }
    return count;
}

}  // namespace

int AssembleDirective(SourceAssembly& a, std::string_view mnemonic) {
    const std::string m = UpperCase(mnemonic);
    if (m == "ORG") return org(a);
    if (m == "EQU") return equ(a);
    if (m == "DS") return ds(a);
    if (m == "BRK") return brk(a);
    if (m == "DB") return data(a, 1);
    if (m == "DW") return data(a, 2);
    return 0;
}

}  // namespace corvalis
