#pragma once

#include <QIcon>
#include <QPixmap>

namespace corvalis {

// The program's icon, drawn rather than loaded: a chip package with "Z80" on it.
QPixmap ProgramIconPixmap(int size);
QIcon ProgramIcon();

}  // namespace corvalis
