/*
 * Drives the real find dialog through its named controls and checks what that does to a
 * QPlainTextEdit. Each test opens the dialog on the fixture's frame for an Owner, which bundles an
 * editor, its find target and its search memory; opening it again for another owner rebinds the
 * same window. Reports of a failed search go to a hook that counts them, so the tests can tell a
 * search that failed from one that never ran.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/Machine.h"
#include "find/FindMemory.h"
#include "find/windows/TextEditFindTarget.h"
#include "find/windows/frmFind.h"
#include "find/windows/frmFindNotFound.h"
#include "frame/MainForm.h"

namespace corvalis {
namespace {

std::u16string u(const char* s) {
    return QString::fromUtf8(s).toStdU16String();
}

// A window whose text the dialog searches, as the source or listing window.
struct Owner {
    // The editor is declared before target, so the pointer is already set when target takes it.
    explicit Owner(const char* text)
        : edit(new QPlainTextEdit(QString::fromUtf8(text))), target(edit) {}
    // The editor is created without a parent, so it has to be deleted here.
    ~Owner() { delete edit; }
    QPlainTextEdit* edit;
    TextEditFindTarget target;
    FindMemory memory;
    int selStart() const { return edit->textCursor().selectionStart(); }
    QString selected() const { return edit->textCursor().selectedText(); }
};

class FindDialog : public ::testing::Test {
protected:
    void SetUp() override {
        frmFindNotFound::SetShowHook([this] { ++notFound; });
        frame.show();
    }
    // The hook is static and captures this fixture, so it must be removed before the fixture goes
    // away.
    void TearDown() override { frmFindNotFound::SetShowHook(nullptr); }

    frmFind* open(Owner& owner, bool editable = false) {
        return frmFind::ShowFor(frame, owner.edit, owner.target, owner.memory, editable);
    }
    // Finds a control by object name in the dialog loaded at the moment of the call, so the
    // helpers keep working after the dialog is closed and loaded again. Gives null when no dialog
    // is loaded or no child has that name and type.
    template <typename W>
    W* control(const char* name) {
        frmFind* dialog = frmFind::Loaded(frame);
        return dialog ? dialog->findChild<W*>(name) : nullptr;
    }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }

    // Declared before frame, which is built on it, and so also destroyed after it.
    Machine machine;
    MainForm frame{machine};
    int notFound = 0;
};

// The owner is read-only here, yet Replace is enabled and disabled along with the search buttons;
// being editable governs whether it is shown.
TEST_F(FindDialog, OpensEmptyWithTheSearchButtonsOffUntilSomethingIsTyped) {
    Owner owner("LD A,B");
    open(owner);
    EXPECT_EQ(edit("FindWhat")->text(), "");
    for (const char* name : {"Find", "FindNext", "Replace"}) {
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    QTest::keyClicks(edit("FindWhat"), "ld");
    for (const char* name : {"Find", "FindNext", "Replace"}) {
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(control<QCheckBox>("IgnoreCase")->isChecked());
}

TEST_F(FindDialog, LoadsTheOwnersLastFindButAlwaysOpensIgnoringCase) {
    Owner owner("ld LD ld");
    owner.memory = {u("LD"), 0};
    open(owner);
    EXPECT_EQ(edit("FindWhat")->text(), "LD");
    EXPECT_TRUE(control<QCheckBox>("IgnoreCase")->isChecked());
    // The owner's own Find next still matches case.
    frmFind::OwnerFindNext(owner.edit, owner.target, owner.memory);
    EXPECT_EQ(owner.selStart(), 3);
    // This is the press that tells the case rules apart. It starts at 4, where ignoring case would
    // select the "ld" at 6, while matching case finds nothing.
    frmFind::OwnerFindNext(owner.edit, owner.target, owner.memory);
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(owner.selStart(), 3) << "a failed search keeps the selection";
}

TEST_F(FindDialog, ReplaceControlsOnlyForAnEditableOwner) {
    Owner listing("x"), source("x");
    frmFind* dialog = open(listing, false);
    for (const char* name : {"Replace", "ReplaceAll"}) {
        EXPECT_FALSE(button(name)->isVisibleTo(dialog)) << name;
    }
    EXPECT_FALSE(edit("ReplaceWith")->isVisibleTo(dialog));
    EXPECT_EQ(button("Cancel")->y(), button("Replace")->y()) << "Cancel moves up into the free row";
    // Taken before the next open, which changes the layout of this same window.
    const int readOnlyHeight = dialog->height();
    open(source, true);
    for (const char* name : {"Replace", "ReplaceAll"}) {
        EXPECT_TRUE(button(name)->isVisibleTo(dialog)) << name;
    }
    EXPECT_GT(button("Cancel")->y(), button("Replace")->y());
    EXPECT_GT(dialog->height(), readOnlyHeight);
}

TEST_F(FindDialog, SearchesTheOwnerThatOpenedItLast) {
    Owner first("abc abc"), second("zz abc");
    open(first);
    QTest::keyClicks(edit("FindWhat"), "abc");
    button("Find")->click();
    EXPECT_EQ(first.selStart(), 0) << "Find selects an occurrence at the very first character";
    EXPECT_EQ(button("Cancel")->text(), "&Close");
    open(second);
    EXPECT_EQ(edit("FindWhat")->text(), "abc") << "a rebind keeps the search text";
    // The caret of the second text is at 0, so the search starts at 1 and reaches "abc" at 3.
    button("FindNext")->click();
    EXPECT_EQ(second.selStart(), 3);
    EXPECT_EQ(second.memory.LastFind, u("abc"));
    EXPECT_EQ(second.memory.FindIgnoreCase, 1);
    EXPECT_EQ(first.selStart(), 0) << "the first owner's text is left alone";
}

TEST_F(FindDialog, CaseRuleOfTheCheckBox) {
    Owner owner("LD ld");
    open(owner);
    QTest::keyClicks(edit("FindWhat"), "ld");
    control<QCheckBox>("IgnoreCase")->setChecked(false);
    button("Find")->click();
    EXPECT_EQ(owner.selStart(), 3) << "matching case passes the upper-case letters";
    EXPECT_EQ(owner.memory.FindIgnoreCase, 0);
    // The match at 3 is selected, so this search starts at 4, where only the final "d" is left.
    button("FindNext")->click();
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(owner.selStart(), 3);
}

TEST_F(FindDialog, FirstReplacePressOnlySwitchesToReplaceMode) {
    Owner owner("ab ab");
    frmFind* dialog = open(owner, true);
    QTest::keyClicks(edit("FindWhat"), "ab");
    EXPECT_FALSE(button("ReplaceAll")->isEnabled());
    EXPECT_FALSE(edit("ReplaceWith")->isEnabled());
    button("Replace")->click();
    EXPECT_EQ(dialog->windowTitle(), "Replace");
    EXPECT_TRUE(button("ReplaceAll")->isEnabled());
    EXPECT_TRUE(edit("ReplaceWith")->isEnabled());
    EXPECT_EQ(owner.edit->toPlainText(), "ab ab") << "nothing replaced yet";
    edit("ReplaceWith")->setText("X");
    // Replace acts only on a selection that matches, so Find has to select the "ab" at 0 first.
    // With just the caret at 0, the press on Replace would change nothing and select the "ab" at
    // 3.
    button("Find")->click();
    button("Replace")->click();
    EXPECT_EQ(owner.edit->toPlainText(), "X ab");
    EXPECT_EQ(owner.selected(), "ab") << "the next occurrence is selected";
}

TEST_F(FindDialog, ReplaceAllOnTheText) {
    Owner owner("aaaa\nA-a");
    open(owner, true);
    QTest::keyClicks(edit("FindWhat"), "a");
    // Changes no text: it switches to replace mode, without which ReplaceAll stays disabled and
    // ignores the click below.
    button("Replace")->click();
    edit("ReplaceWith")->setText("bb");
    button("ReplaceAll")->click();
    EXPECT_EQ(owner.edit->toPlainText(), "bbbbbbbb\nbb-bb");
    EXPECT_EQ(notFound, 0) << "Replace all shows no not-found box";
    // Case is ignored by default, so six letters were replaced, four in the first line and two in
    // the second. They must form a single undo step.
    owner.edit->undo();
    EXPECT_EQ(owner.edit->toPlainText(), "aaaa\nA-a")
        << "one undo takes the whole Replace all back";
}

TEST_F(FindDialog, DoesNothingOnceTheOwnerHasClosed) {
    auto owner = std::make_unique<Owner>("abc");
    open(*owner);
    QTest::keyClicks(edit("FindWhat"), "abc");
    // Destroys the editor, the target and the memory while the dialog is still open on them. The
    // clicks that follow must touch none of these, and must count as no search at all, not as a
    // failed one.
    owner.reset();
    button("Find")->click();
    button("FindNext")->click();
    EXPECT_EQ(notFound, 0);
}

TEST_F(FindDialog, EnterFindsNextAndEscapeCloses) {
    Owner owner("ab ab");
    frmFind* dialog = open(owner);
    QTest::keyClick(edit("FindWhat"), Qt::Key_Return);
    EXPECT_EQ(notFound, 0) << "Enter does nothing while Find next is off";
    QTest::keyClicks(edit("FindWhat"), "ab");
    QTest::keyClick(edit("FindWhat"), Qt::Key_Return);
    // The caret was at 0, so Enter is shown to act as Find next, starting at 1; Find would have
    // selected the "ab" at 0.
    EXPECT_EQ(owner.selStart(), 3);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(frmFind::Loaded(frame), nullptr);
    // An object released with deleteLater waits for an event loop, and none is running in a test
    // body, so its deletion is forced before the dialog is loaded again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Loading again starts from the owner's last search.
    open(owner);
    EXPECT_EQ(edit("FindWhat")->text(), "ab");
    EXPECT_EQ(button("Cancel")->text(), "&Cancel");
    EXPECT_EQ(frmFind::Loaded(frame)->windowTitle(), "Find");
}

}  // namespace
}  // namespace corvalis
