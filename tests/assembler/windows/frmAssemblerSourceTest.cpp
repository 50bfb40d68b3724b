#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/WindowSetup.h"
#include "assembler/SourceFileText.h"
#include "assembler/windows/frmAskSave.h"
#include "assembler/windows/frmAssemblerOutput.h"
#include "assembler/windows/frmAssemblerSource.h"
#include "assembler/windows/frmLimitDialog.h"
#include "core/Machine.h"
#include "find/windows/frmFind.h"
#include "find/windows/frmFindNotFound.h"
#include "frame/CommonDialog.h"
#include "frame/MainForm.h"
#include "support/PrintedText.h"

namespace corvalis {
namespace {

// The frame with its window openers, a source window or more, and every
// dialog replaced: the save prompt answers from a queue, the file dialog
// chooses from another, and the error box, the not-found box and the
// limits notice are counted. No dialog may show under the hourglass.
class SourceWindow : public ::testing::Test {
protected:
    // The hooks go in before the frame or any window exists on screen, so no real dialog can block
    // the run. Each lambda captures this, which is why TearDown has to take them all out again.
    void SetUp() override {
        frmAskSave::SetAnswerHook([this] {
            noteDialog("the save prompt");
            ++prompts;
            // Runs before the answer is taken from the queue, so a test can look at the frame
            // while the question is still open.
            if (onPrompt) onPrompt();
            // Calling front() on an empty deque is undefined, so a prompt nobody planned is
            // recorded as a failure and answered with Cancel, which lets the test run on to its
            // end.
            if (answers.empty()) {
                ADD_FAILURE() << "an unexpected save prompt";
                return QString("Cancel");
            }
            const QString a = answers.front();
            answers.pop_front();
            return a;
        });
        CommonDialog::SetPresenter(
            [this](const CommonDialog::Request& r) -> std::optional<QString> {
                noteDialog("the file dialog");
                fileDialogs << (r.mode == CommonDialog::Mode::Open ? "open" : "save");
                filters << r.nameFilters;
                // An empty queue reads as a cancelled box, the same as a queued nullopt. Unlike
                // the save prompt this records no failure, so a test that cares whether a box
                // showed has to check fileDialogs.
                if (files.empty()) return std::nullopt;
                const std::optional<QString> f = files.front();
                files.pop_front();
                return f;
            });
        frmFindNotFound::SetShowHook([this] {
            noteDialog("the not-found box");
            ++notFound;
        });
        frmLimitDialog::SetShowHook([this](const QString&) {
            noteDialog("the limits notice");
            ++limitNotices;
        });
        InstallWindows(frame);
        frame.show();
        window = newWindow();
    }
    // Runs while the members are still alive, so no hook that holds this outlives the fixture. The
    // override cursor belongs to the whole application, so one left behind would also spoil the
    // checks of the next test.
    void TearDown() override {
        frmAskSave::SetAnswerHook(nullptr);
        CommonDialog::SetPresenter(nullptr);
        frmFindNotFound::SetShowHook(nullptr);
        frmLimitDialog::SetShowHook(nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass was left on";
    }

    // Opens a window the way the menu does and then takes whichever subwindow is active, so it
    // relies on a new window becoming the active one. The error report is set for each window
    // separately; a window opened any other way would not add to errors.
    frmAssemblerSource* newWindow() {
        frame.mnuNewAssemblerSource_Click();
        auto* w = qobject_cast<frmAssemblerSource*>(frame.mdiArea()->activeSubWindow()->widget());
        w->setErrorReport([this](const QString&, const QString& message) {
            noteDialog("an error box");
            errors << message;
        });
        return w;
    }
    void noteDialog(const char* which) {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr)
            << which << " showed under the hourglass";
    }
    // Without an argument this is the editor of the first window. The window pointer is not
    // cleared when that window closes, so a test that closes it must not call this, item or type
    // afterwards.
    QPlainTextEdit* editor(frmAssemblerSource* w = nullptr) { return (w ? w : window)->editor(); }
    // Looks the action up by its object name among the first window's children and gives null when
    // none has that name.
    QAction* item(const char* name) { return window->findChild<QAction*>(name); }
    // Sends real key events, so the text goes in at the caret and leaves undo steps, where
    // setPlainText replaces everything and empties the undo history. Right after an open the caret
    // is at 0, so typing X before OLD gives XOLD.
    void type(const QString& text) {
        editor()->setFocus();
        QTest::keyClicks(editor(), text);
    }
    QString path(const char* name) { return dir.filePath(name); }
    // The file is opened without the text flag, so line ends reach the disk exactly as given. It
    // is closed when f goes out of scope, and so complete before a window opens it. A failed
    // ASSERT leaves only this helper, not the calling test.
    void writeFile(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
        f.write(bytes);
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result. A file that cannot
    // be opened is reported here and then reads as empty.
    QByteArray readFile(const QString& p) {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << p.toStdString();
        return f.readAll();
    }
    bool isOpen(frmAssemblerSource* w) {
        return frame.AssemblerWindows().count(w->WindowID) && w->isVisible();
    }
    void closeByFrame(frmAssemblerSource* w) {
        for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
            if (sub->widget() == w) sub->close();
        }
        QCoreApplication::processEvents();
    }
    // Menu shortcuts fire only in an active window, so tests that send Ctrl keys call this first.
    void activateFrame() {
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    // Declared before the frame, which is built on a reference to it; members are destroyed in
    // reverse order, so the machine also outlives the frame.
    Machine machine;
    MainForm frame{machine};
    frmAssemblerSource* window = nullptr;
    std::deque<QString> answers;
    // One entry for each file box in the order they show; nullopt means the user cancelled that
    // box.
    std::deque<std::optional<QString>> files;
    // Holds "open" or "save" for each box shown, in order, so a test can tell which command raised
    // it. It grows until a test clears it.
    QStringList fileDialogs;
    QStringList filters;
    QStringList errors;
    int prompts = 0;
    std::function<void()> onPrompt;  // runs as each prompt shows
    int notFound = 0;
    int limitNotices = 0;
    QTemporaryDir dir;
};

TEST_F(SourceWindow, OpensUntitledAndUnchangedWithItsMenus) {
    EXPECT_EQ(window->windowTitle(), "Assembler Source");
    EXPECT_EQ(window->WindowID, "1");
    EXPECT_FALSE(window->sourceChanged());
    EXPECT_TRUE(window->sourceFileName().isEmpty());
    // Empty until a prompt has been answered or a command has set a response.
    EXPECT_TRUE(window->DialogResponse.isEmpty());
    EXPECT_EQ(editor()->toPlainText(), "");

    QStringList titles;
    for (QMenu* m : window->childMenus()) titles << m->title();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Window", "&Tools", "&Help"}));
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {
        {"mnuOpen", "&Open...", "Ctrl+O"},
        {"mnuSave", "&Save", "Ctrl+S"},
        {"mnuSaveAs", "Save &as...", "Ctrl+A"},
        {"mnuPrint", "&Print", "Ctrl+P"},
        {"mnuClose", "&Close", "Ctrl+F4"},
        {"mnuExit", "E&xit", ""},
        {"mnuUndo", "&Undo", "Ctrl+Z"},
        {"mnuCut", "Cu&t", "Ctrl+X"},
        {"mnuCopy", "&Copy", "Ctrl+C"},
        {"mnuPaste", "&Paste", "Ctrl+V"},
        {"mnuFind", "&Find...", "Ctrl+F"},
        {"mnuFindNext", "Find &next", "F3"},
        {"mnuNew", "&New assembler source", "Ctrl+N"},
        {"mnuMemoryViewer", "&Memory viewer", ""},
        {"mnuVirtualMachine", "&Virtual machine", ""},
        {"mnuRegisters", "&Registers", ""},
        {"mnuAssemble", "&Assemble", ""},
        {"mnuHelpContents", "&Contents", "F1"},
        {"mnuTechnicalSupport", "&Obtaining technical support...", ""},
        {"mnuAbout", "&About Corvalis...", ""},
    };
    // A row with an empty shortcut expects the action to have none, since an empty QKeySequence
    // equals that of an action without keys.
    for (const auto& i : items) {
        QAction* a = item(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), i.caption) << i.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(i.shortcut)) << i.name;
    }
    // Six is the number of the window's own menus, so the bar holds them alone; menus of the frame
    // left standing beside them would raise the count.
    EXPECT_EQ(frame.menuBar()->actions().size(), 6) << "its menus stand in the frame's bar";
}

// Shows that the id comes from a running counter and not from the size of the collection. After
// window 1 closes one window is left, and size plus one would give 2, which is still in use; the
// next id must be 3.
TEST_F(SourceWindow, WindowIdsCountUpAndAreNeverReused) {
    frmAssemblerSource* second = newWindow();
    EXPECT_EQ(second->WindowID, "2");
    ASSERT_EQ(frame.AssemblerWindows().size(), 2u);
    EXPECT_EQ(frame.AssemblerWindows().at("1"), window);
    EXPECT_EQ(frame.AssemblerWindows().at("2"), second);

    window->mnuClose_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.AssemblerWindows().count("1"), 0u) << "a closed window leaves the collection";
    EXPECT_EQ(newWindow()->WindowID, "3");
    EXPECT_EQ(frame.AssemblerWindows().size(), 2u);
}

TEST_F(SourceWindow, TypingMarksTheTextChanged) {
    type("NOP");
    EXPECT_TRUE(window->sourceChanged());
    EXPECT_EQ(window->sourceText(), "NOP");
}

// The file has no line end after its last line. Loading turns each CR LF into a single newline and
// adds the missing one, and the added newline must not count as an edit, or opening and closing
// would raise a prompt.
TEST_F(SourceWindow, OpenEndsTheLastLineAndTakesTheFilesName) {
    const QString file = path("prog.asm");
    writeFile(file, "\tORG 100H\r\nL1:\tJP L1");
    files = {file};
    window->mnuOpen_Click();
    EXPECT_EQ(fileDialogs, QStringList{"open"});
    EXPECT_EQ(filters, (QStringList{"Assembler Source (*.asm)", "All files (*)"}));
    EXPECT_EQ(editor()->toPlainText(), "\tORG 100H\nL1:\tJP L1\n");
    EXPECT_FALSE(window->sourceChanged()) << "the appended line end is no change";
    EXPECT_EQ(window->windowTitle(), "Assembler Source (" + file + ")");
    EXPECT_EQ(window->sourceFileName(), file);

    // Saving writes it back with its line end, once: no file grows by opening and saving.
    window->mnuSave_Click();
    EXPECT_EQ(readFile(file), "\tORG 100H\r\nL1:\tJP L1\r\n");
    // The files queue is empty here, so the box counts as cancelled and the window keeps its text
    // and name. The second open then loads the saved file, which already ends its last line, so
    // nothing is added again.
    window->mnuOpen_Click();  // no prompt: unchanged; no file chosen
    files = {file};
    window->mnuOpen_Click();
    window->mnuSave_Click();
    EXPECT_EQ(readFile(file), "\tORG 100H\r\nL1:\tJP L1\r\n");
    EXPECT_EQ(prompts, 0) << "an unchanged window never asks";
    EXPECT_TRUE(errors.isEmpty());
}

// Sends 253 byte values through a load and a save: 1 to 255 without CR and LF, which the editor
// treats as line ends. The closing CR LF is there from the start, so the load has nothing to
// append and the bytes can be compared exactly.
TEST_F(SourceWindow, OpenKeepsEveryByteOfTheFile) {
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') bytes += char(b);
    }
    bytes += "\r\n";
    const QString file = path("bytes.asm");
    writeFile(file, bytes);
    files = {file};
    window->mnuOpen_Click();
    window->mnuSave_Click();
    EXPECT_EQ(readFile(file), bytes) << "one character per byte, each written back as it was";
}

// A long file opens at its first line, the caret there, whatever the
// window showed before: a new window, one scrolled to the end of a long
// text, one whose caret stood far to the right.
TEST_F(SourceWindow, OpenShowsTheFirstLineAtTheTopWithTheCaretThere) {
    QByteArray bytes;
    // Far more lines than the editor can show at once, so the vertical scroll bar has a range and
    // a wrong position would be seen.
    for (int line = 0; line < 3000; ++line) bytes += "L" + QByteArray::number(line) + ":\tNOP\r\n";
    const QString file = path("long.asm");
    writeFile(file, bytes);
    const struct {
        std::function<void(QPlainTextEdit*)> before;
        const char* why;
    } cases[] = {
        {[](QPlainTextEdit*) {}, "a new window"},
        {[](QPlainTextEdit* e) { e->moveCursor(QTextCursor::End); },
         "the caret at the end of the same long text"},
        {[](QPlainTextEdit* e) {
             // Replacing the text by code counts as a change, so this is the one case where the
             // open asks first and needs the No.
             e->setPlainText(QString(400, 'X'));
             e->moveCursor(QTextCursor::End);
         },
         "a long line scrolled to its end"},
    };
    // The cases build on each other: the second moves the caret in the text that the first one
    // loaded.
    for (const auto& c : cases) {
        c.before(editor());
        QCoreApplication::processEvents();
        window->DialogResponse.clear();
        answers = {"No"};
        // An unchanged window must not ask, so the queue is emptied for it and a prompt would then
        // fail the test in the hook.
        if (!window->sourceChanged()) answers.clear();
        files = {file};
        window->mnuOpen_Click();
        QCoreApplication::processEvents();
        QPlainTextEdit* e = editor();
        EXPECT_EQ(e->textCursor().position(), 0) << c.why;
        // Asks which block lies under the top left corner of the view, which checks what is really
        // drawn there and not only the scroll bar's value.
        EXPECT_EQ(e->cursorForPosition(QPoint(1, 1)).blockNumber(), 0) << c.why << ": the first line at the top";
        EXPECT_EQ(e->verticalScrollBar()->value(), 0) << c.why;
        EXPECT_EQ(e->horizontalScrollBar()->value(), 0) << c.why;
        // The caret's top edge lies less than one line height down, so the caret is on the first
        // visible line.
        EXPECT_LT(e->cursorRect().top(), e->fontMetrics().height()) << c.why;
        EXPECT_GT(e->verticalScrollBar()->maximum(), 0) << c.why << ": the rest lies below";
    }
}

TEST_F(SourceWindow, OpenWithUnsavedChangesAsks) {
    const QString other = path("other.asm");
    writeFile(other, "NOP\r\n");
    const struct {
        std::deque<QString> answers;
        std::deque<std::optional<QString>> files;  // Save as box, then the open box
        QStringList dialogs;
        bool opened;
        const char* why;
    } cases[] = {
        {{"Cancel"}, {}, {}, false, "Cancel ends the command"},
        {{"No"}, {other}, {"open"}, true, "No discards the edits and opens"},
        {{"Yes"}, {std::nullopt}, {"save"}, false, "Yes with a cancelled Save as ends it"},
        {{"Yes"}, {path("saved.asm"), other}, {"save", "open"}, true, "Yes saves, then opens"},
    };
    // Each row starts from edited text and plays one path through the prompt. The text of
    // other.asm, NOP and a newline, shows whether the open went through; after a refusal LD A,1
    // must still be there and still count as changed.
    for (const auto& c : cases) {
        editor()->setPlainText("LD A,1");
        ASSERT_TRUE(window->sourceChanged());
        answers = c.answers;
        files = c.files;
        fileDialogs.clear();
        window->mnuOpen_Click();
        EXPECT_EQ(fileDialogs, c.dialogs) << c.why;
        EXPECT_EQ(editor()->toPlainText() == "NOP\n", c.opened) << c.why;
        EXPECT_EQ(window->sourceChanged(), !c.opened) << c.why;
        // The one queued answer was used, and a second prompt would have failed in the hook, so
        // each row asked exactly once.
        EXPECT_TRUE(answers.empty()) << c.why;
    }
    EXPECT_EQ(readFile(path("saved.asm")), "LD A,1\r\n");
}

// The window gets a file name from the first save and is changed again by the typed space.
// Answering Yes must still raise the Save as box instead of writing to the known name.
TEST_F(SourceWindow, YesAlwaysShowsTheSaveAsBox) {
    const QString file = path("named.asm");
    files = {file};
    type("NOP");
    ASSERT_TRUE(window->mnuSaveAs_Click());
    type(" ");
    answers = {"Yes"};
    files = {std::nullopt};
    fileDialogs.clear();
    window->mnuOpen_Click();
    EXPECT_EQ(fileDialogs, QStringList{"save"}) << "a named window is asked for a name too";
    // The prompt itself was answered with Yes; cancelling the box that followed turns the stored
    // response into Cancel, and the open goes no further, as the single "save" entry shows.
    EXPECT_EQ(window->DialogResponse, "Cancel");
    EXPECT_TRUE(window->sourceChanged());
}

TEST_F(SourceWindow, CloseWithUnsavedChangesAsks) {
    const struct {
        std::deque<QString> answers;
        std::deque<std::optional<QString>> files;
        bool closes;
        const char* why;
    } cases[] = {
        {{"Cancel"}, {}, false, "Cancel refuses the close"},
        {{"Yes"}, {std::nullopt}, false, "Yes with a cancelled Save as refuses it"},
        {{"Yes"}, {QString("missing/dir/x.asm")}, false, "a failed save refuses it"},
        {{"Yes"}, {QString("closed.asm")}, true, "Yes saves and closes"},
        {{"No"}, {}, true, "No closes without saving"},
    };
    for (const auto& c : cases) {
        // Every row gets a window of its own, since a row that closes its window leaves nothing
        // for the next one to use.
        frmAssemblerSource* w = newWindow();
        QTest::keyClicks(editor(w), "NOP");
        answers = c.answers;
        files.clear();
        // The rows hold bare names, which are placed under the temporary folder here; nullopt
        // passes through as a cancelled box. The folder missing/dir is never created, so a save to
        // it has to fail.
        for (const auto& f : c.files) files.push_back(f ? std::optional(path(f->toUtf8())) : f);
        const QString id = w->WindowID;  // a window that closes is gone after the events
        w->mnuClose_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.AssemblerWindows().count(id) == 0, c.closes) << c.why;
        EXPECT_TRUE(answers.empty()) << c.why;
        // The pointer is used only where the close was refused; in the other rows the window has
        // already been destroyed.
        if (!c.closes) {
            EXPECT_TRUE(w->sourceChanged()) << c.why;
        }
    }
    EXPECT_EQ(readFile(path("closed.asm")), "NOP\r\n");
    // The list is not cleared between rows, so one entry in all means that the missing folder
    // alone raised an error and that a cancelled box did not.
    EXPECT_EQ(errors.size(), 1) << "the failed save said why";
}

TEST_F(SourceWindow, UnchangedWindowClosesWithoutAsking) {
    window->mnuClose_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(frame.AssemblerWindows().empty());
}

// The QPointers turn null when their windows are destroyed, so the test can ask whether a window
// is gone without touching freed memory.
TEST_F(SourceWindow, ExitAsksEachChangedWindowInTurnAndStopsAtCancel) {
    QPointer<frmAssemblerSource> first = window;
    QPointer<frmAssemblerSource> second = newWindow();
    QPointer<frmAssemblerSource> third = newWindow();
    QTest::keyClicks(editor(first), "NOP");
    QTest::keyClicks(editor(second), "HALT");
    QTest::keyClicks(editor(third), "RET");
    // Two answers for three changed windows: if Exit went on past the Cancel, the third prompt
    // would find the queue empty and fail.
    answers = {"No", "Cancel"};
    frame.mnuExit_Click();
    EXPECT_EQ(prompts, 2) << "the Exit stops at the refusal";
    // Read before events are processed. The first window has agreed to close but still exists at
    // this point, so its answer can be compared with that of the second.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->DialogResponse, "No") << "each window keeps its own answer";
    EXPECT_EQ(second->DialogResponse, "Cancel");
    QCoreApplication::processEvents();
    EXPECT_FALSE(first) << "No: closed";
    ASSERT_TRUE(second && third) << "Cancel: it and the windows after it stay open";
    EXPECT_TRUE(second->sourceChanged());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.AssemblerWindows().count("1"), 0u);
    EXPECT_EQ(frame.AssemblerWindows().size(), 2u);

    // Asked again, both save: the program may end.
    answers = {"Yes", "Yes"};
    // The queue follows the order of asking, the second window and then the third. Each Yes takes
    // one answer and one file name.
    files = {path("second.asm"), path("third.asm")};
    frame.mnuExit_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.AssemblerWindows().empty());
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(readFile(path("third.asm")), "RET\r\n");
}

// Exit asks each changed window in turn with that window in front and
// active, so the user sees which text the question is about.
TEST_F(SourceWindow, ExitBringsEachAskingWindowToTheFrontBeforeItsPrompt) {
    const QList<frmAssemblerSource*> windows = {window, newWindow(), newWindow()};
    // Every window is changed so that every one asks. The newest is active when Exit starts, so
    // the order first, second, third can only come from Exit activating each window itself.
    for (frmAssemblerSource* w : windows) QTest::keyClicks(editor(w), "NOP");
    QList<QWidget*> active, onTop;
    onPrompt = [&] {
        active << frame.mdiArea()->activeSubWindow()->widget();
        // The stacking order runs from the bottom to the top, so the last entry is the window in
        // front.
        onTop << frame.mdiArea()->subWindowList(QMdiArea::StackingOrder).last()->widget();
    };
    answers = {"No", "No", "Cancel"};
    frame.mnuExit_Click();
    const QList<QWidget*> asked(windows.begin(), windows.end());
    EXPECT_EQ(active, asked);
    EXPECT_EQ(onTop, asked);
}

// Calls the question directly, without a close around it. A No gives permission but leaves the
// text marked as changed, so the next call asks again; only the saving Yes clears the mark, and
// the last call must pass with no answer queued.
TEST_F(SourceWindow, QueryUnloadIsTheCloseQuestion) {
    type("NOP");
    answers = {"Cancel"};
    EXPECT_FALSE(window->QueryUnload());
    answers = {"No"};
    EXPECT_TRUE(window->QueryUnload());
    EXPECT_EQ(frame.AssemblerWindows().count("1"), 1u) << "asking closes nothing";
    answers = {"Yes"};
    files = {path("q.asm")};
    EXPECT_TRUE(window->QueryUnload());
    EXPECT_FALSE(window->sourceChanged());
    EXPECT_TRUE(window->QueryUnload()) << "saved: nothing to ask";
}

TEST_F(SourceWindow, SaveAsWritesAtomicallyAndKeepsTheOldFileOnFailure) {
    const QString file = path("prog.asm");
    writeFile(file, "OLD\r\n");
    files = {file};
    window->mnuOpen_Click();
    type("X");
    // A failed write: the old file, the name and the unsaved flag stay.
    files = {path("missing/dir/prog.asm")};
    // The handler returns false for a failed write just as for a cancelled box, and the response
    // becomes Cancel, so a command that waits for the save can stop instead of losing the text.
    EXPECT_FALSE(window->mnuSaveAs_Click());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(window->DialogResponse, "Cancel");
    EXPECT_TRUE(window->sourceChanged());
    EXPECT_EQ(window->sourceFileName(), file);
    EXPECT_EQ(readFile(file), "OLD\r\n");

    // Replacing an existing file.
    files = {file};
    EXPECT_TRUE(window->mnuSaveAs_Click());
    // The X was typed at the caret, which the open had put at the start of the text, hence XOLD.
    EXPECT_EQ(readFile(file), "XOLD\r\n");
    EXPECT_FALSE(window->sourceChanged());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"prog.asm"})
        << "no temporary file is left";
}

TEST_F(SourceWindow, ACharacterNoFileByteCanHoldIsNeverLost) {
    const QString file = path("prog.asm");
    writeFile(file, "OLD\r\n");
    files = {file};
    window->mnuOpen_Click();
    // Setting the text leaves the file name alone, so the save below goes straight to prog.asm
    // without a box.
    editor()->setPlainText(QString::fromUtf8("NOP ; caf\xC3\xA9\nRET ; 5 \xE2\x82\xAC\n"));
    window->mnuSave_Click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].startsWith(QString::fromUtf8("Line 2 holds the character \"\xE2\x82\xAC\"")))
        << errors[0].toStdString();
    EXPECT_EQ(readFile(file), "OLD\r\n") << "nothing written";
    EXPECT_TRUE(window->sourceChanged());

    editor()->setPlainText(QString::fromUtf8("NOP ; caf\xC3\xA9\n"));
    window->mnuSave_Click();
    EXPECT_EQ(readFile(file), "NOP ; caf\xE9\r\n") << "Latin-1 characters are bytes";
}

// Without a file name Save falls back to the Save as box. Cancelling it keeps the text marked as
// changed; the second attempt names the file, and the save adds the line end that the typed NOP
// lacks.
TEST_F(SourceWindow, SaveOfAnUntitledWindowRunsSaveAs) {
    type("NOP");
    files = {std::nullopt};
    window->mnuSave_Click();
    EXPECT_EQ(fileDialogs, QStringList{"save"});
    EXPECT_TRUE(window->sourceChanged());
    files = {path("new.asm")};
    window->mnuSave_Click();
    EXPECT_EQ(readFile(path("new.asm")), "NOP\r\n");
    EXPECT_EQ(window->windowTitle(), "Assembler Source (" + path("new.asm") + ")");
}

TEST_F(SourceWindow, AFileTooLargeForTheEditorGivesTheNotice) {
    const QString file = path("small.asm");
    writeFile(file, "NOP\r\n");
    files = {file};
    window->mnuOpen_Click();
    const QString big = path("big.asm");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing any content. One byte over the limit
        // is the smallest size that has to be refused.
        ASSERT_TRUE(f.resize(qint64(kSourceTextLimit) + 1));
    }
    files = {big};
    window->mnuOpen_Click();
    EXPECT_EQ(limitNotices, 1);
    EXPECT_EQ(window->windowTitle(), "Assembler Source");
    // The text of small.asm stays but its name is dropped, so the window counts as untitled and
    // the next Save asks for a name instead of writing to small.asm.
    EXPECT_TRUE(window->sourceFileName().isEmpty());
    EXPECT_FALSE(window->sourceChanged());
    EXPECT_EQ(editor()->toPlainText(), "NOP\n") << "the earlier text stays";
}

// The No gives up the edits, yet the old text may be replaced only after the new file has been
// read. Since that read fails, NOP is still in the editor.
TEST_F(SourceWindow, AnUnreadableFileSaysWhyAndChangesNothing) {
    type("NOP");
    answers = {"No"};
    files = {path("no-such.asm")};
    window->mnuOpen_Click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(editor()->toPlainText(), "NOP");
    EXPECT_EQ(window->windowTitle(), "Assembler Source");
}

TEST_F(SourceWindow, MenuShortcutsActOnceFromTheEditor) {
    activateFrame();
    editor()->setPlainText("NOP");  // no undo step before the paste
    editor()->setFocus();
    editor()->selectAll();
    window->mnuCopy_Click();
    // Puts the caret behind the text with nothing selected, so the paste adds to NOP instead of
    // replacing it.
    QTextCursor c = editor()->textCursor();
    c.movePosition(QTextCursor::End);
    editor()->setTextCursor(c);

    // Both the menu and the editor know this key. If both acted on it the text would be NOPNOPNOP,
    // so the exact text proves a single paste; the undo below is checked in the same way.
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), "NOPNOP") << "Ctrl+V pastes once";
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), "NOP") << "Ctrl+Z undoes once";

    files = {std::nullopt};
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fileDialogs, QStringList{"save"}) << "Ctrl+A is Save as";
    EXPECT_FALSE(editor()->textCursor().hasSelection()) << "and selects nothing";

    // The filter holds back Ctrl alone: with Shift the editor has the keys.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor()->toPlainText(), "NOPNOP") << "Ctrl+Shift+Z is the editor's redo";

    QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(frmFind::Loaded(frame), nullptr) << "Ctrl+F opens the find dialog";
}

// The running total of prompts goes to 1 and then to 2, one for each key press. If a key press
// closed the window by two routes, the extra question would find no answer queued.
TEST_F(SourceWindow, CtrlF4ClosesTheWindowAskingFirst) {
    activateFrame();
    type("NOP");
    answers = {"Cancel"};
    QTest::keyClick(editor(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(frame.AssemblerWindows().count("1"), 1u) << "Cancel keeps it";
    answers = {"No"};
    QTest::keyClick(editor(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts, 2) << "asked once a close";
    EXPECT_TRUE(frame.AssemblerWindows().empty());
}

TEST_F(SourceWindow, KeyFilterWithoutTheMenu) {
    // With the window's menus out of the bar, Ctrl+A, V and Z do nothing at all.
    frame.menuBar()->clear();
    activateFrame();
    type("NOP");
    QApplication::clipboard()->setText("X");
    // Each key would leave a trace if the editor acted on it: Ctrl+A a selection, Ctrl+V an X
    // after NOP, and Ctrl+Z a shorter text.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_V, Qt::Key_Z}) {
        QTest::keyClick(editor(), key, Qt::ControlModifier);
    }
    EXPECT_EQ(editor()->toPlainText(), "NOP");
    EXPECT_FALSE(editor()->textCursor().hasSelection());
}

TEST_F(SourceWindow, CutCopyPasteAndUndo) {
    QApplication::clipboard()->setText("LD A,1\nRET");
    window->mnuPaste_Click();
    EXPECT_EQ(editor()->toPlainText(), "LD A,1\nRET") << "paste into an empty editor";
    // Six characters, one newline and three more characters make 10.
    EXPECT_EQ(editor()->textCursor().position(), 10) << "the caret ends after it";

    QTextCursor c = editor()->textCursor();
    c.setPosition(3);
    // Positions 3 to 6 hold "A,1", so the cut leaves "LD " with its trailing space on the first
    // line.
    c.setPosition(6, QTextCursor::KeepAnchor);
    editor()->setTextCursor(c);
    window->mnuCut_Click();
    EXPECT_EQ(editor()->toPlainText(), "LD \nRET");
    EXPECT_EQ(QApplication::clipboard()->text(), "A,1");
    QApplication::clipboard()->setText("B");
    c = editor()->textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    editor()->setTextCursor(c);
    window->mnuPaste_Click();
    EXPECT_EQ(editor()->toPlainText(), "B \nRET") << "paste replaces the selection";
    EXPECT_EQ(editor()->textCursor().position(), 1);
    // Removing LD and inserting B count as one undo step, so a single Undo brings back the text as
    // it was after the cut.
    window->mnuUndo_Click();
    EXPECT_EQ(editor()->toPlainText(), "LD \nRET");
}

// Typed text and a loaded file must not share an undo history: an Undo that reached back past the
// load would put the old text into a window that now carries the new file's name.
TEST_F(SourceWindow, AnOpenedFileLeavesNothingToUndo) {
    const QString file = path("undo.asm");
    writeFile(file, "\tNOP\r\n");
    type("LD A,1");
    answers = {"No"};
    files = {file};
    window->mnuOpen_Click();
    EXPECT_FALSE(editor()->document()->isUndoAvailable());
    window->mnuUndo_Click();
    EXPECT_EQ(editor()->toPlainText(), "\tNOP\n") << "neither the typing nor the load undone";
    EXPECT_FALSE(window->sourceChanged());
    type("X");
    window->mnuUndo_Click();
    EXPECT_EQ(editor()->toPlainText(), "\tNOP\n") << "typing after the load undoes";
}

TEST_F(SourceWindow, EditMenuEnablesWhatCanAct) {
    QMenu* edit = window->findChild<QMenu*>("mnuEdit");
    QApplication::clipboard()->clear();
    // The signal is sent by hand, as a menu does when it opens, so the window updates its items
    // without a popup that would wait for the user.
    emit edit->aboutToShow();
    EXPECT_FALSE(item("mnuCut")->isEnabled());
    EXPECT_FALSE(item("mnuCopy")->isEnabled());
    EXPECT_FALSE(item("mnuPaste")->isEnabled());
    EXPECT_FALSE(item("mnuFindNext")->isEnabled()) << "no last search";
    EXPECT_FALSE(item("mnuUndo")->isEnabled());
    EXPECT_TRUE(item("mnuFind")->isEnabled());
    emit edit->aboutToHide();

    type("NOP");
    editor()->selectAll();
    QApplication::clipboard()->setText("X");
    // A stored search text is what makes Find next available; the other four items depend on the
    // selection, the clipboard and the undo history set up just above.
    window->findMemory().LastFind = u"NOP";
    emit edit->aboutToShow();
    for (const char* name : {"mnuCut", "mnuCopy", "mnuPaste", "mnuFindNext", "mnuUndo"}) {
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    }
}

TEST_F(SourceWindow, FindAndReplaceInTheSource) {
    editor()->setPlainText("LD A,1\nld b,2\nLD C,3\n");
    window->mnuFind_Click();
    frmFind* dialog = frmFind::Loaded(frame);
    ASSERT_NE(dialog, nullptr);
    auto* replace = dialog->findChild<QPushButton*>("Replace");
    EXPECT_TRUE(replace->isVisibleTo(dialog)) << "an editable owner can replace";
    QTest::keyClicks(dialog->findChild<QLineEdit*>("FindWhat"), "ld");
    dialog->findChild<QPushButton*>("Find")->click();
    EXPECT_EQ(editor()->textCursor().selectedText(), "LD");
    EXPECT_EQ(window->findMemory().LastFind, u"ld");
    EXPECT_EQ(window->findMemory().FindIgnoreCase, 1);

    window->mnuFindNext_Click();
    // The first line has six characters and a newline, so the second line starts at 7.
    EXPECT_EQ(editor()->textCursor().selectionStart(), 7) << "ld b,2: case ignored";

    replace->click();  // the first press opens the replacement box
    QTest::keyClicks(dialog->findChild<QLineEdit*>("ReplaceWith"), "LDX");
    replace->click();
    // Only the selected match at 7 is replaced, so ld becomes LDX and the other lines stay.
    EXPECT_EQ(editor()->toPlainText(), "LD A,1\nLDX b,2\nLD C,3\n");
    EXPECT_TRUE(window->sourceChanged());
    dialog->findChild<QPushButton*>("ReplaceAll")->click();
    // The LDX already on the second line contains LD, so it becomes LDXX. Inserted text is not
    // searched again; as LDX itself holds a match, a search over it would never come to an end.
    EXPECT_EQ(editor()->toPlainText(), "LDX A,1\nLDXX b,2\nLDX C,3\n");
    window->mnuUndo_Click();
    EXPECT_EQ(editor()->toPlainText(), "LD A,1\nLDX b,2\nLD C,3\n") << "Replace all undoes at once";
}

// The search starts one character after the start of the caret or selection, so overlapping
// matches are found. In AAAA, AA is found from 0 at 1, then from 1 at 2; from 2 only one character
// would remain at 3, and the not-found box shows.
TEST_F(SourceWindow, FindNextStartsOneAfterTheMatch) {
    editor()->setPlainText("AAAA");
    window->findMemory().LastFind = u"AA";
    window->findMemory().FindIgnoreCase = 0;
    QTextCursor c = editor()->textCursor();
    c.setPosition(0);
    editor()->setTextCursor(c);
    window->mnuFindNext_Click();
    EXPECT_EQ(editor()->textCursor().selectionStart(), 1) << "a match right after the caret";
    window->mnuFindNext_Click();
    EXPECT_EQ(editor()->textCursor().selectionStart(), 2);
    window->mnuFindNext_Click();
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(editor()->textCursor().selectionStart(), 2) << "a failed search keeps the selection";

    // FindIgnoreCase is still 0, so the small letters match nothing in AAAA even though the search
    // starts from the beginning again.
    window->findMemory().LastFind = u"aa";
    c.setPosition(0);
    editor()->setTextCursor(c);
    window->mnuFindNext_Click();
    EXPECT_EQ(notFound, 2) << "the case rule of the last search: case matched";
}

TEST_F(SourceWindow, PrintsTheSource) {
    editor()->setPlainText("\tORG 100H\nLOOP:\tJP LOOP\nLAST");
    const QString pdf = path("source.pdf");
    test::PrintToPdf(*window, pdf);
    window->mnuPrint_Click();
    const QStringList lines = test::PdfLines(pdf);
    // The text read back has no leading tab, and a tab inside a line comes out as one space. LAST
    // has no line end in the source and must still be printed.
    EXPECT_EQ(lines, (QStringList{"ORG 100H", "LOOP: JP LOOP", "LAST"}))
        << lines.join(" | ").toStdString();
    EXPECT_TRUE(errors.isEmpty());

    // The first print is removed so that a file found afterwards could only come from the second
    // call.
    QFile::remove(pdf);
    window->setPrintDialog([](QPrinter&, QWidget*) { return false; });
    window->mnuPrint_Click();
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled box prints nothing";
}

// Covers the whole path from the menu item to the machine. NOP and HALT share a line and assemble
// to 00 and 76, LDIR to ED B0, so the four bytes fill addresses 0 to 3.
TEST_F(SourceWindow, AssembleWritesRamAndShowsTheListingInFront) {
    machine.frame.breakPoints.ToggleBreakPoint(0x1234);
    editor()->setPlainText("NOP HALT\nLDIR\n");
    item("mnuAssemble")->trigger();
    EXPECT_EQ(machine.ram.RAM(0), 0x00);
    EXPECT_EQ(machine.ram.RAM(1), 0x76);
    EXPECT_EQ(machine.ram.RAM(2), 0xED);
    EXPECT_EQ(machine.ram.RAM(3), 0xB0);
    EXPECT_EQ(machine.frame.breakPoints.count(), 0) << "an assembly empties the breakpoint list";

    frmAssemblerOutput* listing = frmAssemblerOutput::Loaded(frame);
    ASSERT_NE(listing, nullptr) << "the assembly opened the listing window";
    EXPECT_TRUE(machine.frame.AssemblerOutputVisible);
    EXPECT_EQ(frame.mdiArea()->activeSubWindow()->widget(), listing) << "in front";
    const QStringList lines = listing->listing().split('\n');
    // Stops the test before the fixed line numbers below could reach past the end of a short
    // listing.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[1], "   *** ASSEMBLY SUCCESSFUL ***");
    EXPECT_TRUE(lines[5].startsWith("0000 00")) << lines[5].toStdString();
    EXPECT_EQ(listing->progress(), 0) << "the progress bar goes back to 0";
    EXPECT_EQ(editor()->toPlainText(), "NOP HALT\nLDIR\n") << "the source stays as it is";
}

// The unknown command fails before any code is placed. NOP would have written 00 at address 0, so
// the 55 put there shows that memory was not touched, and the breakpoint that a successful
// assembly would remove is still set.
TEST_F(SourceWindow, APreprocessorFailureShowsItsMessageAndTouchesNothing) {
    machine.ram.poke(0, 0x55);
    machine.frame.breakPoints.ToggleBreakPoint(0x10);
    editor()->setPlainText("#FOO\nNOP\n");
    window->mnuAssemble_Click();
    frmAssemblerOutput* listing = frmAssemblerOutput::Loaded(frame);
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->listing(), "Preprocessor Error: Unknown Command: FOO");
    EXPECT_EQ(machine.ram.RAM(0), 0x55);
    EXPECT_EQ(machine.frame.breakPoints.count(), 1);
}

TEST_F(SourceWindow, EverySourceWindowAssemblesIntoTheOneListingWindow) {
    editor()->setPlainText("HALT\n");
    window->mnuAssemble_Click();
    frmAssemblerOutput* listing = frmAssemblerOutput::Loaded(frame);
    ASSERT_NE(listing, nullptr);
    listing->mnuClose_Click();
    // Delivers just the pending deferred deletions, so the closed listing window is gone before
    // the next assembly looks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(machine.frame.AssemblerOutputVisible);

    frmAssemblerSource* second = newWindow();
    editor(second)->setPlainText("NOP\nNOP\nLDIR\n");
    second->mnuAssemble_Click();
    listing = frmAssemblerOutput::Loaded(frame);
    ASSERT_NE(listing, nullptr) << "closed, it opens again";
    EXPECT_TRUE(listing->listing().contains("LDIR"));
    EXPECT_EQ(frame.findChildren<frmAssemblerOutput*>().size(), 1);
    // Two NOPs fill addresses 0 and 1, so the first byte of LDIR lands at 2. This shows that the
    // second window's source was the one assembled.
    EXPECT_EQ(machine.ram.RAM(2), 0xED);
}

TEST_F(SourceWindow, IncludeNamesAreFoundBesideTheWindowsFile) {
    writeFile(path("part.inc"), "HALT\r\n");
    files = {path("main.asm")};
    editor()->setPlainText("NOP\n#INCLUDE part.inc\n");
    // The save comes before the assembly because it gives the window a path, and the included file
    // is looked for in that file's folder. The NOP takes address 0, so the HALT from part.inc must
    // stand at 1.
    ASSERT_TRUE(window->mnuSaveAs_Click());
    window->mnuAssemble_Click();
    EXPECT_EQ(machine.ram.RAM(1), 0x76)
        << frmAssemblerOutput::Loaded(frame)->listing().toStdString();
}

TEST_F(SourceWindow, AWindowWhoseAssemblyRunsRefusesToClose) {
    editor()->setPlainText("NOP\n");
    // Starts as true, so the test also fails when the timer never fires during the assembly.
    bool closed = true;
    // The assembly lets events run; a close that comes in meanwhile is refused.
    QTimer::singleShot(0, window, [&] { closed = window->close(); });
    window->mnuAssemble_Click();
    EXPECT_FALSE(closed);
    EXPECT_EQ(frame.AssemblerWindows().count("1"), 1u);
    QMessageBox* notice = window->findChild<QMessageBox*>();
    ASSERT_NE(notice, nullptr) << "the reason is shown";
    EXPECT_EQ(notice->windowTitle(), "Close");
    notice->close();
    // The text set at the start was never saved, so the question comes up and needs an answer. It
    // also shows that the refusal ended together with the assembly.
    answers = {"No"};
    EXPECT_TRUE(window->QueryUnload()) << "afterwards it closes as ever";
}

// Open takes regular files only: anything else is named with what it is,
// and the window keeps its text, name and state.
TEST_F(SourceWindow, OpenTakesOnlyARegularFile) {
    const QString file = path("prog.asm");
    writeFile(file, "NOP\r\n");
    files = {file};
    window->mnuOpen_Click();
    // Opening a pipe for reading blocks until someone writes to it, so the kind of file has to be
    // found out first; otherwise the test would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.asm")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.asm"));
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {
        {"pipe.asm", "it is a named pipe, not a regular file"},
        {"folder.asm", "it is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        errors.clear();
        files = {path(c.name)};
        window->mnuOpen_Click();
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_TRUE(errors[0].contains(path(c.name))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(c.kind)) << errors[0].toStdString();
        EXPECT_EQ(editor()->toPlainText(), "NOP\n") << c.name;
        EXPECT_EQ(window->sourceFileName(), file) << c.name;
        EXPECT_FALSE(window->sourceChanged()) << c.name;
    }
}

// Save through a link writes the file it points to; a name of the longest
// legal length saves like any other.
TEST_F(SourceWindow, SaveWritesWhereTheNameLeads) {
    writeFile(path("real.asm"), "OLD\r\n");
    // The link's target is a bare name, which is resolved from the folder the link stands in.
    ASSERT_TRUE(QFile::link("real.asm", path("link.asm")));
    // 255 characters is the usual upper limit for a file name, so a temporary name made by adding
    // anything to it would be too long to create.
    const QString longName = path(std::string(255, 'n').c_str());
    writeFile(longName, "OLD\r\n");
    const struct {
        QString open;
        QString written;
    } cases[] = {
        {path("link.asm"), path("real.asm")},
        {longName, longName},
    };
    for (const auto& c : cases) {
        errors.clear();
        files = {c.open};
        window->mnuOpen_Click();
        type("X");
        window->mnuSave_Click();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
        EXPECT_EQ(readFile(c.written), "XOLD\r\n") << c.written.toStdString();
        EXPECT_EQ(window->sourceFileName(), c.open);
        EXPECT_FALSE(window->sourceChanged());
    }
    EXPECT_TRUE(QFileInfo(path("link.asm")).isSymLink()) << "the link stays a link";
    // Three entries are the real file, the link and the long name. Hidden files are listed too, so
    // a leftover whose name starts with a dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 3)
        << "no temporary file is left";
}

// The assembler reads one character a byte: a character beyond that is
// refused before anything is placed, naming its line.
TEST_F(SourceWindow, AssembleRefusesACharacterNoByteHolds) {
    // A good assembly comes first, so there is a listing whose text can be compared after every
    // refusal.
    editor()->setPlainText("HALT\n");
    window->mnuAssemble_Click();
    frmAssemblerOutput* listing = frmAssemblerOutput::Loaded(frame);
    ASSERT_NE(listing, nullptr);
    const QString shown = listing->listing();
    const struct {
        const char* source;  // UTF-8
        const char* message;
    } cases[] = {
        {"NOP\nDB \"\xE2\x82\xAC\"\n", "Line 2 holds the character \"\xE2\x82\xAC\""},
        {"DB \"\xE4\xB8\xAD\" ; a CJK character\n", "Line 1 holds the character \"\xE4\xB8\xAD\""},
        {"NOP\nNOP\n; \xF0\xA0\x80\x80\n", "Line 3 holds the character \"\xF0\xA0\x80\x80\""},
    };
    for (const auto& c : cases) {
        errors.clear();
        machine.ram.poke(0, 0x55);
        machine.ram.poke(1, 0x55);
        machine.frame.breakPoints.ToggleBreakPoint(0x40);
        editor()->setPlainText(QString::fromUtf8(c.source));
        item("mnuAssemble")->trigger();
        ASSERT_EQ(errors.size(), 1) << c.source;
        EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8(c.message))) << errors[0].toStdString();
        EXPECT_EQ(machine.ram.RAM(0), 0x55) << c.source;
        EXPECT_EQ(machine.ram.RAM(1), 0x55) << c.source;
        EXPECT_EQ(machine.frame.breakPoints.count(), 1) << "nothing of the assembly ran";
        EXPECT_EQ(listing->listing(), shown) << "the listing stays";
        // The next round toggles the same address, which would remove a breakpoint still set there
        // and leave a count of 0 instead of 1.
        machine.frame.breakPoints.ClearBreakPoints();
    }
}

// While an assembly lets window events run: no clock phase, no Assemble in
// any source window, no Exit; afterwards all as before.
TEST_F(SourceWindow, WhileAnAssemblyRunsTheRestWaits) {
    frmAssemblerSource* second = newWindow();
    editor()->setPlainText("LD A,1\n");
    editor(second)->setPlainText("LD A,2\n");
    QAction* assembleHere = item("mnuAssemble");
    QAction* assembleThere = second->findChild<QAction*>("mnuAssemble");
    struct Seen {
        bool flag = false;
        bool here = true;
        bool there = true;
        bool exited = true;
        int notices = 0;
    } seen;
    QTimer::singleShot(0, window, [&] {
        seen.flag = machine.frame.AssemblyRunning();
        seen.here = assembleHere->isEnabled();
        seen.there = assembleThere->isEnabled();
        second->mnuAssemble_Click();  // a second assembly does nothing
        seen.exited = frame.close();
        QCoreApplication::processEvents();
        for (QMessageBox* box : frame.findChildren<QMessageBox*>()) {
            if (box->windowTitle() == "Exit" && box->isVisible()) ++seen.notices;
        }
    });
    window->mnuAssemble_Click();
    EXPECT_TRUE(seen.flag);
    EXPECT_FALSE(seen.here);
    EXPECT_FALSE(seen.there) << "no source window offers Assemble";
    EXPECT_FALSE(seen.exited) << "Exit is refused";
    EXPECT_EQ(seen.notices, 1) << "with the reason shown";
    EXPECT_EQ(machine.ram.RAM(1), 1) << "only the first window's assembly ran";
    EXPECT_EQ(frmAssemblerOutput::Loaded(frame)->listing().count("LD   A,"), 1)
        << "the listing is the first window's alone";

    EXPECT_FALSE(machine.frame.AssemblyRunning());
    EXPECT_TRUE(assembleHere->isEnabled());
    EXPECT_TRUE(assembleThere->isEnabled());
    EXPECT_EQ(frame.AssemblerWindows().size(), 2u) << "no window closed";
    for (QMessageBox* box : frame.findChildren<QMessageBox*>()) box->close();
}

}  // namespace
}  // namespace corvalis
