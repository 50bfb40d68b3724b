#pragma once

#include <QLineEdit>
#include <QPoint>
#include <string_view>

namespace corvalis {

class DeviceBase;

// The hidden hex entry box `EnterValue` of a device window, 510 x 300 twips.
// A click on a value opens it over that value for an entry key; every change
// of its text (typed, pasted, dropped) keeps only hex digits, upper-cased.
// Esc hides and empties it; Enter (or Ctrl+J, line feed) hides it, hands a
// text that holds a digit to the device's EnterValue and empties it. It
// stays shown until then, whatever takes the focus.
class HexEntryBox : public QLineEdit {
    Q_OBJECT
public:
    HexEntryBox(DeviceBase& device, QWidget* window);

    // Shows the box with its top left at twips in the window, gives it the
    // focus and makes key the device's entry key.
    void openAt(QPoint twips, std::string_view key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DeviceBase& device_;
};

}  // namespace corvalis
