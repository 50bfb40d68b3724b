#pragma once

#include <QWidget>
#include <span>

class QPushButton;

namespace corvalis {

class MainForm;

// A kind of device the launcher opens: its button (object name, caption and
// left edge in twips), the opener key the frame holds it under, and how a
// new one opens.
struct DeviceKind {
    const char* name;
    const char* caption;
    int left;
    const char* opener;
    void (*open)(MainForm& frame);
};

// The Virtual Machine launcher: four buttons, each opening a new device
// window of its kind. It keeps no link to the windows it opens, so closing it
// closes nothing else. One window at a time; opening it again runs its load.
class frmVirtualMachine : public QWidget {
    Q_OBJECT
public:
    explicit frmVirtualMachine(MainForm& frame);

    // Shows the launcher, creating it when it is not loaded.
    static void Show(MainForm& frame);
    // The launcher on show, or nullptr.
    static frmVirtualMachine* Loaded(MainForm& frame);

    // The kinds in the order of the buttons; the program registers each
    // one's opener with the frame, and its button opens it through the frame.
    static std::span<const DeviceKind> DeviceKinds();

private:
    QPushButton* addButton(const DeviceKind& kind);

    MainForm& frame_;
};

}  // namespace corvalis
