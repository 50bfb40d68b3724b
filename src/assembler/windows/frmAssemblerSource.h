#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "find/FindMemory.h"
#include "find/windows/TextEditFindTarget.h"
#include "frame/AsksBeforeClosing.h"
#include "frame/CommonDialog.h"
#include "frame/TextWindow.h"

class QPlainTextEdit;

namespace corvalis {

class ListingWindowView;
class MainForm;
class SourceAssembly;

// A source editor window: one Z80 assembler source text, edited as plain
// text, opened from and saved to "*.asm" files, printed, searched through the
// frame's find dialog and assembled into RAM. Any number can be open; each is
// made by the frame's New assembler source under its WindowID and leaves the
// frame's AssemblerWindows when it closes. A window with unsaved changes asks
// before they would be lost (Open, Close, the frame's Exit) and can refuse to
// close.
class frmAssemblerSource : public TextWindow, public AsksBeforeClosing {
    Q_OBJECT
public:
    // listing: where assemblies show their listing (nullptr: nowhere).
    frmAssemblerSource(MainForm& frame, const QString& windowId, ListingWindowView* listing);
    ~frmAssemblerSource() override;

    // The save prompt's answer, or "Cancel" from a Save as that was cancelled
    // or failed.
    QString DialogResponse;
    // The window's key in the frame's AssemblerWindows.
    const QString WindowID;

    // The owner's half of the find binding: LastFind and FindIgnoreCase.
    FindMemory& findMemory() { return find_; }

    // Asks about unsaved changes as a close does: true when the window may
    // close, false when the user cancelled or the save failed. The frame's
    // Exit asks each source window through its close, which calls this. A
    // window refuses to close while its assembly runs.
    bool QueryUnload();

    bool sourceChanged() const { return SourceChanged; }
    const QString& sourceFileName() const { return SourceFileName; }
    // The editor's text with its lines ended by LF.
    QString sourceText() const;
    QPlainTextEdit* editor() const { return AssemblerText; }
    CommonDialog& commonDialog() { return CommonDialog1; }
    // The window's assembler state: its symbol table outlives each assembly.
    SourceAssembly& assembly() { return *assembly_; }

    // The size the window opens at: 85 characters of its font wide, three
    // quarters of the frame's height.
    QSize sizeHint() const override;

    // --- menu commands -------------------------------------------------------
    void mnuOpen_Click();
    void mnuSave_Click();
    // True when the text was written; otherwise DialogResponse reads "Cancel".
    bool mnuSaveAs_Click();
    void mnuPrint_Click();
    void mnuClose_Click();
    void mnuUndo_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuFind_Click();
    void mnuFindNext_Click();
    void mnuAssemble_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool takeTextKey(const QKeyEvent& key, bool press) override;

private:
    void setTitled(const QString& path);
    bool SaveSourceFile(const QString& path);
    void offerAssemble(bool on);
    std::filesystem::path includeFolder() const;

    CommonDialog CommonDialog1;
    FindMemory find_;
    bool SourceChanged = false;
    QString SourceFileName;
    ListingWindowView* listing_;
    std::unique_ptr<SourceAssembly> assembly_;

    QPlainTextEdit* AssemblerText;
    TextEditFindTarget findTarget_;
};

}  // namespace corvalis
