#include "assembler/Expression.h"

#include <cstdint>
#include <optional>

#include "assembler/NumberValue.h"
#include "assembler/SourceAssembly.h"

namespace corvalis {

namespace {

// Nested groups deeper than this are not computed (their numbers go bad),
// so no text can exhaust the stack.
constexpr int kMaxDepth = 64;

bool isOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/';
}

// The index of the parenthesis that closes the one at open, or npos.
std::size_t partner(std::string_view t, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i] == '(') ++depth;
        if (t[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// One operator applied to its two operands: a * b, a / b rounded toward minus
// infinity, a + b or a - b. Empty for a division by zero and for a result
// outside 32 bits signed.
std::optional<int64_t> ApplyOperator(int64_t a, char op, int64_t b) {
    int64_t v = 0;
    switch (op) {
        case '*': v = a * b; break;
        case '/':
            if (b == 0) return std::nullopt;
            v = floorDiv(a, b);
            break;
        case '+': v = a + b; break;
        default: v = a - b; break;
    }
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return v;
}

class Flat {
public:
    Flat(SourceAssembly& a, std::string_view t) : a_(a), t_(t) {}

    // The sum of products over the whole text.
    int64_t evaluate() {
        int64_t sum = product();
        while (!failed_ && pos_ < t_.size()) {
            const char op = t_[pos_++];
            sum = apply(sum, op, product());
        }
        return failed_ ? 0 : sum;
    }
    bool failed() const { return failed_; }

private:
    int64_t product() {
        int64_t p = operand();
        while (!failed_ && pos_ < t_.size() && (t_[pos_] == '*' || t_[pos_] == '/')) {
            const char op = t_[pos_++];
            p = apply(p, op, operand());
        }
        return p;
    }

    // An optional sign and the characters up to the next operator.
    int64_t operand() {
        bool negative = false;
        if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) {
            // A sign only where an operand begins; at the start "*5" is 0*5.
            negative = t_[pos_] == '-';
            ++pos_;
        }
        const std::size_t begin = pos_;
        while (pos_ < t_.size() && !isOperator(t_[pos_])) ++pos_;
        const std::string_view text = t_.substr(begin, pos_ - begin);
        int64_t v = 0;
        if (!text.empty()) {
            const char first = text[0] >= 'a' && text[0] <= 'z' ? text[0] - 32 : text[0];
            if (first >= 'A' && first <= 'Z') {
                v = a_.LabelWord(text);
            } else {
                v = a_.Value(text);
            }
        }
        return negative ? -v : v;
    }

    int64_t apply(int64_t lhs, char op, int64_t rhs) {
        const std::optional<int64_t> v = ApplyOperator(lhs, op, rhs);
        if (!v) failed_ = true;
        return v.value_or(0);
    }

    SourceAssembly& a_;
    std::string_view t_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

std::string evaluate(SourceAssembly& a, std::string_view text, int depth) {
    if (depth > kMaxDepth) {
        a.SetError(error_letter::kNumber);
        return "0";
    }
    bool wrapped = false;
    if (!text.empty() && text[0] == '(' && partner(text, 0) == text.size() - 1) {
        text = text.substr(1, text.size() - 2);
        wrapped = true;
    }
    std::string flat(text);
    if (const std::size_t open = flat.find('('); open != std::string::npos) {
        const std::size_t close = partner(flat, open);
        if (close != std::string::npos) {
            const std::string inner =
                evaluate(a, std::string_view(flat).substr(open + 1, close - open - 1), depth + 1);
            flat.replace(open, close - open + 1, inner);
        }
    }
    Flat f(a, flat);
    const int64_t v = f.evaluate();
    if (f.failed()) a.SetError(error_letter::kNumber);
    std::string result = std::to_string(v);
    return wrapped ? "(" + result + ")" : result;
}

}  // namespace

std::string EvaluateExpression(SourceAssembly& a, std::string_view text) {
    return evaluate(a, text, 0);
}

}  // namespace corvalis
