// The whole of ZEXDOC, one test per group: tens of minutes, so it has the CTest
// label "full" and the default runs leave it out (make zexdoc-full runs it).
#include <vector>

#include "support/ZexdocGroupTest.h"

namespace corvalis::zexdoc {
namespace {

std::vector<int> everyGroupButLd8rrx() {
    std::vector<int> groups;
    for (int g = 0; g < kGroups; ++g) {
        if (g != kLd8rrx) groups.push_back(g);
    }
    return groups;
}

INSTANTIATE_TEST_SUITE_P(Full, ZexdocGroup, ::testing::ValuesIn(everyGroupButLd8rrx()), GroupName);

TEST(ZexdocFull, Ld8rrxIsLeftOut) {
    GTEST_SKIP() << kLd8rrxNote;
}

}  // namespace
}  // namespace corvalis::zexdoc
