// The processor's whole state after every instruction of the start of each
// ZEXDOC group, folded into one hash a group and compared with the hashes
// recorded from this core. ZEXDOC itself checks only the documented flags
// and only at the end of a group; this catches any change in F bits 5 and 3,
// the P/V letters, the lamps, the refreshes and what an attached view is told.
// The same trace must come out with the windows' views attached and without.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "runcontrol/RunView.h"
#include "support/ZexdocHarness.h"

namespace corvalis::zexdoc {
namespace {

constexpr int kInstructionsPerGroup = 30000;
constexpr int kRegs = static_cast<int>(Reg::FtPVLetter) + 1;
constexpr int kLamps = static_cast<int>(Lamp::Busack) + 1;

class Fnv {
public:
    void add(uint64_t v) {
        for (int k = 0; k < 8; ++k) {
            h_ ^= (v >> (8 * k)) & 0xFF;
            h_ *= 0x100000001B3ull;
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

// Keeps the value of each register as it read when the view was last told of
// it: after a phase that must be the register file's value, or a write went
// untold.
struct LastSeenView : RegisterView {
    const RegisterFile* regs = nullptr;
    std::array<int, kRegs> seen{};
    std::array<bool, kLamps> lamps{};
    int told = 0;
    void RegisterChanged(Reg reg) override {
        seen[static_cast<int>(reg)] = regs->value(reg);
        ++told;
    }
    void LampChanged(Lamp lamp) override {
        lamps[static_cast<int>(lamp)] = regs->lamp(lamp);
        ++told;
    }
    void InPortChanged() override { ++told; }
    void OutPortChanged() override { ++told; }
};

struct QuietRunView : RunView {
    void TimerChanged() override {}
    void SingleStepChanged(bool) override {}
    void SpeedChanged() override {}
    void CurrentInstructionChanged() override {}
    void BreakBeforeChanged() override {}
};

// A Memory window showing all of RAM, so every refresh redraws it.
struct WholeMemoryPage : MemoryView {
    int redraws = 0;
    int Start() const override { return 0; }
    int PageLines() const override { return 4096; }
    void RedrawMemoryEditor() override { ++redraws; }
};

struct Trace {
    uint64_t hash = 0;
    int redraws = 0;    // Memory window redraws, with the views attached
    std::string fault;  // the first instruction whose state a view missed
};

Trace TraceGroup(std::span<const uint8_t> image, int group, bool withViews) {
    const int groups[] = {group};
    auto m = std::make_unique<Machine>();
    Prepare(*m, BuildMemory(image, groups));
    LastSeenView view;
    QuietRunView runView;
    WholeMemoryPage page;
    if (withViews) {
        view.regs = &m->regs;
        for (int k = 0; k < kRegs; ++k) view.seen[k] = m->regs.value(static_cast<Reg>(k));
        for (int k = 0; k < kLamps; ++k) view.lamps[k] = m->regs.lamp(static_cast<Lamp>(k));
        m->regs.attachView(&view);
        m->run.attachView(&runView);
        m->attachMemoryView(&page);
        m->frame.MemoryFormVisible = true;
    }
    Trace trace;
    Fnv fnv;
    std::string output;
    for (int n = 0; n < kInstructionsPerGroup && m->regs.PC() != 0 && !m->Busack(); ++n) {
        if (m->regs.PC() == kBdos) ServeBdos(*m, output);
        m->run.ClockStep();
        m->run.ClockStep();
        for (int k = 0; k < kRegs; ++k) {
            const int v = m->regs.value(static_cast<Reg>(k));
            fnv.add(static_cast<uint64_t>(v));
            if (withViews && view.seen[k] != v && trace.fault.empty()) {
                trace.fault = "instruction " + std::to_string(n) + ": register " +
                              std::to_string(k) + " untold";
            }
        }
        for (int k = 0; k < kLamps; ++k) {
            const bool on = m->regs.lamp(static_cast<Lamp>(k));
            fnv.add(on);
            if (withViews && view.lamps[k] != on && trace.fault.empty()) {
                trace.fault =
                    "instruction " + std::to_string(n) + ": lamp " + std::to_string(k) + " untold";
            }
        }
        fnv.add(m->regs.INTPending());
        fnv.add(static_cast<uint64_t>(m->run.FetchedAddress()));
        fnv.add(static_cast<uint64_t>(m->run.InstructionLength()));
    }
    for (uint8_t byte : m->ram.bytes()) fnv.add(byte);
    fnv.add(output.size());
    trace.hash = fnv.value();
    trace.redraws = page.redraws;
    return trace;
}

struct Recorded {
    std::string_view group;
    uint64_t hash;  // the state after every instruction, then RAM and the output
    int redraws;
};

// Recorded from this core; every group in the program's order.
constexpr Recorded kRecorded[] = {
    {"adc16", 0x9380c563c406f0eaull, 5144},   {"add16", 0x007c83f990eb3ab1ull, 5139},
    {"add16x", 0x38c538e5c6483ef9ull, 5138},  {"add16y", 0x896ffe67d88350cdull, 5138},
    {"alu8i", 0x266bfba44be1dee9ull, 5113},   {"alu8r", 0xb386bb3d104b3fc7ull, 5186},
    {"alu8rx", 0x391221ec59269281ull, 5119},  {"alu8x", 0x01a6b6d8ef4cb2daull, 4919},
    {"bitx", 0x5847813c91b24d9dull, 4994},    {"bitz80", 0x5be94e781fbc4f14ull, 5183},
    {"cpd1", 0x97279e023efcc594ull, 4996},    {"cpi1", 0x9012a99c35abd11cull, 4991},
    {"daa", 0x39cf95d712ca5249ull, 5092},     {"inca", 0xe9cc6dbb8e3aa4a0ull, 5064},
    {"incb", 0x1c249a1289381738ull, 5064},    {"incbc", 0x06b4603272d6076eull, 4957},
    {"incc", 0x545c3ecfb4fb61aeull, 5064},    {"incd", 0x9ce3de5f9fc9dde5ull, 5064},
    {"incde", 0x6c1eddadf9048442ull, 4955},   {"ince", 0xc2299ff4e520dfa5ull, 5064},
    {"inch", 0xd62fb638960eb61dull, 5064},    {"inchl", 0x4cfa2fb672f6e538ull, 4955},
    {"incix", 0x360d8f37517c6905ull, 4953},   {"inciy", 0xfc05854331784553ull, 4951},
    {"incl", 0xb912c3defeacfa1dull, 5064},    {"incm", 0xb803f8afc0adb3e7ull, 5078},
    {"incsp", 0x36f752318594fd0full, 4965},   {"incx", 0x51396b19102a1cfbull, 4992},
    {"incxh", 0xa5d1fb19d811bc21ull, 5063},   {"incxl", 0x604db3df64cf15f4ull, 5063},
    {"incyh", 0xbf58fdd61b225636ull, 5063},   {"incyl", 0x9e796cc21e201832ull, 5063},
    {"ld161", 0x5eed0265e11d41f4ull, 5119},   {"ld162", 0x80e9bdda95f56710ull, 5196},
    {"ld163", 0xc0429ffee4b32f15ull, 5197},   {"ld164", 0xdf3c296cf36c2bb3ull, 5114},
    {"ld165", 0xce328068341eefc9ull, 5164},   {"ld166", 0xf998f488a03e1419ull, 5210},
    {"ld167", 0x546c9615d138b9f6ull, 5211},   {"ld168", 0x11bc530d92594f28ull, 5160},
    {"ld16im", 0xd7bc50b1416d74e0ull, 5123},  {"ld16ix", 0x75cf53c29fc2b33dull, 5114},
    {"ld8bd", 0xfd13493e3cdfbc04ull, 5100},   {"ld8im", 0xfe1aae0e264c1890ull, 5111},
    {"ld8imx", 0xf760c6bd7d375ae4ull, 5130},  {"ld8ix1", 0x8c59b2394d858d12ull, 4908},
    {"ld8ix2", 0x3eedb5ebdb61a277ull, 4894},  {"ld8ix3", 0xc93a62ce570a20faull, 4960},
    {"ld8ixy", 0x7a93ef477d8d755dull, 4990},  {"ld8rr", 0xeea52379d6432ca8ull, 5188},
    {"ld8rrx", 0x8fe317c445b2ae4bull, 149},   {"lda", 0x6212874597256070ull, 5112},
    {"ldd1", 0x5a2553e7c3e4ad62ull, 5117},    {"ldd2", 0xeec24180ed98d01cull, 5122},
    {"ldi1", 0xa3b3aa52df59493aull, 5117},    {"ldi2", 0xda091982769e2930ull, 5122},
    {"neg", 0xa23fa3693af4ca81ull, 5148},     {"rld", 0x49ba9528430fa10bull, 5102},
    {"rot8080", 0xdf143e949a764bdeull, 5079}, {"rotxy", 0x4af591a318d20401ull, 4949},
    {"rotz80", 0xe010384c79f61755ull, 5133},  {"srz80", 0xbfe639191164346bull, 5197},
    {"srzx", 0xe2535ad34fd308a2ull, 5042},    {"st8ix1", 0xb512c9addb2e67cbull, 4969},
    {"st8ix2", 0x341e2870c294f0b7ull, 4906},  {"st8ix3", 0x648c8b05c0299abcull, 4941},
    {"stabd", 0xdfb18074684e554aull, 5141},
};
static_assert(std::size(kRecorded) == kGroups);

TEST(RegisterTrace, EveryGroupsStartMatchesTheRecordedTrace) {
    std::string why;
    const auto image = LoadProgram(&why);
    if (!image) GTEST_SKIP() << why;
    for (int group = 0; group < kGroups; ++group) {
        const Trace quiet = TraceGroup(*image, group, false);
        const Trace viewed = TraceGroup(*image, group, true);
        ASSERT_EQ(kRecorded[group].group, kGroupLabels[group]);
        EXPECT_EQ(quiet.hash, kRecorded[group].hash) << kGroupLabels[group] << ", no views";
        EXPECT_EQ(viewed.hash, kRecorded[group].hash) << kGroupLabels[group] << ", views attached";
        EXPECT_EQ(viewed.redraws, kRecorded[group].redraws) << kGroupLabels[group];
        EXPECT_EQ(viewed.fault, "") << kGroupLabels[group];
    }
}

}  // namespace
}  // namespace corvalis::zexdoc
