#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "core/DisassemblyView.h"
#include "find/windows/TextEditFindTarget.h"
#include "frame/TextWindow.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvalis {

class DisassemblerState;
class HexAddressBox;
class Machine;
class MainForm;
struct FindMemory;

// The Memory Disassemble window: the disassembly listing of an inclusive
// range of RAM, one line per instruction, with the breakpoint marker of each.
// The range and the last search live in a DisassemblerState that outlives
// the window; the listing is built afresh from RAM and the breakpoint list.
// While loaded the window is the machine's disassembly view, through which
// the Memory window and the assembler keep it current.
class frmDisassemble : public TextWindow, public DisassemblyView {
    Q_OBJECT
public:
    frmDisassemble(MainForm& frame, DisassemblerState& state);
    ~frmDisassemble() override;

    // The Memory window's Disassemble command opens it through these: the
    // loaded window, or a new one, in front. Loaded never creates it.
    static frmDisassemble* Show(MainForm& frame, DisassemblerState& state);
    static frmDisassemble* Loaded(const MainForm& frame);

    // The owner's half of the find binding: LastFind and FindIgnoreCase.
    FindMemory& findMemory();

    // Start and stop of the range. Each shows its value in its own box and
    // moves the other end when the range would be empty; the other box is
    // not rewritten.
    void StartAddress(int32_t value);
    void StopAddress(int32_t value);
    // Sets the range (a stop without a start is ignored) and rebuilds.
    void Disassemble(std::optional<int32_t> start = std::nullopt,
                     std::optional<int32_t> stop = std::nullopt);

    // --- DisassemblyView -----------------------------------------------------
    // Rebuilds the listing; calls that come in a burst (a key held down in
    // the Memory window) are served by one rebuild shortly after, and any
    // command that reads the listing first brings it up to date.
    void RedoDisassemble() override;
    // Rebuilds at once, keeping the caret, when address lies in the range.
    void AddBreakpoint(int32_t address) override;
    void SetStartAddress(int32_t address) override { StartAddress(address); }
    void Unload() override;

    // The listing as the window holds it, brought up to date first.
    const std::string& listing();

    // --- menu commands -------------------------------------------------------
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void mnuClose_Click();
    void mnuCopy_Click();
    void mnuFind_Click();
    void mnuFindNext_Click();
    void mnuToggleBreakpoint_Click();
    void DisassembleBtn_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool takeTextKey(const QKeyEvent& key, bool press) override;

private:
    void buildControls();
    void rebuild();
    void flushRedo();
    void showListing();
    void detach();
    void unload();

    Machine& machine_;
    DisassemblerState& state_;
    std::string listing_;
    QTimer redoTimer_;
    bool unloaded_ = false;

    QLabel* Label1;
    QLabel* Label2;
    HexAddressBox* Address[2];
    QPushButton* DisassembleBtn;
    QPlainTextEdit* DisassemblerOutput;
    TextEditFindTarget findTarget_;
};

}  // namespace corvalis
