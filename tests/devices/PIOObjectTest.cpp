/*
 * Drives one PIO by writing control and data bytes through its I/O services, then checks port
 * registers, handshake flags, interrupt requests and what attached peripherals received. Control
 * bytes depend on their order: one can make the next an I/O word or a mask instead of a fresh
 * command. The PIO's clock advances when a test calls ticks(), while a peripheral's strobe takes
 * effect inside the call that sends it. Rows of a table test share one PIO, so most of those tests
 * reset it for each row.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/Machine.h"
#include "devices/BitControlLinePeripheral.h"
#include "devices/DeviceFixture.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/LedLinePeripheral.h"
#include "devices/PIOObject.h"

namespace corvalis {
namespace {

using Reg = PIORegister;

// A powered-on, stopped processor and one PIO at base 0 holding its ports.
class PioTest : public ::testing::Test, public DeviceFixture {
protected:
    PioTest() {
        pio = std::make_shared<PIOObject>(m);
        pio->Load();
        pio->SetAddressSet(true);
    }

    // Bytes to port p's control address (base + 2 + p).
    void control(int p, const std::vector<int>& bytes) {
        for (int b : bytes) pio->ServiceIORQ_WR(2 + p, b);
    }
    void out(int p, int value) { pio->ServiceIORQ_WR(p, value); }
    int in(int port) { return pio->ServiceIORQ_RD(port); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) pio->ClockTick(2);
    }
    const PIOObject::Port& A() const { return pio->port(0); }
    const PIOObject::Port& B() const { return pio->port(1); }

    std::shared_ptr<PIOObject> pio;
};

TEST(PioControlWord, ClassifiedByItsLowBits) {
    using W = PIOObject::ControlWord;
    // Bit 0 decides first: a clear one means a vector whatever the rest holds. Odd bytes go by
    // their low nibble, and the rows cover all eight odd nibbles: F, 7 and 3 have a meaning, the
    // other five are ignored. 0x57 is 0101 0111, so its nibble 7 makes it an interrupt control
    // word.
    const struct {
        int byte;
        W word;
        const char* reason;
    } cases[] = {
        {0xFE, W::Vector, "bit 0 clear"},
        {0x00, W::Vector, "bit 0 clear"},
        {0xFF, W::Mode, "xxxx1111"},
        {0x4F, W::Mode, "Input"},
        {0x57, W::InterruptControl, "xxxx0111"},
        {0x83, W::InterruptEnable, "xxxx0011"},
        {0x03, W::InterruptEnable, "disable"},
        {0x01, W::Ignored, "xxxx0001"},
        {0x05, W::Ignored, "xxxx0101"},
        {0x09, W::Ignored, "xxxx1001"},
        {0x0B, W::Ignored, "xxxx1011"},
        {0x0D, W::Ignored, "xxxx1101"},
    };
    for (auto& c : cases)
        EXPECT_EQ(PIOObject::Classify(c.byte), c.word) << c.byte << " " << c.reason;
}

TEST_F(PioTest, ControlSequences) {
    // The mode keeps the top two bits of its byte and the interrupt control word the top four. In
    // {0x97, 0x0F}, 0x97 stores 0x90, whose bit 4 announces a mask; 0x0F then becomes the mask and
    // bit 4 is cleared, leaving 0x80.
    const struct {
        int port;
        std::vector<int> bytes;
        int mode, io, vector, ic, mask;
        bool ioFollows, maskFollows;
        const char* reason;
    } cases[] = {
        {0, {0x4F, 0x83}, 0x40, 0, 0, 0x80, 0, false, false, "Input, then interrupts on"},
        {0, {0x4F, 0x83, 0x83}, 0x40, 0, 0, 0x80, 0, false, false, "a second enable keeps them on"},
        {0, {0x4F, 0x83, 0x03}, 0x40, 0, 0, 0x00, 0, false, false, "03H disables"},
        {1, {0xCF}, 0xC0, 0, 0, 0, 0, true, false, "Bit Control waits for its I/O word"},
        {1, {0xCF, 0x0F}, 0xC0, 0x0F, 0, 0, 0, false, false, "0FH is the I/O word, not a mode"},
        {1, {0xCF, 0x0F, 0x0F}, 0x00, 0x0F, 0, 0, 0, false, false, "a third 0FH is Output"},
        {0, {0x97}, 0x00, 0, 0, 0x90, 0, false, true, "the mask follows"},
        {0, {0x97, 0x0F}, 0x00, 0, 0, 0x80, 0x0F, false, false, "mask taken, Mask Follows off"},
        {0,
         {0xCF, 0x97},
         0xC0,
         0x97,
         0,
         0,
         0,
         false,
         false,
         "97H is the I/O word, no mask follows"},
        {0, {0xFE}, 0x00, 0, 0xFE, 0, 0, false, false, "a vector"},
        {0, {0xFF}, 0xC0, 0, 0, 0, 0, true, false, "FFH is Bit Control"},
        {0, {0x57}, 0x00, 0, 0, 0x50, 0, false, true, "AND, active low, mask follows"},
        {1, {0x01, 0x05, 0x09, 0x0B, 0x0D}, 0, 0, 0, 0, 0, false, false, "all ignored"},
        {1, {0x21}, 0, 0, 0, 0, 0, false, false, "odd and no match: ignored"},
    };
    for (auto& c : cases) {
        // A row such as {0xCF} ends with the port still waiting, and without a reset the next
        // row's first byte would be swallowed as its I/O word.
        pio->Reset();
        control(c.port, c.bytes);
        const auto& P = pio->port(c.port);
        EXPECT_EQ(P.mode, c.mode) << c.reason;
        EXPECT_EQ(P.ioControl, c.io) << c.reason;
        EXPECT_EQ(P.vector, c.vector) << c.reason;
        EXPECT_EQ(P.interruptControl, c.ic) << c.reason;
        EXPECT_EQ(P.mask, c.mask) << c.reason;
        EXPECT_EQ(P.ioControlFollows, c.ioFollows) << c.reason;
        EXPECT_EQ(P.maskFollows, c.maskFollows) << c.reason;
        const auto& other = pio->port(1 - c.port);
        EXPECT_EQ(other.mode | other.interruptControl | other.vector, 0)
            << c.reason << ": other port";
    }
}

TEST_F(PioTest, LoadAndResetLeaveEverythingZero) {
    // Port A gets Input mode, an interrupt control word, its mask 0x0F and the vector 0x20; port B
    // gets Bit Control with I/O word 0xF0. Mode, I/O word, vector, interrupt control and mask are
    // thus each nonzero on some port before the reset.
    control(0, {0x4F, 0x97, 0x0F, 0x20});
    control(1, {0xCF, 0xF0});
    pio->Reset();
    for (int p = 0; p < 2; ++p) {
        const auto& P = pio->port(p);
        EXPECT_EQ(P.mode | P.ioControl | P.vector | P.interruptControl | P.mask | P.data, 0) << p;
        EXPECT_FALSE(P.ready || P.strobePulse || P.ioControlFollows || P.maskFollows) << p;
        EXPECT_FALSE(pio->INTLed(p)) << p;
    }
    EXPECT_TRUE(pio->IEI());
    EXPECT_TRUE(pio->IEO());
}

TEST_F(PioTest, ModeLabelSteps) {
    const struct {
        int port;
        int from, to;
    } cases[] = {
        {0, 0x00, 0x40}, {0, 0x40, 0x80}, {0, 0x80, 0xC0},
        {0, 0xC0, 0x00}, {1, 0x00, 0x40}, {1, 0x40, 0xC0},  // port B skips Bidirectional
        {1, 0xC0, 0x00},
    };
    for (auto& c : cases) {
        pio->SetPortMode(c.port, c.from);
        pio->StepMode(c.port);
        EXPECT_EQ(pio->port(c.port).mode, c.to) << "port " << c.port << " from " << c.from;
    }
}

TEST_F(PioTest, PortBCarriesTheReadyLineOfABidirectionalA) {
    // B's I/O word is sent along with its mode, so B is no longer waiting when A changes. 0x8F
    // then has 10 in its top bits, Bidirectional, and raises the line on B although B itself
    // receives nothing.
    control(1, {0xCF, 0x00});
    control(0, {0x8F});
    EXPECT_TRUE(B().ready);
    control(0, {0x0F});
    EXPECT_FALSE(B().ready);
}

TEST_F(PioTest, ClicksGoThroughTheSetters) {
    // Bit 4 of the interrupt control word is set by hand here, and it must have the same effect as
    // a control byte that sets it: 0xCF is then stored as the mask and not read as Bit Control.
    pio->ToggleBit(Reg::InterruptControl, 0, 4);  // the "Mask Follows" LED
    EXPECT_TRUE(A().maskFollows);
    control(0, {0xCF});
    EXPECT_EQ(A().mask, 0xCF) << "the next control byte is the mask";
    pio->ToggleBit(Reg::Mode, 1, 7);
    pio->ToggleBit(Reg::Mode, 1, 6);
    EXPECT_EQ(B().mode, 0xC0);
    EXPECT_TRUE(B().ioControlFollows) << "reaching Bit Control by hand expects the I/O word";
    pio->ToggleBit(Reg::Mode, 1, 6);
    EXPECT_FALSE(B().ioControlFollows) << "leaving it drops the expectation";
    pio->ToggleBit(Reg::InterruptVector, 0, 0);
    EXPECT_EQ(A().vector, 0) << "the vector has no bit 0";
}

TEST_F(PioTest, VectorEntry) {
    // The last two hex digits count and bit 0 is cleared: "1ff" gives FF and then 0xFE, "7" gives
    // 0x06, "ABCD" gives CD and then 0xCC.
    const struct {
        int port;
        const char* text;
        int vector;
    } cases[] = {{0, "1ff", 0xFE}, {1, "7", 0x06}, {0, "ABCD", 0xCC}};
    for (auto& c : cases) {
        pio->OpenEntry(PIOObject::kVectorEntry[c.port]);
        pio->EnterValue(c.text);
        EXPECT_EQ(pio->port(c.port).vector, c.vector) << c.text;
    }
    pio->OpenEntry(PIOObject::kVectorEntry[0]);
    pio->EnterValue("");
    EXPECT_EQ(A().vector, 0xCC) << "an empty entry changes nothing";
}

TEST_F(PioTest, InAndOutByMode) {
    // An OUT and an IN at the same data address need not meet. In the Bidirectional row with B in
    // Bit Control the OUT loads the output side, yet the IN gives 0, because A then reads input
    // strobed in through B and nothing has been strobed.
    const struct {
        std::vector<std::pair<int, int>> setup;  // (control port, byte)
        int port;                                // data port of the OUT and IN
        int written;
        int read;
        bool loadsOutput;
        const char* reason;
    } cases[] = {
        {{{0, 0x0F}}, 0, 0x55, 0x55, true, "Output reads its output register back"},
        {{{0, 0x4F}}, 0, 0x55, 0x00, false, "Input takes no OUT"},
        {{{1, 0xCF}, {1, 0xFF}, {1, 0x17}, {1, 0x01}, {0, 0x8F}},
         0,
         0x66,
         0x00,
         true,
         "Bidirectional A with B in Bit Control, B masked"},
        {{{0, 0x8F}}, 0, 0x66, 0x00, false, "Bidirectional A without B in Bit Control"},
        {{{1, 0x8F}}, 1, 0x66, 0x00, false, "port B has no Bidirectional mode"},
    };
    for (auto& c : cases) {
        pio->Reset();
        for (auto [p, b] : c.setup) control(p, {b});
        out(c.port, c.written);
        EXPECT_EQ(pio->port(c.port).outputWaiting, c.loadsOutput) << c.reason;
        EXPECT_EQ(in(c.port), c.read) << c.reason;
        EXPECT_EQ(in(2 + c.port), 0) << c.reason << ": a control address reads 0";
    }
}

TEST_F(PioTest, BidirectionalAReadsWhatBStrobed) {
    auto keys = std::make_shared<KeyboardPeripheral>();
    // The keyboard hangs on B, but its byte is read at A's data address: B's strobe is what
    // latches input for a Bidirectional A.
    pio->ConnectPeripheral(1, keys);
    control(1, {0xCF, 0xFF, 0x87, 0x80});  // Bit Control, interrupts on, a mask
    control(0, {0x8F});
    keys->KeyPressed('k');
    EXPECT_EQ(in(0), 'k');
    EXPECT_FALSE(B().ready) << "B's handshake took the strobe";
    EXPECT_TRUE(pio->UnitINTPending(1)) << "with B's interrupt";
}

TEST_F(PioTest, BitControlOutTouchesOnlyOutputLinesAndEchoesThem) {
    auto line = std::make_shared<BitControlLinePeripheral>();
    pio->ConnectPeripheral(1, line);
    control(1, {0xCF, 0xF0});
    line->SetInputLines(0x30);
    line->ToggleSwitch(0);  // strobes 31H: only lines 7-4 are taken
    EXPECT_EQ(B().data, 0x30);
    out(1, 0x0F);
    EXPECT_EQ(B().data, 0x3F);
    EXPECT_EQ(line->outputLines(), 0x0F) << "the input lines are not echoed";
    EXPECT_FALSE(B().ready || B().strobePulse) << "no handshake in Bit Control";
    EXPECT_EQ(in(1), 0x3F);
}

TEST_F(PioTest, AnInputLineCanGoBackToZero) {
    auto line = std::make_shared<BitControlLinePeripheral>();
    pio->ConnectPeripheral(1, line);
    control(1, {0xCF, 0x01});  // line 0 an input
    line->ToggleSwitch(0);
    EXPECT_EQ(B().data & 1, 1);
    out(1, 0xFF);  // the output lines all 1; line 0 is not one of them
    EXPECT_EQ(line->outputLines(), 0xFE);
    line->ToggleSwitch(0);
    EXPECT_EQ(B().data, 0xFE) << "switch off is line 0 at 0";
}

// The delivery happens at the first tick k after the OUT with 2(k - 1)
// greater than the delay.
TEST_F(PioTest, HandshakeDeliversAfterTheReadyDelay) {
    // For a delay of 60, tick 31 gives 2 x 30 = 60, which is not greater, and tick 32 gives 62,
    // which is. Even a delay of 0 waits for tick 2, since tick 1 counts as 0.
    const struct {
        int delay;
        int tick;
    } cases[] = {{60, 32}, {0, 2}, {1, 2}, {2, 3}, {30000, 15002}};
    for (auto& c : cases) {
        pio->Reset();
        auto led = std::make_shared<LedLinePeripheral>();
        led->SetReadyDelay(c.delay);
        pio->ConnectPeripheral(0, led);
        control(0, {0x0F});
        out(0, 0x55);
        EXPECT_TRUE(A().ready) << c.delay;
        EXPECT_EQ(A().data, 0x55);
        ticks(c.tick - 1);
        EXPECT_EQ(led->value(), 0) << "delay " << c.delay << ": not before tick " << c.tick;
        EXPECT_TRUE(A().ready) << c.delay;
        ticks(1);
        EXPECT_EQ(led->value(), 0x55) << "delay " << c.delay << ": at tick " << c.tick;
        EXPECT_FALSE(A().ready) << c.delay;
        EXPECT_TRUE(A().strobePulse) << c.delay;
        ticks(1);
        EXPECT_FALSE(A().strobePulse) << c.delay << ": the pulse lasts one tick";
    }
}

TEST_F(PioTest, ASecondOutRestartsTheCount) {
    auto led = std::make_shared<LedLinePeripheral>();
    pio->ConnectPeripheral(0, led);
    control(0, {0x0F, 0x87});
    out(0, 0x11);
    ticks(20);
    // The first byte has waited 20 ticks. Were its count kept, the delay of 60 would run out 12
    // ticks from here; instead the new byte needs the full 32, so 31 more ticks deliver nothing.
    out(0, 0x22);
    ticks(31);
    EXPECT_EQ(led->value(), 0) << "the first byte never arrives";
    ticks(1);
    EXPECT_EQ(led->value(), 0x22);
    EXPECT_TRUE(pio->UnitINTPending(0)) << "the delivery interrupts with interrupts enabled";
}

TEST_F(PioTest, AByteWaitsForItsPeripheral) {
    control(0, {0x0F});
    out(0, 0x5A);
    // After 40 ticks the count stands at 2 x 39 = 78, already past the LED line's default delay of
    // 60, so the peripheral connected next gets the byte without a wait of its own.
    ticks(40);
    EXPECT_TRUE(A().ready);
    auto led = std::make_shared<LedLinePeripheral>();
    pio->ConnectPeripheral(0, led);
    ticks(1);
    EXPECT_EQ(led->value(), 0x5A) << "the count ran on: delivered at the next tick";
}

TEST_F(PioTest, EnteringInputModeHandsNothingOn) {
    auto keys = std::make_shared<KeyboardPeripheral>();
    auto led = std::make_shared<LedLinePeripheral>();
    led->SetReadyDelay(0);
    pio->ConnectPeripheral(0, keys);
    pio->ConnectPeripheral(1, led);
    control(1, {0x0F});
    out(1, 0x77);
    control(1, {0x4F, 0x83});  // B to Input before its byte went out
    control(0, {0x4F, 0x83});
    // A delay of 0 would deliver at tick 2, so five ticks are enough to expose a byte still
    // waiting on B or a false handshake on A.
    ticks(5);
    EXPECT_TRUE(A().ready) << "Ready stays up, waiting for a strobe";
    EXPECT_FALSE(A().strobePulse);
    EXPECT_FALSE(pio->UnitINTPending(0)) << "no interrupt before a key";
    EXPECT_EQ(led->value(), 0) << "the stale byte is not delivered";
    EXPECT_FALSE(pio->INTPending());
}

TEST_F(PioTest, AKeyInInputMode) {
    auto keys = std::make_shared<KeyboardPeripheral>();
    pio->ConnectPeripheral(0, keys);
    control(0, {0x4F, 0x83});
    keys->KeyPressed('A');
    EXPECT_EQ(A().data, 0x41);
    EXPECT_FALSE(A().ready);
    EXPECT_TRUE(A().strobePulse);
    EXPECT_TRUE(pio->UnitINTPending(0));
    EXPECT_TRUE(pio->INTPending());
    EXPECT_TRUE(m.regs.INTPending()) << "the request reaches the processor";
    ticks(1);
    EXPECT_FALSE(A().strobePulse);
    EXPECT_EQ(in(0), 0x41);
}

TEST_F(PioTest, AKeyInOutputModeCancelsTheWaitingByte) {
    auto keys = std::make_shared<KeyboardPeripheral>();
    pio->ConnectPeripheral(0, keys);
    control(0, {0x0F});
    out(0, 0x10);
    // The port has one data value for both directions, so the key overwrites 0x10. The waiting
    // flag has to go with it, or a later tick could hand the key's own byte out as output.
    keys->KeyPressed('z');
    EXPECT_EQ(A().data, 'z');
    EXPECT_FALSE(A().ready);
    EXPECT_FALSE(A().outputWaiting);
}

TEST_F(PioTest, BitControlInterrupts) {
    const struct {
        std::vector<int> setup;  // control bytes to port B
        std::vector<int> strobes;
        std::vector<bool> interrupts;  // after each strobe: a request made by it
        const char* reason;
    } cases[] = {
        {{0xCF, 0x01, 0xB7, 0xFE}, {0x01, 0x00}, {true, false}, "OR high: 0->1 yes, 1->0 no"},
        {{0xCF, 0x01, 0x97, 0xFE}, {0x01, 0x00}, {false, true}, "OR low: 1 is inactive, 0 active"},
        {{0xCF, 0x03, 0xF7, 0xFC}, {0x01, 0x03}, {false, true}, "AND high: both lines needed"},
        {{0xCF, 0x03, 0xD7, 0xFC}, {0x03, 0x02, 0x00}, {false, false, true}, "AND low"},
        {{0xCF, 0x03, 0xB7, 0xFE}, {0x02}, {false}, "a masked line raises nothing"},
        {{0xCF, 0x01, 0xB7, 0x00}, {0x02}, {false}, "an output line is not taken"},
        {{0xCF, 0x01, 0x37, 0xFE}, {0x01}, {false}, "interrupts disabled"},
        {{0xCF, 0x03, 0xB7, 0xFC}, {0x03}, {true}, "OR: two lines at once, both active"},
        {{0xCF, 0x03, 0xB7, 0xFC}, {0x01, 0x01}, {true, false}, "no change, no interrupt"},
    };
    for (auto& c : cases) {
        pio->Reset();
        control(1, c.setup);
        for (std::size_t i = 0; i < c.strobes.size(); ++i) {
            pio->Strobe(1, c.strobes[i]);
            // Kept in a local because acknowledging clears the request, and the check comes after
            // the service.
            const bool requested = pio->UnitINTPending(1);
            if (requested) {  // served at once, so the next strobe starts idle
                pio->DeviceVector();
                pio->ReleaseINT();
            }
            EXPECT_EQ(requested, c.interrupts[i]) << c.reason << ": strobe " << i;
        }
    }
}

}  // namespace
}  // namespace corvalis
