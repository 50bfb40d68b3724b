#include "frame/MainForm.h"

#include <QAction>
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
#include <iterator>

#include "core/Machine.h"
#include "frame/About.h"
#include "frame/AsksBeforeClosing.h"
#include "frame/ChildMenus.h"
#include "frame/HelpViewer.h"
#include "frame/ProgramIcon.h"
#include "widgets/BusyCursor.h"
#include "widgets/MenuItem.h"
#include "widgets/Notice.h"

namespace corvalis {

namespace {

// The frame's three menus, in the order they stand in its menu bar.
enum class FrameMenu { File, View, Help };
constexpr const char* kMenuTitles[] = {"&File", "&View", "&Help"};

// One row per frame menu item, in menu order. A child window carries the
// same item, forwarded to the same method, under childName, in its own menu
// of the row's kind, and finds it in the row's ForwardedItems field.
struct FrameItem {
    const char* name;       // the frame's own item
    const char* childName;  // the same item forwarded from a child window
    FrameMenu menu;
    QAction* ForwardedItems::*field;
    const char* caption;
    const char* shortcut;
    void (MainForm::*method)();
    bool separatorBefore;
};

const FrameItem kFrameMenu[] = {
    {"mnuExit", "mnuExit", FrameMenu::File, &ForwardedItems::exit, "E&xit", "",
     &MainForm::mnuExit_Click, false},
    {"mnuNewAssemblerSource", "mnuNew", FrameMenu::View, &ForwardedItems::newSource,
     "&New assembler source", "Ctrl+N", &MainForm::mnuNewAssemblerSource_Click, false},
    {"mnuMemoryViewer", "mnuMemoryViewer", FrameMenu::View, &ForwardedItems::memoryViewer,
     "&Memory viewer", "", &MainForm::mnuMemoryViewer_Click, false},
    {"mnuVirtualMachine", "mnuVirtualMachine", FrameMenu::View, &ForwardedItems::virtualMachine,
     "&Virtual machine", "", &MainForm::mnuVirtualMachine_Click, false},
    {"mnuRegisters", "mnuRegisters", FrameMenu::View, &ForwardedItems::registers, "&Registers", "",
     &MainForm::mnuRegisters_Click, false},
    {"mnuHelpContents", "mnuHelpContents", FrameMenu::Help, &ForwardedItems::helpContents,
     "&Contents", "F1", &MainForm::mnuHelpContents_Click, false},
    {"mnuTechnicalSupport", "mnuTechnicalSupport", FrameMenu::Help,
     &ForwardedItems::technicalSupport, "&Obtaining technical support...", "",
     &MainForm::mnuTechnicalSupport_Click, false},
    {"mnuAbout", "mnuAbout", FrameMenu::Help, &ForwardedItems::about, "&About Corvalis...", "",
     &MainForm::mnuAbout_Click, true},
};

// The frame's item under name, or a child's copy of it as variant says.
QAction* addItem(QMenu* menu, MainForm* frame, const FrameItem& item, const char* name,
                 const ForwardedVariant* variant = nullptr) {
    if (item.separatorBefore) menu->addSeparator();
    const QString caption = QString::fromUtf8(item.caption);
    const char* shortcut = variant && variant->noShortcut ? "" : item.shortcut;
    QAction* action = variant && variant->command
                          ? AddMenuItem(menu, menu, name, caption, shortcut, variant->command)
                          : AddMenuItem(menu, frame, name, caption, shortcut, item.method);
    if (variant && variant->checked) {
        action->setCheckable(true);
        action->setChecked(true);
        QObject::connect(action, &QAction::toggled, action, [action] { action->setChecked(true); });
    }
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
    // Ctrl+F4 closes the active child, whatever its kind. A child whose menus
    // carry an item on the key runs that item instead (the action is off while
    // it is active), so the key is never claimed twice.
    closeChild_ = new QAction(this);
    closeChild_->setObjectName("closeActiveChild");
    closeChild_->setShortcut(QKeySequence("Ctrl+F4"));
    closeChild_->setShortcutContext(Qt::WindowShortcut);
    addAction(closeChild_);
    connect(closeChild_, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* sub = mdi_->activeSubWindow()) sub->close();
    });
}

MainForm::~MainForm() {
    // The area outlives this part of the frame: hiding its children as the
    // widget goes activates them once more, and that must not reach a frame
    // already half destroyed.
    disconnect(mdi_, nullptr, this, nullptr);
}

void MainForm::buildMenus() {
    QMenu* menus[std::size(kMenuTitles)];
    for (std::size_t k = 0; k < std::size(kMenuTitles); ++k) {
        menus[k] = new QMenu(QString::fromUtf8(kMenuTitles[k]), this);
        frameMenus_.append(menus[k]);
    }
    for (const FrameItem& item : kFrameMenu) {
        addItem(menus[static_cast<int>(item.menu)], this, item, item.name);
    }
    for (QMenu* m : frameMenus_) menuBar()->addMenu(m);
}

ForwardedItems MainForm::addForwardedItems(QMenu* file, QMenu* view, QMenu* help,
                                           std::span<const ForwardedVariant> variants) {
    ForwardedItems items;
    QMenu* const menus[] = {file, view, help};
    for (const FrameItem& item : kFrameMenu) {
        QMenu* target = menus[static_cast<int>(item.menu)];
        if (!target) continue;
        const auto variant =
            std::find_if(variants.begin(), variants.end(),
                         [&item](const ForwardedVariant& v) { return v.item == item.field; });
        items.*item.field = addItem(target, this, item, item.childName,
                                    variant != variants.end() ? &*variant : nullptr);
    }
    return items;
}

void MainForm::childActivated(QMdiSubWindow* sub) {
    // A deactivation to nothing (another top-level window took the focus)
    // leaves the menus as they are; closing the last child restores the frame's.
    if (!sub && !mdi_->subWindowList().isEmpty()) return;
    auto* owner = sub ? dynamic_cast<ChildMenus*>(sub->widget()) : nullptr;
    closeChild_->setEnabled(!owner || !owner->isMenuShortcut(closeChild_->shortcut()));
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
        // The child's own items and the frame's Ctrl+F4 win over the system
        // menu's keys (Ctrl+F4 is also the system menu's Close): two actions
        // on one key would leave the key doing nothing.
        if (QMenu* system = sub->systemMenu()) {
            auto* owner = dynamic_cast<ChildMenus*>(child);
            for (QAction* action : system->actions()) {
                QList<QKeySequence> keys = action->shortcuts();
                keys.removeIf([&](const QKeySequence& k) {
                    return k == closeChild_->shortcut() || (owner && owner->isMenuShortcut(k));
                });
                action->setShortcuts(keys);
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
    if (machine_.frame.AssemblyRunning()) {
        event->ignore();
        ShowNotice(this, "Exit",
                   "An assembly is running. The program can close when it has finished.");
        return;
    }
    if (!closeChildren()) {
        event->ignore();
        return;
    }
    if (HelpViewer* help = HelpViewer::Current()) help->close();
    event->accept();
}

// The children that may refuse are asked first, with the run going on as the
// user left it, so a refusal changes nothing but the windows already closed.
// Only when all of them have agreed does the run stop and the rest close; a
// later refusal gives the run its Speed back.
bool MainForm::closeChildren() {
    QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    const auto others = std::stable_partition(subs.begin(), subs.end(), [](QMdiSubWindow* sub) {
        return dynamic_cast<AsksBeforeClosing*>(sub->widget()) != nullptr;
    });
    const QList<QPointer<QMdiSubWindow>> asking(subs.begin(), others);
    const QList<QPointer<QMdiSubWindow>> rest(others, subs.end());
    for (const QPointer<QMdiSubWindow>& sub : asking) {
        if (sub && !sub->close()) return false;
    }
    const int speed = machine_.run.Speed();
    machine_.run.SetSpeed(RunControl::kStopped);
    for (const QPointer<QMdiSubWindow>& sub : rest) {
        if (sub && !sub->close()) {
            machine_.run.SetSpeed(speed);
            return false;
        }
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
