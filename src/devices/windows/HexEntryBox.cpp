/*
 * Runs a hidden line edit that collects a hex value for the device. openAt names the target key to
 * the device before the box appears, so ending the entry needs to pass only the text. The
 * validator cleans each change, and the key handler decides when the box closes.
 */
#include "devices/windows/HexEntryBox.h"

#include <QKeyEvent>
#include <QValidator>

#include "devices/DeviceBase.h"
#include "devices/HexEntry.h"
#include "widgets/Twips.h"

namespace corvalis {

namespace {

constexpr QSize kBoxSize(510, 300);

// Every change of the text comes here first; what is not a hex digit goes.
class HexDigitsOnly : public QValidator {
public:
    using QValidator::QValidator;
    // The caret is placed by filtering the text left of it alone: "1g2" with pos 3 becomes "12"
    // with pos 2.
    State validate(QString& input, int& pos) const override {
        const QString before = input.left(pos);
        input = QString::fromStdString(HexEntry::Filter(input.toStdString()));
        pos = static_cast<int>(HexEntry::Filter(before.toStdString()).size());
        return Acceptable;
    }
};

}  // namespace

HexEntryBox::HexEntryBox(DeviceBase& device, QWidget* window) : QLineEdit(window), device_(device) {
    setObjectName("EnterValue");
    setValidator(new HexDigitsOnly(this));
    resize(TwipsToPixels(kBoxSize, window));
    hide();
}

void HexEntryBox::openAt(QPoint twips, std::string_view key) {
    move(TwipsToPixels(twips, parentWidget()));
    device_.OpenEntry(key);
    show();
    raise();
    setFocus();
}

void HexEntryBox::keyPressEvent(QKeyEvent* event) {
    const bool lineFeed = event->key() == Qt::Key_J && event->modifiers() == Qt::ControlModifier;
    if (event->key() == Qt::Key_Escape) {
        hide();
        clear();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || lineFeed) {
        hide();
        // Copied before clear() empties the box, which is already closed when the device gets the
        // text.
        const std::string text = this->text().toStdString();
        clear();
        device_.EnterValue(text);
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace corvalis
