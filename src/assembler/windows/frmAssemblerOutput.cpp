#include "assembler/windows/frmAssemblerOutput.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QTextBlock>

#include "assembler/ListingLines.h"
#include "assembler/SourceFileText.h"
#include "core/FileIO.h"
#include "core/Machine.h"
#include "find/windows/frmFind.h"
#include "frame/CommonDialog.h"
#include "frame/MainForm.h"
#include "widgets/FixedPitchFont.h"
#include "widgets/PlainTextLoad.h"
#include "widgets/TextAsShown.h"
#include "widgets/TextPrinter.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

constexpr const char* kFilter = "Assembler Listing (*.lst)|*.lst|All files (*.*)|*.*";
// The window's width in characters of its font; its height is three
// quarters of the frame's and 250 twips.
constexpr int kWidthChars = 85;
constexpr int kProgressHeight = 285;  // twips

QMdiSubWindow* subWindowOf(const QWidget* widget) {
    // Null when the widget has no parent or its parent is not an MDI sub window; unload then
    // closes the widget itself.
    return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
}

}  // namespace

frmAssemblerOutput::frmAssemblerOutput(MainForm& frame, FindMemory& find)
    : TextWindow(frame),
      machine_(frame.machine()),
      find_(find),
      ObjectText(new QPlainTextEdit(this)),
      ProgressBar1(new QProgressBar(this)),
      findTarget_(ObjectText) {
    setObjectName("frmAssemblerOutput");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Assembler Output");
    setFont(FixedPitchFont());

    ObjectText->setObjectName("ObjectText");
    ObjectText->setFont(font());
    ObjectText->setReadOnly(true);
    // Read-only, yet with a caret that the keys move and the toggle reads.
    ObjectText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ObjectText->setLineWrapMode(QPlainTextEdit::NoWrap);
    ObjectText->setUndoRedoEnabled(false);
    setFocusProxy(ObjectText);

    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    buildMenus(ObjectText, find_,
               {{TextCommand::SaveAs, [this] { mnuSaveAs_Click(); }},
                {TextCommand::Print, [this] { mnuPrint_Click(); }},
                {TextCommand::Close, [this] { mnuClose_Click(); }},
                {TextCommand::Copy, [this] { mnuCopy_Click(); }},
                {TextCommand::Find, [this] { mnuFind_Click(); }},
                {TextCommand::FindNext, [this] { mnuFindNext_Click(); }},
                {TextCommand::ToggleBreakpoint, [this] { mnuToggleBreakpoint_Click(); }}});
    machine_.frame.AssemblerOutputVisible = true;
}

frmAssemblerOutput::~frmAssemblerOutput() {
    // After a normal close the flag is already cleared, and a new window may have set it again
    // before this deferred deletion; clearing it here would then hide the new one. Only a window
    // destroyed without closing clears it now.
    if (!unloaded_) machine_.frame.AssemblerOutputVisible = false;
}

frmAssemblerOutput* frmAssemblerOutput::Loaded(const MainForm& frame) {
    for (frmAssemblerOutput* window : frame.findChildren<frmAssemblerOutput*>()) {
        // A closed window stays a child of the frame until it is deleted, so it has to be skipped
        // here.
        if (!window->unloaded_) return window;
    }
    return nullptr;
}

frmAssemblerOutput* frmAssemblerOutput::Show(MainForm& frame, FindMemory& find) {
    frmAssemblerOutput* window = Loaded(frame);
    const bool created = !window;
    if (created) window = new frmAssemblerOutput(frame, find);
    QSize size;
    if (created) {
        const QFontMetrics fm(window->font());
        // The font has a fixed pitch, so one X measures every column: at 8 pixels each the width
        // is 85 * 8 = 680. Only a new window gets a size; for a loaded one the size passed on
        // stays unset.
        size = QSize(kWidthChars * fm.horizontalAdvance('X'),
                     frame.height() * 3 / 4 + TwipsToPixelsY(250, window));
    }
    frame.showChild(window, size);
    return window;
}

void frmAssemblerOutput::setListing(const QString& text) {
    LoadPlainText(ObjectText, text);
}

QString frmAssemblerOutput::listing() const {
    return TextAsShown(*ObjectText);
}

void frmAssemblerOutput::setProgress(int percent) {
    // Values outside the range are clamped: 120 shows as 100 and -5 as 0.
    ProgressBar1->setValue(qBound(0, percent, 100));
}

int frmAssemblerOutput::progress() const {
    return ProgressBar1->value();
}

// --- File ---------------------------------------------------------------------

void frmAssemblerOutput::mnuSaveAs_Click() {
    CommonDialog& dialog = frame_.CommonDialog1();
    // The dialog belongs to the frame and may still hold the name from an earlier use.
    dialog.FileName.clear();
    if (!dialog.ShowSave(this, kFilter)) return;
    // Latin-1 gives one byte per character, the reverse of the conversion by which
    // ListingWindowView fills the window.
    const QByteArray text = listing().toLatin1();
    const std::string bytes =
        WithCrLfLineEnds(std::string_view(text.constData(), text.size())) + "\r\n";
    const std::string error = WriteFileReplacing(LocalPath(dialog.FileName), bytes);
    // An empty string from the write means success; anything else is the message to show.
    if (!error.empty()) reportError("Save as", QString::fromStdString(error));
}

void frmAssemblerOutput::mnuPrint_Click() {
    printOnChosenPrinter([this](QPrinter& printer, const QFont& font) {
        PrintTextByRunningHeight(printer, listing(), font, PageBreak::AtPageHeight);
    });
}

void frmAssemblerOutput::mnuClose_Click() {
    unload();
}

void frmAssemblerOutput::unload() {
    if (QMdiSubWindow* sub = subWindowOf(this)) {
        // Closing the sub window closes this widget with it, so closeEvent runs on either path;
        // closing only the widget would bypass its MDI container.
        sub->close();
    } else {
        close();
    }
}

void frmAssemblerOutput::closeEvent(QCloseEvent* event) {
    // Set before the deferred deletion, so that a Show arriving in between creates a new window
    // instead of reusing this one.
    unloaded_ = true;
    machine_.frame.AssemblerOutputVisible = false;
    QWidget::closeEvent(event);
}

// --- Edit ---------------------------------------------------------------------

void frmAssemblerOutput::mnuCopy_Click() {
    // Tested again because the shortcut works without the menu having been opened, when the item
    // is enabled whatever the selection.
    if (ObjectText->textCursor().hasSelection()) ObjectText->copy();
}

void frmAssemblerOutput::mnuFind_Click() {
    frmFind::ShowFor(frame_, this, findTarget_, find_, false);
}

void frmAssemblerOutput::mnuFindNext_Click() {
    frmFind::OwnerFindNext(this, findTarget_, find_);
}

// --- Tools --------------------------------------------------------------------

void frmAssemblerOutput::mnuToggleBreakpoint_Click() {
    QTextCursor caret = ObjectText->textCursor();
    const int caretPosition = caret.selectionStart();
    const QTextBlock caretLine = ObjectText->document()->findBlock(caretPosition);
    // The caret's line or the nearest address line above it; the first line
    // has no line end before it and is never taken.
    QTextBlock line = caretLine;
    while (line.isValid() && line.blockNumber() >= 1 &&
           !IsListingAddressLine(line.text().toStdU16String())) {
        line = line.previous();
    }
    if (!line.isValid() || line.blockNumber() < 1) return;
    const std::optional<int32_t> address = ListingLineAddress(line.text().toStdU16String());
    if (!address) return;

    const bool set = machine_.ToggleBreakPoint(*address);
    if (line.length() - 1 > kListingMarkerColumn) {
        QTextCursor marker(line);
        marker.setPosition(line.position() + kListingMarkerColumn);
        marker.setPosition(line.position() + kListingMarkerColumn + 1, QTextCursor::KeepAnchor);
        marker.insertText(set ? "*" : " ");
    }
    // The caret stays where it was, or ends the line the search moved up to.
    caret.setPosition(line == caretLine ? caretPosition : line.position() + line.length() - 1);
    ObjectText->setTextCursor(caret);
}

// --- window -------------------------------------------------------------------

void frmAssemblerOutput::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // 285 twips are 19 pixels at 15 twips to the pixel; a window 400 high then has its bar at 381
    // and gives the text the 381 rows above it.
    const int bar = TwipsToPixelsY(kProgressHeight, this);
    ProgressBar1->setGeometry(0, height() - bar, width(), bar);
    // In a window lower than the bar the difference is negative, so the editor's height is held at
    // 0.
    ObjectText->setGeometry(0, 0, width(), qMax(height() - bar, 0));
}

}  // namespace corvalis
