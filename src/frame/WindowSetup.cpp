/*
 * Registers with the frame how to open the window for the "memory" role.
 */
#include "frame/WindowSetup.h"

#include "frame/MainForm.h"
#include "runcontrol/windows/Memory.h"

namespace corvalis {

void InstallWindows(MainForm& frame) {
    frame.setOpener("memory", [&frame] { Memory::Show(frame); });
}

}  // namespace corvalis
