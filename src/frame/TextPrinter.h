#pragma once

#include <QString>

class QFont;
class QPrinter;

namespace corvalis {

// Prints text as lines in font: every line end (CR LF, LF or CR) starts a
// new printed line, tabs stand for blanks to the next multiple of eight
// columns, and a page that is full continues on the next. Lines are not
// wrapped; what runs past the right margin is cut off. Returns false when
// the printer cannot be started.
bool PrintText(QPrinter& printer, const QString& text, const QFont& font);

}  // namespace corvalis
