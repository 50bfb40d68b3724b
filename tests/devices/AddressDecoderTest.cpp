#include <gtest/gtest.h>

#include "devices/DeviceFixture.h"
#include "devices/HexEntry.h"

namespace corvalis {
namespace {

// --- registration --------------------------------------------------------------

TEST(Registration, KeysCountUpAndAreNeverReused) {
    DeviceFixture f;
    auto first = f.chip();
    auto second = f.latch();
    EXPECT_EQ(first->ComponentKey(), 0);
    EXPECT_EQ(second->ComponentKey(), 1);
    EXPECT_EQ(f.m.frame.Components.find("0"), first.get());
    EXPECT_EQ(f.m.frame.Components.find("1"), second.get());

    first->Unload();
    EXPECT_EQ(f.m.frame.Components.find("0"), nullptr);
    EXPECT_EQ(f.m.frame.Components.size(), 1u);
    auto third = f.chip();
    EXPECT_EQ(third->ComponentKey(), 2) << "key 0 is not handed out again";
    EXPECT_EQ(f.m.frame.ComponentCount, 3);
}

TEST(Registration, ALoadedDeviceStartsAtAddressZeroUnclaimed) {
    DeviceFixture f;
    auto chip = f.chip();
    EXPECT_EQ(chip->BaseAddress(), 0);
    EXPECT_FALSE(chip->AddressSet());
    EXPECT_TRUE(chip->AddressSetEnabled());
    for (int k = 0; k < chip->SwitchCount(); ++k) EXPECT_FALSE(chip->SwitchOn(k)) << k;
}

TEST(Registration, ADeviceLetGoWithoutUnloadLeavesNoEntryBehind) {
    DeviceFixture f;
    {
        auto chip = f.chip();
        chip->SetAddress(0x40);
        chip->SetAddressSet(true);
    }
    EXPECT_EQ(f.m.frame.Components.size(), 0u);
    EXPECT_EQ(f.m.frame.OUTPorts(0x40), nullptr);
    EXPECT_EQ(f.m.frame.Priority(1), nullptr);
}

// --- switches and addresses ----------------------------------------------------

TEST(AddressDecoder, SwitchesFlipTheBitsTheDecoderCompares) {
    DeviceFixture f;
    auto chip = f.chip();
    auto latch = f.latch();
    EXPECT_EQ(chip->SwitchCount(), 6);
    EXPECT_EQ(latch->SwitchCount(), 8);

    chip->ClickSwitch(0);  // bit 2
    chip->ClickSwitch(5);  // bit 7
    EXPECT_EQ(chip->BaseAddress(), 0x84);
    chip->ClickSwitch(0);
    EXPECT_EQ(chip->BaseAddress(), 0x80);

    latch->ClickSwitch(0);
    latch->ClickSwitch(7);
    EXPECT_EQ(latch->BaseAddress(), 0x81);
    EXPECT_TRUE(latch->SwitchOn(0));
    EXPECT_FALSE(latch->SwitchOn(1));
}

TEST(AddressDecoder, TypedAddressesAreReadUnsignedAndMasked) {
    const struct {
        const char* typed;
        int chip;   // the four-port base
        int latch;  // the one port
        const char* why;
    } cases[] = {
        {"1FF", 0xFC, 0xFF, "three digits keep the low byte"},
        {"1ff", 0xFC, 0xFF, "lower case is read as hex"},
        {"FFFF", 0xFC, 0xFF, "8000H and above are not negative"},
        {"123456789", 0x88, 0x89, "beyond 32 bits the last digits typed count"},
        {"0G7", 0x04, 0x07, "a pasted non-digit is dropped"},
        {"", 0x40, 0x40, "an empty box changes nothing"},
        {"xyz", 0x40, 0x40, "no digit at all changes nothing"},
    };
    for (auto& c : cases) {
        DeviceFixture f;
        auto chip = f.chip();
        auto latch = f.latch();
        chip->SetAddress(0x40);
        latch->SetAddress(0x40);
        chip->OpenEntry(DeviceBase::kAddressEntry);
        latch->OpenEntry(DeviceBase::kAddressEntry);
        chip->EnterValue(c.typed);
        latch->EnterValue(c.typed);
        EXPECT_EQ(chip->BaseAddress(), c.chip) << c.typed << ": " << c.why;
        EXPECT_EQ(latch->BaseAddress(), c.latch) << c.typed << ": " << c.why;
    }
}

TEST(AddressDecoder, AValueForAKeyTheDeviceDoesNotKnowChangesNothing) {
    DeviceFixture f;
    auto chip = f.chip();
    chip->OpenEntry("intvect");
    chip->EnterValue("44");
    EXPECT_EQ(chip->BaseAddress(), 0);
}

TEST(HexEntryFilter, KeepsHexDigitsUpperCased) {
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {
        {"1ff", "1FF"}, {"12 34", "1234"}, {"-7", "7"}, {"gHiJ", ""}, {"aBcDeF09", "ABCDEF09"},
    };
    for (auto& c : cases) EXPECT_EQ(HexEntry::Filter(c.text), c.kept) << c.text;
}

// --- claims and conflicts ------------------------------------------------------

TEST(AddressClaim, SetHoldsThePortsAndUnsetFreesThem) {
    DeviceFixture f;
    auto chip = f.chip();
    chip->SetAddress(0x10);
    chip->SetAddressSet(true);
    for (int p = 0x10; p < 0x14; ++p) EXPECT_EQ(f.m.frame.OUTPorts(p), chip.get()) << p;
    EXPECT_EQ(f.m.frame.OUTPorts(0x14), nullptr);
    chip->SetAddressSet(false);
    for (int p = 0x10; p < 0x14; ++p) EXPECT_EQ(f.m.frame.OUTPorts(p), nullptr) << p;
}

TEST(AddressClaim, TheFirstToSetHoldsAndTheOtherGreysUntilItLetsGo) {
    const struct {
        const char* release;
        void (*letGo)(DeviceBase&);
    } cases[] = {
        {"unchecks", [](DeviceBase& d) { d.SetAddressSet(false); }},
        {"changes its address", [](DeviceBase& d) { d.ClickSwitch(3); }},
        {"closes", [](DeviceBase& d) { d.Unload(); }},
    };
    for (auto& c : cases) {
        DeviceFixture f;
        auto first = f.chip();
        auto second = f.chip();
        first->SetAddress(0x20);
        second->SetAddress(0x20);
        first->SetAddressSet(true);
        EXPECT_FALSE(second->AddressSetEnabled()) << c.release;
        second->SetAddressSet(true);
        EXPECT_FALSE(second->AddressSet()) << c.release << ": a greyed box cannot be checked";
        EXPECT_EQ(f.m.frame.OUTPorts(0x20), first.get()) << c.release;

        c.letGo(*first);
        EXPECT_TRUE(second->AddressSetEnabled()) << "the first " << c.release;
        second->SetAddressSet(true);
        EXPECT_EQ(f.m.frame.OUTPorts(0x20), second.get()) << "the first " << c.release;
    }
}

TEST(AddressClaim, AFourPortChipAndALatchOnOneOfItsPortsBlockEachOther) {
    for (bool chipFirst : {true, false}) {
        DeviceFixture f;
        auto chip = f.chip();
        auto latch = f.latch();
        chip->SetAddress(0x04);
        latch->SetAddress(0x05);
        (chipFirst ? static_cast<DeviceBase&>(*chip) : *latch).SetAddressSet(true);
        EXPECT_FALSE((chipFirst ? static_cast<DeviceBase&>(*latch) : *chip).AddressSetEnabled())
            << (chipFirst ? "chip" : "latch") << " claimed first";
    }
}

TEST(AddressClaim, MovingAClaimedDeviceFreesItsOldPortsAndLeavesItUnchecked) {
    DeviceFixture f;
    auto chip = f.chip();
    auto other = f.chip();
    other->SetAddress(0x08);
    chip->SetAddress(0x04);
    chip->SetAddressSet(true);

    chip->SetAddress(0x04);  // the same address typed again
    EXPECT_FALSE(chip->AddressSet());
    EXPECT_TRUE(chip->AddressSetEnabled());
    EXPECT_EQ(f.m.frame.OUTPorts(0x04), nullptr);

    other->SetAddressSet(true);
    chip->SetAddressSet(true);
    chip->ClickSwitch(1);  // onto 08H, which the other holds
    EXPECT_EQ(chip->BaseAddress(), 0x0C) << "bit 3 set: 04H + 08H";
    chip->ClickSwitch(0);
    EXPECT_EQ(chip->BaseAddress(), 0x08);
    EXPECT_FALSE(chip->AddressSetEnabled()) << "the new ports are held";
    EXPECT_EQ(f.m.frame.OUTPorts(0x04), nullptr);
}

}  // namespace
}  // namespace corvalis
