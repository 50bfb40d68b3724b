/*
 * Builds a modal box with an icon, a version line and an OK button, and runs it. The constructor
 * places the version line first and derives the button's position and the box's height from it,
 * then fixes the size and centres the result on a screen. ShowModal keeps the box on the stack, so
 * it is destroyed as soon as exec returns.
 */
#include "frame/About.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "frame/ProgramIcon.h"
#include "widgets/Twips.h"

namespace corvalis {

About::About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Image1(new QLabel(this)),
      lblVersion(new QLabel(this)),
      OK(new QPushButton(this)) {
    setObjectName("About");
    setModal(true);
    Image1->setObjectName("Image1");
    lblVersion->setObjectName("lblVersion");
    OK->setObjectName("OK");

    setWindowTitle("About Corvalis");
    lblVersion->setText("Corvalis Version 1.1f");
    OK->setText("&OK");
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    const QRect icon = TwipsToPixels(QRect(120, 120, 480, 480), this);
    Image1->setGeometry(icon);
    Image1->setPixmap(ProgramIconPixmap(icon.width()));

    // The version line is the box's only line of text: the button is centred
    // on it, and the box ends 600 twips below it.
    lblVersion->move(TwipsToPixels(QPoint(825, 300), this));
    // The label must take its final size here, because the button position and box height below
    // are computed from it.
    lblVersion->adjustSize();
    const QSize button = TwipsToPixels(QSize(990, 360), this);
    const int lineTop = lblVersion->y();
    const int lineHeight = lblVersion->height();
    // With the line at y 20 and 16 high, a button 24 high goes to 20 + (16 - 24) / 2 = 16, so both
    // have their middle at 28.
    OK->setGeometry(TwipsToPixelsX(3540, this), lineTop + (lineHeight - button.height()) / 2,
                    button.width(), button.height());
    const int height = lineTop + lineHeight + TwipsToPixelsY(600, this);
    setFixedSize(TwipsToPixelsX(4950, this), height);

    // Comes after setFixedSize, since the centring uses size(). Without a screen the placement is
    // left to Qt.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->geometry()));
    }
}

void About::ShowModal(QWidget* parent) {
    About box(parent);
    box.exec();
}

}  // namespace corvalis
