/*
 * Sends Qt key and mouse events to an address box that holds four hex digits and overtypes them in
 * place. One digit stays selected as the caret, so text, caret and selection are checked together
 * after each key sequence. The press helper turns a short string into key events, and a signal spy
 * separates typed changes from values set by code.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "runcontrol/windows/AddressBox.h"

namespace corvalis {
namespace {

// Four characters stand for the keys that have no printable form, so a whole sequence fits in one
// string; any other character is typed as itself.
void press(AddressBox& box, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        if (*k == '<') {
            QTest::keyClick(&box, Qt::Key_Left);
        } else if (*k == '>') {
            QTest::keyClick(&box, Qt::Key_Right);
        } else if (*k == '~') {
            QTest::keyClick(&box, Qt::Key_Backspace);
        } else if (*k == '#') {
            QTest::keyClick(&box, Qt::Key_Delete);
        } else {
            QTest::keyClicks(&box, QString(QChar(*k)));
        }
    }
}

TEST(AddressBox, TypesOverOneDigitAtATime) {
    const struct {
        int start;
        const char* keys;  // < Left, > Right, ~ Backspace, # Delete
        const char* text;
        int caret;
        const char* why;
    } cases[] = {
        {0x0000, "12", "1200", 2, "digits overtype from the first and the caret moves on"},
        {0x0000, "abcd", "ABCD", 3, "letters are upper-cased; the caret stops on the fourth"},
        {0x0000, "12345", "1235", 3, "a fifth digit overtypes the fourth"},
        {0x1234, "<", "1234", 0, "Left on the first digit changes nothing"},
        {0x1234, ">>>>>", "1234", 3, "Right stops on the fourth digit"},
        {0x1234, ">>9<7", "1274", 3, "the arrows move between the digits"},
        {0x1234, "G -x", "1234", 0, "other characters are dropped"},
        {0x1234, ">~#", "1234", 1, "Backspace and Delete delete nothing"},
    };
    // Each row gets a new box with its first digit selected. For 1234 and >>9<7, the caret goes to
    // index 2, 9 gives 1294 and moves on to 3, Left returns to 2, and 7 gives 1274 with the caret
    // at 3.
    for (const auto& c : cases) {
        AddressBox box;
        box.setValue(c.start);
        box.setFocus();
        box.setSelection(0, 1);
        press(box, c.keys);
        EXPECT_EQ(box.text().toStdString(), c.text) << c.keys << ": " << c.why;
        EXPECT_EQ(box.caret(), c.caret) << c.keys << ": " << c.why;
        EXPECT_EQ(box.selectionStart(), c.caret) << c.keys << ": " << c.why;
        EXPECT_EQ(box.selectedText().size(), 1) << c.keys << ": one digit stays selected";
    }
}

TEST(AddressBox, ReportsTypedValuesOnly) {
    AddressBox box;
    QSignalSpy edited(&box, &AddressBox::edited);
    box.setValue(0x12345);
    EXPECT_EQ(box.text(), "2345") << "four digits, AND FFFFH";
    EXPECT_EQ(edited.count(), 0);
    // The caret starts on the first digit, so A replaces the 2 of 2345 and one signal carries
    // A345H.
    press(box, "A");
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toInt(), 0xA345);
    EXPECT_EQ(box.value(), 0xA345);
}

TEST(AddressBox, AClickPutsTheCaretOnADigit) {
    AddressBox box;
    box.setValue(0x1234);
    box.show();
    // Three pixels inside the right edge, well past the last digit.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 3, box.height() / 2));
    EXPECT_EQ(box.caret(), 3) << "a click behind the text lands on the fourth digit";
    press(box, "F");
    EXPECT_EQ(box.text(), "123F");
}

}  // namespace
}  // namespace corvalis
