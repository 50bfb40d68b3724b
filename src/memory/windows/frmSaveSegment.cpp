/*
 * Lets the user enter a start and an end address and writes that part of RAM to a chosen file. The
 * boxes feed range_ through their valueChanged signals, while the two address setters update
 * range_ and then their own box. SaveClick reads only range_, never the boxes, so every change of
 * address has to reach range_ first. The machine and the file dialog are held by reference and
 * must outlive this dialog.
 */
#include "memory/windows/frmSaveSegment.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include "core/Machine.h"
#include "frame/CommonDialog.h"
#include "memory/RamImageFiles.h"
#include "widgets/BusyCursor.h"
#include "widgets/HexAddressBox.h"

namespace corvalis {

frmSaveSegment::frmSaveSegment(Machine& machine, CommonDialog& fileDialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      machine_(machine),
      fileDialog_(fileDialog) {
    setWindowTitle("Save Segment");
    setModal(true);
    Label1 = new QLabel("Start", this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = new QLabel("End", this);
    for (int k = 0; k < 2; ++k) {
        Address[k] = new HexAddressBox(this);
        Address[k]->setObjectName(QStringLiteral("Address%1").arg(k));
        // Room for four digits, the frame on both sides and 12 pixels to spare: digits of 28 and a
        // frame of 2 give 28 + 4 + 12 = 44.
        const int width = Address[k]->fontMetrics().horizontalAdvance("0000") +
                          2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12;
        Address[k]->setFixedWidth(width);
    }
    Save = new QPushButton("&Save", this);
    Cancel = new QPushButton("&Cancel", this);
    // An auto-default button becomes the default while it has the focus, so without this Enter
    // could press Save.
    Save->setAutoDefault(false);
    Cancel->setDefault(true);
    Save->setObjectName("Save");
    Cancel->setObjectName("Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Address[0], 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(Address[1], 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Save);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 1, 0, 1, 5);
    // Wide enough for the title bar to show the whole caption beside the
    // window manager's icon and buttons.
    const int captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) +
                             6 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // An item without height that only forces the width. The margins are taken off because the
    // layout adds them again: a caption width of 200 with margins of 9 needs an item of 182.
    grid->addItem(new QSpacerItem(captionWidth - grid->contentsMargins().left() -
                                      grid->contentsMargins().right(),
                                  0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  2, 0, 1, 5);
    grid->setColumnStretch(4, 1);  // the room to spare stays right of the boxes
    // Keeps the dialog at the layout's size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(Address[0], &HexAddressBox::valueChanged, this,
            [this](int32_t v) { range_.setStart(v); });
    connect(Address[1], &HexAddressBox::valueChanged, this,
            [this](int32_t v) { range_.setStop(v); });
    connect(Save, &QPushButton::clicked, this, &frmSaveSegment::SaveClick);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading shows the range held, from there to the end of RAM.
    SetStartAddress(range_.start());
    SetStopAddress(0xFFFF);
}

void frmSaveSegment::SetStartAddress(int32_t address) {
    // The end box is not rewritten: after a drag it shows its old value
    // while the range ends at the new start, until it is next typed in.
    range_.SetStartAddress(address);
    Address[0]->setValue(address);
}

// Only the end box is written here; the start box keeps its text whatever the range does with its
// start.
void frmSaveSegment::SetStopAddress(int32_t address) {
    range_.SetStopAddress(address);
    Address[1]->setValue(address);
}

void frmSaveSegment::SaveClick() {
    // The file dialog belongs to the caller, so a name left from an earlier use is dropped before
    // it is shown.
    fileDialog_.FileName.clear();
    if (!fileDialog_.ShowSave(this, kRAMFileFilter)) return;
    std::string error;
    {
        // The inner block limits the busy cursor's life to the write, so it is gone before the
        // message box opens.
        BusyCursor busy;
        error = WriteSegment(machine_.ram, range_.start(), range_.stop(),
                             LocalPath(fileDialog_.FileName));
    }
    if (!error.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return;
    }
    accept();
}

void frmSaveSegment::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The centre less half the dialog's size gives the top left corner: a 300 by 100 dialog on an
    // area of 1920 by 1040 at the origin goes to 959 - 149 = 810, 519 - 49 = 470.
    if (QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen()) {
        move(where->availableGeometry().center() - rect().center());
    }
}

}  // namespace corvalis
