/*
 * Brings up a Qt application and a main window over its own machine, and answers file dialogs
 * without a user, so that window benchmarks can derive from it.
 */
#pragma once

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "../LargeProgram.h"
#include "app/WindowSetup.h"
#include "core/Machine.h"
#include "frame/CommonDialog.h"
#include "frame/MainForm.h"

namespace corvalis::bench {

// The whole program's frame, offscreen, shown at a fixed size, with every
// file box answering with the generated program's file.
struct OffscreenFrame {
    explicit OffscreenFrame(const char* programName) {
        // Must precede QApplication, which reads the variable; the 0 keeps a platform already set.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Static, because QApplication keeps references to argc and argv for its whole life.
        static char name[64];
        std::snprintf(name, sizeof name, "%s", programName);
        static int argc = 1;
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        frame = std::make_unique<MainForm>(machine);
        InstallWindows(*frame);
        frame->resize(1024, 768);
        frame->show();
        const QString path = QString::fromStdString(LargeProgramFile().source().string());
        CommonDialog::SetPresenter(
            [path](const CommonDialog::Request&) -> std::optional<QString> { return path; });
    }
    // Members are destroyed in reverse order: the frame before its machine, the application last.
    std::unique_ptr<QApplication> app;
    Machine machine;
    std::unique_ptr<MainForm> frame;
};

}  // namespace corvalis::bench
