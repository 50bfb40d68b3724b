#include <gtest/gtest.h>

#include <cstdint>

#include "devices/ChainProperty.h"

namespace corvalis {
namespace {

// Random sequences of requests, acknowledges, returns, withdrawals, resets,
// closes and moves over two to four chips: the chain keeps its rules after
// every step and drains at the end. The seeds are fixed, so a failure names
// the seed and the steps that lead to it; the longer run is in
// tests/devices/full/.
TEST(ChainProperty, RandomSequencesKeepTheChainsRules) {
    constexpr uint32_t kSequences = 1000;
    constexpr int kSteps = 80;
    for (uint32_t seed = 1; seed <= kSequences; ++seed) {
        const std::string broken = chain_property::Sequence(seed).Run(kSteps);
        ASSERT_EQ(broken, "") << "seed " << seed;
    }
}

}  // namespace
}  // namespace corvalis
