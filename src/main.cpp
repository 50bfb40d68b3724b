#include <QApplication>

#include "core/Machine.h"
#include "frame/MainForm.h"
#include "frame/WindowSetup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvalis");
    corvalis::Machine machine;
    corvalis::MainForm frame(machine);
    corvalis::InstallWindows(frame);
    frame.showMaximized();
    return QApplication::exec();
}
