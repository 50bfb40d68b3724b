/*
 * Checks keyboard handling in the MDI frame with real windows and synthetic key events. For each
 * row of a table, a test builds a fresh machine and frame, installs the windows, makes the frame
 * active and opens one child. It then sends a key to the widget that holds the focus, and looks at
 * what closed or what received the character. InstallWindows has to run before a child is opened,
 * and the frame has to be active before the focus is read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "devices/KeyboardPeripheral.h"
#include "devices/windows/PeripheralWindows.h"
#include "frame/MainForm.h"

namespace corvalis {
namespace {

// Ctrl+F4 closes the active child, whatever its kind: those with a Close item
// of their own and those without menus.
TEST(ChildKeys, CtrlF4ClosesTheActiveChildWhateverItsKind) {
    // Declared before the table and outside the loop, so the peripherals the lambdas add outlive
    // the frame of their own case. Without it, the temporary that OpenPeripheral returns would
    // give up its share at the end of the statement.
    std::vector<std::shared_ptr<PortPeripheral>> kept;  // as a device keeps its peripheral
    const struct {
        const char* what;
        std::function<void(MainForm&)> open;
    } cases[] = {
        {"the launcher", [](MainForm& f) { f.mnuVirtualMachine_Click(); }},
        {"a PIO", [](MainForm& f) { f.openWindow("pio"); }},
        {"a CTC", [](MainForm& f) { f.openWindow("ctc"); }},
        {"a DART", [](MainForm& f) { f.openWindow("dart"); }},
        {"a latch", [](MainForm& f) { f.openWindow("latch"); }},
        {"an LED line", [&](MainForm& f) { kept.push_back(OpenPeripheral(f, PeripheralKind::LedLine).peripheral); }},
        {"a 7-segment LED",
         [&](MainForm& f) { kept.push_back(OpenPeripheral(f, PeripheralKind::SegmentLed).peripheral); }},
        {"a bit control line",
         [&](MainForm& f) { kept.push_back(OpenPeripheral(f, PeripheralKind::BitControlLine).peripheral); }},
        {"a Green Screen",
         [&](MainForm& f) { kept.push_back(OpenPeripheral(f, PeripheralKind::GreenScreen).peripheral); }},
        {"a keyboard", [&](MainForm& f) { kept.push_back(OpenPeripheral(f, PeripheralKind::Keyboard).peripheral); }},
        {"an input line", [&](MainForm& f) { kept.push_back(OpenPeripheral(f, PeripheralKind::InputLine).peripheral); }},
        {"the Registers window", [](MainForm& f) { f.mnuRegisters_Click(); }},
        {"the Memory window", [](MainForm& f) { f.mnuMemoryViewer_Click(); }},
        {"a source window", [](MainForm& f) { f.mnuNewAssemblerSource_Click(); }},
    };
    for (const auto& c : cases) {
        Machine machine;
        MainForm frame(machine);
        InstallWindows(frame);
        frame.show();
        frame.mnuNewAssemblerSource_Click();  // another child, which stays open
        // A QPointer turns null when its window is deleted, so both windows can still be tested
        // after the close.
        QPointer<QMdiSubWindow> other = frame.mdiArea()->activeSubWindow();
        frame.activateWindow();
        // Makes the frame active within Qt at once, so focusWidget() does not depend on when the
        // window system activates it.
        QApplication::setActiveWindow(&frame);
        c.open(frame);
        QPointer<QMdiSubWindow> sub = frame.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << c.what;
        // If opening left the same sub-window active, there is no second child to compare, and the
        // last check is skipped.
        if (sub == other) other = nullptr;
        QWidget* focus = QApplication::focusWidget();
        // The focus may be nowhere or in another window; the key must start inside the child under
        // test.
        if (!focus || !sub->isAncestorOf(focus)) focus = sub->widget();
        QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
        // No event loop runs here, so a sub-window closed with deleteLater() would linger; this
        // delivers the pending deletions now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deleted and merely hidden both count as closed.
        EXPECT_TRUE(sub.isNull() || !sub->isVisible()) << c.what << " stays open";
        if (other) {
            EXPECT_TRUE(other->isVisible()) << c.what << ": another child closed too";
        }
    }
}

// The keyboard and the input line open with the focus on the control that
// takes the user's input, so typing reaches it and never the title box.
TEST(ChildKeys, InputPeripheralsOpenWithTheFocusOnTheirInput) {
    const struct {
        PeripheralKind kind;
        // Compared with the meta-object's class name, which includes the namespace.
        const char* focused;  // the control's class
    } cases[] = {
        {PeripheralKind::Keyboard, "corvalis::KeyboardPicture"},
        {PeripheralKind::InputLine, "QPushButton"},
    };
    for (const auto& c : cases) {
        Machine machine;
        MainForm frame(machine);
        InstallWindows(frame);
        frame.show();
        frame.activateWindow();
        QApplication::setActiveWindow(&frame);
        const OpenedPeripheral opened = OpenPeripheral(frame, c.kind);
        ASSERT_NE(opened.window, nullptr);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << c.focused;
        EXPECT_STREQ(focus->metaObject()->className(), c.focused);
        EXPECT_TRUE(opened.window->isAncestorOf(focus)) << c.focused;
        // Read before the key is sent, so an unchanged text shows that the 'x' did not land in the
        // title box.
        const QString title = opened.window->findChild<QLineEdit*>("Text1")->text();
        QTest::keyClick(focus, 'x');
        EXPECT_EQ(opened.window->findChild<QLineEdit*>("Text1")->text(), title) << c.focused;
        // The cast yields null for the input line, so only the keyboard row checks the character.
        if (auto keyboard = std::dynamic_pointer_cast<KeyboardPeripheral>(opened.peripheral)) {
            EXPECT_EQ(keyboard->shown(), 'x') << "the key reaches the keyboard";
        }
    }
}

}  // namespace
}  // namespace corvalis
