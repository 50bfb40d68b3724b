#pragma once

#include <QMainWindow>

class QMdiArea;

namespace corvalis {

class Machine;

// The frame window: a multiple-document area for the child windows. It
// presents the machine's shared frame state; the machine outlives it.
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(Machine& machine, QWidget* parent = nullptr);

    Machine& machine() const { return machine_; }
    QMdiArea* mdiArea() const { return mdi_; }

private:
    Machine& machine_;
    QMdiArea* mdi_;
};

}  // namespace corvalis
