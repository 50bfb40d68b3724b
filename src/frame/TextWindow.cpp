#include "frame/TextWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextDocument>
#include <iterator>

#include "find/FindMemory.h"
#include "frame/WindowListMenu.h"
#include "widgets/FixedPitchFont.h"
#include "widgets/MenuItem.h"
#include "widgets/TextPrinter.h"

namespace corvalis {

namespace {

constexpr double kPrintPoints = 12.0;

enum class TextMenu { File, Edit, Tools };

// What an Edit item needs to have something to act on while the menu is open.
enum class EnabledBy { Always, Undo, Selection, Clipboard, LastFind };

// One row per command, in TextCommand's order, which is menu order; a
// separator stands between two items of a menu whose groups differ.
struct TextItem {
    TextCommand command;
    TextMenu menu;
    int group;
    const char* name;
    const char* caption;
    const char* shortcut;
    EnabledBy enabledBy;
};

constexpr TextItem kTextItems[] = {
    {TextCommand::Open, TextMenu::File, 0, "mnuOpen", "&Open...", "Ctrl+O", EnabledBy::Always},
    {TextCommand::Save, TextMenu::File, 1, "mnuSave", "&Save", "Ctrl+S", EnabledBy::Always},
    {TextCommand::SaveAs, TextMenu::File, 1, "mnuSaveAs", "Save &as...", "Ctrl+A",
     EnabledBy::Always},
    {TextCommand::Print, TextMenu::File, 2, "mnuPrint", "&Print", "Ctrl+P", EnabledBy::Always},
    {TextCommand::Close, TextMenu::File, 3, "mnuClose", "&Close", "Ctrl+F4", EnabledBy::Always},
    {TextCommand::Undo, TextMenu::Edit, 0, "mnuUndo", "&Undo", "Ctrl+Z", EnabledBy::Undo},
    {TextCommand::Cut, TextMenu::Edit, 1, "mnuCut", "Cu&t", "Ctrl+X", EnabledBy::Selection},
    {TextCommand::Copy, TextMenu::Edit, 1, "mnuCopy", "&Copy", "Ctrl+C", EnabledBy::Selection},
    {TextCommand::Paste, TextMenu::Edit, 1, "mnuPaste", "&Paste", "Ctrl+V", EnabledBy::Clipboard},
    {TextCommand::Find, TextMenu::Edit, 2, "mnuFind", "&Find...", "Ctrl+F", EnabledBy::Always},
    {TextCommand::FindNext, TextMenu::Edit, 2, "mnuFindNext", "Find &next", "F3",
     EnabledBy::LastFind},
    {TextCommand::Assemble, TextMenu::Tools, 0, "mnuAssemble", "&Assemble", "", EnabledBy::Always},
    {TextCommand::ToggleBreakpoint, TextMenu::Tools, 0, "mnuToggleBreakpoint", "Toggle &breakpoint",
     "Ctrl+B", EnabledBy::Always},
};

constexpr bool inCommandOrder() {
    for (std::size_t k = 0; k < std::size(kTextItems); ++k) {
        if (kTextItems[k].command != static_cast<TextCommand>(k)) return false;
    }
    return true;
}
static_assert(inCommandOrder(), "one row per command, in TextCommand's order");

QMenu* namedMenu(const char* title, const char* name, QWidget* parent) {
    auto* menu = new QMenu(QString::fromUtf8(title), parent);
    menu->setObjectName(QString::fromUtf8(name));
    return menu;
}

}  // namespace

TextWindow::TextWindow(MainForm& frame)
    : frame_(frame),
      printDialog_(ChoosePrinter),
      errorReport_([this](const QString& title, const QString& message) {
          QMessageBox::warning(this, title, message);
      }) {}

void TextWindow::buildMenus(QPlainTextEdit* text, const FindMemory& find,
                            std::initializer_list<Item> items,
                            std::span<const ForwardedVariant> forwarded) {
    textControl_ = text;
    findMemory_ = &find;
    textControl_->installEventFilter(this);

    QMenu* file = namedMenu("&File", "mnuFile", this);
    editMenu_ = namedMenu("&Edit", "mnuEdit", this);
    QMenu* view = namedMenu("&View", "mnuView", this);
    auto* window = new WindowListMenu(frame_.mdiArea(), this);
    window->setObjectName("mnuWindow");
    QMenu* tools = namedMenu("&Tools", "mnuTools", this);
    QMenu* help = namedMenu("&Help", "mnuHelp", this);

    QMenu* const menus[] = {file, editMenu_, tools};
    const TextItem* last[std::size(menus)] = {};
    for (const TextItem& row : kTextItems) {
        const Item* item = nullptr;
        for (const Item& i : items) {
            if (i.command == row.command) item = &i;
        }
        if (!item) continue;
        const auto m = static_cast<std::size_t>(row.menu);
        if (last[m] && last[m]->group != row.group) menus[m]->addSeparator();
        last[m] = &row;
        items_[static_cast<std::size_t>(row.command)] = AddMenuItem(
            menus[m], this, row.name, QString::fromUtf8(row.caption), row.shortcut, item->run);
    }
    frame_.addForwardedItems(file, view, help, forwarded);

    connect(editMenu_, &QMenu::aboutToShow, this, [this] { showEditItems(true); });
    connect(editMenu_, &QMenu::aboutToHide, this, [this] { showEditItems(false); });

    menus_ = {file, editMenu_, view, window, tools, help};
}

QAction* TextWindow::menuItem(TextCommand command) const {
    return items_[static_cast<std::size_t>(command)];
}

// Open, the Edit items show which have something to act on; closed, all are
// enabled again, so their shortcuts work at any time (and do nothing when
// there is nothing).
void TextWindow::showEditItems(bool open) {
    for (const TextItem& row : kTextItems) {
        QAction* action = menuItem(row.command);
        if (!action || row.enabledBy == EnabledBy::Always) continue;
        bool enabled = true;
        if (open) {
            switch (row.enabledBy) {
                case EnabledBy::Always: break;
                case EnabledBy::Undo: enabled = textControl_->document()->isUndoAvailable(); break;
                case EnabledBy::Selection:
                    enabled = textControl_->textCursor().hasSelection();
                    break;
                case EnabledBy::Clipboard:
                    enabled = !QApplication::clipboard()->text().isEmpty();
                    break;
                case EnabledBy::LastFind: enabled = !findMemory_->LastFind.empty(); break;
            }
        }
        action->setEnabled(enabled);
    }
}

bool TextWindow::takeTextKey(const QKeyEvent& /*key*/, bool /*press*/) {
    return false;
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textControl_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        // Not claimed by the control: the item with these keys runs the
        // command, and the control does not run its own as well.
        if (!press && isMenuShortcut(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
        if (takeTextKey(*key, press)) {
            if (!press) event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextWindow::printOnChosenPrinter(const std::function<void(QPrinter&, const QFont&)>& print) {
    QPrinter printer;
    if (!printDialog_ || !printDialog_(printer, this)) return;
    QFont font = FixedPitchFont();
    font.setPointSizeF(kPrintPoints);
    print(printer, font);
}

}  // namespace corvalis
