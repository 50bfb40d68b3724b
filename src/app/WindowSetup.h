#pragma once

namespace corvalis {

class MainForm;

// Tells the frame how to open each window that opens from its menus.
void InstallWindows(MainForm& frame);

}  // namespace corvalis
