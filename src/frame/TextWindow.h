#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <span>

#include "frame/ChildMenus.h"
#include "frame/MainForm.h"

class QAction;
class QFont;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;
class QPrinter;

namespace corvalis {

struct FindMemory;

// The commands of the text windows' menus, in the order they stand there.
enum class TextCommand {
    Open,
    Save,
    SaveAs,
    Print,
    Close,
    Undo,
    Cut,
    Copy,
    Paste,
    Find,
    FindNext,
    Assemble,
    ToggleBreakpoint,
};

// The base of the text windows (source, listing, disassembly): a child window
// that shows its text in one text control, with the menus File, Edit, View,
// Window, Tools and Help. Their items come from one table of the text
// windows' commands (TextWindow.cpp), which gives each its menu, place,
// object name, caption, shortcut and when the Edit menu enables it; a window
// names the commands it carries and what runs each, and how its copies of
// the frame's forwarded items differ. While the Edit menu is open its items
// show whether they have something to act on; their shortcuts work at any
// time. The menus' shortcuts win over the text control's own keys, so each
// command runs once, from its item. Printing and error reports go through
// seams that a test replaces: the print dialog and the warning box.
class TextWindow : public QWidget, public ChildMenus {
    Q_OBJECT
public:
    // Returns false for a cancel.
    using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
    using ErrorReport = std::function<void(const QString& title, const QString& message)>;

    void setPrintDialog(PrintDialog dialog) { printDialog_ = std::move(dialog); }
    void setErrorReport(ErrorReport report) { errorReport_ = std::move(report); }
    void reportError(const QString& title, const QString& message) const {
        errorReport_(title, message);
    }

    QList<QMenu*> childMenus() const override { return menus_; }

protected:
    // One menu item of the window: its command, and what runs it.
    struct Item {
        TextCommand command;
        std::function<void()> run;
    };

    explicit TextWindow(MainForm& frame);

    // Builds the menus: items (in any order) in the table's order, a
    // separator between groups, and the frame's forwarded items as forwarded
    // states them. The Edit items enable by text's selection and undo, the
    // clipboard and find's LastFind; text gets the key filter.
    void buildMenus(QPlainTextEdit* text, const FindMemory& find, std::initializer_list<Item> items,
                    std::span<const ForwardedVariant> forwarded = {});
    // The window's item of command, or nullptr when it has none.
    QAction* menuItem(TextCommand command) const;

    // A key for the text control that no menu item has as its shortcut, when
    // pressed (press) or when the shortcut system asks whether the control
    // claims it: true takes it from the control, a press dropped and the
    // question left unclaimed. By default the control keeps every such key.
    virtual bool takeTextKey(const QKeyEvent& key, bool press);

    // The Print command: asks for a printer and, unless the user cancels, has
    // print lay the text out on it in the printed face (fixed pitch, 12 point).
    void printOnChosenPrinter(const std::function<void(QPrinter&, const QFont&)>& print);

    bool eventFilter(QObject* watched, QEvent* event) override;

    MainForm& frame_;

private:
    void showEditItems(bool open);

    QPlainTextEdit* textControl_ = nullptr;
    const FindMemory* findMemory_ = nullptr;
    QList<QMenu*> menus_;
    QMenu* editMenu_ = nullptr;
    std::array<QAction*, static_cast<std::size_t>(TextCommand::ToggleBreakpoint) + 1> items_{};
    PrintDialog printDialog_;
    ErrorReport errorReport_;
};

}  // namespace corvalis
