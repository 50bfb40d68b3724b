#include "devices/windows/KeyboardPicture.h"

#include <QKeyEvent>
#include <QPainter>

#include "devices/KeyboardPeripheral.h"

namespace corvalis {

KeyboardPicture::KeyboardPicture(KeyboardPeripheral& keyboard, QWidget* parent)
    : QWidget(parent), keyboard_(keyboard) {
    setObjectName("Picture1");
    // Tab reaches it as a click does; once it has the focus it takes every key.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // A display face at 36 points: the decorative one where the system has it.
    QFont face(QStringLiteral("Algerian"));
    face.setStyleHint(QFont::Decorative);
    face.setPointSize(36);
    setFont(face);
}

int KeyboardPicture::CharacterCode(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() == 1 && text[0].unicode() >= 1 && text[0].unicode() <= 255) {
        return text[0].unicode();
    }
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Escape: return 27;
        default: break;
    }
    // Ctrl with a letter gives its control code where the platform's text is empty.
    if ((event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z) {
        return event.key() - Qt::Key_A + 1;
    }
    return 0;
}

// Tab and Backtab would move the focus: here they are keys like any other.
bool KeyboardPicture::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void KeyboardPicture::keyPressEvent(QKeyEvent* event) {
    const int code = CharacterCode(*event);
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    keyboard_.KeyPressed(code);
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
    const int code = keyboard_.shown();
    if (code < 0) return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop,
               QString(QChar::fromLatin1(static_cast<char>(code))));
}

}  // namespace corvalis
