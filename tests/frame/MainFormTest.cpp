#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "frame/ChildMenus.h"
#include "frame/MainForm.h"
#include "memory/windows/Memory.h"
#include "runcontrol/windows/frmRegisters.h"

namespace corvalis {
namespace {

QStringList menuTitles(QMainWindow& w) {
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) titles << a->text();
    return titles;
}

TEST(MainForm, CaptionAndFrameMenus) {
    Machine machine;
    MainForm frame(machine);
    EXPECT_EQ(frame.windowTitle(), "Corvalis");
    EXPECT_NE(frame.mdiArea(), nullptr);
    EXPECT_EQ(menuTitles(frame), (QStringList{"&File", "&View", "&Help"}));
    QStringList view;
    // Index 1 is the View menu, by the order compared just above.
    for (QAction* a : frame.menuBar()->actions()[1]->menu()->actions()) view << a->text();
    EXPECT_EQ(view, (QStringList{"&New assembler source", "&Memory viewer", "&Virtual machine",
                                 "&Registers"}));
}

// A child that brings its own three menus. They have the widget as parent, so Qt deletes them with
// it, and the frame adds its forwarded items to them in the constructor, before the child is
// shown.
class ChildWithMenus : public QWidget, public ChildMenus {
public:
    explicit ChildWithMenus(MainForm& frame) {
        file_ = new QMenu("&File", this);
        view_ = new QMenu("&View", this);
        help_ = new QMenu("&Help", this);
        items_ = frame.addForwardedItems(file_, view_, help_);
    }
    QList<QMenu*> childMenus() const override { return {file_, view_, help_}; }
    QMenu *file_, *view_, *help_;
    ForwardedItems items_;
};

TEST(MainForm, ActiveChildsMenusStandInTheMenuBar) {
    Machine machine;
    MainForm frame(machine);
    frame.show();
    auto* child = new ChildWithMenus(frame);
    // The new title tells the child's File menu from the frame's own, which would otherwise read
    // the same in the menu bar.
    child->file_->setTitle("&Child");
    frame.showChild(child);
    EXPECT_EQ(menuTitles(frame), (QStringList{"&Child", "&View", "&Help"}));
    frame.mdiArea()->closeAllSubWindows();
    // Runs the events that closing the child left in the queue before the menu bar is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(menuTitles(frame), (QStringList{"&File", "&View", "&Help"}));
}

TEST(MainForm, ForwardedItemsCallTheFrameOpeners) {
    Machine machine;
    MainForm frame(machine);
    int opened = 0;
    frame.setOpener("registers", [&] { ++opened; });
    // This child is never handed to showChild: the forwarded items must reach the frame's openers
    // without it.
    ChildWithMenus child(frame);
    EXPECT_EQ(child.items_.registers->text(), "&Registers");
    EXPECT_EQ(child.items_.helpContents->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(child.items_.exit->text(), "E&xit");
    child.items_.registers->trigger();
    EXPECT_EQ(opened, 1);
}

// A child states how its copies differ from the frame's items; the others
// stay as the frame makes them.
TEST(MainForm, ForwardedVariantsChangeOnlyTheItemsTheyName) {
    Machine machine;
    MainForm frame(machine);
    int registersOpened = 0;
    int memoryOpened = 0;
    frame.setOpener("registers", [&] { ++registersOpened; });
    frame.setOpener("memory", [&] { ++memoryOpened; });
    int ownRuns = 0;
    QMenu file, view, help;
    const ForwardedVariant variants[] = {
        {.item = &ForwardedItems::newSource, .noShortcut = true},
        {.item = &ForwardedItems::registers, .checked = true},
        {.item = &ForwardedItems::memoryViewer, .command = [&ownRuns] { ++ownRuns; }},
    };
    const ForwardedItems items = frame.addForwardedItems(&file, &view, &help, variants);

    EXPECT_TRUE(items.newSource->shortcut().isEmpty()) << "no shortcut";
    EXPECT_EQ(items.helpContents->shortcut(), QKeySequence("F1")) << "not named: the frame's";

    items.registers->trigger();
    EXPECT_TRUE(items.registers->isChecked()) << "checked stays checked when chosen";
    EXPECT_EQ(registersOpened, 1) << "checked, with the frame's method still";

    items.memoryViewer->trigger();
    EXPECT_EQ(ownRuns, 1) << "own command runs";
    EXPECT_EQ(memoryOpened, 0) << "in place of the frame's method";
    EXPECT_FALSE(items.memoryViewer->isCheckable());
}

// A widget placed in an MDI sub window has that sub window as its parent. The cast gives null when
// the parent is of another type.
QMdiSubWindow* subOf(QWidget* child) {
    return qobject_cast<QMdiSubWindow*>(child->parentWidget());
}

// CustomizeWindowHint drops the default title bar buttons, so what is left is title, system menu
// and close. With no maximize button hint the child counts as one of fixed size.
constexpr Qt::WindowFlags kFixed = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The user maximized the Memory window, then opens and clicks the Registers
// window: the panel keeps its size and place, and the Memory window stays
// maximized behind it.
TEST(MainForm, AFixedChildActivatedWhileAnotherIsMaximizedKeepsItsSize) {
    Machine machine;
    MainForm frame(machine);
    InstallWindows(frame);
    frame.resize(1200, 900);
    frame.show();
    QMdiSubWindow* memory = subOf(Memory::Show(frame));
    memory->showMaximized();
    frame.mnuRegisters_Click();
    // findChild searches the whole tree below the frame, so it finds the form inside its sub
    // window.
    auto* registers = frame.findChild<frmRegisters*>();
    ASSERT_NE(registers, nullptr);
    QMdiSubWindow* panel = subOf(registers);
    // Taken right after opening, this is the geometry that the panel must have again after the
    // switch to Memory and back.
    const QRect opened = panel->geometry();
    EXPECT_FALSE(panel->isMaximized()) << "opened while Memory was maximized";
    EXPECT_TRUE(memory->isMaximized());
    EXPECT_EQ(frame.mdiArea()->activeSubWindow(), panel);

    // By default Qt's MDI area maximizes the next activated sub window when the current one is
    // maximized. Switching away and back goes through that handling a second time, now with a
    // panel that already exists.
    frame.mdiArea()->setActiveSubWindow(memory);
    EXPECT_TRUE(memory->isMaximized()) << "back to the maximized one";
    frame.mdiArea()->setActiveSubWindow(panel);
    EXPECT_FALSE(panel->isMaximized()) << "activated again";
    EXPECT_EQ(panel->geometry(), opened);
    EXPECT_TRUE(memory->isMaximized());

    // A child that can be maximized follows the maximized one, as ever.
    auto* other = new QWidget;
    // With the default flags this child can be maximized, so it must take over the maximized
    // state.
    frame.showChild(other, QSize(300, 200));
    frame.mdiArea()->setActiveSubWindow(memory);
    frame.mdiArea()->setActiveSubWindow(subOf(other));
    EXPECT_TRUE(subOf(other)->isMaximized());
}

// Children opened in a small frame: the whole child lies within the visible
// area, at its own size when that fits.
TEST(MainForm, AChildOpensWithinTheArea) {
    Machine machine;
    MainForm frame(machine);
    InstallWindows(frame);
    frame.resize(520, 420);
    frame.show();
    // Read after show, when the layout has its final size. Sub windows are children of the
    // viewport, so their geometry is in the same coordinates as this rectangle.
    const QRect area = frame.mdiArea()->viewport()->rect();
    const struct {
        QSize size;
        Qt::WindowFlags flags;
        bool kept;  // the size asked for is the size it opens at
        const char* why;
    } cases[] = {
        {QSize(200, 150), {}, true, "a small child keeps its size"},
        {QSize(200, 150), kFixed, true, "a small fixed one too"},
        {QSize(3000, 200), {}, false, "wider than the area"},
        {QSize(250, 2000), {}, false, "taller than the area"},
        {QSize(400, 300), {}, true, "one that fits only beside the others' top left"},
    };
    // The children stay open from case to case, so each new one is placed with the earlier ones
    // present. The last case depends on this.
    for (const auto& c : cases) {
        QMdiSubWindow* sub = frame.showChild(new QWidget, c.size, c.flags);
        EXPECT_TRUE(area.contains(sub->geometry())) << c.why;
        // A child too large for the area must shrink, and its exact size is left open; containment
        // is the whole check for it.
        if (c.kept) {
            EXPECT_EQ(sub->size(), c.size) << c.why;
        }
    }
    frame.openWindow("memory");
    frame.openWindow("disassemble");
    frame.openWindow("registers");
    // The list also holds the five plain children from the table, which must still lie within the
    // area.
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->windowTitle().toStdString();
    }
}

// A child opened before the frame first shows is fitted when it does.
TEST(MainForm, AChildOpenedBeforeTheFrameShowsIsFittedThen) {
    Machine machine;
    MainForm frame(machine);
    frame.resize(500, 400);
    // At 900 wide the child cannot fit a frame of 500, so the size asked for cannot survive the
    // show.
    QMdiSubWindow* sub = frame.showChild(new QWidget, QSize(900, 300));
    frame.show();
    EXPECT_TRUE(frame.mdiArea()->viewport()->rect().contains(sub->geometry()));
}

TEST(MainForm, AChildsOwnItemTakesTheKeyOfItsSystemMenu) {
    Machine machine;
    MainForm frame(machine);
    frame.show();
    auto* child = new ChildWithMenus(frame);
    int closes = 0;
    QAction* close = child->file_->addAction("&Close");
    // The sub window's system menu uses the same key for its own Close. Qt triggers neither of two
    // enabled actions whose shortcuts clash, so the count would stay 0 if both remained in force.
    close->setShortcut(QKeySequence("Ctrl+F4"));
    QObject::connect(close, &QAction::triggered, [&] { ++closes; });
    frame.showChild(child);
    frame.activateWindow();
    // Shortcuts of a window work while it is active, so the key is sent after the activation has
    // arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    child->setFocus();
    QTest::keyClick(child, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(closes, 1) << "Ctrl+F4 runs the child's Close, not an ambiguous nothing";
}

}  // namespace
}  // namespace corvalis
