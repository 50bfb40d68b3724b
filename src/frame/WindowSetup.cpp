#include "frame/WindowSetup.h"

#include "frame/MainForm.h"

namespace corvalis {

void InstallWindows(MainForm& frame) {
    (void)frame;
}

}  // namespace corvalis
