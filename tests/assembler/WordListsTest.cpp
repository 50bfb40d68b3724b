#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "assembler/WordLists.h"

namespace corvalis {
namespace {

// IsMnemonic answers from the dispatch table; MnemonicList is the list the
// words are known by. They must hold the same words: every word of up to four
// letters (the longest mnemonic has four) is a mnemonic exactly when the list
// holds it.
TEST(WordLists, IsMnemonicAcceptsExactlyTheWordsOfMnemonicList) {
    int listed = 0;
    for (std::size_t from = 1; from < MnemonicList.size(); ++from) {
        const std::size_t to = MnemonicList.find('/', from);
        const std::string_view word = MnemonicList.substr(from, to - from);
        EXPECT_TRUE(IsMnemonic(word)) << word;
        std::string lower(word);
        for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
        EXPECT_TRUE(IsMnemonic(lower)) << lower;
        EXPECT_EQ(FindEncoder(word) != nullptr, word != "END")
            << word << ": every directive and instruction but END has an encoder";
        ++listed;
        from = to;
    }
    EXPECT_EQ(listed, 75);

    std::string word;
    int accepted = 0;
    const auto every = [&](auto& self, std::size_t length) -> void {
        if (word.size() == length) {
            const bool listedHere = MnemonicList.find("/" + word + "/") != std::string_view::npos;
            if (IsMnemonic(word) != listedHere) ADD_FAILURE() << word;
            if (listedHere) ++accepted;
            return;
        }
        for (char c = 'A'; c <= 'Z'; ++c) {
            word.push_back(c);
            self(self, length);
            word.pop_back();
        }
    };
    for (std::size_t length = 1; length <= 4; ++length) every(every, length);
    EXPECT_EQ(accepted, 75);
    EXPECT_FALSE(IsMnemonic("")) << "the empty word";
    EXPECT_FALSE(IsMnemonic("LDIRX")) << "longer than any mnemonic";
}

}  // namespace
}  // namespace corvalis
