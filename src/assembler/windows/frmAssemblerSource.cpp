#include "assembler/windows/frmAssemblerSource.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <optional>

#include "assembler/SourceAssembly.h"
#include "assembler/SourceFileText.h"
#include "assembler/windows/ListingWindowView.h"
#include "assembler/windows/frmAskSave.h"
#include "assembler/windows/frmLimitDialog.h"
#include "core/FileIO.h"
#include "core/Machine.h"
#include "find/windows/frmFind.h"
#include "frame/MainForm.h"
#include "widgets/BusyCursor.h"
#include "widgets/FixedPitchFont.h"
#include "widgets/Notice.h"
#include "widgets/PlainTextLoad.h"
#include "widgets/TextAsShown.h"
#include "widgets/TextPrinter.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

// The first character of text that one byte cannot hold: its line, counted
// from 1, and the character (both halves of a surrogate pair).
struct CharacterBeyondAByte {
    qsizetype line;
    QString character;
};
std::optional<CharacterBeyondAByte> FirstCharacterBeyondAByte(const QString& text) {
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k].unicode() <= 0xFF) continue;
        const qsizetype length = text[k].isHighSurrogate() ? 2 : 1;
        return CharacterBeyondAByte{text.left(k).count(QLatin1Char('\n')) + 1, text.mid(k, length)};
    }
    return std::nullopt;
}

constexpr const char* kCaption = "Assembler Source";
constexpr const char* kFilter = "Assembler Source (*.asm)|*.asm|All files (*.*)|*.*";
// The window's width in characters of its font; its height is three
// quarters of the frame's.
constexpr int kWidthChars = 85;
constexpr int kTabChars = 8;

QMdiSubWindow* subWindowOf(const QWidget* widget) {
    return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
}

// Ctrl+A, Ctrl+V and Ctrl+Z with Ctrl alone are the menu's Save as, Paste
// and Undo; the editor never sees them, so each acts once.
bool withheldFromEditor(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods != Qt::ControlModifier) return false;
    return key.key() == Qt::Key_A || key.key() == Qt::Key_V || key.key() == Qt::Key_Z;
}

}  // namespace

frmAssemblerSource::frmAssemblerSource(MainForm& frame, const QString& windowId,
                                       ListingWindowView* listing)
    : TextWindow(frame),
      WindowID(windowId),
      listing_(listing),
      assembly_(std::make_unique<SourceAssembly>()),
      AssemblerText(new QPlainTextEdit(this)),
      findTarget_(AssemblerText) {
    setObjectName("frmAssemblerSource");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    setFont(FixedPitchFont());

    AssemblerText->setObjectName("AssemblerText");
    AssemblerText->setFont(font());
    AssemblerText->setLineWrapMode(QPlainTextEdit::NoWrap);
    AssemblerText->setTabStopDistance(kTabChars * QFontMetricsF(font()).horizontalAdvance('X'));
    connect(AssemblerText, &QPlainTextEdit::textChanged, this, [this] { SourceChanged = true; });
    setFocusProxy(AssemblerText);

    buildMenus(AssemblerText, find_,
               {{TextCommand::Open, [this] { mnuOpen_Click(); }},
                {TextCommand::Save, [this] { mnuSave_Click(); }},
                {TextCommand::SaveAs, [this] { mnuSaveAs_Click(); }},
                {TextCommand::Print, [this] { mnuPrint_Click(); }},
                {TextCommand::Close, [this] { mnuClose_Click(); }},
                {TextCommand::Undo, [this] { mnuUndo_Click(); }},
                {TextCommand::Cut, [this] { mnuCut_Click(); }},
                {TextCommand::Copy, [this] { mnuCopy_Click(); }},
                {TextCommand::Paste, [this] { mnuPaste_Click(); }},
                {TextCommand::Find, [this] { mnuFind_Click(); }},
                {TextCommand::FindNext, [this] { mnuFindNext_Click(); }},
                {TextCommand::Assemble, [this] { mnuAssemble_Click(); }}});
}

frmAssemblerSource::~frmAssemblerSource() = default;

QString frmAssemblerSource::sourceText() const {
    return TextAsShown(*AssemblerText);
}

void frmAssemblerSource::setTitled(const QString& path) {
    SourceFileName = path;
    setWindowTitle(path.isEmpty() ? QString(kCaption)
                                  : QStringLiteral("%1 (%2)").arg(kCaption, path));
}

// --- File ---------------------------------------------------------------------

void frmAssemblerSource::mnuOpen_Click() {
    if (SourceChanged) {
        DialogResponse = frmAskSave::Ask(this, &frame_);
        if (DialogResponse == "Cancel") return;
        if (DialogResponse == "Yes") {
            mnuSaveAs_Click();
            if (DialogResponse == "Cancel") return;
        }
    }
    if (!CommonDialog1.ShowOpen(this, kFilter)) return;
    const QString path = CommonDialog1.FileName;

    std::string error;
    std::optional<std::vector<uint8_t>> bytes;
    {
        BusyCursor busy;
        bytes = ReadFileStart(LocalPath(path), kSourceTextLimit + 1, &error);
    }
    if (!bytes) {
        reportError("Open", QString::fromStdString(error));
        return;
    }
    if (bytes->size() > kSourceTextLimit) {
        // Too large for the editor: the window keeps its text, untitled and
        // unchanged, and the notice explains.
        setTitled({});
        SourceChanged = false;
        frmLimitDialog::Show(this);
        return;
    }
    const std::string text = SourceTextFromFile(
        std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // The file shows from its first line, the caret there, wherever the
    // window stood before.
    LoadPlainText(AssemblerText, QString::fromLatin1(text.data(), qsizetype(text.size())));
    setTitled(path);
    SourceChanged = false;
}

void frmAssemblerSource::mnuSave_Click() {
    if (!SourceFileName.isEmpty()) {
        SaveSourceFile(SourceFileName);
    } else {
        mnuSaveAs_Click();
    }
}

bool frmAssemblerSource::mnuSaveAs_Click() {
    CommonDialog1.FileName.clear();
    if (!CommonDialog1.ShowSave(this, kFilter)) {
        DialogResponse = "Cancel";
        return false;
    }
    if (!SaveSourceFile(CommonDialog1.FileName)) {
        DialogResponse = "Cancel";
        return false;
    }
    return true;
}

// Writes the text to path whole or not at all: the old file stays until the
// new one is complete. On success the window belongs to path and is
// unchanged; on failure it keeps its name and its unsaved flag. The
// hourglass shows while the file is written, never under a dialog.
bool frmAssemblerSource::SaveSourceFile(const QString& path) {
    const QString source = sourceText();
    // A file holds one character a byte: a character beyond that would be
    // lost, so nothing is written and the user learns where it stands.
    if (const auto wide = FirstCharacterBeyondAByte(source)) {
        reportError("Save", QStringLiteral("Line %1 holds the character \"%2\", which an "
                                           "assembler source file cannot hold. Nothing was "
                                           "written.")
                                .arg(wide->line)
                                .arg(wide->character));
        return false;
    }
    std::string error;
    {
        BusyCursor busy;
        QCoreApplication::processEvents();
        const QByteArray text = source.toLatin1();
        const std::string bytes =
            SourceFileFromText(std::string_view(text.constData(), text.size()));
        error = WriteFileReplacing(LocalPath(path), bytes);
    }
    if (!error.empty()) {
        reportError("Save", QString::fromStdString(error));
        return false;
    }
    setTitled(path);
    SourceChanged = false;
    return true;
}

void frmAssemblerSource::mnuPrint_Click() {
    printOnChosenPrinter([this](QPrinter& printer, const QFont& font) {
        if (!PrintTextByRunningHeight(printer, sourceText(), font, PageBreak::PastPageHeight)) {
            reportError("Print", "The printer could not print the source.");
        }
    });
}

void frmAssemblerSource::mnuClose_Click() {
    if (QMdiSubWindow* sub = subWindowOf(this)) {
        sub->close();
    } else {
        close();
    }
}

bool frmAssemblerSource::QueryUnload() {
    if (frame_.machine().frame.AssemblyRunning(assembly_.get())) {
        ShowNotice(this, "Close",
                   "The assembly of this source is running. The window can close when it has "
                   "finished.");
        return false;
    }
    if (!SourceChanged) return true;
    // The window asked about comes to the front, active, before the prompt:
    // an Exit asks windows that may lie behind others.
    frame_.showChild(this);
    DialogResponse = frmAskSave::Ask(this, &frame_);
    if (DialogResponse == "Cancel") return false;
    if (DialogResponse == "Yes") {
        mnuSaveAs_Click();
        if (DialogResponse == "Cancel") return false;
    }
    return true;
}

void frmAssemblerSource::closeEvent(QCloseEvent* event) {
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    frame_.AssemblerWindows().erase(WindowID);
    QWidget::closeEvent(event);
}

// --- Edit ---------------------------------------------------------------------

void frmAssemblerSource::mnuUndo_Click() {
    AssemblerText->undo();
}

void frmAssemblerSource::mnuCut_Click() {
    if (AssemblerText->textCursor().hasSelection()) AssemblerText->cut();
}

void frmAssemblerSource::mnuCopy_Click() {
    if (AssemblerText->textCursor().hasSelection()) AssemblerText->copy();
}

void frmAssemblerSource::mnuPaste_Click() {
    // The clipboard's plain text in place of the selection; the caret ends
    // after it.
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    QTextCursor caret = AssemblerText->textCursor();
    caret.insertText(text);
    AssemblerText->setTextCursor(caret);
}

void frmAssemblerSource::mnuFind_Click() {
    frmFind::ShowFor(frame_, this, findTarget_, find_, true);
}

void frmAssemblerSource::mnuFindNext_Click() {
    frmFind::OwnerFindNext(this, findTarget_, find_);
}

// --- Tools --------------------------------------------------------------------

void frmAssemblerSource::mnuAssemble_Click() {
    // One assembly at a time; a second Assemble while one lets events run
    // does nothing.
    Machine& machine = frame_.machine();
    if (machine.frame.AssemblyRunning()) return;
    const QString source = sourceText();
    // The assembler reads one character a byte: a character beyond that is
    // refused before anything is placed, as Save refuses it.
    if (const auto wide = FirstCharacterBeyondAByte(source)) {
        reportError("Assemble", QStringLiteral("Line %1 holds the character \"%2\", which the "
                                               "assembler cannot read. Nothing was assembled.")
                                    .arg(wide->line)
                                    .arg(wide->character));
        return;
    }
    const QByteArray text = source.toLatin1();
    // Held from here to the end of the passes, which the driver keeps it for.
    RunningAssembly hold(machine.frame, assembly_.get());
    struct NoAssembleOffered {
        frmAssemblerSource& window;
        explicit NoAssembleOffered(frmAssemblerSource& w) : window(w) {
            window.offerAssemble(false);
        }
        ~NoAssembleOffered() { window.offerAssemble(true); }
    } noAssemble(*this);
    BusyCursor busy;
    // The windows repaint and the progress bar moves, but no user input is
    // taken until the assembly has finished.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    AssemblyContext context;
    context.includeFolder = includeFolder();
    context.listing = listing_;
    context.progress = [this](int percent) {
        if (listing_) listing_->SetProgress(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    assembly_->AssembleSource(std::move(hold), machine,
                              std::string_view(text.constData(), text.size()), context);
}

// While an assembly runs no source window offers Assemble.
void frmAssemblerSource::offerAssemble(bool on) {
    for (const auto& [id, window] : frame_.AssemblerWindows()) {
        if (auto* source = dynamic_cast<frmAssemblerSource*>(window.data())) {
            source->menuItem(TextCommand::Assemble)->setEnabled(on);
        }
    }
}

// INCLUDE names without a folder are looked for beside the window's file, or
// where the window's file dialog was last, or in the working folder.
std::filesystem::path frmAssemblerSource::includeFolder() const {
    const QString known = SourceFileName.isEmpty() ? CommonDialog1.FileName : SourceFileName;
    if (known.isEmpty()) return std::filesystem::current_path();
    return LocalPath(QFileInfo(known).absolutePath());
}

// --- window -------------------------------------------------------------------

bool frmAssemblerSource::takeTextKey(const QKeyEvent& key, bool press) {
    return press && withheldFromEditor(key);
}

QSize frmAssemblerSource::sizeHint() const {
    const QFontMetrics fm(font());
    return {kWidthChars * fm.horizontalAdvance('X'), frame_.height() * 3 / 4};
}

void frmAssemblerSource::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    AssemblerText->setFocus();
}

void frmAssemblerSource::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QPoint at = TwipsToPixels(QPoint(15, 45), this);
    const int margin = TwipsToPixelsX(15, this);
    AssemblerText->setGeometry(at.x(), at.y(), qMax(width() - at.x() - margin, 0),
                               qMax(height() - at.y() - margin, 0));
}

}  // namespace corvalis
