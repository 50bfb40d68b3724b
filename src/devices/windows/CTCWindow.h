#pragma once

#include <QPoint>
#include <array>
#include <memory>
#include <string_view>

#include "devices/CTCObject.h"
#include "devices/CTCView.h"
#include "devices/windows/CascadeImageList.h"
#include "devices/windows/DeviceWindow.h"

class QPushButton;

namespace corvalis {

class HardwareFrame;
class HexEntryBox;
class MainForm;
class PanelFrame;
class PanelLabel;

// The CTC window: one CTC chip. Four channel frames side by side, each with
// its control word's bit LEDs and labels (bit 7 at the top), time constant,
// down counter, "Clk/Trg" button and ZC/T0 and INT LEDs; the cascade links
// between them; the interrupt vector; the address decoder and priority; and
// "&Reset". A click on a bit LED or its label toggles that bit and stores the
// word as the processor would write it. A click on the vector, a time
// constant, a down counter or the address opens the hex box over it.
class CTCWindow : public DeviceWindow, public CTCView {
    Q_OBJECT
public:
    // The launcher's "&CTC": a new CTC, registered, at address 0, reset, in
    // the lowest free priority slot, its window shown in the frame.
    static CTCWindow* Open(MainForm& frame);

    explicit CTCWindow(std::shared_ptr<CTCObject> chip);

    CTCObject& chip() const { return *chip_; }

    // The controls, by the names the window gives them. Index n x 8 + b is
    // bit b (1..7) of channel n; bit 0 has no LED and no label (null).
    PanelLabel* CCWLEDs(int index) const { return channels_[index / 8].leds[index % 8]; }
    PanelLabel* CCWLabels(int index) const { return channels_[index / 8].labels[index % 8]; }
    PanelLabel* TCWLabel(int channel) const { return channels_[channel].timeConstant; }
    PanelLabel* DCVLabel(int channel) const { return channels_[channel].downCounter; }
    QPushButton* ClkTrg(int channel) const { return channels_[channel].clkTrg; }
    PanelLabel* ZCLED(int channel) const { return channels_[channel].zeroCount; }
    PanelLabel* INTLED(int channel) const { return channels_[channel].interrupt; }
    PanelLabel* CascadeImage(int channel) const { return cascade_[channel]; }
    PanelLabel* IntVector(int bit) const { return vectorLeds_[bit]; }
    PanelLabel* Label12() const { return vectorLabel_; }
    QPushButton* Reset() const { return reset_; }
    HexEntryBox* EnterValue() const { return entry_; }

    // --- CTCView -------------------------------------------------------------
    void AddressChanged() override;
    void AddressSetChanged() override;
    void PriorityListChanged() override;
    void ControlWordChanged(int channel) override;
    void TimeConstantChanged(int channel) override;
    void DownCounterChanged(int channel) override;
    void CascadeLinkChanged(int channel) override;
    void InterruptVectorChanged() override;
    void INTLedChanged(int unit) override;

private:
    // The controls of one channel frame.
    struct ChannelControls {
        PanelFrame* frame = nullptr;
        std::array<PanelLabel*, 8> leds{};
        std::array<PanelLabel*, 8> labels{};
        PanelLabel* timeConstant = nullptr;
        PanelLabel* downCounter = nullptr;
        QPushButton* clkTrg = nullptr;
        PanelLabel* zeroCount = nullptr;
        PanelLabel* interrupt = nullptr;
    };

    void buildChannel(int n);
    void buildVectorFrame();
    // Opens the hex box for key over the value at label in the frame at
    // frame (twips).
    void openEntry(QPoint frame, QPoint label, std::string_view key);
    void CCWLEDs_Click(int channel, int bit);
    void IntVector_Click(int bit);

    CascadeImageList cascadeImages_;
    std::shared_ptr<CTCObject> chip_;

    std::array<ChannelControls, ctc::kChannels> channels_{};
    std::array<PanelLabel*, ctc::kChannels - 1> cascade_{};
    std::array<PanelLabel*, 8> vectorLeds_{};  // bits 3..7
    PanelLabel* vectorLabel_ = nullptr;
    HardwareFrame* hardware_ = nullptr;
    HexEntryBox* entry_ = nullptr;
    QPushButton* reset_ = nullptr;
};

}  // namespace corvalis
