#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvalis {

// How a source window's text meets its "*.asm" file. The file's bytes are
// characters one for one (Latin-1), its lines end in CR LF.

// The most text a source window takes from a file, in bytes: far more than
// any Z80 program needs, small enough that opening some other large file by
// mistake cannot stall the editor. A larger file gets the limits notice.
constexpr std::size_t kSourceTextLimit = 8u << 20;

// The text a file gives the editor: the file whole, with CR LF appended when
// its last line has no line end (LF, CR or CR LF) of its own. An empty file
// stays empty.
std::string SourceTextFromFile(std::string bytes);

// text with every line end (LF, CR or CR LF) made CR LF.
std::string WithCrLfLineEnds(std::string_view text);

// The bytes Save writes for the editor's text, whose lines end in LF (as a
// text control gives them; a CR LF pair counts as one line end): every line
// end becomes CR LF, and CR LF is appended only when the last line lacks
// one, so opening a file and saving it writes the same lines back.
std::string SourceFileFromText(std::string_view text);

}  // namespace corvalis
