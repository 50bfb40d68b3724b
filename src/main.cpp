/*
 * Creates the machine before the frame that refers to it, so the frame is destroyed first, then
 * registers the window openers and runs the event loop.
 */
#include <QApplication>

#include "core/Machine.h"
#include "frame/MainForm.h"
#include "frame/ProgramIcon.h"
#include "frame/WindowSetup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvalis");
    QApplication::setWindowIcon(corvalis::ProgramIcon());
    corvalis::Machine machine;
    corvalis::MainForm frame(machine);
    corvalis::InstallWindows(frame);
    frame.showMaximized();
    return QApplication::exec();
}
