#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "devices/DARTObject.h"
#include "devices/DARTView.h"
#include "devices/PeripheralKind.h"
#include "devices/windows/DeviceWindow.h"
#include "devices/windows/PeripheralWindow.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;

namespace corvalis {

class HardwareFrame;
class MainForm;
class PanelLabel;

// The DART window: one DART chip, its two channels' registers shown through
// a tab strip ("Channel A", "Channel B") in one set of bit LEDs and labels,
// the interrupt vector, each channel's input and output peripheral lists,
// the "Rx/Tx Value", the INT LED, the address decoder and priority frame,
// and "&Reset". A click on a bit LED toggles that bit as the processor would
// write it. The chip works the same whichever channel is shown.
class DARTWindow : public DeviceWindow, public DARTView {
    Q_OBJECT
public:
    static constexpr int kLeds = DARTObject::kRegisters * 8;

    // The launcher's "&DART": a new DART, loaded, and its window shown in the frame.
    static DARTWindow* Open(MainForm& frame);

    // Builds the window over a new chip and runs the load.
    DARTWindow(MainForm& frame, std::shared_ptr<DARTObject> chip);

    DARTObject& chip() const { return *chip_; }

    // The controls, by the names the window gives them.
    QTabBar* TabStrip1() const { return tabs_; }
    PanelLabel* CCWLEDs(int index) const { return leds_[index]; }
    // Null at an index with no label.
    QLabel* CCWLabels(int index) const { return labels_[index]; }
    PanelLabel* IntVector(int bit) const { return vectorLeds_[bit]; }
    QLabel* Label12() const { return vectorLabel_; }
    QLabel* RxTxValueLabel() const { return valueLabel_; }
    QLabel* INTLED() const { return intLed_; }
    QComboBox* PeripheralConnect(int channel) const { return inputLists_[channel]; }
    QComboBox* OutputPeripheralConnect(int channel) const { return outputLists_[channel]; }
    QPushButton* Reset() const { return reset_; }
    // The peripheral window a channel's list last opened (null if none or closed).
    PeripheralWindow* InputWindow(int channel) const { return channels_[channel].inputWindow; }
    PeripheralWindow* OutputWindow(int channel) const { return channels_[channel].outputWindow; }

    // The channel whose registers are shown (the selected tab), or -1.
    int ShownChannel() const;

    // --- DARTView ------------------------------------------------------------
    void RegisterChanged(int channel, int index) override;
    void InterruptVectorChanged() override;
    void RxTxValueChanged() override;
    void INTLedChanged(int unit) override;
    void AddressChanged() override;
    void AddressSetChanged() override;
    void PriorityListChanged() override;

private:
    // A channel's list choices and what they opened.
    struct ChannelChoices {
        PeripheralKind InputChoice = PeripheralKind::None;   // the last choice in the input list
        PeripheralKind OutputChoice = PeripheralKind::None;  // and in the output list
        bool chosen = false;                                 // the load has made the first choice
        QPointer<PeripheralWindow> inputWindow;
        QPointer<PeripheralWindow> outputWindow;
    };

    void buildRegisterFrames();
    void buildChannelPanel();
    void buildVectorFrame();
    void TabStrip1_Click();
    void CCWLEDs_Click(int index);
    void IntVector_Click(int bit);
    void PeripheralConnect_Click(int channel, bool output);
    void Reset_Click();
    void drawRegister(int channel, int index);
    void drawINTLed();

    MainForm& frame_;
    std::shared_ptr<DARTObject> chip_;
    HardwareFrame* hardware_ = nullptr;

    QTabBar* tabs_ = nullptr;
    std::array<PanelLabel*, kLeds> leds_{};
    std::array<QLabel*, kLeds> labels_{};
    std::array<PanelLabel*, 8> vectorLeds_{};  // bits 1..7; bit 0 has none
    QLabel* vectorLabel_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QLabel* intLed_ = nullptr;
    std::array<QComboBox*, DARTObject::kChannels> inputLists_{};
    std::array<QComboBox*, DARTObject::kChannels> outputLists_{};
    QPushButton* reset_ = nullptr;
    std::array<ChannelChoices, DARTObject::kChannels> channels_;
};

}  // namespace corvalis
