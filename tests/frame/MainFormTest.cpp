#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "core/Machine.h"
#include "frame/ChildMenus.h"
#include "frame/MainForm.h"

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
    for (QAction* a : frame.menuBar()->actions()[1]->menu()->actions()) view << a->text();
    EXPECT_EQ(view, (QStringList{"&New assembler source", "&Memory viewer", "&Virtual machine",
                                 "&Registers"}));
}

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
    child->file_->setTitle("&Child");
    frame.showChild(child);
    EXPECT_EQ(menuTitles(frame), (QStringList{"&Child", "&View", "&Help"}));
    frame.mdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(menuTitles(frame), (QStringList{"&File", "&View", "&Help"}));
}

TEST(MainForm, ForwardedItemsCallTheFrameOpeners) {
    Machine machine;
    MainForm frame(machine);
    int opened = 0;
    frame.setOpener("registers", [&] { ++opened; });
    ChildWithMenus child(frame);
    EXPECT_EQ(child.items_.registers->text(), "&Registers");
    EXPECT_EQ(child.items_.helpContents->shortcut(), QKeySequence("F1"));
    EXPECT_EQ(child.items_.exit->text(), "E&xit");
    child.items_.registers->trigger();
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace corvalis
