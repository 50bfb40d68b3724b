#pragma once

#include <QPointer>
#include <array>
#include <memory>

#include "devices/PIOView.h"
#include "devices/windows/DeviceWindow.h"
#include "devices/windows/PeripheralWindow.h"

class QComboBox;
class QPushButton;

namespace corvalis {

class HardwareFrame;
class HexEntryBox;
class MainForm;
class PIOObject;
class PanelFrame;
class PanelLabel;

// The PIO window, caption "PIO": the frames "Port A" and "Port B" with each
// port's registers as LEDs and labels, its Ready, Strobe and INT lines and
// its peripheral list `PeripheralConnect`; under them the frame "Hardware",
// the hidden hex box and "&Reset". A click on a register's LED flips that
// bit, a click on the mode label steps the mode, a click on an interrupt
// control label flips its bit and a click on the vector value opens the hex
// box for it. LED arrays are named by bit + 8 × port, as "ModeLEDs(14)".
class PIOWindow : public DeviceWindow, public PIOView {
    Q_OBJECT
public:
    // Opens a new PIO: made, registered, at address 0 in the lowest free
    // slot, reset, with no peripheral; shown in the frame.
    static PIOWindow* Open(MainForm& frame);

    PIOWindow(MainForm& frame, std::shared_ptr<PIOObject> pio);
    ~PIOWindow() override;

    PIOObject& pio() const { return *pio_; }
    // The window of port p's peripheral: null with none, or once closed by hand.
    PeripheralWindow* peripheralWindow(int p) const { return peripheralWindows_[p & 1]; }
    QComboBox* PeripheralConnect(int p) const { return ports_[p & 1].peripheralList; }
    HexEntryBox* EnterValue() const { return entry_; }
    QPushButton* ResetButton() const { return reset_; }

    void AddressChanged() override;
    void AddressSetChanged() override;
    void PriorityListChanged() override;
    void INTLedChanged(int unit) override;
    void PIORegisterChanged(int port, PIORegister reg) override;

private:
    struct PortControls {
        PanelFrame* frame = nullptr;
        std::array<PanelLabel*, 2> modeLeds{};  // bits 6 and 7
        PanelLabel* modeLabel = nullptr;
        std::array<PanelLabel*, 8> ioLeds{};
        std::array<PanelLabel*, 8> vectorLeds{};  // bits 1..7; no LED for bit 0
        PanelLabel* vectorValue = nullptr;
        std::array<PanelLabel*, 4> interruptLeds{};  // bits 4..7
        std::array<PanelLabel*, 4> interruptLabels{};
        std::array<PanelLabel*, 8> maskLeds{};
        PanelLabel* readyLed = nullptr;
        PanelLabel* readyData = nullptr;
        PanelLabel* strobeLed = nullptr;
        PanelLabel* intLed = nullptr;
        QComboBox* peripheralList = nullptr;
    };

    void buildPort(int p);
    // A register's caption over its eight LEDs, bit 7 at the left.
    void addByteRow(int p, const char* labelName, const char* caption, int top, const char* array,
                    PIORegister reg, std::array<PanelLabel*, 8>& leds);
    PanelLabel* addBitLed(int p, const char* array, PIORegister reg, int bit, QPoint twips);
    void openVectorEntry(int p);
    void choosePeripheral(int p, int index);

    MainForm& frame_;
    std::shared_ptr<PIOObject> pio_;
    std::array<PortControls, 2> ports_{};
    HardwareFrame* hardware_ = nullptr;
    HexEntryBox* entry_ = nullptr;
    QPushButton* reset_ = nullptr;
    std::array<QPointer<PeripheralWindow>, 2> peripheralWindows_{};
};

}  // namespace corvalis
