#include "memory/windows/Memory.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "core/Machine.h"
#include "core/TextForms.h"
#include "frame/CommonDialog.h"
#include "frame/WindowListMenu.h"
#include "memory/RamImageFiles.h"
#include "memory/windows/MemoryEditorView.h"
#include "memory/windows/frmSaveSegment.h"
#include "widgets/BusyCursor.h"
#include "widgets/FixedPitchFont.h"
#include "widgets/MenuItem.h"

namespace corvalis {

namespace {

using PageKey = MemoryPage::Key;

// The window's width in characters of its font, without and with the
// character column, and its height in lines.
constexpr int kWidthChars = 60;
// A line without its CR LF has 53 characters, or 69 with the character column, so both widths
// leave 7 characters beside the text.
constexpr int kWidthCharsWithColumn = 76;
constexpr int kHeightLines = 12;

// Leaves *out unset when it returns false, so the caller may read it only after true.
bool pageKey(int key, PageKey* out) {
    switch (key) {
        case Qt::Key_PageUp: *out = PageKey::PageUp; return true;
        case Qt::Key_PageDown: *out = PageKey::PageDown; return true;
        case Qt::Key_Home: *out = PageKey::Home; return true;
        case Qt::Key_End: *out = PageKey::End; return true;
        case Qt::Key_Left: *out = PageKey::Left; return true;
        case Qt::Key_Right: *out = PageKey::Right; return true;
        case Qt::Key_Up: *out = PageKey::Up; return true;
        case Qt::Key_Down: *out = PageKey::Down; return true;
        default: return false;
    }
}

// Null when the parent is no QMdiSubWindow or there is no parent, so callers have to test the
// result.
QMdiSubWindow* subWindowOf(const QWidget* widget) {
    return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
}

}  // namespace

Memory::Memory(MainForm& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), machine_(frame.machine()), page_(machine_, this) {
    setObjectName("Memory");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Memory");
    setFont(FixedPitchFont());
    buildControls();
    buildMenus();
    machine_.LoadView(this);
    RedrawMemoryEditor();
}

// Covers a window destroyed without a close, for instance along with its parent; after an accepted
// close the flag in unload makes this do nothing.
Memory::~Memory() {
    unload();
}

// Unloading ends at the close, though the widget goes only when the event
// loop next runs: from then on no refresh reaches it and Show makes a new one.
void Memory::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    machine_.UnloadView(this);
}

void Memory::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A close event that was ignored leaves the window registered and in use.
    if (event->isAccepted()) unload();
}

Memory* Memory::Loaded(const MainForm& frame) {
    for (Memory* memory : frame.findChildren<Memory*>()) {
        // A closed window stays a child of the frame until its deferred deletion runs, so it can
        // still be found here and has to be passed over.
        if (!memory->unloaded_) return memory;
    }
    return nullptr;
}

Memory* Memory::Show(MainForm& frame) {
    Memory* memory = Loaded(frame);
    const bool created = !memory;
    if (created) memory = new Memory(frame);
    QSize size;
    if (created) {
        // Just a new window gets a size, taken from its own font; for one already loaded, size
        // stays the invalid default QSize.
        const QFontMetrics fm(memory->font());
        size = QSize(kWidthChars * fm.horizontalAdvance('X'), kHeightLines * fm.height());
    }
    frame.showChild(memory, size);
    memory->MemoryEditor->setFocus();
    return memory;
}

void Memory::buildControls() {
    MemoryEditor = new MemoryEditorView(page_, this);
    MemoryEditor->setObjectName("MemoryEditor");
    Start_ = new QScrollBar(Qt::Vertical, this);
    Start_->setObjectName("Start");
    Start_->setFocusPolicy(Qt::NoFocus);
    // An empty page has MaxStart() = 4096 - 0, so this range agrees with the page until
    // editorResized sets the maximum for a real number of lines.
    Start_->setRange(0, MemoryPage::kLines);
    Start_->setSingleStep(1);
    Label1 = new QLabel("00", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The editor spans both rows, while the scroll bar takes the stretching row and Label1 sits
    // below it.
    grid->addWidget(MemoryEditor, 0, 0, 2, 1);
    grid->addWidget(Start_, 0, 1, Qt::AlignHCenter);
    grid->addWidget(Label1, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    setFocusProxy(MemoryEditor);

    connect(MemoryEditor, &MemoryEditorView::keyPressed, this, &Memory::editorKey);
    connect(MemoryEditor, &MemoryEditorView::clicked, this, &Memory::editorClicked);
    connect(MemoryEditor, &MemoryEditorView::resized, this, &Memory::editorResized);
    // The scroll bar handles the wheel by its own step rules, and the page then moves through
    // valueChanged like any other scroll.
    connect(MemoryEditor, &MemoryEditorView::wheelTurned, this,
            [this](QWheelEvent* event) { QCoreApplication::sendEvent(Start_, event); });
    connect(Start_, &QScrollBar::valueChanged, this, &Memory::startChanged);
}

void Memory::buildMenus() {
    fileMenu_ = new QMenu("&File", this);
    AddMenuItem(fileMenu_, this, "mnuZero", "&Zero RAM contents", "", &Memory::mnuZero_Click);
    AddMenuItem(fileMenu_, this, "mnuLoad", "&Load RAM contents...", "Ctrl+L", &Memory::mnuLoad_Click);
    fileMenu_->addSeparator();
    AddMenuItem(fileMenu_, this, "mnuSave", "&Save", "Ctrl+S", &Memory::mnuSave_Click);
    AddMenuItem(fileMenu_, this, "mnuSaveAs", "Save &as...", "Ctrl+A", &Memory::mnuSaveAs_Click);
    AddMenuItem(fileMenu_, this, "mnuSaveSegment", "Save se&gment...", "", &Memory::mnuSaveSegment_Click);
    fileMenu_->addSeparator();
    AddMenuItem(fileMenu_, this, "mnuClose", "&Close", "Ctrl+F4", &Memory::mnuClose_Click);

    editMenu_ = new QMenu("&Edit", this);
    editMenu_->setObjectName("mnuEdit");
    mnuUndo = AddMenuItem(editMenu_, this, "mnuUndo", "&Undo", "Ctrl+Z", &Memory::mnuUndo_Click);
    connect(editMenu_, &QMenu::aboutToShow, this, &Memory::updateUndoItem);

    viewMenu_ = new QMenu("&View", this);
    windowMenu_ = new WindowListMenu(frame_.mdiArea(), this);
    windowMenu_->setObjectName("mnuWindow");

    toolsMenu_ = new QMenu("&Tools", this);
    mnuASCIIDisplay = AddMenuItem(toolsMenu_, this, "mnuASCIIDisplay", "&ASCII display", "",
                              &Memory::mnuASCIIDisplay_Click);
    mnuASCIIDisplay->setCheckable(true);
    AddMenuItem(toolsMenu_, this, "mnuDisassemble", "&Disassemble", "", &Memory::mnuDisassemble_Click);
    AddMenuItem(toolsMenu_, this, "mnuToggleBreakpoint", "Toggle &breakpoint", "Ctrl+B",
            &Memory::mnuToggleBreakpoint_Click);

    helpMenu_ = new QMenu("&Help", this);
    // This window's own entry: shown checked, and choosing it does nothing.
    const ForwardedVariant ownEntry[] = {
        {.item = &ForwardedItems::memoryViewer, .checked = true, .command = [] {}}};
    frame_.addForwardedItems(fileMenu_, viewMenu_, helpMenu_, ownEntry);
    updateUndoItem();
}

QList<QMenu*> Memory::childMenus() const {
    return {fileMenu_, editMenu_, viewMenu_, windowMenu_, toolsMenu_, helpMenu_};
}

// --- the page ----------------------------------------------------------------

int Memory::Start() const {
    return page_.Start();
}

int Memory::PageLines() const {
    return page_.PageLines();
}

// Reads RAM afresh, so this is the call to use when bytes changed outside the page; showPage is
// enough after a page method that has rebuilt the text or just moved the caret.
void Memory::RedrawMemoryEditor() {
    page_.rebuild();
    MemoryEditor->pageChanged();
}

void Memory::showPage() {
    MemoryEditor->pageChanged();
}

void Memory::followPage() {
    {
        // Unblocked, setValue would run startChanged and show the page again for a move it has
        // already made.
        const QSignalBlocker quiet(Start_);
        Start_->setValue(page_.Start());
    }
    Label1->setText(QString::fromStdString(HexForm(page_.Start() >> 4, 2)));
}

void Memory::startChanged(int value) {
    page_.setStart(value);  // rebuilds the page when Start moves
    Label1->setText(QString::fromStdString(HexForm(page_.Start() >> 4, 2)));
    showPage();
}

void Memory::editorResized() {
    // A minimized window keeps its page; otherwise its small size would change PageLines and send
    // the caret to the top.
    if (const QMdiSubWindow* sub = subWindowOf(this); sub && sub->isMinimized()) return;
    page_.setPageLines(MemoryEditor->fittingLines());
    {
        // Lowering the maximum can move the bar's value and emit valueChanged: growing from 12 to
        // 20 lines takes the maximum from 4084 to 4076. The value is set by followPage instead,
        // from the Start that setPageLines has kept in range.
        const QSignalBlocker quiet(Start_);
        Start_->setMaximum(page_.MaxStart());
        // Paging keeps one line in view, so 12 lines step by 11; a page of 0 or 1 lines still
        // steps by 1.
        Start_->setPageStep(std::max(page_.PageLines() - 1, 1));
    }
    followPage();
    RedrawMemoryEditor();
    // Moving the caret does not reach the editor by itself, and the redraw above showed its former
    // place, so a showPage has to follow.
    page_.caretToTop();
    showPage();
}

void Memory::editorClicked(int line, int column) {
    page_.click(line, column);
    showPage();
}

void Memory::editorKey(QKeyEvent* event) {
    PageKey key;
    if (pageKey(event->key(), &key)) {
        // True means that Start moved; a key that just moves the caret leaves the scroll bar alone
        // but still needs showPage.
        if (page_.press(key)) followPage();
        showPage();
        return;
    }
    // A character comes with no modifier but Shift; a Ctrl or Alt chord that
    // is no menu shortcut types nothing.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
    const QString text = event->text();
    // Keys such as Shift alone or F1 carry no text.
    if (text.isEmpty()) return;
    for (char32_t ch : text.toUcs4()) {
        // Taken before type, which moves the caret on and may leave it on the next byte.
        const int32_t address = page_.caretAddress();
        if (page_.type(ch)) {
            followPage();
            showPage();
            updateUndoItem();
        }
        // Told of every character, typed or not.
        ramEdited(address);
    }
}

// --- views that show RAM -------------------------------------------------------

void Memory::ramEdited(int32_t address) {
    machine_.Changed(Machine::Change::RamEdited, address, this);
}

void Memory::updateUndoItem() {
    mnuUndo->setEnabled(page_.canUndo());
}

void Memory::showError(const QString& title, const std::string& message) {
    QMessageBox::warning(this, title, QString::fromStdString(message));
}

void Memory::setRamFileName(const QString& path) {
    ramFileName_ = path;
    setWindowTitle(path.isEmpty() ? QStringLiteral("Memory")
                                  : QStringLiteral("Memory (%1)").arg(path));
}

// --- File ----------------------------------------------------------------------

void Memory::mnuZero_Click() {
    {
        BusyCursor busy;
        if (!machine_.ZeroRAM(this)) return;
        setRamFileName({});
        RedrawMemoryEditor();
        page_.caretToTop();
        showPage();
    }
    updateUndoItem();
}

void Memory::mnuLoad_Click() {
    CommonDialog& dialog = frame_.CommonDialog1();
    if (!dialog.ShowOpen(this, kRAMFileFilter)) return;
    const QString path = dialog.FileName;
    std::string error;
    {
        BusyCursor busy;
        error = LoadRAMImage(machine_, LocalPath(path), this);
        if (error.empty()) {
            setRamFileName(path);
            RedrawMemoryEditor();
            page_.caretToTop();
            showPage();
        }
    }
    if (!error.empty()) {
        showError("Load RAM contents", error);
        return;
    }
    updateUndoItem();
}

bool Memory::DumpRAM(const QString& fileName) {
    std::string error;
    {
        // The inner block ends the busy cursor's lifetime before showError can open a message box.
        BusyCursor busy;
        error = SaveRAMImage(machine_.ram, LocalPath(fileName));
    }
    if (error.empty()) return true;
    showError("Save RAM contents", error);
    return false;
}

void Memory::mnuSave_Click() {
    if (ramFileName_.isEmpty()) {
        mnuSaveAs_Click();
    } else {
        DumpRAM(ramFileName_);
    }
}

void Memory::mnuSaveAs_Click() {
    CommonDialog& dialog = frame_.CommonDialog1();
    // The dialog is the frame's and may still hold a name from another use.
    dialog.FileName.clear();
    if (!dialog.ShowSave(this, kRAMFileFilter)) return;
    const QString path = dialog.FileName;
    // The name changes after a successful write only, so a failed Save As leaves Save with its
    // former file.
    if (DumpRAM(path)) setRamFileName(path);
}

void Memory::mnuSaveSegment_Click() {
    frmSaveSegment dialog(machine_, frame_.CommonDialog1(), this);
    // The caret's byte is offered as the start; exec returns once the dialog has closed, so a
    // local object lives long enough.
    dialog.SetStartAddress(page_.caretAddress());
    dialog.exec();
    MemoryEditor->setFocus();
}

void Memory::mnuClose_Click() {
    // Closing the subwindow passes the close on to this widget and so to closeEvent; without a
    // subwindow the widget closes itself.
    if (QMdiSubWindow* sub = subWindowOf(this)) {
        sub->close();
    } else {
        close();
    }
}

// --- Edit and Tools ------------------------------------------------------------

void Memory::mnuUndo_Click() {
    if (!page_.undo()) return;
    showPage();
    updateUndoItem();
    ramEdited(page_.caretAddress());
}

void Memory::applyLayout(bool charColumn) {
    // Set before the resize, so that an editorResized brought about by the new width already works
    // with the new columns.
    page_.setCharColumn(charColumn);
    if (QMdiSubWindow* sub = subWindowOf(this); sub && !sub->isMaximized() && !sub->isMinimized()) {
        // The change is 16 characters, one for each byte of a line; the height is kept, and a
        // maximized or minimized window keeps its width as well.
        const int chars = charColumn ? kWidthCharsWithColumn : kWidthChars;
        sub->resize(chars * QFontMetrics(font()).horizontalAdvance('X'), sub->height());
    }
    // The layout follows the check mark at once, whether or not the size could change.
    RedrawMemoryEditor();
    page_.caretToTop();
    showPage();
}

void Memory::mnuASCIIDisplay_Click() {
    // The action has already flipped its mark when triggered arrives, so isChecked is the state
    // asked for.
    applyLayout(mnuASCIIDisplay->isChecked());
}

void Memory::mnuDisassemble_Click() {
    // Read first, since a resize of this window while the other opens would put the caret back at
    // the top.
    const int32_t address = page_.caretAddress();
    frame_.openWindow("disassemble");
    if (DisassemblyView* disassembly = machine_.loadedDisassemblyView()) {
        disassembly->SetStartAddress(address);
    }
}

void Memory::mnuToggleBreakpoint_Click() {
    const int32_t address = page_.caretAddress();
    bool failed = false;
    page_.toggleBreakPoint(&failed);
    showPage();
    if (failed) {
        showError("Toggle breakpoint", "No breakpoint can be set at " + HexForm(address, 4) +
                                           "H: the breakpoint list is full.");
    }
}

}  // namespace corvalis
