#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "devices/DARTObject.h"
#include "devices/DeviceFixture.h"
#include "devices/GreenScreenTerminal.h"
#include "devices/KeyboardPeripheral.h"

namespace corvalis {
namespace {

constexpr int kA = DARTObject::kChannelA;
constexpr int kB = DARTObject::kChannelB;
constexpr int kBase = 0x10;  // data A 10H, data B 11H, control A 12H, control B 13H

// Z80 programs run through the processor against a DART on ports 10H..13H.
class DARTProgram {
public:
    DARTProgram() : dart(std::make_shared<DARTObject>(f.m)) {
        dart->Load();
        dart->Reset();
        dart->SetAddress(kBase);
        dart->SetAddressSet(true);
    }

    void load(int32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) f.m.ram.poke(address++, b);
    }
    void word(int32_t address, int value) { load(address, {value & 0xFF, value >> 8}); }
    void phases(int n) {
        for (int i = 0; i < n; ++i) f.phase();
    }
    // Runs until the processor halts (or gives up after limit phases).
    bool runToHalt(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (f.m.regs.lamp(Lamp::Halt)) return true;
            f.phase();
        }
        return false;
    }
    std::vector<int> bytes(int32_t address, int n) const {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(f.m.ram.RAM(address + i));
        return out;
    }

    DeviceFixture f;
    std::shared_ptr<DARTObject> dart;
};

// A polled sender to a "Green Screen" on channel A:
//
//   0000 3E 18          LD   A,18H        ; channel reset
//   0002 D3 12          OUT  (12H),A
//   0004 21 18 00       LD   HL,MSG
//   0007 7E       NEXT: LD   A,(HL)
//   0008 B7             OR   A
//   0009 28 0C          JR   Z,DONE
//   000B DB 12    WAIT: IN   A,(12H)      ; RR0
//   000D CB 57          BIT  2,A          ; Tx buffer empty?
//   000F 28 FA          JR   Z,WAIT
//   0011 7E             LD   A,(HL)
//   0012 D3 10          OUT  (10H),A
//   0014 23             INC  HL
//   0015 18 F0          JR   NEXT
//   0017 76       DONE: HALT
//   0018          MSG:  DB   'HI',13,10,'OK',0
TEST(DARTProgramTest, APolledSenderWritesToAGreenScreen) {
    DARTProgram p;
    auto screen = std::make_shared<GreenScreenTerminal>();
    p.dart->SetOutputPeripheral(kA, screen);
    p.load(0x0000, {0x3E, 0x18, 0xD3, 0x12, 0x21, 0x18, 0x00, 0x7E, 0xB7, 0x28, 0x0C, 0xDB,
                    0x12, 0xCB, 0x57, 0x28, 0xFA, 0x7E, 0xD3, 0x10, 0x23, 0x18, 0xF0, 0x76});
    p.load(0x0018, {'H', 'I', 13, 10, 'O', 'K', 0});
    p.f.m.regs.SetRegPC(0x0000);

    ASSERT_TRUE(p.runToHalt(4000)) << "the sender never finished: Tx empty never came";
    p.phases(100);  // the last byte's ready delay
    EXPECT_EQ(screen->line(0).substr(0, 3), "HI ");
    EXPECT_EQ(screen->line(1).substr(0, 3), "OK ");
    EXPECT_EQ(screen->row(), 1);
    EXPECT_EQ(screen->column(), 2);
}

// Interrupt-driven receive from keyboards on both channels, IM 2, vector 40H:
//
//   0000 31 00 80       LD   SP,8000H
//   0003 21 00 90       LD   HL,9000H     ; the buffer
//   0006 3E 18          LD   A,18H
//   0008 D3 12          OUT  (12H),A      ; channel reset A
//   000A D3 13          OUT  (13H),A      ; channel reset B
//   000C 3E 02          LD   A,2
//   000E D3 13          OUT  (13H),A      ; B: pointer 2
//   0010 3E 40          LD   A,40H
//   0012 D3 13          OUT  (13H),A      ; the vector
//   0014 3E 01          LD   A,1
//   0016 D3 13          OUT  (13H),A      ; B: pointer 1
//   0018 3E nn          LD   A,WR1B       ; 1CH: Rx INT on all, status affects vector
//   001A D3 13          OUT  (13H),A
//   001C 3E 01          LD   A,1
//   001E D3 12          OUT  (12H),A      ; A: pointer 1
//   0020 3E 18          LD   A,18H        ; Rx INT on all
//   0022 D3 12          OUT  (12H),A
//   0024 3E 03          LD   A,3
//   0026 D3 12          OUT  (12H),A      ; A: pointer 3
//   0028 3E C1          LD   A,0C1H       ; Rx 8 bits, Rx enable
//   002A D3 12          OUT  (12H),A
//   002C 3E 03          LD   A,3
//   002E D3 13          OUT  (13H),A      ; B: pointer 3
//   0030 3E C1          LD   A,0C1H
//   0032 D3 13          OUT  (13H),A
//   0034 3E 01          LD   A,1          ; the vector table at 0100H
//   0036 ED 47          LD   I,A
//   0038 ED 5E          IM   2
//   003A FB             EI
//   003B 18 FE    LOOP: JR   LOOP
//
//   0050 F5       RXB:  PUSH AF           ; 0144H: channel B receive
//   0051 DB 11          IN   A,(11H)
//   0053 77             LD   (HL),A
//   0054 23             INC  HL
//   0055 F1             POP  AF
//   0056 FB             EI
//   0057 ED 4D          RETI              ; or the RETI command (below)
//
//   0060 F5       RXA:  PUSH AF           ; 014CH: channel A receive
//   0061 DB 10          IN   A,(10H)
//   0063 F6 80          OR   80H          ; marks channel A's characters
//   0065 77             LD   (HL),A
//   0066 23             INC  HL
//   0067 F1             POP  AF
//   0068 FB             EI
//   0069 ED 4D          RETI
//
//   0070 36 EE    TRAP: LD   (HL),0EEH    ; every other entry of the table
//   0072 23             INC  HL
//   0073 FB             EI
//   0074 ED 4D          RETI
TEST(DARTProgramTest, InterruptDrivenReceiveFollowsTheStatusVector) {
    // Channel B's routine ends with RETI, or with the RETI command:
    //   0050 F5 DB 11 77 23    PUSH AF / IN A,(11H) / LD (HL),A / INC HL
    //   0055 3E 38 D3 12       LD A,38H / OUT (12H),A
    //   0059 F1 FB C9          POP AF / EI / RET
    // or with a plain RET, which leaves channel B under service.
    const std::initializer_list<int> retiInstruction = {0xF5, 0xDB, 0x11, 0x77, 0x23,
                                                        0xF1, 0xFB, 0xED, 0x4D};
    const std::initializer_list<int> retiCommand = {0xF5, 0xDB, 0x11, 0x77, 0x23, 0x3E,
                                                    0x38, 0xD3, 0x12, 0xF1, 0xFB, 0xC9};
    const std::initializer_list<int> plainRet = {0xF5, 0xDB, 0x11, 0x77, 0x23, 0xF1, 0xFB, 0xC9};
    const struct {
        int wr1B;
        std::initializer_list<int> rxB;
        std::vector<int> buffer;  // after B 'h', A 'i', B '!'
        const char* why;
    } cases[] = {
        {0x1C,
         retiInstruction,
         {'h', 'i' | 0x80, '!'},
         "status affects vector: each channel's routine"},
        {0x1C,
         retiCommand,
         {'h', 'i' | 0x80, '!'},
         "the RETI command to channel A releases as RETI does"},
        {0x18,
         retiInstruction,
         {0xEE, 0xEE, 0xEE},
         "without status affects vector every interrupt is 40H"},
        {0x1C,
         plainRet,
         {'h', 'i' | 0x80, 0},
         "a plain RET leaves B under service: A nests above it, B's next character waits"},
    };
    for (auto& c : cases) {
        DARTProgram p;
        p.load(0x0000,
               {0x31, 0x00, 0x80, 0x21, 0x00, 0x90, 0x3E, 0x18, 0xD3, 0x12, 0xD3, 0x13, 0x3E,
                0x02, 0xD3, 0x13, 0x3E, 0x40, 0xD3, 0x13, 0x3E, 0x01, 0xD3, 0x13, 0x3E, c.wr1B,
                0xD3, 0x13, 0x3E, 0x01, 0xD3, 0x12, 0x3E, 0x18, 0xD3, 0x12, 0x3E, 0x03, 0xD3,
                0x12, 0x3E, 0xC1, 0xD3, 0x12, 0x3E, 0x03, 0xD3, 0x13, 0x3E, 0xC1, 0xD3, 0x13,
                0x3E, 0x01, 0xED, 0x47, 0xED, 0x5E, 0xFB, 0x18, 0xFE});
        p.load(0x0050, c.rxB);
        p.load(0x0060, {0xF5, 0xDB, 0x10, 0xF6, 0x80, 0x77, 0x23, 0xF1, 0xFB, 0xED, 0x4D});
        p.load(0x0070, {0x36, 0xEE, 0x23, 0xFB, 0xED, 0x4D});
        for (int entry = 0; entry < 8; ++entry) p.word(0x0140 + 2 * entry, 0x0070);
        p.word(0x0144, 0x0050);
        p.word(0x014C, 0x0060);
        p.f.m.regs.SetRegPC(0x0000);
        p.phases(200);  // the set-up, then the loop
        ASSERT_TRUE(p.f.m.regs.IFF1() && p.f.m.regs.IMFb()) << c.why << ": set-up";

        KeyboardPeripheral keyboardA, keyboardB;
        keyboardA.Feedback(DeviceLink(p.dart, kA));
        keyboardB.Feedback(DeviceLink(p.dart, kB));
        keyboardB.KeyPressed('h');
        p.phases(60);
        keyboardA.KeyPressed('i');
        p.phases(60);
        keyboardB.KeyPressed('!');
        p.phases(60);
        EXPECT_EQ(p.bytes(0x9000, 3), c.buffer) << c.why;
        EXPECT_EQ(p.dart->INTUnderService(), c.buffer[2] == 0) << c.why;
    }
}

}  // namespace
}  // namespace corvalis
