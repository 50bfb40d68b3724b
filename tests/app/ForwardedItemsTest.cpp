/*
 * Checks that menu items and F1 in child windows reach the frame's windows and the help. The first
 * test opens each kind of child that has menus and triggers its forwarded items one after another;
 * the second presses F1 in children without menus. A fresh machine and frame serve each case, but
 * the help viewer is reached through a static function, so it is deleted after each check to keep
 * one result from standing in for the next.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string_view>

#include "app/WindowSetup.h"
#include "assembler/windows/frmAssemblerOutput.h"
#include "assembler/windows/frmAssemblerSource.h"
#include "core/Machine.h"
#include "devices/windows/frmVirtualMachine.h"
#include "disassembly/windows/frmDisassemble.h"
#include "frame/HelpViewer.h"
#include "frame/MainForm.h"
#include "memory/windows/Memory.h"
#include "runcontrol/windows/frmRegisters.h"
#include "support/WindowTestSupport.h"

namespace corvalis {
namespace {

using test::child;

// Every child window with menus carries the frame's View, Help and Exit items,
// and each reaches a window that opens.
TEST(ForwardedItems, EveryChildsViewHelpAndExitItemsReachTheirWindows) {
    const struct {
        const char* name;
        // Opens the child and returns it, or null if it cannot be found, which ends the test at
        // the check after the call.
        std::function<QWidget*(MainForm&)> open;
    } children[] = {
        {"Registers",
         [](MainForm& f) -> QWidget* {
             f.mnuRegisters_Click();
             return child<frmRegisters>(f);
         }},
        {"Memory",
         [](MainForm& f) -> QWidget* {
             f.mnuMemoryViewer_Click();
             return child<Memory>(f);
         }},
        {"Memory Disassemble",
         [](MainForm& f) -> QWidget* {
             f.openWindow("disassemble");
             return child<frmDisassemble>(f);
         }},
        {"source",
         [](MainForm& f) -> QWidget* {
             f.mnuNewAssemblerSource_Click();
             return child<frmAssemblerSource>(f);
         }},
        {"listing",
         [](MainForm& f) -> QWidget* {
             f.mnuNewAssemblerSource_Click();
             auto* source = child<frmAssemblerSource>(f);
             // The listing window comes from an assembly, here of a source window into which
             // nothing was typed.
             source->findChild<QAction*>("mnuAssemble")->trigger();
             return child<frmAssemblerOutput>(f);
         }},
    };
    for (const auto& c : children) {
        SCOPED_TRACE(c.name);
        Machine machine;
        MainForm frame(machine);
        InstallWindows(frame);
        frame.show();
        QWidget* window = c.open(frame);
        ASSERT_NE(window, nullptr);
        QAction missing;  // stands in for an item the window lacks, so the case fails cleanly
        // Uses EXPECT and a fallback action because gtest's ASSERT macros return void and cannot
        // be used in a lambda that returns a value.
        auto item = [window, &missing](const char* name) {
            QAction* action = window->findChild<QAction*>(name);
            EXPECT_NE(action, nullptr) << name;
            return action ? action : &missing;
        };

        // The source and listing cases already have a source window open, so the count is compared
        // with its value before the trigger.
        const size_t sources = frame.AssemblerWindows().size();
        item("mnuNew")->trigger();
        EXPECT_EQ(frame.AssemblerWindows().size(), sources + 1) << "mnuNew";
        item("mnuMemoryViewer")->trigger();
        EXPECT_NE(Memory::Loaded(frame), nullptr) << "mnuMemoryViewer";
        item("mnuVirtualMachine")->trigger();
        EXPECT_NE(frmVirtualMachine::Loaded(frame), nullptr) << "mnuVirtualMachine";
        item("mnuRegisters")->trigger();
        EXPECT_NE(child<frmRegisters>(frame), nullptr) << "mnuRegisters";
        item("mnuHelpContents")->trigger();
        ASSERT_NE(HelpViewer::Current(), nullptr) << "mnuHelpContents";
        // Removed so that the F1 check below needs a viewer that F1 itself opened.
        delete HelpViewer::Current();
        frame.activateWindow();
        QApplication::setActiveWindow(&frame);
        // The items above opened other windows, so the focus is brought back to the child under
        // test before F1 is sent.
        window->setFocus();
        QTest::keyClick(window, Qt::Key_F1);
        ASSERT_NE(HelpViewer::Current(), nullptr) << "F1";
        delete HelpViewer::Current();
        item("mnuTechnicalSupport")->trigger();
        ASSERT_NE(HelpViewer::Current(), nullptr) << "mnuTechnicalSupport";
        delete HelpViewer::Current();
        QString about;
        // Set up before the trigger, because a modal box keeps the trigger from returning until it
        // is closed; the text found is left in about.
        test::closeNextModal(&about);
        item("mnuAbout")->trigger();
        EXPECT_EQ(about, "About Corvalis");
        // Comes last, since it takes the frame off the screen.
        item("mnuExit")->trigger();
        EXPECT_FALSE(frame.isVisible()) << "mnuExit";
    }
}

// The windows without menus of their own show the frame's, so F1 in any of
// them opens the help.
TEST(ForwardedItems, F1InAWindowWithoutMenusOpensTheHelp) {
    for (const char* role : {"virtual machine", "pio", "ctc", "dart", "latch"}) {
        SCOPED_TRACE(role);
        Machine machine;
        MainForm frame(machine);
        InstallWindows(frame);
        frame.show();
        // Compared as a string_view, because == on two const char pointers would compare addresses
        // and not text. This window is opened by its menu handler, the others by their role name.
        if (std::string_view(role) == "virtual machine") {
            frame.mnuVirtualMachine_Click();
        } else {
            frame.openWindow(role);
        }
        QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        frame.activateWindow();
        QApplication::setActiveWindow(&frame);
        // Puts the focus in the child itself, so the key has to travel from there to the frame's
        // help item.
        sub->widget()->setFocus();
        QTest::keyClick(sub->widget(), Qt::Key_F1);
        ASSERT_NE(HelpViewer::Current(), nullptr);
        // A viewer left open would satisfy the check for the next role even if F1 did nothing
        // there.
        delete HelpViewer::Current();
    }
}

}  // namespace
}  // namespace corvalis
