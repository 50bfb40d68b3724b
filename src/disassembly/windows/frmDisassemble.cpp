#include "disassembly/windows/frmDisassemble.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>

#include "core/FileIO.h"
#include "core/Machine.h"
#include "decoder/DisassemblyListing.h"
#include "disassembly/DisassemblerState.h"
#include "disassembly/DisassemblyText.h"
#include "find/windows/frmFind.h"
#include "frame/CommonDialog.h"
#include "frame/MainForm.h"
#include "widgets/BusyCursor.h"
#include "widgets/FixedPitchFont.h"
#include "widgets/HexAddressBox.h"
#include "widgets/TextPrinter.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// The window's width in characters of its font; its height is three
// quarters of the frame's.
constexpr int kWidthChars = 35;
// How long a burst of RedoDisassemble calls may gather before one rebuild
// serves them all: short enough that the listing follows typing at once.
constexpr int kRedoDelayMs = 30;

constexpr const char* kSaveFilter =
    "Disassembler Listing (*.dis)|*.dis|Assembler Source (*.asm)|*.asm|All files (*.*)|*.*";

// Null while the widget has no parent or stands outside an MDI subwindow, so the result needs a
// check.
QMdiSubWindow* subWindowOf(const QWidget* widget) {
    return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
}

// The keys that move the caret in the listing; every other key is dropped.
bool movesInListing(int key) {
    // Modifiers are not looked at, so Shift+Down counts as a caret key too and can extend the
    // selection.
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Up:
        case Qt::Key_Down: return true;
        default: return false;
    }
}

}  // namespace

frmDisassemble::frmDisassemble(MainForm& frame, DisassemblerState& state)
    : TextWindow(frame),
      machine_(frame.machine()),
      state_(state),
      DisassemblerOutput(new QPlainTextEdit(this)),
      findTarget_(DisassemblerOutput) {
    setObjectName("frmDisassemble");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Memory Disassemble");
    setFont(FixedPitchFont());
    redoTimer_.setSingleShot(true);
    redoTimer_.setInterval(kRedoDelayMs);
    connect(&redoTimer_, &QTimer::timeout, this, &frmDisassemble::rebuild);

    buildControls();
    // This window's New assembler source has no shortcut.
    const ForwardedVariant newSource[] = {{.item = &ForwardedItems::newSource, .noShortcut = true}};
    buildMenus(DisassemblerOutput, state_.find,
               {{TextCommand::SaveAs, [this] { mnuSaveAs_Click(); }},
                {TextCommand::Print, [this] { mnuPrint_Click(); }},
                {TextCommand::Close, [this] { mnuClose_Click(); }},
                {TextCommand::Copy, [this] { mnuCopy_Click(); }},
                {TextCommand::Find, [this] { mnuFind_Click(); }},
                {TextCommand::FindNext, [this] { mnuFindNext_Click(); }},
                {TextCommand::ToggleBreakpoint, [this] { mnuToggleBreakpoint_Click(); }}},
               newSource);
    machine_.LoadView(this);
    StartAddress(state_.start());
    StopAddress(state_.stop());
}

frmDisassemble::~frmDisassemble() {
    detach();
}

frmDisassemble* frmDisassemble::Loaded(const MainForm& frame) {
    for (frmDisassemble* window : frame.findChildren<frmDisassemble*>()) {
        // Qt deletes a closed window later, from the event loop; until then it is still a child of
        // the frame, and unloaded_ keeps it from being taken for the open one.
        if (!window->unloaded_) return window;
    }
    return nullptr;
}

frmDisassemble* frmDisassemble::Show(MainForm& frame, DisassemblerState& state) {
    frmDisassemble* window = Loaded(frame);
    const bool created = !window;
    if (created) window = new frmDisassemble(frame, state);
    QSize size;
    if (created) {
        // Only a new window gets a size: with an X 8 pixels wide and a frame 800 high it is 35 × 8
        // = 280 by 600. For a window already open the QSize stays invalid.
        const QFontMetrics fm(window->font());
        size = QSize(kWidthChars * fm.horizontalAdvance('X'), frame.height() * 3 / 4);
    }
    frame.showChild(window, size);
    return window;
}

void frmDisassemble::buildControls() {
    auto place = [this](QWidget* w, const char* name, QRect twips) {
        w->setObjectName(name);
        w->setGeometry(TwipsToPixels(twips, this));
        w->setFont(QApplication::font());  // labels and button in the ordinary face
    };
    Label1 = new QLabel("Start", this);
    place(Label1, "Label1", {0, 90, 615, 300});
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = new QLabel("Stop", this);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(Label2, "Label2", {1290, 90, 480, 300});
    for (int i = 0; i < 2; ++i) {
        Address[i] = new HexAddressBox(this);
        Address[i]->setFont(font());
        Address[i]->setObjectName(i == 0 ? "Address0" : "Address1");
        Address[i]->setGeometry(TwipsToPixels(QRect(i == 0 ? 660 : 1815, 75, 615, 300), this));
    }
    connect(Address[0], &HexAddressBox::valueChanged, this,
            [this](int32_t value) { state_.setStart(value); });
    connect(Address[1], &HexAddressBox::valueChanged, this,
            [this](int32_t value) { state_.setStop(value); });
    Label1->setBuddy(Address[0]);
    Label2->setBuddy(Address[1]);

    DisassembleBtn = new QPushButton("&Disassemble", this);
    place(DisassembleBtn, "DisassembleBtn", {0, 30, 1365, 360});
    DisassembleBtn->setDefault(true);
    connect(DisassembleBtn, &QPushButton::clicked, this, &frmDisassemble::DisassembleBtn_Click);

    DisassemblerOutput->setObjectName("DisassemblerOutput");
    DisassemblerOutput->setFont(font());
    DisassemblerOutput->setReadOnly(true);
    // Read-only, yet with a caret that the keys move and the toggle reads.
    DisassemblerOutput->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                Qt::TextSelectableByKeyboard);
    DisassemblerOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    DisassemblerOutput->setUndoRedoEnabled(false);
}

FindMemory& frmDisassemble::findMemory() {
    return state_.find;
}

void frmDisassemble::StartAddress(int32_t value) {
    state_.SetStartAddress(value);
    Address[0]->setValue(state_.start());
}

void frmDisassemble::StopAddress(int32_t value) {
    state_.SetStopAddress(value);
    Address[1]->setValue(state_.stop());
}

// A stop without a start is ignored; with neither, the present range is listed again.
void frmDisassemble::Disassemble(std::optional<int32_t> start, std::optional<int32_t> stop) {
    if (start) {
        StartAddress(*start);
        if (stop) StopAddress(*stop);
    }
    rebuild();
}

void frmDisassemble::rebuild() {
    // Stopped first, so a direct rebuild also serves a waiting request and no second one follows.
    redoTimer_.stop();
    std::optional<std::string> text = BuildDisassemblyListing(
        machine_.ram, machine_.frame.breakPoints, state_.start(), state_.stop());
    if (!text) return;  // the stop lies below the start: the listing stays
    BusyCursor busy;
    listing_ = std::move(*text);
    showListing();
}

void frmDisassemble::showListing() {
    // Replacing the whole text puts the caret at its start.
    DisassemblerOutput->setPlainText(QString::fromStdString(listing_));
}

void frmDisassemble::flushRedo() {
    // The running timer is the only mark of a waiting rebuild.
    if (redoTimer_.isActive()) rebuild();
}

const std::string& frmDisassemble::listing() {
    flushRedo();
    return listing_;
}

void frmDisassemble::RedoDisassemble() {
    // A running timer is not started again: calls at 0, 10 and 20 ms share the rebuild due at
    // about 30 ms. Restarting it would put the rebuild off for as long as calls kept coming.
    if (!redoTimer_.isActive()) redoTimer_.start();
}

void frmDisassemble::AddBreakpoint(int32_t address) {
    // An address outside the range asks for no new listing; a rebuild already waiting is still
    // brought forward.
    if (address < state_.start() || address > state_.stop()) {
        flushRedo();
        return;
    }
    // Saved because the rebuild puts the caret back at the start of the text.
    const int caret = DisassemblerOutput->textCursor().position();
    rebuild();
    QTextCursor c = DisassemblerOutput->textCursor();
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less: with 120 characters of text the count is 121, and a caret saved at 500 goes to 120.
    c.setPosition(qMin(caret, DisassemblerOutput->document()->characterCount() - 1));
    DisassemblerOutput->setTextCursor(c);
}

void frmDisassemble::DisassembleBtn_Click() {
    rebuild();
}

void frmDisassemble::mnuToggleBreakpoint_Click() {
    flushRedo();
    if (listing_.empty()) return;
    QTextCursor caret = DisassemblerOutput->textCursor();
    const std::optional<ListingToggle> toggled =
        ToggleListingBreakpoint(listing_, caret.blockNumber(), machine_, this);
    if (!toggled) return;

    // Patch the marker in place, so the view keeps its scroll position.
    const QTextBlock block = DisassemblerOutput->document()->findBlockByNumber(toggled->line);
    if (block.length() > 5) {
        QTextCursor marker(block);
        marker.setPosition(block.position() + 4);
        marker.setPosition(block.position() + 5, QTextCursor::KeepAnchor);
        marker.insertText(toggled->marked ? "*" : " ");
    }
    // The caret stays where it was, or ends the line the search moved up to.
    const int position = toggled->line == caret.blockNumber()
                             ? caret.position()
                             : block.position() + block.length() - 1;
    caret.setPosition(position);
    DisassemblerOutput->setTextCursor(caret);
}

void frmDisassemble::mnuCopy_Click() {
    flushRedo();
    if (DisassemblerOutput->textCursor().hasSelection()) DisassemblerOutput->copy();
}

void frmDisassemble::mnuFind_Click() {
    flushRedo();
    frmFind::ShowFor(frame_, this, findTarget_, state_.find, false);
}

void frmDisassemble::mnuFindNext_Click() {
    flushRedo();
    frmFind::OwnerFindNext(this, findTarget_, state_.find);
}

void frmDisassemble::mnuSaveAs_Click() {
    flushRedo();
    CommonDialog& dialog = frame_.CommonDialog1();
    // The dialog belongs to the frame, so a name left from earlier use is cleared before it opens.
    dialog.FileName.clear();
    if (!dialog.ShowSave(this, kSaveFilter)) return;
    const QString path = dialog.FileName;
    // A copy, so the conversion below leaves the listing on show untouched.
    std::string text = listing_;
    // The last four characters of the name decide, not the filter chosen: "prog.asm" and
    // "PROG.ASM" both save source, and any other ending saves the listing with addresses and
    // markers.
    if (path.right(4).toUpper() == ".ASM") {
        BusyCursor busy;
        text = ListingAsAssemblerSource(text);
    }
    text += "\r\n";
    // An empty string means success; anything else is the message to show.
    const std::string error = WriteFileReplacing(path.toStdString(), text);
    if (!error.empty()) reportError("Save as", QString::fromStdString(error));
}

void frmDisassemble::mnuPrint_Click() {
    flushRedo();
    printOnChosenPrinter([this](QPrinter& printer, const QFont& font) {
        PrintText(printer, QString::fromStdString(listing_ + "\r\n"), font);
    });
}

void frmDisassemble::mnuClose_Click() {
    unload();
}

void frmDisassemble::Unload() {
    mnuClose_Click();
}

// Unloading: the window is no longer the disassembly view; the range and
// the last search stay in the state.
void frmDisassemble::detach() {
    // Closing can come here more than once, through unload, closeEvent and the destructor; only
    // the first call unregisters the view.
    if (unloaded_) return;
    unloaded_ = true;
    // A rebuild still waiting must not run for a window that is no longer a view.
    redoTimer_.stop();
    machine_.UnloadView(this);
}

void frmDisassemble::unload() {
    // Done before the close, so Loaded passes over this window from here on; the detach in
    // closeEvent then finds nothing left to do.
    detach();
    if (QMdiSubWindow* sub = subWindowOf(this)) sub->close();
}

void frmDisassemble::closeEvent(QCloseEvent* event) {
    // Closing from the title bar does not pass through unload, so the view is unregistered here as
    // well.
    detach();
    QWidget::closeEvent(event);
}

void frmDisassemble::keyPressEvent(QKeyEvent* event) {
    // Enter anywhere in the window presses the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        DisassembleBtn->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only the keys that move the caret reach the listing; any other key that
// no menu item has is dropped, and Enter presses the default button.
bool frmDisassemble::takeTextKey(const QKeyEvent& key, bool press) {
    if (movesInListing(key.key())) return false;
    if (press && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        DisassembleBtn->click();
    }
    return true;
}

void frmDisassemble::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the left and top of this rectangle are used; its 100 by 100 size is a filler.
    const QRect output = TwipsToPixels(QRect(15, 435, 100, 100), this);
    const int margin = TwipsToPixelsX(15, this);
    // The output fills the rest of the window up to the margin; qMax keeps its size from going
    // negative when the window is smaller than the offsets.
    DisassemblerOutput->setGeometry(output.x(), output.y(), qMax(width() - output.x() - margin, 0),
                                    qMax(height() - output.y() - margin, 0));
    // Keeps the button's right edge 200 twips from the window's, whatever the width.
    DisassembleBtn->move(width() - DisassembleBtn->width() - TwipsToPixelsX(200, this),
                         DisassembleBtn->y());
}

}  // namespace corvalis
