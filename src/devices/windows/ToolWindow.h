#pragma once

class QMdiSubWindow;

namespace corvalis {

// Makes sub a fixed-size tool window of the frame and shows it: a small
// caption, a close box and nothing else. The caption's lettering is smaller
// than an ordinary child's, so that a narrow window ("Bit Control Line")
// still shows its whole title.
void ShowAsToolWindow(QMdiSubWindow* sub);

}  // namespace corvalis
