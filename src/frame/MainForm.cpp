#include "frame/MainForm.h"

#include <QMdiArea>

#include "core/Machine.h"

namespace corvalis {

MainForm::MainForm(Machine& machine, QWidget* parent)
    : QMainWindow(parent), machine_(machine), mdi_(new QMdiArea(this)) {
    setWindowTitle("Corvalis");
    setCentralWidget(mdi_);
}

}  // namespace corvalis
