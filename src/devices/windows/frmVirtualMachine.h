#pragma once

#include <QWidget>

class QPushButton;

namespace corvalis {

class MainForm;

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

private:
    QPushButton* addButton(const char* name, const char* caption, int left, const char* role);

    MainForm& frame_;
};

}  // namespace corvalis
