/*
 * Ties a line edit to an output peripheral's ready delay; the validator turns bad text away, so
 * the change handler converts without checking.
 */
#include "devices/windows/ReadyDelayBox.h"

#include <QValidator>

#include "devices/OutputPeripheral.h"

namespace corvalis {

namespace {

// Digits only, worth no more than the largest delay.
class ReadyDelayValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Acceptable;
        for (QChar c : input) {
            // isDigit also accepts the digits of other scripts; the comparison leaves only 0 to 9.
            if (!c.isDigit() || c.unicode() > '9') return Invalid;
        }
        bool ok = false;
        const int value = input.toInt(&ok);
        return ok && value <= OutputPeripheral::kMaxReadyDelay ? Acceptable : Invalid;
    }
};

}  // namespace

ReadyDelayBox::ReadyDelayBox(OutputPeripheral& peripheral, QWidget* parent) : QLineEdit(parent) {
    setObjectName("ReadyDelay");
    setValidator(new ReadyDelayValidator(this));
    setText(QString::number(peripheral.ReadyDelayValue()));
    // Connected after the first setText, so filling the box does not write the delay back.
    connect(this, &QLineEdit::textChanged, this,
            [&peripheral](const QString& text) { peripheral.SetReadyDelay(text.toInt()); });
}

}  // namespace corvalis
