#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "devices/ChainProperty.h"

namespace corvalis {
namespace {

// The long run of the chain's random sequences: more seeds and longer
// sequences than the normal suite's. CORVALIS_CHAIN_SEQUENCES sets how many.
TEST(ChainPropertyFull, RandomSequencesKeepTheChainsRules) {
    uint32_t sequences = 100000;
    if (const char* n = std::getenv("CORVALIS_CHAIN_SEQUENCES")) {
        sequences = static_cast<uint32_t>(std::strtoul(n, nullptr, 10));
    }
    constexpr int kSteps = 200;
    for (uint32_t seed = 1; seed <= sequences; ++seed) {
        const std::string broken = chain_property::Sequence(0x9E3779B9u ^ seed).Run(kSteps);
        ASSERT_EQ(broken, "") << "seed " << (0x9E3779B9u ^ seed);
    }
}

}  // namespace
}  // namespace corvalis
