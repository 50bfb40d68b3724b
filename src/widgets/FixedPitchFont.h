#pragma once

#include <QFont>

namespace corvalis {

// The fixed-pitch face of the Memory and Memory Disassemble windows, 9.75
// points, in which every character has the same advance so that the columns
// of a page line up: a Courier where the system has one that is truly fixed
// pitch, else the system's own fixed font.
QFont FixedPitchFont();

}  // namespace corvalis
