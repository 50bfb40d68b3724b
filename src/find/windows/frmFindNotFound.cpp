/*
 * Builds and shows a small fixed-size message box for a search without a match. Show either runs
 * the stored hook or creates the dialog on the stack and blocks in exec until it closes. The
 * constructor lays out icon, text and button; showEvent beeps and centres the box as it appears.
 */
#include "find/windows/frmFindNotFound.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "widgets/Twips.h"

namespace corvalis {

namespace {
std::function<void()>& showHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

frmFindNotFound::frmFindNotFound(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setWindowTitle("Find");
    setModal(true);

    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    const QRect imageRect = TwipsToPixels(QRect(180, 120, 480, 480), this);
    image->setGeometry(imageRect);
    image->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(imageRect.size()));

    auto* label = new QLabel("Search text not found", this);
    label->setObjectName("Label1");
    label->move(TwipsToPixels(QPoint(765, 240), this));
    label->adjustSize();

    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("OK");
    ok->setGeometry(TwipsToPixels(QRect(210, 720, 675, 360), this));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The label's width follows its font, so the box grows past 2565 twips when the text plus a
    // 12-pixel margin needs more room.
    const int width = qMax(TwipsToPixelsX(2565, this), label->geometry().right() + 12);
    setFixedSize(width, TwipsToPixelsY(1155, this));
}

void frmFindNotFound::showEvent(QShowEvent* event) {
    QApplication::beep();
    QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown) {
        const QRect area = shown->geometry();
        // On a screen 1920 pixels wide starting at x 0, a box 200 wide lands at x 860.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QDialog::showEvent(event);
}

void frmFindNotFound::Show(QWidget* parent) {
    // An empty std::function tests false, so passing one to SetShowHook brings the real box back.
    if (showHook()) {
        showHook()();
        return;
    }
    frmFindNotFound box(parent ? parent->window() : nullptr);
    box.exec();
}

void frmFindNotFound::SetShowHook(std::function<void()> hook) {
    showHook() = std::move(hook);
}

}  // namespace corvalis
