#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "devices/CTCObject.h"
#include "devices/DARTObject.h"
#include "devices/DeviceFixture.h"
#include "devices/PIOObject.h"

namespace corvalis {
namespace {

// --- the chips, each programmed so that its units 0 and 1 interrupt ----------

// A chip kind: how it opens (loaded, its units 0 and 1 armed to interrupt,
// their vectors from base), how unit u is made to request, the vector its
// acknowledge of unit u returns, and its Reset button.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<ChainDevice>(Machine&, int base)> open;
    std::function<void(ChainDevice&, int unit)> request;
    std::function<int(int base, int unit)> vector;
    std::function<void(ChainDevice&)> reset;
};

// Counter mode with time constant 1: every Clk/Trg pulse is a zero count.
const Kind kCTC{
    "CTC",
    [](Machine& m, int base) {
        auto d = std::make_shared<CTCObject>(m);
        d->Load();
        for (int ch = 0; ch < 2; ++ch) {
            d->ServiceIORQ_WR(ch, 0xC7);  // interrupt, counter, reset, constant follows
            d->ServiceIORQ_WR(ch, 0x01);
        }
        d->ServiceIORQ_WR(0, base);
        return d;
    },
    [](ChainDevice& d, int unit) { static_cast<CTCObject&>(d).PulseClkTrg(unit); },
    [](int base, int unit) { return base + 2 * unit; },
    [](ChainDevice& d) { static_cast<CTCObject&>(d).Reset(); },
};

// Both ports in Input mode with interrupts enabled: a strobe requests.
const Kind kPIO{
    "PIO",
    [](Machine& m, int base) {
        auto d = std::make_shared<PIOObject>(m);
        d->Load();
        for (int p = 0; p < 2; ++p) {
            d->ServiceIORQ_WR(2 + p, 0x4F);  // Input mode
            d->ServiceIORQ_WR(2 + p, base + 2 * p);
            d->ServiceIORQ_WR(2 + p, 0x83);  // interrupts enabled
        }
        return d;
    },
    [](ChainDevice& d, int unit) { d.Strobe(unit, 0x55); },
    [](int base, int unit) { return base + 2 * unit; },
    [](ChainDevice& d) { static_cast<PIOObject&>(d).Reset(); },
};

// Both channels receive with an interrupt on every character; the vector is
// not modified by the status, so both channels return it.
const Kind kDART{
    "DART",
    [](Machine& m, int base) {
        auto d = std::make_shared<DARTObject>(m);
        d->Load();
        for (int c = 0; c < 2; ++c) {
            for (int b : {0x03, DARTObject::kRxEnable, 0x01, 0x18}) d->ServiceIORQ_WR(2 + c, b);
        }
        d->ServiceIORQ_WR(3, 0x02);
        d->ServiceIORQ_WR(3, base);
        return d;
    },
    [](ChainDevice& d, int unit) { d.Strobe(unit, 'x'); },
    [](int base, int) { return base; },
    [](ChainDevice& d) { static_cast<DARTObject&>(d).Reset(); },
};

const Kind* const kKinds[] = {&kCTC, &kPIO, &kDART};

// --- the machine and its program -----------------------------------------------

// The program at 0000H, the one a Reset restarts: IM 2 with the vector table
// at 1000H, then EI and a loop. The handler of vector v, at 2000H + 16v,
// enables interrupts, counts its entries in the byte at 3100H + v, waits
// until the byte at 3000H + v is set, clears it and returns with RETI.
class ChainMachine : public DeviceFixture {
public:
    static constexpr int32_t kLoop = 0x000A;

    ChainMachine() {
        load(0x0000, {0x31, 0x00, 0xF0,  // LD SP,F000H
                      0x3E, 0x10,        // LD A,10H
                      0xED, 0x47,        // LD I,A
                      0xED, 0x5E,        // IM 2
                      0xFB,              // EI
                      0x18, 0xFE});      // JR $
        for (int v = 0; v < 0x100; v += 2) {
            const int32_t handler = 0x2000 + 16 * v;
            const int32_t count = 0x3100 + v;
            const int32_t flag = 0x3000 + v;
            load(0x1000 + v, {handler & 0xFF, handler >> 8});
            load(handler, {0xFB,                            // EI
                           0x3A, count & 0xFF, count >> 8,  // LD A,(count)
                           0x3C,                            // INC A
                           0x32, count & 0xFF, count >> 8,  // LD (count),A
                           0x3A, flag & 0xFF,  flag >> 8,   // LD A,(flag)
                           0xB7,                            // OR A
                           0x28, 0xFA,                      // JR Z,-6
                           0xAF,                            // XOR A
                           0x32, flag & 0xFF,  flag >> 8,   // LD (flag),A
                           0xED, 0x4D});                    // RETI
        }
    }

    void load(int32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) m.ram.poke(address++, b);
    }
    // Runs instructions until done says so (at most a few hundred).
    bool until(const std::function<bool()>& done) {
        for (int k = 0; k < 400; ++k) {
            if (done()) return true;
            instruction();
        }
        return done();
    }
    void instructions(int n) {
        for (int k = 0; k < n; ++k) instruction();
    }
    bool atLoop() const { return m.regs.PC() == kLoop || m.regs.PC() == kLoop + 2; }
    bool startsAndLoops() {
        return until([&] { return atLoop(); });
    }
    // The handler of vector v has counted its entry and waits for its flag.
    bool inHandler(int v) const {
        const int32_t pc = m.regs.PC();
        return pc >= 0x2000 + 16 * v + 8 && pc < 0x2000 + 16 * v + 14;
    }
    bool enters(int v) {
        return until([&] { return inHandler(v); });
    }
    // Lets the handler of v return; true once resumed holds.
    bool returns(int v, const std::function<bool()>& resumed) {
        m.ram.poke(0x3000 + v, 1);
        return until(resumed);
    }
    int entries(int v) const { return m.ram.RAM(0x3100 + v); }
};

// --- the processor's Reset -------------------------------------------------------

// A request that waits when Reset is clicked (the program has not enabled
// interrupts yet) still stands afterwards: the restarted program gets it as
// soon as it enables interrupts, and every later one too.
TEST(ChainAtProcessorReset, AWaitingRequestReachesTheRestartedProgram) {
    for (const Kind* kind : kKinds) {
        ChainMachine f;
        auto device = kind->open(f.m, 0x40);
        const int v = kind->vector(0x40, 0);
        kind->request(*device, 0);
        ASSERT_TRUE(f.m.regs.INTPending()) << kind->name;

        f.m.run.Reset_Click();
        EXPECT_TRUE(device->INTPending()) << kind->name << ": Reset leaves the device as it was";
        EXPECT_TRUE(f.m.regs.INTPending()) << kind->name << ": and the processor hears it again";
        ASSERT_TRUE(f.enters(v)) << kind->name;
        EXPECT_TRUE(device->UnitUnderService(0)) << kind->name;
        ASSERT_TRUE(f.returns(v, [&] { return f.atLoop(); })) << kind->name;
        EXPECT_FALSE(device->INTUnderService()) << kind->name;

        kind->request(*device, 0);
        ASSERT_TRUE(f.enters(v)) << kind->name << ": the next request is served too";
        EXPECT_EQ(f.entries(v), 2) << kind->name;
    }
}

// Reset inside an interrupt routine: no RETI will come for that service, so
// it ends there; what still requests, in the device or below it, reaches the
// restarted program.
TEST(ChainAtProcessorReset, AServiceInProgressEndsAndWhatWaitsIsServedAfterIt) {
    enum class Waiting { Nothing, LowerUnit, DeviceBelow };
    const struct {
        Waiting waiting;
        const char* what;
    } situations[] = {
        {Waiting::Nothing, "nothing waits"},
        {Waiting::LowerUnit, "unit 1 waits below unit 0 under service"},
        {Waiting::DeviceBelow, "the device below requests with its IEI low"},
    };
    for (const Kind* kind : kKinds) {
        for (auto& s : situations) {
            const std::string why = std::string(kind->name) + ", " + s.what;
            ChainMachine f;
            ASSERT_TRUE(f.startsAndLoops()) << why;
            auto device = kind->open(f.m, 0x40);
            auto below = kind->open(f.m, 0x80);
            const int v = kind->vector(0x40, 0);
            kind->request(*device, 0);
            ASSERT_TRUE(f.enters(v)) << why;
            ASSERT_TRUE(device->INTUnderService()) << why;
            if (s.waiting == Waiting::LowerUnit) kind->request(*device, 1);
            if (s.waiting == Waiting::DeviceBelow) kind->request(*below, 0);
            f.instructions(3);
            ASSERT_TRUE(f.inHandler(v)) << why << ": nothing interrupts the handler";

            f.m.run.Reset_Click();
            EXPECT_FALSE(device->INTUnderService()) << why;
            EXPECT_FALSE(device->UnitUnderService(0)) << why;
            EXPECT_FALSE(f.m.run.INTAccepted()) << why;
            EXPECT_EQ(f.m.regs.INTPending(), s.waiting != Waiting::Nothing) << why;

            // The restarted program is served what waited, then the unit
            // that was under service can interrupt again.
            if (s.waiting == Waiting::LowerUnit) {
                EXPECT_TRUE(device->INTPending()) << why << ": the waiting unit requests now";
                const int v1 = kind->vector(0x40, 1);
                ASSERT_TRUE(f.enters(v1)) << why;
                EXPECT_TRUE(device->UnitUnderService(1)) << why;
                ASSERT_TRUE(f.returns(v1, [&] { return f.atLoop(); })) << why;
            } else if (s.waiting == Waiting::DeviceBelow) {
                EXPECT_TRUE(below->IEI()) << why;
                const int vb = kind->vector(0x80, 0);
                ASSERT_TRUE(f.enters(vb)) << why;
                EXPECT_TRUE(below->INTUnderService()) << why;
                ASSERT_TRUE(f.returns(vb, [&] { return f.atLoop(); })) << why;
            } else {
                ASSERT_TRUE(f.startsAndLoops()) << why;
            }
            EXPECT_FALSE(device->INTUnderService()) << why;
            EXPECT_FALSE(below->INTUnderService()) << why;
            kind->request(*device, 0);
            ASSERT_TRUE(f.enters(v)) << why << ": the unit served at the Reset interrupts again";
            const bool sameVector = kind->vector(0x40, 1) == v;  // the DART's two channels
            EXPECT_EQ(f.entries(v), s.waiting == Waiting::LowerUnit && sameVector ? 3 : 2) << why;
        }
    }
}

// --- a request withdrawn before its acknowledge ------------------------------------

// Three devices of one kind: the middle one (slot 2) is under service, the
// bottom one (slot 3) requests with its IEI low, the top one (slot 1)
// requests and withdraws before the acknowledge. No device may then be
// acknowledged: the bottom one waits for the middle one's RETI.
TEST(ChainWithdrawal, TheAcknowledgeGoesToNoDeviceWhoseIEIIsLow) {
    enum class Way { Reset, Close, MoveBelow, ResetAfterAcceptance };
    const struct {
        Way way;
        const char* what;
    } ways[] = {
        {Way::Reset, "its Reset"},
        {Way::Close, "its window closes"},
        {Way::MoveBelow, "moved to slot 60"},
        {Way::ResetAfterAcceptance, "its Reset after the processor accepted the interrupt"},
    };
    for (const Kind* kind : kKinds) {
        for (auto& w : ways) {
            const std::string why = std::string(kind->name) + ", " + w.what;
            ChainMachine f;
            ASSERT_TRUE(f.startsAndLoops()) << why;
            auto top = kind->open(f.m, 0x00);
            auto middle = kind->open(f.m, 0x40);
            auto bottom = kind->open(f.m, 0x80);
            const int vm = kind->vector(0x40, 0);
            const int vb = kind->vector(0x80, 0);
            kind->request(*middle, 0);
            ASSERT_TRUE(f.enters(vm)) << why;
            kind->request(*bottom, 0);
            ASSERT_FALSE(bottom->IEI()) << why;
            ASSERT_FALSE(f.m.regs.INTPending()) << why;
            kind->request(*top, 0);
            ASSERT_TRUE(f.m.regs.INTPending()) << why;

            if (w.way == Way::ResetAfterAcceptance) {
                ASSERT_TRUE(f.until([&] { return f.m.run.INTAccepted(); })) << why;
                f.m.ram.poke(0x1100, 0x50);  // the word at 10FFH: 502FH
            }
            switch (w.way) {
                case Way::Reset:
                case Way::ResetAfterAcceptance: kind->reset(*top); break;
                case Way::Close: top->Unload(); break;
                case Way::MoveBelow:
                    top->PriorityList_Click(static_cast<int>(top->PriorityList().size()) - 1);
                    break;
            }
            EXPECT_FALSE(f.m.regs.INTPending()) << why << ": no device can be acknowledged";
            EXPECT_FALSE(bottom->IEI()) << why;

            if (w.way == Way::ResetAfterAcceptance) {
                // The acknowledge of an accepted interrupt still runs; with
                // no device to answer the bus floats.
                f.phase();
                EXPECT_FALSE(f.m.run.INTAccepted()) << why;
                EXPECT_EQ(f.m.run.FetchedAddress(), 0x502F) << why << ": vector FFH";
                EXPECT_FALSE(bottom->INTUnderService()) << why;
                EXPECT_TRUE(bottom->INTPending()) << why;
                continue;
            }
            f.instructions(5);
            EXPECT_TRUE(f.inHandler(vm)) << why;
            EXPECT_FALSE(bottom->INTUnderService()) << why;
            EXPECT_TRUE(bottom->INTPending()) << why;

            // The middle one's RETI lets the bottom one through.
            ASSERT_TRUE(f.returns(vm, [&] { return f.inHandler(vb); })) << why;
            EXPECT_FALSE(middle->INTUnderService()) << why;
            EXPECT_TRUE(bottom->INTUnderService()) << why;
            const bool stillRequesting = w.way == Way::MoveBelow;
            if (stillRequesting) {
                // Below the bottom one now, the moved device is served after it.
                const int vt = kind->vector(0x00, 0);
                ASSERT_TRUE(f.returns(vb, [&] { return f.inHandler(vt); })) << why;
                ASSERT_TRUE(f.returns(vt, [&] { return f.atLoop(); })) << why;
            } else {
                ASSERT_TRUE(f.returns(vb, [&] { return f.atLoop(); })) << why;
            }
            EXPECT_FALSE(f.m.regs.INTPending()) << why;
        }
    }
}

// --- the DART's "Reset Tx INT pending" ---------------------------------------------

// An output peripheral that takes every byte at once.
struct QuickOutput : PortPeripheral {
    void PortValue(int) override {}
    int ReadyDelayValue() const override { return 0; }
};

// Command 28H takes back the channel's transmit request that waits for its
// acknowledge, and only that: a receive request stays, as does the other
// channel's.
TEST(DARTResetTxInt, WithdrawsTheChannelsWaitingTransmitRequestOnly) {
    constexpr int kA = DARTObject::kChannelA;
    constexpr int kB = DARTObject::kChannelB;
    const struct {
        int transmitting;  // the channel whose delivery requests
        bool received;     // channel A also received a character
        int commanded;     // the channel given 28H
        bool withdrawn;
        const char* why;
    } cases[] = {
        {kA, false, kA, true, "the transmit request goes"},
        {kB, false, kB, true, "on channel B too"},
        {kA, true, kA, false, "the receive request of the channel stays"},
        {kB, false, kA, false, "the other channel's transmit request stays"},
    };
    for (auto& c : cases) {
        ChainMachine f;
        auto device = kDART.open(f.m, 0x40);
        auto& dart = static_cast<DARTObject&>(*device);
        auto below = kCTC.open(f.m, 0x80);
        dart.SetOutputPeripheral(c.transmitting, std::make_shared<QuickOutput>());
        dart.ServiceIORQ_WR(2 + c.transmitting, 0x01);
        dart.ServiceIORQ_WR(2 + c.transmitting, 0x18 | DARTObject::kTxIntEnable);
        dart.ServiceIORQ_WR(c.transmitting, 'T');
        dart.ClockTick(2);
        dart.ClockTick(2);
        ASSERT_TRUE(dart.UnitINTPending(c.transmitting)) << c.why;
        if (c.received) dart.Strobe(kA, 'R');
        kCTC.request(*below, 0);
        ASSERT_FALSE(below->IEI()) << c.why;

        dart.ServiceIORQ_WR(2 + c.commanded, DARTObject::kResetTxInt);
        EXPECT_EQ(dart.UnitINTPending(c.transmitting), !c.withdrawn) << c.why;
        EXPECT_EQ(dart.INTPending(), !c.withdrawn) << c.why;
        EXPECT_EQ(dart.INTLed(0), !c.withdrawn) << c.why;
        EXPECT_EQ(below->IEI(), c.withdrawn) << c.why << ": the chain below is free again";
        EXPECT_TRUE(f.m.regs.INTPending()) << c.why << ": a request still reaches the processor";

        // The program served next: the CTC below when the DART has nothing left.
        const int v = c.withdrawn ? kCTC.vector(0x80, 0) : kDART.vector(0x40, 0);
        ASSERT_TRUE(f.enters(v)) << c.why;
        EXPECT_EQ(dart.INTUnderService(), !c.withdrawn) << c.why;
        EXPECT_EQ(below->INTUnderService(), c.withdrawn) << c.why;
    }
}

// With nothing else requesting, the withdrawal leaves the processor nothing
// to acknowledge: the program enables interrupts and is not interrupted.
TEST(DARTResetTxInt, AWithdrawalLeavesTheProgramUninterrupted) {
    ChainMachine f;
    auto device = kDART.open(f.m, 0x40);
    auto& dart = static_cast<DARTObject&>(*device);
    dart.SetOutputPeripheral(DARTObject::kChannelA, std::make_shared<QuickOutput>());
    dart.ServiceIORQ_WR(2, 0x01);
    dart.ServiceIORQ_WR(2, DARTObject::kTxIntEnable);
    dart.ServiceIORQ_WR(0, 'T');
    dart.ClockTick(2);
    dart.ClockTick(2);
    ASSERT_TRUE(f.m.regs.INTPending());
    dart.ServiceIORQ_WR(2, DARTObject::kResetTxInt);
    EXPECT_FALSE(f.m.regs.INTPending());
    ASSERT_TRUE(f.startsAndLoops());
    f.instructions(20);
    EXPECT_TRUE(f.atLoop());
    EXPECT_EQ(f.entries(0x40), 0);
    EXPECT_TRUE(dart.IEO());
}

// Channel B under service, channel A nested above it with a transmit
// request, and B's next transmit request waiting behind its own service:
// 28H on A leaves nothing that may interrupt, so the DART no longer asks and
// the processor has nothing to acknowledge (B is not vectored again inside
// its own routine).
TEST(DARTResetTxInt, ARequestWaitingBehindItsOwnServiceKeepsNoRequestAlive) {
    constexpr int kA = DARTObject::kChannelA;
    constexpr int kB = DARTObject::kChannelB;
    ChainMachine f;
    auto device = kDART.open(f.m, 0x40);
    auto& dart = static_cast<DARTObject&>(*device);
    const auto send = [&](int channel) {
        dart.ServiceIORQ_WR(channel, 'T');
        dart.ClockTick(2);
        dart.ClockTick(2);
    };
    for (int channel : {kA, kB}) {
        dart.SetOutputPeripheral(channel, std::make_shared<QuickOutput>());
        dart.ServiceIORQ_WR(2 + channel, 0x01);
        dart.ServiceIORQ_WR(2 + channel, DARTObject::kTxIntEnable);
    }
    send(kB);
    dart.DeviceVector();
    ASSERT_TRUE(dart.UnitUnderService(kB));
    send(kA);
    ASSERT_TRUE(dart.INTPending()) << "A nests above B";
    send(kB);
    ASSERT_TRUE(dart.UnitINTPending(kB)) << "B waits behind its own service";

    dart.ServiceIORQ_WR(2 + kA, DARTObject::kResetTxInt);
    EXPECT_FALSE(dart.UnitINTPending(kA));
    EXPECT_FALSE(dart.INTPending());
    EXPECT_FALSE(f.m.regs.INTPending());
    EXPECT_TRUE(dart.UnitINTPending(kB)) << "B is served after its RETI";
}

// --- the end of a DART's service -------------------------------------------------

// A DART in slot 1 above a CTC. Channel served's interrupt is acknowledged;
// inside its routine a channel may send a byte, whose transmit request then
// waits, and the CTC may request, held back by the DART. The service ends
// with the "RETI" command (38H to channel A, the routine then returning with
// EI; RET) or with RETI; a 28H may then take a transmit request back.
// Whatever the order, the DART ends idle with its IEO high, and the CTC
// below is served from then on.
TEST(ChainServiceEnd, TheDARTEndsIdleAndTheDeviceBelowIsServed) {
    constexpr int kA = DARTObject::kChannelA;
    constexpr int kB = DARTObject::kChannelB;
    constexpr int kNone = -1;
    const struct {
        int served;          // the channel whose interrupt is served
        bool forTx;          // for a transmitted byte, else a received one
        bool interruptsOn;   // the routine enables interrupts
        int sends;           // the channel that sends a byte in the routine
        bool belowRequests;  // the CTC requests during the routine
        bool command;        // 38H ends the service, else RETI
        int resetTx;         // the channel given 28H once the service ends
        const char* why;
    } cases[] = {
        {kB, true, false, kA, false, true, kA,
         "B's Tx served, A sends, 38H, then 28H to A takes A's request back"},
        {kB, false, false, kB, false, false, kB,
         "B's Rx served, B sends, RETI with interrupts off, then 28H to B"},
        {kB, false, true, kNone, true, true, kNone,
         "38H lets the CTC's waiting request reach the processor"},
    };
    for (auto& c : cases) {
        ChainMachine f;
        auto device = kDART.open(f.m, 0x40);
        auto& dart = static_cast<DARTObject&>(*device);
        auto below = kCTC.open(f.m, 0x80);
        for (int channel : {kA, kB}) {
            dart.SetOutputPeripheral(channel, std::make_shared<QuickOutput>());
            dart.ServiceIORQ_WR(2 + channel, 0x01);
            dart.ServiceIORQ_WR(2 + channel, 0x18 | DARTObject::kTxIntEnable);
        }
        const int v = kDART.vector(0x40, 0);
        const int vb = kCTC.vector(0x80, 0);
        const int32_t routine = 0x2000 + 16 * v;
        if (!c.interruptsOn) f.m.ram.poke(routine, 0x00);  // NOP for its EI
        if (c.command) {
            f.m.ram.poke(routine + 18, 0xFB);  // EI
            f.m.ram.poke(routine + 19, 0xC9);  // RET
        }
        ASSERT_TRUE(f.startsAndLoops()) << c.why;
        if (c.forTx) {
            dart.ServiceIORQ_WR(c.served, 'T');
        } else {
            dart.Strobe(c.served, 'x');
        }
        ASSERT_TRUE(f.enters(v)) << c.why;
        ASSERT_TRUE(dart.UnitUnderService(c.served)) << c.why;
        if (c.sends != kNone) {
            dart.ServiceIORQ_WR(c.sends, 'T');
            ASSERT_TRUE(f.until([&] { return dart.UnitINTPending(c.sends); })) << c.why;
            f.instructions(3);
            ASSERT_TRUE(f.inHandler(v)) << c.why << ": interrupts are off";
        }
        if (c.belowRequests) {
            kCTC.request(*below, 0);
            ASSERT_FALSE(below->IEI()) << c.why;
            ASSERT_FALSE(f.m.regs.INTPending()) << c.why;
        }

        if (c.command) {
            dart.ServiceIORQ_WR(2 + kA, DARTObject::kReti);
            if (c.resetTx != kNone) dart.ServiceIORQ_WR(2 + c.resetTx, DARTObject::kResetTxInt);
            if (c.belowRequests) {
                EXPECT_TRUE(below->IEI()) << c.why;
                EXPECT_TRUE(f.m.regs.INTPending()) << c.why << ": the CTC's request stands";
                ASSERT_TRUE(f.enters(vb)) << c.why << ": and nests in the routine";
                ASSERT_TRUE(f.returns(vb, [&] { return f.inHandler(v); })) << c.why;
            }
            ASSERT_TRUE(f.returns(v, [&] { return f.atLoop(); })) << c.why;
        } else {
            ASSERT_TRUE(f.returns(v, [&] { return f.atLoop(); })) << c.why;
            if (c.resetTx != kNone) dart.ServiceIORQ_WR(2 + c.resetTx, DARTObject::kResetTxInt);
            f.m.regs.SetRegPC(0x0009);  // the program goes on to its EI
        }
        EXPECT_FALSE(dart.INTPending()) << c.why;
        EXPECT_FALSE(dart.INTUnderService()) << c.why;
        EXPECT_TRUE(dart.IEO()) << c.why;
        EXPECT_TRUE(below->IEI()) << c.why;

        for (int k = 0; k < 3; ++k) {
            kCTC.request(*below, 0);
            ASSERT_TRUE(f.enters(vb)) << c.why << ": the CTC's zero count " << k;
            ASSERT_TRUE(f.returns(vb, [&] { return f.atLoop(); })) << c.why;
        }
        EXPECT_EQ(f.entries(vb), c.belowRequests ? 4 : 3) << c.why;
        EXPECT_EQ(f.entries(v), 1) << c.why;
    }
}

// --- the order of the load ------------------------------------------------------------

// What a device tells its view during its load, in order: the address 'A',
// the chip's reset drawing a register 'R', the priority list 'P'.
struct LoadRecorder : CTCView, DARTView {
    std::string events;
    void AddressChanged() override { events += 'A'; }
    void PriorityListChanged() override { events += 'P'; }
    void ControlWordChanged(int) override { events += 'R'; }
    void RegisterChanged(int, int) override { events += 'R'; }
    void InterruptVectorChanged() override {}
    void RxTxValueChanged() override {}
};

// Registration and address 0 come first, then the chip's reset, then the
// priority list and its slot.
TEST(ChainLoadOrder, TheResetRunsBetweenTheAddressAndThePriorityList) {
    const struct {
        const char* name;
        std::function<void(Machine&, LoadRecorder&)> load;
    } cases[] = {
        {"CTC",
         [](Machine& m, LoadRecorder& view) {
             auto d = std::make_shared<CTCObject>(m);
             d->attachView(static_cast<CTCView*>(&view));
             d->Load();
             d->Unload();
         }},
        {"DART",
         [](Machine& m, LoadRecorder& view) {
             auto d = std::make_shared<DARTObject>(m);
             d->attachView(static_cast<DARTView*>(&view));
             d->Load();
             d->Unload();
         }},
    };
    for (auto& c : cases) {
        DeviceFixture f;
        LoadRecorder view;
        c.load(f.m, view);
        const std::string& e = view.events;
        ASSERT_NE(e.find('R'), std::string::npos) << c.name << " " << e;
        EXPECT_LT(e.find('A'), e.find('R')) << c.name << " " << e;
        EXPECT_LT(e.rfind('R'), e.find('P')) << c.name << " " << e;
    }
}

}  // namespace
}  // namespace corvalis
