/*
 * Asks whether to save and returns the choice as a word. Ask builds the dialog, runs it modally
 * and reads its answer; a clicked button stores its own word and closes the dialog, and closing it
 * without a button leaves the initial "Cancel". A hook set beforehand replaces the whole dialog.
 */
#include "assembler/windows/frmAskSave.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "widgets/Twips.h"

namespace corvalis {

namespace {

std::function<QString()>& answerHook() {
    // Constructed at first use and shared by Ask and SetAnswerHook; while it is empty the dialog
    // is shown.
    static std::function<QString()> hook;
    return hook;
}

}  // namespace

frmAskSave::frmAskSave(const QWidget* frame, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      frame_(frame) {
    setObjectName("frmAskSave");
    setWindowTitle("Corvalis");
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    const QRect imageRect = TwipsToPixels(QRect(180, 105, 480, 480), this);
    Image1->setGeometry(imageRect);
    Image1->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(imageRect.size()));

    Label1 = new QLabel("Save changes to assembler source?", this);
    Label1->setObjectName("Label1");
    Label1->move(TwipsToPixels(QPoint(765, 225), this));
    // The label must have its final width before the window's width is worked out from it below.
    Label1->adjustSize();

    auto button = [this](const char* name, const char* caption, QRect twips, const char* text) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(TwipsToPixels(twips, this));
        // The lambda keeps text as a bare pointer, so button needs strings that outlive the
        // dialog, such as literals.
        connect(b, &QPushButton::clicked, this, [this, text] { answer(text); });
        return b;
    };
    Yes = button("Yes", "&Yes", {210, 705, 810, 360}, "Yes");
    No = button("No", "&No", {1095, 705, 795, 360}, "No");
    // Its right edge, 1980 + 810 = 2790 twips, and the 210 added below make the least width about
    // 3000 twips.
    Cancel = button("Cancel", "&Cancel", {1980, 705, 810, 360}, "Cancel");
    Yes->setDefault(true);

    // As wide as the label needs, and never narrower than the buttons.
    const int width = qMax(Label1->x() + Label1->width() + TwipsToPixelsX(300, this),
                           Cancel->geometry().right() + TwipsToPixelsX(210, this));
    // The buttons' row with a margin below it, whatever the caption's height.
    setFixedSize(width, Cancel->geometry().bottom() + TwipsToPixelsY(135, this));
}

void frmAskSave::answer(const char* text) {
    answer_ = QString::fromLatin1(text);
    // Yes and No both end as Accepted; only answer_ tells them apart.
    done(answer_ == "Cancel" ? QDialog::Rejected : QDialog::Accepted);
}

void frmAskSave::showEvent(QShowEvent* event) {
    // Centred on a rectangle of the frame's size at the screen's top left
    // corner: the middle of the screen while the frame is maximized.
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QPoint origin = shown ? shown->geometry().topLeft() : QPoint();
    const QSize area = frame_ ? frame_->frameGeometry().size() : size();
    // A frame of 1000 by 700 and a prompt of 300 by 120 give offsets of 350 and 290 from the
    // origin.
    move(origin.x() + (area.width() - frameGeometry().width()) / 2,
         origin.y() + (area.height() - frameGeometry().height()) / 2);
    QDialog::showEvent(event);
}

QString frmAskSave::Ask(QWidget* asker, const QWidget* frame) {
    if (answerHook()) return answerHook()();
    frmAskSave prompt(frame, asker ? asker->window() : nullptr);
    prompt.exec();
    // Returned as a copy, since prompt is destroyed when this function ends.
    return prompt.answer();
}

void frmAskSave::SetAnswerHook(std::function<QString()> hook) {
    answerHook() = std::move(hook);
}

}  // namespace corvalis
