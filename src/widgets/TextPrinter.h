#pragma once

#include <QString>

class QFont;
class QPrinter;
class QWidget;

namespace corvalis {

// The print dialog of the windows that print their text whole: no page range
// or selection to choose. Printing to a file stays offered: on many desktops
// it is the only printer there is. False when the user cancelled.
bool ChoosePrinter(QPrinter& printer, QWidget* parent);

// Prints text as lines in font: every line end (CR LF, LF or CR) starts a
// new printed line, tabs stand for blanks to the next multiple of eight
// columns, and a page that is full continues on the next. Lines are not
// wrapped; what runs past the right margin is cut off. Returns false when
// the printer cannot be started.
bool PrintText(QPrinter& printer, const QString& text, const QFont& font);

// When a running-height printout starts a new page: once the height is past
// the page's printable height, or once it has reached it.
enum class PageBreak { PastPageHeight, AtPageHeight };

// Prints text as lines in font, as the source and listing windows lay out
// their printouts: a running height starts at two line heights and grows by
// one after each line; when it passes (or reaches) the page height, the next
// line starts a new page, printed one line down from the page's top, and the
// height starts again at two lines. So the first page holds the lines up to
// the first k with (k + 2) x line height past the page height, and every
// later page an empty line and then k lines. Line ends, tabs and the right
// margin as in PrintText; a last line without a line end is printed too.
// Returns false when the printer cannot be started or a page added.
bool PrintTextByRunningHeight(QPrinter& printer, const QString& text, const QFont& font,
                              PageBreak rule);

}  // namespace corvalis
