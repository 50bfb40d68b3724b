#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "find/FindMemory.h"
#include "find/windows/TextEditFindTarget.h"
#include "frame/TextWindow.h"

class QPlainTextEdit;
class QProgressBar;

namespace corvalis {

class Machine;
class MainForm;

// The listing window: the text of the latest assembly of any source window
// (a preprocessor message, or the status line, the symbol table and the
// listing lines), read-only, with a progress bar along its bottom. The user
// saves, prints, copies and searches it and toggles breakpoints at the
// address of a listing line. There is one at a time; its last search lives
// in a FindMemory that outlives it.
class frmAssemblerOutput : public TextWindow {
    Q_OBJECT
public:
    frmAssemblerOutput(MainForm& frame, FindMemory& find);
    ~frmAssemblerOutput() override;

    // The loaded window, or a new one (with an empty listing), in front.
    // Loaded never creates it.
    static frmAssemblerOutput* Show(MainForm& frame, FindMemory& find);
    static frmAssemblerOutput* Loaded(const MainForm& frame);

    // The most text the listing takes, in bytes: far more than the listing of
    // a whole 64 KiB program; an assembly whose listing is larger keeps it
    // in a file and shows the limits notice.
    static constexpr std::size_t kTextLimit = 32u << 20;

    // The listing, replaced whole; the caret goes to its start and the view
    // shows its first line at the top.
    void setListing(const QString& text);
    // The listing's text with its lines ended by LF.
    QString listing() const;
    // The progress bar, 0 to 100.
    void setProgress(int percent);
    int progress() const;
    // A breakpoint set or cleared elsewhere: nothing changes here. The
    // markers in the listing follow only its own toggle and the next assembly.
    void AddBreakpoint(int32_t /*address*/) {}

    // --- menu commands -------------------------------------------------------
    void mnuSaveAs_Click();
    void mnuPrint_Click();
    void mnuClose_Click();
    void mnuCopy_Click();
    void mnuFind_Click();
    void mnuFindNext_Click();
    void mnuToggleBreakpoint_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void unload();

    Machine& machine_;
    FindMemory& find_;
    bool unloaded_ = false;

    QPlainTextEdit* ObjectText;
    QProgressBar* ProgressBar1;
    TextEditFindTarget findTarget_;
};

}  // namespace corvalis
