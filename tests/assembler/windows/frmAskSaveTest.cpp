/*
 * Checks the prompt that asks whether to save changed source, and the notice about the size limits
 * of the text windows. Both are run modally, so a test queues its answer with a zero timer before
 * opening the dialog; the dialog's own event loop then runs it. Ask returns the answer as text,
 * and answerBy wraps this for each key, button or close box. The texts, default button and layout
 * are checked on dialogs built directly, whose parts are looked up by object name.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "assembler/windows/frmAskSave.h"
#include "assembler/windows/frmLimitDialog.h"

namespace corvalis {
namespace {

// Shows the prompt modally, lets act answer it once it is up, and returns
// the answer that Ask hands back.
QString answerBy(const std::function<void(frmAskSave&)>& act) {
    QWidget frame;
    frame.resize(800, 600);
    // Must be queued before Ask, which does not return until the prompt is answered. The lambda
    // may hold act by reference, since it runs while this function is still waiting in Ask.
    QTimer::singleShot(0, [&] {
        auto* prompt = qobject_cast<frmAskSave*>(QApplication::activeModalWidget());
        if (!prompt) {
            ADD_FAILURE() << "no prompt";
            return;
        }
        act(*prompt);
    });
    return frmAskSave::Ask(nullptr, &frame);
}

TEST(AskSave, EachWayOfAnsweringGivesItsAnswer) {
    const struct {
        std::function<void(frmAskSave&)> act;
        const char* answer;
        const char* why;
    } cases[] = {
        {[](frmAskSave& p) { QTest::keyClick(&p, Qt::Key_Return); }, "Yes", "Enter is Yes"},
        {[](frmAskSave& p) { QTest::keyClick(&p, Qt::Key_Escape); }, "Cancel", "Esc is Cancel"},
        {[](frmAskSave& p) { p.findChild<QPushButton*>("No")->click(); }, "No", "the No button"},
        {[](frmAskSave& p) { p.findChild<QPushButton*>("Yes")->click(); }, "Yes", "the Yes button"},
        {[](frmAskSave& p) { p.findChild<QPushButton*>("Cancel")->click(); }, "Cancel",
         "the Cancel button"},
        {[](frmAskSave& p) { p.close(); }, "Cancel", "the close box never discards edits"},
    };
    // Each case opens a prompt of its own, so an answer cannot carry over into the next.
    for (const auto& c : cases) EXPECT_EQ(answerBy(c.act), c.answer) << c.why;
}

TEST(AskSave, CaptionTextAndPlace) {
    QWidget frame;
    frame.resize(900, 700);
    frmAskSave prompt(&frame);
    EXPECT_EQ(prompt.windowTitle(), "Corvalis");
    EXPECT_EQ(prompt.findChild<QLabel*>("Label1")->text(), "Save changes to assembler source?");
    EXPECT_EQ(prompt.findChild<QPushButton*>("Yes")->text(), "&Yes");
    EXPECT_EQ(prompt.findChild<QPushButton*>("No")->text(), "&No");
    EXPECT_EQ(prompt.findChild<QPushButton*>("Cancel")->text(), "&Cancel");
    // The default button is the one that Enter presses.
    EXPECT_TRUE(prompt.findChild<QPushButton*>("Yes")->isDefault());
    QLabel* label = prompt.findChild<QLabel*>("Label1");
    EXPECT_GE(prompt.width(), label->geometry().right()) << "the label fits";
    prompt.show();
    // Read after show: before that, the window has neither its final place nor a border to count
    // in frameGeometry.
    const QRect outer = prompt.frameGeometry();
    const QPoint origin = prompt.screen()->geometry().topLeft();
    // The frame's width alone sets the target: 900 wide puts the centre near 450 from the screen's
    // left edge, wherever the frame itself stands. The 2 pixels allow for halves rounded to whole
    // pixels.
    EXPECT_NEAR(outer.center().x() - origin.x(), frame.frameGeometry().width() / 2, 2)
        << "centred on the frame's size at the screen's corner";
    EXPECT_NEAR(outer.center().y() - origin.y(), frame.frameGeometry().height() / 2, 2);
}

TEST(LimitNotice, TextsAndTheKeptListingsPath) {
    frmLimitDialog notice("/tmp/corvalis-listing-1.lst");
    EXPECT_EQ(notice.windowTitle(), "Microsoft Control Limitation Error");
    EXPECT_EQ(notice.findChild<QLabel*>("lblLimitMessage")->text(), "Limitations");
    EXPECT_TRUE(notice.findChild<QLabel*>("lblLimitMessage")->font().bold());
    const QString limits = notice.findChild<QLabel*>("Label1")->text();
    EXPECT_TRUE(
        limits.startsWith("Some of the text controls used in this product place "
                          "limitations on the size of text that may be displayed."));
    struct Said {
        QString text;
        bool said;
        const char* why;
    } const said[] = {
        {"source file of up to 8 MiB (8,388,608 characters)", true,
         "the source window's real limit"},
        {"listing of up to 32 MiB (33,554,432 characters)", true,
         "the listing window's real limit"},
        {"a larger file is not opened", true, "what happens past the source limit"},
        {"shows only its status line", true, "what happens past the listing limit"},
        {"32Kb", false, "a limit this program does not have"},
        {"64Kb", false, "a limit this program does not have"},
        {"Microsoft", false, "controls this program does not use"},
    };
    // Entries with false guard against claims the text must not make. Only Label1's text is
    // searched, so a word barred here may still stand in the window title, as the last one does.
    for (const Said& s : said) {
        EXPECT_EQ(limits.contains(s.text), s.said) << s.why << ": " << limits.toStdString();
    }
    EXPECT_TRUE(notice.findChild<QLabel*>("Label2")->text().endsWith(
        "The Corvalis supports the viewing, editing and assembling of more than one source file "
        "simultaneously."));
    const QString listing = notice.findChild<QLabel*>("Label3")->text();
    EXPECT_TRUE(listing.contains("/tmp/corvalis-listing-1.lst")) << listing.toStdString();
    EXPECT_FALSE(listing.contains("c:\\temp")) << "the real place, not a fixed one";
    EXPECT_EQ(notice.findChild<QPushButton*>("OK")->text(), "&OK");

    // Every paragraph shows whole, and OK lies below them all.
    const QPushButton* ok = notice.findChild<QPushButton*>("OK");
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        const QLabel* l = notice.findChild<QLabel*>(name);
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // lower label would cut off its last lines.
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << name;
        EXPECT_LT(l->geometry().bottom(), ok->y()) << name;
    }
    EXPECT_LE(ok->geometry().bottom(), notice.height());

    // Queued first, because exec blocks until the dialog closes.
    QTimer::singleShot(0, [&] { notice.findChild<QPushButton*>("OK")->click(); });
    EXPECT_EQ(notice.exec(), QDialog::Accepted) << "OK closes it";
}

}  // namespace
}  // namespace corvalis
