#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <span>

#include "frame/CommonDialog.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace corvalis {

class Machine;

// The View, Help and Exit items that every child window with menus carries,
// each forwarding to the frame method of the same role.
struct ForwardedItems {
    QAction* newSource = nullptr;
    QAction* memoryViewer = nullptr;
    QAction* virtualMachine = nullptr;
    QAction* registers = nullptr;
    QAction* helpContents = nullptr;
    QAction* technicalSupport = nullptr;
    QAction* about = nullptr;
    QAction* exit = nullptr;
};

// How a child's copy of a forwarded item differs from the frame's own item,
// stated where the child asks for its items: without the frame's shortcut,
// shown checked (the child's own window: choosing it leaves the check), or
// running a command of the child's in place of the frame's method.
struct ForwardedVariant {
    QAction* ForwardedItems::*item = nullptr;
    bool noShortcut = false;
    bool checked = false;
    std::function<void()> command = {};  // empty: the frame's method
};

// The frame window: a multiple-document area for the child windows, and the
// menus that show while no child with menus of its own is active. It presents
// the machine's shared frame state; the machine outlives it.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(Machine& machine, QWidget* parent = nullptr);
    ~MainForm() override;

    Machine& machine() const { return machine_; }
    QMdiArea* mdiArea() const { return mdi_; }

    // Puts a child window into the MDI area (once), shows it and brings it to
    // the front. Returns its subwindow. The first time, the subwindow takes
    // size (when valid) and flags (when any); it opens inside the area, no
    // larger than it. A child whose flags leave out the maximize button is
    // fixed-size: it is never maximized, and activating it leaves a
    // maximized child as it is.
    QMdiSubWindow* showChild(QWidget* child, QSize size = {}, Qt::WindowFlags flags = {});

    // Adds the forwarded items to a child's menus: the View items to view, the
    // Help items (a separator before About) to help, Exit at the end of file;
    // an item named in variants is made as its variant says.
    ForwardedItems addForwardedItems(QMenu* file, QMenu* view, QMenu* help,
                                     std::span<const ForwardedVariant> variants = {});

    // Windows that open from the frame register how to open them.
    void setOpener(const QString& role, std::function<void()> open);
    // Opens the window registered for role, with the hourglass meanwhile;
    // false when none is registered.
    bool openWindow(const QString& role);

    // The help file, looked for beside the program.
    static constexpr const char* kHelpFile = "corval.hlp";

    // The open source windows under their WindowID ("1", "2", ... in the
    // order they were made; no ID is given twice). New assembler source adds
    // each; a source window removes its own key when it closes.
    std::map<QString, QPointer<QWidget>>& AssemblerWindows() { return assemblerWindows_; }
    // How New assembler source makes a source window for a WindowID; the
    // frame adds it to AssemblerWindows and shows it.
    void setSourceWindowMaker(std::function<QWidget*(const QString& windowId)> make) {
        makeSourceWindow_ = std::move(make);
    }

    // The file dialog that the Memory, Save Segment, Memory Disassemble and
    // listing windows share; also the help function.
    CommonDialog& CommonDialog1() { return commonDialog_; }

public slots:
    void mnuAbout_Click();
    void mnuExit_Click();
    void mnuHelpContents_Click();
    void mnuMemoryViewer_Click();
    void mnuNewAssemblerSource_Click();
    void mnuRegisters_Click();
    void mnuTechnicalSupport_Click();
    void mnuVirtualMachine_Click();

protected:
    // Exit: closes the children that may refuse first and stops at the first
    // refusal with every other window left open and the run untouched; once
    // they have all closed, stops the run timer and closes the rest.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool closeChildren();
    void showHelp(int command, const QString& context);
    void buildMenus();
    void fitIntoArea(QMdiSubWindow* sub) const;
    void childActivated(QMdiSubWindow* sub);
    void runOpener(const QString& role);

    Machine& machine_;
    QMdiArea* mdi_;
    QList<QMenu*> frameMenus_;
    QAction* closeChild_;  // Ctrl+F4 for the children without a Close item
    std::map<QString, std::function<void()>> openers_;
    CommonDialog commonDialog_;
    std::map<QString, QPointer<QWidget>> assemblerWindows_;
    std::function<QWidget*(const QString&)> makeSourceWindow_;
    int AssemblerWindowCount = 0;  // source windows made so far; it only grows
};

}  // namespace corvalis
