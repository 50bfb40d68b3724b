#include "frame/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "core/Machine.h"
#include "frame/About.h"
#include "frame/AsksBeforeClosing.h"
#include "frame/ChildMenus.h"
#include "frame/HelpViewer.h"
#include "frame/ProgramIcon.h"
#include "widgets/BusyCursor.h"

namespace corvalis {

namespace {

// One row per frame menu item: menu, caption, shortcut, method.
struct MenuItem {
    const char* name;       // the frame's own item
    const char* childName;  // the same item forwarded from a child window
    const char* menu;
    const char* caption;
    const char* shortcut;
    void (MainForm::*method)();
    bool separatorBefore;
};

const MenuItem kFrameMenu[] = {
    {"mnuExit", "mnuExit", "&File", "E&xit", "", &MainForm::mnuExit_Click, false},
    {"mnuNewAssemblerSource", "mnuNew", "&View", "&New assembler source", "Ctrl+N",
     &MainForm::mnuNewAssemblerSource_Click, false},
    {"mnuMemoryViewer", "mnuMemoryViewer", "&View", "&Memory viewer", "",
     &MainForm::mnuMemoryViewer_Click, false},
    {"mnuVirtualMachine", "mnuVirtualMachine", "&View", "&Virtual machine", "",
     &MainForm::mnuVirtualMachine_Click, false},
    {"mnuRegisters", "mnuRegisters", "&View", "&Registers", "", &MainForm::mnuRegisters_Click,
     false},
    {"mnuHelpContents", "mnuHelpContents", "&Help", "&Contents", "F1",
     &MainForm::mnuHelpContents_Click, false},
    {"mnuTechnicalSupport", "mnuTechnicalSupport", "&Help", "&Obtaining technical support...", "",
     &MainForm::mnuTechnicalSupport_Click, false},
    {"mnuAbout", "mnuAbout", "&Help", "&About Corvalis...", "", &MainForm::mnuAbout_Click, true},
};

QAction* addItem(QMenu* menu, MainForm* frame, const MenuItem& item, const char* name) {
    if (item.separatorBefore) menu->addSeparator();
    QAction* action = menu->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromUtf8(name));
    if (*item.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
    QObject::connect(action, &QAction::triggered, frame, item.method);
    return action;
}

}  // namespace

MainForm::MainForm(Machine& machine, QWidget* parent)
    : QMainWindow(parent), machine_(machine), mdi_(new QMdiArea(this)) {
    setWindowTitle("Corvalis");
    setWindowIcon(ProgramIcon());
    setCentralWidget(mdi_);
    buildMenus();
    // Nine tenths of the screen, centred: the restored size of a frame that
    // first shows maximized.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
    }
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainForm::childActivated);
}

void MainForm::buildMenus() {
    QMenu* current = nullptr;
    for (const MenuItem& item : kFrameMenu) {
        if (!current || current->title() != QString::fromUtf8(item.menu)) {
            current = new QMenu(QString::fromUtf8(item.menu), this);
            frameMenus_.append(current);
        }
        addItem(current, this, item, item.name);
    }
    for (QMenu* m : frameMenus_) menuBar()->addMenu(m);
}

ForwardedItems MainForm::addForwardedItems(QMenu* file, QMenu* view, QMenu* help) {
    ForwardedItems items;
    QAction** fields[] = {
        &items.exit,      &items.newSource,    &items.memoryViewer,     &items.virtualMachine,
        &items.registers, &items.helpContents, &items.technicalSupport, &items.about};
    int k = 0;
    for (const MenuItem& item : kFrameMenu) {
        QMenu* target = item.menu[1] == 'F' ? file : item.menu[1] == 'V' ? view : help;
        if (target) *fields[k] = addItem(target, this, item, item.childName);
        ++k;
    }
    return items;
}

void MainForm::childActivated(QMdiSubWindow* sub) {
    // A deactivation to nothing (another top-level window took the focus)
    // leaves the menus as they are; closing the last child restores the frame's.
    if (!sub && !mdi_->subWindowList().isEmpty()) return;
    auto* owner = sub ? dynamic_cast<ChildMenus*>(sub->widget()) : nullptr;
    const QList<QMenu*> menus = owner ? owner->childMenus() : frameMenus_;
    menuBar()->clear();
    for (QMenu* m : menus) menuBar()->addMenu(m);
}

QMdiSubWindow* MainForm::showChild(QWidget* child, QSize size, Qt::WindowFlags flags) {
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : mdi_->subWindowList()) {
        if (s->widget() == child) sub = s;
    }
    if (!sub) {
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWidget(child);
        // While a child is maximized the area maximizes whichever child
        // becomes active. A fixed-size child keeps its own size and place,
        // and leaves the maximized one as it was. This runs before the area's
        // own handler of the same signal, which reads the option.
        connect(sub, &QMdiSubWindow::aboutToActivate, mdi_, [this, sub] {
            mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation,
                            !(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
        });
        // Sized before it is added, so that the area places it at its own size.
        if (size.isValid()) sub->resize(size);
        mdi_->addSubWindow(sub);
        if (flags) sub->setWindowFlags(flags);
        // The child's own items win over its system menu's keys (Ctrl+F4 is
        // both "&Close" and the system menu's Close): two actions on one key
        // would leave the key doing nothing.
        if (auto* owner = dynamic_cast<ChildMenus*>(child); owner && sub->systemMenu()) {
            for (QAction* action : sub->systemMenu()->actions()) {
                if (owner->isMenuShortcut(action->shortcut())) action->setShortcut({});
            }
        }
        fitIntoArea(sub);
    }
    sub->show();
    child->show();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
    return sub;
}

// Keeps a child's title bar, and so the whole child, within the visible part
// of the area, shrinking it to the area when it is larger. A hidden area
// places its children when it shows, and they are fitted then.
void MainForm::fitIntoArea(QMdiSubWindow* sub) const {
    if (!mdi_->isVisible() || sub->isMaximized() || sub->isMinimized()) return;
    const QSize area = mdi_->viewport()->size();
    sub->resize(sub->size().boundedTo(area));
    const QRect g = sub->geometry();
    const int x = std::clamp(g.x(), 0, std::max(area.width() - g.width(), 0));
    const int y = std::clamp(g.y(), 0, std::max(area.height() - g.height(), 0));
    sub->move(x, y);
}

void MainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Children opened before the frame first showed; a restore from the
    // taskbar (spontaneous) leaves the user's placement alone.
    if (event->spontaneous()) return;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) fitIntoArea(sub);
}

void MainForm::setOpener(const QString& role, std::function<void()> open) {
    openers_[role] = std::move(open);
}

void MainForm::runOpener(const QString& role) {
    auto it = openers_.find(role);
    if (it == openers_.end()) return;
    BusyCursor busy;
    it->second();
}

bool MainForm::openWindow(const QString& role) {
    if (!openers_.count(role)) return false;
    runOpener(role);
    return true;
}

void MainForm::closeEvent(QCloseEvent* event) {
    machine_.run.SetSpeed(RunControl::kStopped);
    if (!closeChildren()) {
        event->ignore();
        return;
    }
    if (HelpViewer* help = HelpViewer::Current()) help->close();
    event->accept();
}

bool MainForm::closeChildren() {
    QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    std::stable_partition(subs.begin(), subs.end(), [](QMdiSubWindow* sub) {
        return dynamic_cast<AsksBeforeClosing*>(sub->widget()) != nullptr;
    });
    QList<QPointer<QMdiSubWindow>> order(subs.begin(), subs.end());
    for (const QPointer<QMdiSubWindow>& sub : order) {
        if (sub && !sub->close()) return false;
    }
    return true;
}

void MainForm::showHelp(int command, const QString& context) {
    commonDialog_.HelpFile = kHelpFile;
    commonDialog_.HelpCommand = command;
    commonDialog_.HelpContext = context;
    commonDialog_.ShowHelp(this);
}

void MainForm::mnuAbout_Click() {
    About::ShowModal(this);
}
void MainForm::mnuExit_Click() {
    close();
}
void MainForm::mnuHelpContents_Click() {
    showHelp(CommonDialog::kHelpForceFile, {});
}
void MainForm::mnuMemoryViewer_Click() {
    runOpener("memory");
}
void MainForm::mnuNewAssemblerSource_Click() {
    if (!makeSourceWindow_) return;
    ++AssemblerWindowCount;
    const QString windowId = QString::number(AssemblerWindowCount);
    QWidget* window = makeSourceWindow_(windowId);
    if (!window) return;
    assemblerWindows_[windowId] = window;
    showChild(window, window->sizeHint());  // a source window's size at load
}
void MainForm::mnuRegisters_Click() {
    runOpener("registers");
}
void MainForm::mnuTechnicalSupport_Click() {
    showHelp(CommonDialog::kHelpContext, "1001");
}
void MainForm::mnuVirtualMachine_Click() {
    runOpener("machine");
}

}  // namespace corvalis
