#pragma once

#include <memory>

#include "devices/KeyboardPeripheral.h"
#include "devices/windows/PeripheralWindow.h"

namespace corvalis {

class KeyboardPicture;

// "Keyboard": the title box and the picture box that takes the keys.
class KeyboardObject : public PeripheralWindow {
    Q_OBJECT
public:
    explicit KeyboardObject(std::shared_ptr<KeyboardPeripheral> keyboard,
                            QWidget* parent = nullptr);

    void PeripheralChanged() override;

    KeyboardPicture* Picture1() const { return picture_; }

private:
    KeyboardPicture* picture_;
};

}  // namespace corvalis
