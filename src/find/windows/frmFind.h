#pragma once

#include <QWidget>

#include "find/FindReplace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalis {

class FindTarget;
class MainForm;
struct FindMemory;

// The one find dialog of the frame. A window that opens it becomes its
// owner: the dialog searches (and, for an editable owner, replaces in) the
// owner's text and writes the owner's FindMemory after each successful
// search. It stays bound to the owner that opened it last; once that window
// has closed, its buttons do nothing.
class frmFind : public QWidget {
    Q_OBJECT
public:
    // An owner's Find command: loads the dialog into the frame when it is not
    // loaded (filling Find what from the owner's LastFind), binds it to the
    // owner, shows the replace controls only for an editable owner, checks
    // Ignore case and shows the dialog, not modally.
    static frmFind* ShowFor(MainForm& frame, QWidget* ownerWindow, FindTarget& target,
                            FindMemory& memory, bool editable);
    // An owner's own Find next (F3), with the not-found box.
    static void OwnerFindNext(QWidget* ownerWindow, FindTarget& target, const FindMemory& memory);
    // The frame's loaded dialog, or nullptr.
    static frmFind* Loaded(const MainForm& frame);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmFind(const FindMemory& memory);
    void bind(QWidget* ownerWindow, FindTarget& target, FindMemory& memory);
    void arrange(bool editable);
    bool ignoreCase() const;
    void report(FindOutcome outcome);
    void unload();

    void findWhatChanged();
    void FindClick();
    void FindNextClick();
    void ReplaceClick();
    void ReplaceAllClick();

    FindReplace logic_;
    QMetaObject::Connection ownerGone_;
    bool replaceMode_ = false;
    bool unloaded_ = false;

    QLabel* Label1;
    QLineEdit* FindWhat;
    QLabel* Label2;
    QLineEdit* ReplaceWith;
    QCheckBox* IgnoreCase;
    QPushButton* Find;
    QPushButton* FindNext;
    QPushButton* Replace;
    QPushButton* ReplaceAll;
    QPushButton* Cancel;
};

}  // namespace corvalis
