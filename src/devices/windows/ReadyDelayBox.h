#pragma once

#include <QLineEdit>

namespace corvalis {

class OutputPeripheral;

// The Ready Delay box of an output peripheral: a whole number of clock ticks
// from 0 to 30000, "60" when the window opens. Every change goes to the
// peripheral at once (an empty box counts 0); a key or a paste that would
// make the text anything else is refused.
class ReadyDelayBox : public QLineEdit {
    Q_OBJECT
public:
    ReadyDelayBox(OutputPeripheral& peripheral, QWidget* parent);
};

}  // namespace corvalis
