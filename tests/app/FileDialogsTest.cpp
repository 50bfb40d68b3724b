/*
 * Checks where save dialogs start and which file names they produce, by driving the windows' own
 * menu items. A file is first opened from a temporary folder, then each case triggers one save
 * while a FileDialogAnswer supplies the typed name, and the result is looked for in that folder.
 * The cases share one frame and run in order, since later ones use windows that earlier ones
 * opened.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/WindowSetup.h"
#include "assembler/windows/frmAssemblerOutput.h"
#include "assembler/windows/frmAssemblerSource.h"
#include "core/Machine.h"
#include "disassembly/windows/frmDisassemble.h"
#include "frame/MainForm.h"
#include "memory/windows/Memory.h"
#include "memory/windows/frmSaveSegment.h"
#include "support/FileDialogAnswer.h"
#include "support/WindowTestSupport.h"

namespace corvalis {
namespace {

using test::FileDialogAnswer;
using test::trigger;

// The program's own file dialogs, answered as a user would by typing.
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        InstallWindows(frame);
        frame.show();
    }

    template <typename W>
    W* child() const {
        return test::child<W>(frame);
    }
    // Takes the window from the active sub-window, because several source windows can be open at
    // once.
    frmAssemblerSource* newSource() {
        frame.mnuNewAssemblerSource_Click();
        return qobject_cast<frmAssemblerSource*>(
            frame.mdiArea()->activeSubWindow()->widget());
    }

    // Declared before the frame, which is built on it; members are destroyed in reverse order, so
    // the frame goes first.
    Machine machine;
    MainForm frame{machine};
};

// Every save dialog of a window opened after a file was opened elsewhere
// starts in that file's folder, and a name typed there without an
// extension takes the filter's.
TEST_F(FileDialogs, EverySaveStartsWhereTheLastFileWasAndAddsTheExtension) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    {
        // The block ends the file's life, which flushes and closes it before the dialog opens it.
        QFile f(dir.filePath("prog.asm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\tORG 100H\r\n\tNOP\r\n");
    }
    frmAssemblerSource* opened = newSource();
    {
        // Has to exist before the click: the file is already loaded when mnuOpen_Click returns, so
        // the dialog is answered during that call.
        FileDialogAnswer answer(dir.filePath("prog.asm"));
        opened->mnuOpen_Click();
        ASSERT_EQ(opened->sourceFileName(), dir.filePath("prog.asm"));
    }
    // Were the current directory the same folder, a dialog that ignored the last file could pass
    // as well.
    ASSERT_NE(QDir::currentPath(), folder);

    const struct {
        const char* what;
        std::function<void()> save;
        const char* typed;
        const char* written;
    } cases[] = {
        {"a new source window's Save as", [&] { trigger(newSource(), "mnuSaveAs"); }, "source",
         "source.asm"},
        {"the listing's Save as",
         [&] {
             // Assembling brings up the listing window that the next line looks for.
             trigger(opened, "mnuAssemble");
             trigger(frmAssemblerOutput::Loaded(frame), "mnuSaveAs");
         },
         "listing", "listing.lst"},
        {"the Memory window's Save as",
         [&] {
             frame.mnuMemoryViewer_Click();
             trigger(child<Memory>(), "mnuSaveAs");
         },
         "ram", "ram.z80"},
        {"Save Segment",
         [&] {
             // The dialog is modal and holds up the trigger below, so a timer polls for it every 5
             // ms and presses Save from inside its event loop.
             QTimer press;
             press.setInterval(5);
             QObject::connect(&press, &QTimer::timeout, [&] {
                 auto* dialog = qobject_cast<frmSaveSegment*>(QApplication::activeModalWidget());
                 // The dialog is not up yet; the timer keeps running and tries again.
                 if (!dialog) return;
                 // Stopped before the click, which can start another event loop in which the timer
                 // would fire again.
                 press.stop();
                 dialog->findChild<QPushButton*>("Save")->click();
             });
             press.start();
             trigger(child<Memory>(), "mnuSaveSegment");
         },
         "segment", "segment.z80"},
        {"the Memory Disassemble window's Save as",
         [&] {
             // Relies on the Memory window opened by the third case, as Save Segment does.
             trigger(child<Memory>(), "mnuDisassemble");
             trigger(frmDisassemble::Loaded(frame), "mnuSaveAs");
         },
         "code", "code.dis"},
    };
    for (const auto& c : cases) {
        FileDialogAnswer answer(c.typed);
        c.save();
        EXPECT_TRUE(answer.answered()) << c.what;
        EXPECT_EQ(answer.startFolder().toStdString(), folder.toStdString()) << c.what;
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(c.written))) << c.what << " wrote " << c.written;
        // A file under the bare name would mean the extension was not added to the name that was
        // written.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(c.typed))) << c.what;
    }
}

}  // namespace
}  // namespace corvalis
