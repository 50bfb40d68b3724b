/*
 * Runs a simulated Z80 a phase at a time and checks how interrupts, NMI, HALT, Bus Req and Reset
 * cut into a run. An instruction takes two phases, a fetch and an execution. A request is accepted
 * at the end of the execution, and the next phase both vectors and fetches from the new address,
 * so a test of vectoring calls instruction(), checks the acceptance, then calls phase() and checks
 * FetchedAddress, SP and the pushed word. The later tests drive the same phases through clicks and
 * timer ticks.
 */
#include <gtest/gtest.h>

#include "runcontrol/RunFixture.h"

namespace corvalis {
namespace {

constexpr int32_t kCode = 0x1000;
constexpr int32_t kStack = 0x8000;

// The word a push left at SP.
int pushedWord(const Machine& m) {
    return m.ram.word(m.regs.SP());
}

// IMFa and IMFb together choose the mode: with IMFa clear it is mode 0 whatever IMFb holds, IMFa
// alone is mode 1, and both set is mode 2.
void setMode(Machine& m, bool a, bool b) {
    m.regs.SetIMFa(a);
    m.regs.SetIMFb(b);
}

// --- interrupt acceptance and vectoring ----------------------------------------

TEST(Interrupt, EachModeAcknowledgesTheDeviceAndVectorsAsItSays) {
    // The NOP at 1000H runs first, so the return address is 1001H. Mode 0 just goes on fetching
    // there. Mode 2 joins I = 20H and the vector 11H into 2011H, where the bytes 67H 45H, low byte
    // first, give 4567H.
    const struct {
        bool imfa, imfb;
        int pc;  // after the vectoring fetch has fetched
        bool push;
        const char* why;
    } cases[] = {
        {false, false, 0x1001, false, "mode 0: no push, no jump"},
        {false, true, 0x1001, false, "IMFa clear, IMFb set is mode 0"},
        {true, false, 0x0038, true, "mode 1: RST 38H"},
        {true, true, 0x4567, true, "mode 2: the word at I x 256 + vector"},
    };
    for (auto& c : cases) {
        RunFixture f;
        FakeChainDevice device;
        device.vector = 0x11;
        f.program(kCode, {0x00, 0x00});
        f.load(0x2011, {0x67, 0x45});
        f.m.regs.SetRegI(0x20);
        f.m.regs.SetRegSP(kStack);
        f.m.regs.SetIFF1(true);
        f.m.regs.SetIFF2(true);
        setMode(f.m, c.imfa, c.imfb);
        f.requestFrom(device, 3);

        f.instruction();
        EXPECT_TRUE(f.m.run.INTAccepted()) << c.why;
        EXPECT_FALSE(f.m.regs.IFF1()) << c.why;
        EXPECT_FALSE(f.m.regs.IFF2()) << c.why << ": accepting an interrupt clears IFF2 too";
        EXPECT_TRUE(f.m.regs.lamp(Lamp::INT)) << c.why;
        EXPECT_EQ(device.acknowledged, 0) << c.why << ": not before the vectoring";

        f.phase();
        EXPECT_EQ(device.acknowledged, 1) << c.why << ": acknowledged in every mode";
        EXPECT_TRUE(device.underService) << c.why;
        EXPECT_FALSE(f.m.regs.INTPending()) << c.why;
        EXPECT_FALSE(f.m.run.INTAccepted()) << c.why;
        EXPECT_EQ(f.m.run.FetchedAddress(), c.pc) << c.why;
        EXPECT_EQ(f.m.regs.SP(), c.push ? kStack - 2 : kStack) << c.why;
        if (c.push) {
            EXPECT_EQ(pushedWord(f.m), 0x1001) << c.why;
        }
    }
}

// With no device requesting at the acknowledge, the vector reads as FFH: the word at 20FFH holds
// 34H 12H, so the fetch is at 1234H. The return address is pushed all the same.
TEST(Interrupt, ModeTwoWithNoDeviceLeftReadsAnOpenBus) {
    RunFixture f;
    FakeChainDevice device;
    f.program(kCode, {0x00});
    f.load(0x20FF, {0x34, 0x12});
    f.m.regs.SetRegI(0x20);
    f.m.regs.SetRegSP(kStack);
    f.m.regs.SetIFF1(true);
    setMode(f.m, true, true);
    f.requestFrom(device, 5);
    f.instruction();
    device.pending = false;  // withdrawn before the acknowledge
    f.phase();
    EXPECT_EQ(f.m.run.FetchedAddress(), 0x1234) << "vector byte FFH";
    EXPECT_EQ(device.acknowledged, 0);
    EXPECT_EQ(pushedWord(f.m), 0x1001);
}

// The lower slot wins, not the earlier request: slot 60 is filled before slot 7. The quiet device
// in slot 1 has nothing pending and must be passed over. Vector 10H leads through 3010H to 5000H,
// 20H through 3020H to 6000H.
TEST(Interrupt, TheFirstRequestingSlotIsAcknowledged) {
    RunFixture f;
    FakeChainDevice quiet, first, second;
    first.vector = 0x10;
    second.vector = 0x20;
    f.program(kCode, {0x00});
    f.load(0x3010, {0x00, 0x50});
    f.load(0x3020, {0x00, 0x60});
    f.m.regs.SetRegI(0x30);
    f.m.regs.SetRegSP(kStack);
    f.m.regs.SetIFF1(true);
    setMode(f.m, true, true);
    f.m.frame.SetPriority(1, &quiet);
    f.requestFrom(second, 60);
    f.requestFrom(first, 7);
    f.instruction();
    f.phase();
    EXPECT_EQ(f.m.run.FetchedAddress(), 0x5000);
    EXPECT_EQ(first.acknowledged, 1);
    EXPECT_EQ(second.acknowledged, 0);
    EXPECT_EQ(quiet.acknowledged, 0);
}

// The request stands before EI runs, so what delays it is the rule that EI holds acceptance back
// for one instruction. The pushed 1002H is the address after both EI and the NOP.
TEST(Interrupt, TheInstructionAfterEIRunsFirst) {
    RunFixture f;
    FakeChainDevice device;
    f.program(kCode, {0xFB, 0x00, 0x00});  // EI; NOP
    setMode(f.m, true, false);
    f.m.regs.SetRegSP(kStack);
    f.requestFrom(device, 1);
    f.instruction();
    EXPECT_TRUE(f.m.regs.IFF1());
    EXPECT_FALSE(f.m.run.INTAccepted()) << "not after EI itself";
    f.instruction();
    EXPECT_TRUE(f.m.run.INTAccepted()) << "after the NOP that follows it";
    f.phase();
    EXPECT_EQ(pushedWord(f.m), 0x1002);
}

TEST(Interrupt, AcceptanceNeedsIFF1) {
    RunFixture f;
    FakeChainDevice device;
    f.program(kCode, {0xF3, 0x00, 0x00});  // DI; NOP
    f.m.regs.SetIFF1(true);
    f.requestFrom(device, 1);
    f.instruction();
    f.instruction();
    EXPECT_FALSE(f.m.run.INTAccepted());
    EXPECT_TRUE(f.m.regs.INTPending()) << "the request waits";
}

// --- NMI -----------------------------------------------------------------------

TEST(Nmi, IsAcceptedWhateverIFF1AndKeepsIFF2) {
    RunFixture f;
    f.program(kCode, {0x00, 0x00});
    f.m.regs.SetRegSP(kStack);
    f.m.regs.SetIFF1(false);
    f.m.regs.SetIFF2(true);
    f.m.run.NMI_Click();
    f.m.run.NMI_Click();  // twice before acceptance: one NMI
    EXPECT_TRUE(f.m.regs.lamp(Lamp::NMI));
    f.instruction();
    EXPECT_TRUE(f.m.run.NMIAccepted());
    EXPECT_TRUE(f.m.regs.IFF2());
    f.phase();
    EXPECT_EQ(f.m.run.FetchedAddress(), 0x0066);
    EXPECT_EQ(f.m.regs.SP(), kStack - 2);
    EXPECT_EQ(pushedWord(f.m), 0x1001);
    EXPECT_FALSE(f.m.run.NMIPending());
    EXPECT_FALSE(f.m.run.NMIAccepted());
}

TEST(Nmi, ComesBeforeAnInterruptInTheSamePhase) {
    RunFixture f;
    FakeChainDevice device;
    f.program(kCode, {0x00});
    f.m.regs.SetRegSP(kStack);
    f.m.regs.SetIFF1(true);
    f.m.regs.SetIFF2(true);
    setMode(f.m, true, false);
    f.requestFrom(device, 1);
    f.m.run.NMI_Click();
    f.instruction();
    EXPECT_TRUE(f.m.run.NMIAccepted());
    EXPECT_FALSE(f.m.run.INTAccepted()) << "the NMI has just cleared IFF1";
    EXPECT_TRUE(f.m.regs.IFF2()) << "kept for RETN";
}

// An NMI handler does not shut out further NMIs. The first push leaves SP at 7FFEH; the second NMI
// is accepted once the NOP at 0066H has executed, and pushes 0067H, so SP ends at 7FFCH.
TEST(Nmi, APressInsideTheHandlerIsAcceptedAgain) {
    RunFixture f;
    f.program(kCode, {0x00});
    f.load(0x0066, {0x00, 0x00});
    f.m.regs.SetRegSP(kStack);
    f.m.run.NMI_Click();
    f.instruction();
    f.phase();  // vectored: NOP at 0066H fetched
    f.m.run.NMI_Click();
    f.phase();
    EXPECT_TRUE(f.m.run.NMIAccepted());
    f.phase();
    EXPECT_EQ(f.m.regs.SP(), kStack - 4);
    EXPECT_EQ(pushedWord(f.m), 0x0067);
}

// --- HALT ----------------------------------------------------------------------

TEST(Halt, AnAcceptedInterruptOrNmiPushesTheAddressAfterTheHalt) {
    // PC stays on the HALT while it waits, so the acceptance has to step past it. Were 1000H
    // pushed, the return from the handler would halt again.
    for (bool nmi : {false, true}) {
        RunFixture f;
        FakeChainDevice device;
        f.program(kCode, {0x76});
        f.m.regs.SetRegSP(kStack);
        f.m.regs.SetIFF1(true);
        setMode(f.m, true, false);
        f.instruction();
        f.instruction();
        ASSERT_TRUE(f.m.regs.lamp(Lamp::Halt));
        if (nmi) {
            f.m.run.NMI_Click();
        } else {
            f.requestFrom(device, 1);
        }
        f.instruction();
        EXPECT_FALSE(f.m.regs.lamp(Lamp::Halt)) << nmi;
        f.phase();
        EXPECT_EQ(f.m.run.FetchedAddress(), nmi ? 0x0066 : 0x0038) << nmi;
        EXPECT_EQ(pushedWord(f.m), 0x1001) << nmi << ": the address after the HALT";
    }
}

TEST(Halt, TheEIHaltWaitGoesOnAfterTheHandler) {
    RunFixture f;
    FakeChainDevice device;
    f.program(kCode, {0xFB, 0x76, 0x3E, 0x55, 0x18, 0xFE});  // EI; HALT; LD A,55H; JR $
    f.load(0x0038, {0xFB, 0xED, 0x4D});                      // EI; RETI
    f.m.regs.SetRegSP(kStack);
    setMode(f.m, true, false);
    for (int k = 0; k < 4; ++k) f.instruction();
    EXPECT_EQ(f.m.regs.PC(), 0x1001) << "waiting on the HALT";
    f.requestFrom(device, 2);
    // The eight are the HALT that accepts, EI and RETI in the handler, LD A, and four turns of JR
    // $, which spins in place so that spare steps do no harm.
    for (int k = 0; k < 8; ++k) f.instruction();
    EXPECT_EQ(f.m.regs.A(), 0x55);
    EXPECT_FALSE(device.underService) << "RETI released it";
    EXPECT_EQ(f.m.regs.SP(), kStack);
}

// Mode 0 neither pushes nor jumps, so leaving the HALT shows in the next fetch: it is at 1001H
// instead of at 1000H again.
TEST(Halt, ModeZeroAcceptanceAlsoLeavesTheHalt) {
    RunFixture f;
    FakeChainDevice device;
    f.program(kCode, {0x76, 0x00});
    f.m.regs.SetIFF1(true);
    f.requestFrom(device, 1);
    f.instruction();
    f.phase();
    EXPECT_EQ(f.m.run.FetchedAddress(), 0x1001);
    EXPECT_EQ(device.acknowledged, 1);
}

// --- Bus Req ---------------------------------------------------------------------

TEST(BusRequest, AfterPowerOnReleasesTheBusAndRunsFromZero) {
    auto m = std::make_unique<Machine>();
    m->run.PowerOn();
    m->ram.poke(0, 0x3C);  // INC A
    m->run.BusRequest_Click();
    EXPECT_FALSE(m->Busack());
    EXPECT_TRUE(m->run.TimerEnabled()) << "the slider stands at 0";
    m->run.TimerTick();
    m->run.TimerTick();
    EXPECT_EQ(m->regs.A(), 1);
    EXPECT_EQ(m->regs.PC(), 1);
}

// LD A,05H is fetched but not executed at the click, so the click itself runs the execution phase.
// Granting the bus at once would leave the instruction half done.
TEST(BusRequest, BetweenPhasesFinishesTheInstructionThenGrants) {
    RunFixture f;
    f.program(kCode, {0x3E, 0x05, 0x00});
    f.phase();
    f.m.run.BusRequest_Click();
    EXPECT_EQ(f.m.regs.A(), 5);
    EXPECT_EQ(f.m.regs.PC(), 0x1002);
    EXPECT_TRUE(f.m.run.FetchPhase());
    EXPECT_TRUE(f.m.Busack());
    EXPECT_FALSE(f.m.run.SingleStepEnabled());
    // A phase run here would fetch the NOP at 1002H, so an unchanged 1000H shows that neither the
    // step nor the tick got through.
    f.m.run.SingleStep_Click();
    f.m.run.TimerTick();
    EXPECT_EQ(f.m.run.FetchedAddress(), 0x1000) << "held: the window runs no phase";
}

// An unhandled opcode grants the bus by itself, as the timer run in the next test shows. A click
// that inverted BUSACK after running the phase would take that grant back; working from the
// earlier value keeps it.
TEST(BusRequest, AnUnhandledOpcodeItFinishesLeavesTheBusGranted) {
    RunFixture f;
    f.program(kCode, {0xED, 0x00, 0x3C});
    f.phase();
    f.m.run.BusRequest_Click();
    EXPECT_TRUE(f.m.Busack()) << "set from BUSACK as it was at the click";
    EXPECT_EQ(f.m.regs.PC(), 0x1002);
    f.m.run.BusRequest_Click();
    EXPECT_FALSE(f.m.Busack()) << "the next click releases it";
    EXPECT_TRUE(f.m.run.SingleStepEnabled()) << "slider at 25";
    f.instruction();
    EXPECT_EQ(f.m.regs.A(), 1) << "the run goes on after the unhandled bytes";
}

TEST(BusRequest, AnUnhandledOpcodeInARunStopsTheTimer) {
    RunFixture f;
    f.program(kCode, {0x00, 0xED, 0x00, 0x00});
    f.m.run.SetSpeed(0);
    // Two ticks go to the NOP and two to ED 00. The last two must do nothing, or the NOP at 1003H
    // would move PC to 1004H.
    for (int k = 0; k < 6; ++k) f.m.run.TimerTick();
    EXPECT_TRUE(f.m.Busack());
    EXPECT_FALSE(f.m.run.TimerEnabled());
    EXPECT_EQ(f.m.regs.PC(), 0x1003);
    EXPECT_TRUE(f.m.run.FetchPhase());
}

// After two ticks the NOP is done and the interrupt is accepted but not yet vectored. Reset must
// drop that acceptance, or the next tick would acknowledge the device instead of fetching the INC
// A at 0.
TEST(Reset, MidRunStartsAgainFromZero) {
    RunFixture f;
    FakeChainDevice device;
    f.load(0, {0x3C});
    f.program(kCode, {0x00, 0x00});
    f.m.regs.SetIFF1(true);
    f.requestFrom(device, 1);
    f.m.run.SetSpeed(0);
    f.m.run.TimerTick();
    f.m.run.TimerTick();
    ASSERT_TRUE(f.m.run.INTAccepted());
    f.m.run.Reset_Click();
    EXPECT_FALSE(f.m.run.INTAccepted());
    EXPECT_TRUE(f.m.run.TimerEnabled());
    f.m.run.TimerTick();
    f.m.run.TimerTick();
    EXPECT_EQ(f.m.regs.A(), 1);
    EXPECT_EQ(f.m.regs.PC(), 1);
    EXPECT_EQ(device.acknowledged, 0) << "Reset dropped the accepted interrupt";
}

}  // namespace
}  // namespace corvalis
