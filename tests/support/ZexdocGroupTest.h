#pragma once

// One ZEXDOC group a test: the fast tier and the full run instantiate it with
// their groups, so a failing group names itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ZexdocHarness.h"

namespace corvalis::zexdoc {

class ZexdocGroup : public ::testing::TestWithParam<int> {};

inline std::string GroupName(const ::testing::TestParamInfo<int>& info) {
    return std::string(kGroupLabels[info.param]);
}

TEST_P(ZexdocGroup, ReportsOK) {
    std::string why;
    const auto image = LoadProgram(&why);
    if (!image) GTEST_SKIP() << why;
    const int group = GetParam();
    const int groups[] = {group};
    auto m = std::make_unique<Machine>();
    Prepare(*m, BuildMemory(*image, groups));
    const RunResult result = RunProgram(*m);
    EXPECT_FALSE(result.stoppedByBusack)
        << kGroupLabels[group] << ": the processor stopped at PC " << m->regs.PC() << " after "
        << result.instructions << " instructions\n"
        << result.output;
    EXPECT_TRUE(GroupPassed(result.output)) << kGroupLabels[group] << ":\n" << result.output;
}

}  // namespace corvalis::zexdoc
