/*
 * Starts Qt, builds the main window over one machine and runs the event loop.
 */
#include <QApplication>

#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "frame/MainForm.h"
#include "frame/ProgramIcon.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvalis");
    QApplication::setWindowIcon(corvalis::ProgramIcon());
    // Declared before the frame that takes it, so it is destroyed after it.
    corvalis::Machine machine;
    corvalis::MainForm frame(machine);
    corvalis::InstallWindows(frame);
    frame.showMaximized();
    return QApplication::exec();
}
