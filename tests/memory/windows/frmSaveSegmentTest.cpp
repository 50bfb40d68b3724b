/*
 * Drives the hex address box and the save-segment dialog with simulated keys, mouse events and
 * clipboard text, then checks what they show and write. The box tests run their tables against one
 * widget without resetting it, so the rows depend on their order. The dialog tests share a fixture
 * that replaces the file dialog with a canned answer: a test sets the answer, calls the save step,
 * and then looks at the number of questions asked, the scratch folder and the dialog's state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Machine.h"
#include "frame/CommonDialog.h"
#include "memory/windows/frmSaveSegment.h"
#include "support/ScratchFolder.h"
#include "support/WindowTestSupport.h"
#include "widgets/HexAddressBox.h"

namespace corvalis {
namespace {

TEST(HexAddressBox, TypingOvertypesInPlaceAndKeepsFourDigits) {
    HexAddressBox box;
    box.show();
    box.setValue(0x1234);
    box.setFocus();
    const struct {
        const char* keys;
        const char* text;
        int caret;
        const char* why;
    } cases[] = {
        {"0", "0234", 1, "a digit replaces the selected one and the caret moves on"},
        {"1af", "01AF", 3, "letters are upper-cased; the caret stops on the fourth"},
        {"7", "01A7", 3, "a fifth digit retypes the fourth"},
        {"xz-", "01A7", 3, "anything else is dropped"},
    };
    box.selectDigit(0);
    // State carries over from row to row. From 1234 with the first digit selected, "0" gives 0234
    // and caret 1, "1af" fills digits 1 to 3 and gives 01AF, and "7" replaces the F because the
    // caret has nowhere further to go.
    for (const auto& c : cases) {
        QTest::keyClicks(&box, c.keys);
        EXPECT_EQ(box.text(), c.text) << c.why;
        EXPECT_EQ(box.caretIndex(), c.caret) << c.why;
        EXPECT_EQ(box.selectedText().size(), 1) << c.why;
    }
    EXPECT_EQ(box.value(), 0x01A7);
}

TEST(HexAddressBox, KeysStepBetweenTheDigitsAndNothingElseEdits) {
    HexAddressBox box;
    box.show();
    box.setValue(0xBEEF);
    box.setFocus();
    box.selectDigit(0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int caret;
        const char* why;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 0, "Left on the first stays"},
        {Qt::Key_Right, Qt::NoModifier, 1, "Right"},
        {Qt::Key_Right, Qt::NoModifier, 2, "Right"},
        {Qt::Key_Right, Qt::NoModifier, 3, "Right"},
        {Qt::Key_Right, Qt::NoModifier, 3, "Right on the fourth stays"},
        {Qt::Key_Backspace, Qt::NoModifier, 3, "Backspace deletes nothing"},
        {Qt::Key_Delete, Qt::NoModifier, 3, "Delete deletes nothing"},
        {Qt::Key_Home, Qt::NoModifier, 3, "Home is consumed"},
        {Qt::Key_A, Qt::ControlModifier, 3, "select all is consumed"},
        {Qt::Key_X, Qt::ControlModifier, 3, "cut is consumed"},
        {Qt::Key_Left, Qt::NoModifier, 2, "Left"},
    };
    // The caret also carries over here. The three steps to the right bring it to 3, where Home
    // would visibly move it if the key were not consumed.
    for (const auto& c : cases) {
        QTest::keyClick(&box, c.key, c.mods);
        EXPECT_EQ(box.text(), "BEEF") << c.why;
        EXPECT_EQ(box.caretIndex(), c.caret) << c.why;
        EXPECT_EQ(box.selectedText().size(), 1) << c.why;
    }
}

TEST(HexAddressBox, PastedAndSelectedTextIsFilteredToFourDigits) {
    HexAddressBox box;
    box.show();
    box.setFocus();
    box.setValue(0x0000);
    box.selectDigit(1);
    // With the second digit selected in 0000, the x, the dash and the line feed are dropped, and
    // 1, b and 2 land in digits 1 to 3.
    QApplication::clipboard()->setText("x1b-2\n");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "01B2") << "a paste types its hex digits over the box";
    EXPECT_EQ(box.caretIndex(), 3);

    // setText does not pass through the key handling, so the box has to check such text
    // separately. 12G4 has the right length but a wrong letter; the texts after it have the wrong
    // length.
    box.setText("12G4");
    EXPECT_EQ(box.text(), "01B2") << "a text that is not four digits is put back";
    box.setText("zz");
    EXPECT_EQ(box.text(), "01B2");
    box.setText("");
    EXPECT_EQ(box.text(), "01B2");
    EXPECT_EQ(box.value(), 0x01B2);

    // Inside the third digit: past the frame, the margin and two digits.
    const QPoint third(box.fontMetrics().horizontalAdvance("01") +
                           box.fontMetrics().horizontalAdvance("B") / 2 + 4,
                       box.height() / 2);
    // The drag starts in the third digit and runs to the right edge, so an ordinary line edit
    // would end with two digits selected.
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, third);
    QTest::mouseMove(&box, QPoint(box.width() - 1, box.height() / 2));
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier,
                        QPoint(box.width() - 1, box.height() / 2));
    EXPECT_EQ(box.selectedText().size(), 1) << "a mouse drag selects no more than one digit";
    QTest::mouseClick(&box, Qt::MiddleButton, Qt::NoModifier, third);
    EXPECT_EQ(box.text(), "01B2") << "a middle click pastes nothing";
}

TEST(HexAddressBox, EnterAndEscapeGoOnToTheDialog) {
    HexAddressBox box;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // The event is built by hand so that its accepted flag can be read afterwards. A key event
        // starts out accepted, so a cleared flag means the box ignored it; Qt then offers an
        // ignored key to the parent widget.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&box, &event);
        EXPECT_FALSE(event.isAccepted()) << key;
    }
}

// An unset answer stands for a cancelled file dialog and is the default, so a test that wants a
// file must set one before saving. RAM is filled with the low byte of the address: 1234H holds
// 34H.
class SaveSegmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int32_t a = 0; a < RAMStore::kSize; ++a) machine.ram.poke(a, a & 0xFF);
        CommonDialog::SetPresenter([this](const CommonDialog::Request&) {
            ++asked;
            return answer;
        });
    }
    // The presenter is set on the class and its lambda captures this fixture, so it must be
    // cleared before the fixture is destroyed.
    void TearDown() override { CommonDialog::SetPresenter({}); }
    HexAddressBox* box(frmSaveSegment& d, int k) {
        return d.findChild<HexAddressBox*>(QStringLiteral("Address%1").arg(k));
    }

    Machine machine;
    CommonDialog fileDialog;
    std::optional<QString> answer;
    int asked = 0;
    test::ScratchFolder dir;
};

TEST_F(SaveSegmentTest, OpensFromTheStartToTheEndOfRam) {
    frmSaveSegment dialog(machine, fileDialog);
    dialog.SetStartAddress(0x1234);
    EXPECT_EQ(box(dialog, 0)->text(), "1234");
    EXPECT_EQ(box(dialog, 1)->text(), "FFFF");
    EXPECT_EQ(dialog.range().start(), 0x1234);
    EXPECT_EQ(dialog.range().stop(), 0xFFFF);
    auto* cancel = dialog.findChild<QPushButton*>("Cancel");
    EXPECT_TRUE(cancel->isDefault()) << "Enter presses Cancel";
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(SaveSegmentTest, TheBoxesSetTheRangeWithoutComparingIt) {
    frmSaveSegment dialog(machine, fileDialog);
    dialog.show();
    dialog.SetStartAddress(0x0100);
    box(dialog, 0)->setFocus();
    EXPECT_EQ(box(dialog, 0)->caretIndex(), 0)
        << "a box that gets the focus selects its first digit";
    QTest::keyClicks(box(dialog, 0), "0300");
    box(dialog, 1)->setFocus();
    QTest::keyClicks(box(dialog, 1), "02FF");
    EXPECT_EQ(dialog.range().start(), 0x0300);
    EXPECT_EQ(dialog.range().stop(), 0x02FF) << "a start above the stop stays so";
    // From 0300 to 02FF there are no bytes, yet the save must still create the file and accept the
    // dialog.
    answer = QString::fromStdString((dir / "empty.z80").string());
    dialog.SaveClick();
    EXPECT_TRUE(std::filesystem::exists(dir / "empty.z80"));
    EXPECT_EQ(std::filesystem::file_size(dir / "empty.z80"), 0u) << "an empty segment";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SaveSegmentTest, ACancelledFileDialogLeavesTheDialogOpen) {
    frmSaveSegment dialog(machine, fileDialog);
    dialog.show();
    // A leftover name is planted so that the empty name checked at the end shows SaveClick cleared
    // it.
    fileDialog.FileName = "old.z80";
    dialog.SaveClick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dir.entries(), 0u);
    EXPECT_EQ(fileDialog.FileName, "") << "the name was emptied before the dialog showed";
}

TEST_F(SaveSegmentTest, AFailedWriteSaysWhyAndLeavesTheDialogOpen) {
    frmSaveSegment dialog(machine, fileDialog);
    dialog.show();
    answer = QString::fromStdString((dir / "missing" / "seg.z80").string());
    QString message;
    // The closer is set up before SaveClick, because a modal message holds up the call until
    // something closes it.
    test::closeNextModal(nullptr, &message);
    dialog.SaveClick();
    EXPECT_TRUE(message.contains("seg.z80")) << message.toStdString();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SaveSegmentTest, CancelWritesNothing) {
    frmSaveSegment dialog(machine, fileDialog);
    // exec() blocks in its own event loop, so the key is queued with a zero timer beforehand and
    // arrives once that loop runs.
    QTimer::singleShot(0, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    QTimer::singleShot(0, [&] { QTest::keyClick(box(dialog, 0), Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected) << "Enter in a box presses Cancel";
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace corvalis
