#pragma once

#include <QString>
#include <QWidget>

#include "core/MemoryView.h"
#include "frame/ChildMenus.h"
#include "frame/MainForm.h"
#include "memory/MemoryPage.h"

class QAction;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QScrollBar;
class QWheelEvent;

namespace corvalis {

class Machine;
class MemoryEditorView;

// The Memory window: a hex (and optional character) view and editor of RAM,
// one page of 16-byte lines beside the scroll bar Start, whose value is the
// top line. It presents the machine's RAM and breakpoint list through a
// MemoryPage and loads and saves RAM images; RAM outlives the window. While
// loaded it is the machine's memory view, so a processor write redraws it.
class Memory : public QWidget, public MemoryView, public ChildMenus {
    Q_OBJECT
public:
    explicit Memory(MainForm& frame, QWidget* parent = nullptr);
    ~Memory() override;

    // The frame's Memory viewer command: the loaded window, or a new one, in
    // front. Loaded returns the loaded window or nullptr, never creating it.
    static Memory* Show(MainForm& frame);
    static Memory* Loaded(const MainForm& frame);

    // --- MemoryView ----------------------------------------------------------
    int Start() const override;
    int PageLines() const override;
    void RedrawMemoryEditor() override;

    QList<QMenu*> childMenus() const override;

    // Writes RAM as an image file; on failure says why and returns false.
    bool DumpRAM(const QString& fileName);
    const QString& RAMFileName() const { return ramFileName_; }
    const MemoryPage& page() const { return page_; }
    MemoryEditorView* editor() const { return MemoryEditor; }

    // --- menu commands -------------------------------------------------------
    void mnuZero_Click();
    void mnuLoad_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuSaveSegment_Click();
    void mnuClose_Click();
    void mnuUndo_Click();
    void mnuASCIIDisplay_Click();
    void mnuDisassemble_Click();
    void mnuToggleBreakpoint_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildControls();

    void editorKey(QKeyEvent* event);
    void editorClicked(int line, int column);
    void editorResized();
    void startChanged(int value);
    // After the page scrolled by itself (a key, a typed digit): the scroll
    // bar and Label1 follow without a second rebuild.
    void followPage();
    void showPage();
    void setRamFileName(const QString& path);
    void updateUndoItem();
    void applyLayout(bool charColumn);
    // The machine's other views follow a command that changed bytes.
    void ramEdited(int32_t address);
    void showError(const QString& title, const std::string& message);
    void unload();

    MainForm& frame_;
    Machine& machine_;
    MemoryPage page_;
    QString ramFileName_;
    bool unloaded_ = false;

    MemoryEditorView* MemoryEditor;
    QScrollBar* Start_;
    QLabel* Label1;

    QMenu* fileMenu_;
    QMenu* editMenu_;
    QMenu* viewMenu_;
    QMenu* windowMenu_;
    QMenu* toolsMenu_;
    QMenu* helpMenu_;
    QAction* mnuUndo;
    QAction* mnuASCIIDisplay;
};

}  // namespace corvalis
