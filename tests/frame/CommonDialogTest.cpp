/*
 * Checks how CommonDialog completes a typed file name from the chosen filter, and which folder it
 * starts in. The dialogs are answered in two ways: FileDialogAnswer answers Qt's own dialog, while
 * a presenter receives the request directly and returns the path. The presenter and the last
 * chosen folder are shared by all dialogs, so the order of calls in the folder test matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/CommonDialog.h"
#include "support/FileDialogAnswer.h"

namespace corvalis {
namespace {

using test::FileDialogAnswer;

// Label and pattern pairs separated by bars. The chosen filters in the tables below are in Qt's
// form, where "All files (*.*)" reads "All files (*)".
constexpr const char* kSourceFilter = "Assembler Source (*.asm)|*.asm|All files (*.*)|*.*";
constexpr const char* kListingFilter =
    "Disassembler Listing (*.dis)|*.dis|Assembler Source (*.asm)|*.asm|All files (*.*)|*.*";

// Only the first pattern counts, and one with a wildcard in its extension gives an empty suffix.
TEST(CommonDialog, FilterSuffixIsTheFirstPlainExtension) {
    const struct {
        const char* nameFilter;
        const char* suffix;
    } cases[] = {
        {"Assembler Source (*.asm)", "asm"},
        {"Z80 Object Files (*.z80)", "z80"},
        {"Listings (*.lst *.txt)", "lst"},
        {"All files (*)", ""},
        {"Anything (*.*)", ""},
        {"Backups (*.as?)", ""},
        {"*.dis", "dis"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonDialog::FilterSuffix(c.nameFilter), c.suffix) << c.nameFilter;
    }
}

// Qt's own save dialog, answered as a user would by typing a name.
TEST(CommonDialog, SaveAddsTheChosenFiltersExtensionToANameWithoutOne) {
    QTemporaryDir dir;
    const struct {
        const char* filter;
        const char* chosenFilter;  // empty: the first, as the dialog opens
        const char* typed;
        const char* saved;
    } cases[] = {
        {kSourceFilter, "", "prog", "prog.asm"},
        {kSourceFilter, "", "prog.txt", "prog.txt"},
        {kSourceFilter, "", "prog.asm", "prog.asm"},
        {kSourceFilter, "All files (*)", "notes", "notes"},
        {kListingFilter, "", "code", "code.dis"},
        {kListingFilter, "Assembler Source (*.asm)", "code", "code.asm"},
    };
    for (const auto& c : cases) {
        CommonDialog dialog;
        // Set up before ShowSave, because that call returns only once the dialog has been
        // answered.
        FileDialogAnswer answer(dir.filePath(c.typed), c.chosenFilter);
        ASSERT_TRUE(dialog.ShowSave(nullptr, c.filter)) << c.typed;
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(dialog.FileName.toStdString(), dir.filePath(c.saved).toStdString()) << c.typed << " under " << c.chosenFilter;
    }
}

// A dialog starts in the folder of its own last name, else where the last
// file of any dialog was chosen.
TEST(CommonDialog, StartsWhereTheLastFileWasChosen) {
    QTemporaryDir first, second;
    // What the presenter returns next: a path is a choice, no value a cancel. The lambda holds it
    // by reference, so assigning it steers the following call.
    std::optional<QString> answer;
    QString folder;
    CommonDialog::SetPresenter([&](const CommonDialog::Request& r) {
        folder = r.folder;
        return answer;
    });
    CommonDialog a, b, c;
    answer = first.filePath("one.asm");
    ASSERT_TRUE(a.ShowOpen(nullptr, kSourceFilter));
    answer = std::nullopt;
    EXPECT_FALSE(b.ShowSave(nullptr, kSourceFilter));
    EXPECT_EQ(folder, QDir(first.path()).absolutePath()) << "another dialog, never used";

    answer = second.filePath("two.asm");
    ASSERT_TRUE(b.ShowSave(nullptr, kSourceFilter));
    answer = std::nullopt;
    c.FileName.clear();
    EXPECT_FALSE(c.ShowSave(nullptr, kSourceFilter));
    EXPECT_EQ(folder, QDir(second.path()).absolutePath()) << "the latest choice of any dialog";
    EXPECT_FALSE(a.ShowOpen(nullptr, kSourceFilter));
    EXPECT_EQ(folder, QDir(first.path()).absolutePath()) << "a dialog's own name keeps its folder";
    // The lambda refers to locals of this test, so it has to be removed before they go.
    CommonDialog::SetPresenter(nullptr);

    // Qt's dialog opens in that folder.
    c.FileName.clear();
    FileDialogAnswer typed(second.filePath("three"));
    ASSERT_TRUE(c.ShowSave(nullptr, kSourceFilter));
    EXPECT_EQ(typed.startFolder(), QDir(second.path()).absolutePath());
}

}  // namespace
}  // namespace corvalis
