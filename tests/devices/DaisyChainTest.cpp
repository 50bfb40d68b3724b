#include <gtest/gtest.h>

#include <functional>

#include "devices/DeviceFixture.h"
#include "devices/DeviceView.h"

namespace corvalis {
namespace {

// --- one device, its units ---------------------------------------------------

TEST(ChainUnits, AcknowledgeServesTheHighestPriorityUnitAndReturnsItsVector) {
    DeviceFixture f;
    auto chip = f.chip(4, 0x20);
    chip->RequestINT(2);
    chip->RequestINT(1);
    EXPECT_TRUE(chip->INTLed(1));
    EXPECT_TRUE(chip->INTLed(2));
    EXPECT_EQ(chip->DeviceVector(), 0x22) << "unit 1 before unit 2";
    EXPECT_FALSE(chip->INTLed(1)) << "the LED goes out at the acknowledge";
    EXPECT_TRUE(chip->UnitUnderService(1));
    EXPECT_TRUE(chip->UnitINTPending(2));
    EXPECT_FALSE(chip->INTPending()) << "unit 2 waits below unit 1";
    EXPECT_TRUE(chip->INTUnderService());
    EXPECT_FALSE(chip->IEO());
}

// A unit under service holds back itself and the units below it; a unit
// above it nests at once.
TEST(ChainUnits, ARequestDuringServiceWaitsUnlessItsUnitIsHigher) {
    const struct {
        int served, requesting;
        bool atOnce;
        const char* why;
    } cases[] = {
        {1, 0, true, "a higher unit nests"},
        {1, 1, false, "the unit under service waits for its own RETI"},
        {0, 1, false, "a lower unit waits"},
    };
    for (auto& c : cases) {
        DeviceFixture f;
        auto chip = f.chip(2, 0x10);
        chip->RequestINT(c.served);
        chip->DeviceVector();
        f.m.regs.SetINTPending(false);

        chip->RequestINT(c.requesting);
        EXPECT_EQ(chip->INTPending(), c.atOnce) << c.why;
        EXPECT_EQ(f.m.regs.INTPending(), c.atOnce) << c.why;
        EXPECT_TRUE(chip->INTLed(c.requesting)) << c.why << ": the LED shows it either way";

        if (!c.atOnce) {
            chip->ReleaseINT();
            EXPECT_TRUE(chip->INTPending()) << c.why << ": the release brings it";
            EXPECT_TRUE(f.m.regs.INTPending()) << c.why;
            EXPECT_EQ(chip->DeviceVector(), 0x10 + 2 * c.requesting) << c.why;
        }
    }
}

TEST(ChainUnits, ReleaseWithNothingUnderServiceChangesNothing) {
    DeviceFixture f;
    auto chip = f.chip();
    chip->ReleaseINT();
    EXPECT_FALSE(chip->INTUnderService());
    EXPECT_TRUE(chip->IEO());
}

// --- the chain between devices -----------------------------------------------

TEST(Chain, AFollowingDeviceHearsTheIEOOfTheNearestOccupiedSlotAbove) {
    DeviceFixture f;
    auto top = f.chip();
    auto gap = f.chip();
    auto bottom = f.chip();
    gap->Unload();  // slots 1 and 3 occupied
    top->RequestINT(0);
    EXPECT_FALSE(bottom->IEI());
    f.m.regs.SetINTPending(false);
    bottom->RequestINT(0);
    EXPECT_TRUE(bottom->INTPending());
    EXPECT_FALSE(f.m.regs.INTPending()) << "IEI low: the request is recorded only";
}

TEST(Chain, AReleaseUnderARequestingDeviceKeepsItsIEOLow) {
    DeviceFixture f;
    auto top = f.chip(2, 0x00);
    auto middle = f.chip(2, 0x10);
    auto bottom = f.chip(2, 0x20);
    middle->RequestINT(0);
    middle->DeviceVector();
    top->RequestINT(0);
    middle->ReleaseINT();
    EXPECT_FALSE(middle->INTUnderService());
    EXPECT_FALSE(middle->IEO()) << "its IEI is low";
    EXPECT_FALSE(bottom->IEI());
}

TEST(Chain, AResetRecomputesTheChainSoARequestBelowGetsThrough) {
    DeviceFixture f;
    auto top = f.chip();
    auto bottom = f.chip();
    top->RequestINT(0);
    bottom->RequestINT(0);
    f.m.regs.SetINTPending(false);  // as a Registers window Reset leaves it
    top->Reset();
    EXPECT_TRUE(top->IEO());
    EXPECT_TRUE(bottom->IEI());
    EXPECT_TRUE(f.m.regs.INTPending()) << "the request below is no longer held back";
}

TEST(Chain, AResetDeviceUnderAServedOneGetsALowIEI) {
    DeviceFixture f;
    auto top = f.chip();
    auto bottom = f.chip();
    top->RequestINT(0);
    top->DeviceVector();
    bottom->Reset();
    EXPECT_FALSE(bottom->IEI());
    EXPECT_FALSE(bottom->IEO());
}

TEST(Chain, MovingADeviceDownFreesTheDevicesItPasses) {
    DeviceFixture f;
    auto mover = f.chip();
    auto passed = f.chip();
    mover->RequestINT(0);
    passed->RequestINT(0);
    f.m.regs.SetINTPending(false);
    const auto& list = mover->PriorityList();
    mover->PriorityList_Click(static_cast<int>(list.size()) - 1);  // slot 60
    EXPECT_EQ(mover->PrioritySlot(), 60);
    EXPECT_TRUE(passed->IEI());
    EXPECT_TRUE(f.m.regs.INTPending());
    EXPECT_FALSE(mover->IEI()) << "now below a requesting device";
}

// --- through the processor ---------------------------------------------------

// IM 2 with the vector table at 1000H. A unit whose vector is v has its
// handler at 2000H + 16v: EI, then it waits until the test sets its flag at
// 3000H + v, clears the flag and returns with RETI.
class ChainRun : public DeviceFixture {
public:
    static constexpr int32_t kLoop = 0x000A;

    ChainRun() {
        load(0x0000, {0xED, 0x5E,        // IM 2
                      0x3E, 0x10,        // LD A,10H
                      0xED, 0x47,        // LD I,A
                      0x31, 0x00, 0xF0,  // LD SP,F000H
                      0xFB,              // EI
                      0x18, 0xFE});      // JR $
        for (int v = 0; v < 0x40; v += 2) {
            const int32_t handler = 0x2000 + 16 * v;
            const int32_t flag = 0x3000 + v;
            load(0x1000 + v, {handler & 0xFF, handler >> 8});
            load(handler, {0xFB,                          // EI
                           0x3A, flag & 0xFF, flag >> 8,  // LD A,(flag)
                           0xB7,                          // OR A
                           0x28, 0xFA,                    // JR Z,-6
                           0xAF,                          // XOR A
                           0x32, flag & 0xFF, flag >> 8,  // LD (flag),A
                           0xED, 0x4D});                  // RETI
        }
        m.regs.SetRegPC(0);
        until([&] { return m.regs.PC() == kLoop; });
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
    // The handler of vector v is running (waiting for its flag).
    bool inHandler(int v) const {
        const int32_t pc = m.regs.PC();
        return pc >= 0x2000 + 16 * v && pc < 0x2000 + 16 * v + 13;
    }
    bool enters(int v) {
        return until([&] { return inHandler(v); });
    }
    // Lets the handler of v return; true once the code it interrupted runs.
    bool returns(int v, const std::function<bool()>& resumed) {
        m.ram.poke(0x3000 + v, 1);
        return until(resumed);
    }
    bool atLoop() const { return m.regs.PC() == kLoop || m.regs.PC() == kLoop + 2; }
};

// The lower device is served first; the upper one then interrupts its
// handler; the RETIs release them in the order of priority.
TEST(ChainThroughProcessor, TwoDevicesNestAndReleaseInPriorityOrder) {
    ChainRun f;
    auto upper = f.chip(2, 0x00);
    auto lower = f.chip(2, 0x10);

    lower->RequestINT(0);
    ASSERT_TRUE(f.enters(0x10));
    EXPECT_TRUE(lower->INTUnderService());
    EXPECT_FALSE(lower->INTPending());

    upper->RequestINT(1);
    EXPECT_FALSE(lower->IEI()) << "the upper request lowers the chain below it";
    ASSERT_TRUE(f.enters(0x02));
    EXPECT_TRUE(upper->UnitUnderService(1));

    ASSERT_TRUE(f.returns(0x02, [&] { return f.inHandler(0x10); }));
    EXPECT_FALSE(upper->INTUnderService());
    EXPECT_TRUE(upper->IEO());
    EXPECT_TRUE(lower->IEI()) << "the upper IEO, now high, reaches the lower";
    EXPECT_FALSE(lower->IEO()) << "which is still under service";
    EXPECT_TRUE(f.m.regs.lamp(Lamp::INT)) << "back on: a device is still under service";

    ASSERT_TRUE(f.returns(0x10, [&] { return f.atLoop(); }));
    EXPECT_FALSE(lower->INTUnderService());
    EXPECT_TRUE(lower->IEO());
    EXPECT_FALSE(f.m.regs.lamp(Lamp::INT));
}

TEST(ChainThroughProcessor, ThreeDevicesNestFromTheBottomUpAndUnwindInOrder) {
    ChainRun f;
    auto a = f.chip(2, 0x00);
    auto b = f.chip(2, 0x10);
    auto c = f.chip(2, 0x20);

    c->RequestINT(0);
    ASSERT_TRUE(f.enters(0x20));
    b->RequestINT(0);
    ASSERT_TRUE(f.enters(0x10));
    EXPECT_FALSE(c->IEI());
    a->RequestINT(0);
    ASSERT_TRUE(f.enters(0x00));
    EXPECT_FALSE(b->IEI());

    ASSERT_TRUE(f.returns(0x00, [&] { return f.inHandler(0x10); }));
    EXPECT_FALSE(a->INTUnderService());
    EXPECT_TRUE(b->INTUnderService());
    EXPECT_TRUE(c->INTUnderService());
    ASSERT_TRUE(f.returns(0x10, [&] { return f.inHandler(0x20); }));
    EXPECT_FALSE(b->INTUnderService());
    EXPECT_TRUE(c->INTUnderService());
    EXPECT_TRUE(c->IEI());
    ASSERT_TRUE(f.returns(0x20, [&] { return f.atLoop(); }));
    EXPECT_FALSE(c->INTUnderService());
}

// A request held back by the device above gets through the moment that
// device goes, not only at a later RETI.
TEST(ChainThroughProcessor, ADeviceClosingMidServiceLetsTheRequestBelowThrough) {
    ChainRun f;
    auto upper = f.chip(2, 0x00);
    auto lower = f.chip(2, 0x10);

    upper->RequestINT(0);
    ASSERT_TRUE(f.enters(0x00));
    lower->RequestINT(0);
    EXPECT_FALSE(f.m.regs.INTPending()) << "held back by the device under service";
    f.instruction();
    EXPECT_TRUE(f.inHandler(0x00));

    upper->Unload();
    EXPECT_TRUE(lower->IEI());
    EXPECT_TRUE(f.m.regs.INTPending());
    ASSERT_TRUE(f.enters(0x10)) << "the lower device is served inside the upper's handler";
    EXPECT_TRUE(lower->INTUnderService());

    // The RETI that ends the upper handler's service now belongs to the
    // lower device, the only one under service, as the chain decodes it.
    ASSERT_TRUE(f.returns(0x10, [&] { return f.inHandler(0x00); }));
    EXPECT_FALSE(lower->INTUnderService());
}

// A view's callback that closes a device from inside a clock phase: the
// device stays in the tables until the phase is over, then leaves them.
TEST(ChainThroughProcessor, ADeviceClosedInsideAPhaseLeavesAfterIt) {
    struct ClosingView : DeviceView {
        std::function<void()> onLed;
        void INTLedChanged(int) override {
            if (onLed) onLed();
        }
    };
    ChainRun f;
    auto device = f.chip(2, 0x00);
    std::weak_ptr<FakeChip> watch = device;
    ClosingView view;
    bool inPhase = false;
    bool stillListed = false;
    view.onLed = [&] {
        if (device->INTLed(0)) return;  // the acknowledge puts it out
        inPhase = f.m.run.InPhase();
        device->Unload();
        stillListed = f.m.frame.Components.find("0") != nullptr;
        device.reset();  // the window lets go of it
    };
    device->attachView(&view);
    device->RequestINT(0);
    ASSERT_TRUE(f.enters(0x00));
    EXPECT_TRUE(inPhase);
    EXPECT_TRUE(stillListed) << "not removed inside the phase";
    EXPECT_EQ(f.m.frame.Components.size(), 0u) << "removed after it";
    EXPECT_EQ(f.m.frame.Priority(1), nullptr);
    EXPECT_TRUE(watch.expired()) << "and let go";
    EXPECT_TRUE(f.returns(0x00, [&] { return f.atLoop(); })) << "a RETI to nobody is harmless";
}

}  // namespace
}  // namespace corvalis
