#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "core/RegisterView.h"
#include "frame/ChildMenus.h"
#include "frame/MainForm.h"
#include "runcontrol/RunView.h"
#include "widgets/LedImageList.h"

class QAction;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;

namespace corvalis {

class Machine;
class PanelFrame;
class PanelLabel;
class RegisterEntryBox;
class RunControl;
enum class BreakOption;

// The front panel of the simulated processor: every register, flag and latch,
// the IN and OUT port, the status LEDs and the run controls. It presents the
// register file and the run control, and turns clicks and typed values into
// calls on them; the state stays in the machine when the window closes.
//
// Creating the window is loading it, the processor's power-on; destroying it
// (closing its subwindow, or the frame's exit) is unloading it, which stops
// the run. Controls carry their documented names as object names
// ("RegADecValue", "RegABit(7)", "Speed", "Timer1", "mnuINBreak", ...).
class frmRegisters : public QWidget, public RegisterView, public RunView, public ChildMenus {
    Q_OBJECT
  public:
    explicit frmRegisters(MainForm& frame, QWidget* parent = nullptr);
    ~frmRegisters() override;

    // ChildMenus: File, View, Window, Tools and Help.
    QList<QMenu*> childMenus() const override { return menus_; }

    // RegisterView
    void RegisterChanged(Reg reg) override;
    void LampChanged(Lamp lamp) override;
    void InPortChanged() override;
    void OutPortChanged() override;

    // RunView
    void TimerChanged() override;
    void SingleStepChanged(bool takeFocus) override;
    void SpeedChanged() override;
    void CurrentInstructionChanged() override;
    void BreakBeforeChanged() override;

    // The open entry's key ("a dec", "pc", ...), empty while no entry is open.
    const std::string& EntryKey() const { return entryKey_; }

  private:
    // The labels and LEDs that show one register or latch.
    struct Views {
        PanelLabel* dec = nullptr;
        PanelLabel* hex = nullptr;
        PanelLabel* word = nullptr;  // "(IX) = 1234" and the like
        std::array<PanelLabel*, 8> leds{};
        int ledCount = 0;
        int shownLeds = -1;  // the bit pattern the LEDs show, -1 before the first
    };
    // The labels of a register pair: BC, DE, HL, BC', DE', HL'.
    struct PairViews {
        PanelLabel* dec = nullptr;
        PanelLabel* hex = nullptr;
        PanelLabel* word = nullptr;
    };
    static constexpr int kRegCount = static_cast<int>(Reg::FtPVLetter) + 1;
    static constexpr int kLampCount = static_cast<int>(Lamp::Busack) + 1;

    void buildPanel();
    void buildMenus(MainForm& frame);
    void bindRunControls();

    PanelFrame* addFrame(const QString& caption, QRect twips);
    PanelLabel* addLabel(QWidget* parent, const QString& name, QPoint twips, int widthTwips,
                         const QString& text);
    PanelLabel* addLed(QWidget* parent, const QString& name, QPoint twips);
    // A value label that opens the entry box over itself when clicked.
    PanelLabel* addValueLabel(PanelFrame* frame, const QString& name, QPoint twips, int widthTwips,
                              const QString& text, const std::string& key, int offset);
    void addByteLeds(PanelFrame* frame, Views& views, const QString& name, Reg reg);
    void addLatch(PanelFrame* frame, Reg reg, const QString& name, int left, const QString& letter);

    void showPicture(PanelLabel* led, bool lit);
    void showLeds(Views& views, int value);
    void showPair(int pair);
    void toggleBit(Reg reg, int bit);

    void openEntry(QPoint boxTwips, const std::string& key);
    void commitEntry();
    void cancelEntry();

    void closeWindow();

    Machine& machine_;
    RunControl& run_;
    LedImageList ImageList1;

    std::array<Views, kRegCount> views_;
    std::array<PairViews, 6> pairs_;
    std::array<PanelLabel*, kLampCount> lamps_{};
    std::array<int, kLampCount> shownLamps_{};
    PanelLabel* RegFPVLabel_ = nullptr;
    PanelLabel* RegFtPVLabel_ = nullptr;
    PanelLabel* INPortDecValue_ = nullptr;
    PanelLabel* INPortHexValue_ = nullptr;
    PanelLabel* INPortIndexValue_ = nullptr;
    PanelLabel* OUTPortDecValue_ = nullptr;
    PanelLabel* OUTPortHexValue_ = nullptr;
    PanelLabel* OUTPortIndexValue_ = nullptr;
    PanelLabel* CurrentInstruction_ = nullptr;

    QPushButton* SingleStep_ = nullptr;
    QPushButton* BusRequest_ = nullptr;
    QPushButton* Reset_ = nullptr;
    QPushButton* NMI_ = nullptr;
    QSlider* Speed_ = nullptr;
    QTimer* Timer1_ = nullptr;

    RegisterEntryBox* EnterRegisterValue_ = nullptr;
    std::string entryKey_;

    QList<QMenu*> menus_;
    std::array<QAction*, 3> breakItems_{};
};

}  // namespace corvalis
