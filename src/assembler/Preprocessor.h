#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvalis {

// The editor's text with every line end (CR LF, lone LF, lone CR) made one
// LF, as the assembler reads all text.
std::string NormaliseLineEnds(std::string_view text);

// The largest expanded source, 16 MiB.
inline constexpr std::size_t kMaxSourceSize = 16u << 20;

struct PreprocessResult {
    bool ok = false;
    // The source with its includes expanded, LF line ends, ending with a line end.
    std::string text;
    // On failure, the message for the listing window.
    std::string message;
};

// Expands the include lines: a line that begins with "#", the command word
// INCLUDE (any case) and a file name; whatever follows the name after a blank
// or tab stays after the included text, on a line of its own. Included text
// may include further files. A name is tried as written, then upper-cased,
// then matched without regard to case, folder by folder; "\" separates
// folders too; a relative name resolves against folder. Only regular files
// are read, as bytes; a name that stands for a folder, a pipe, a device or a
// loop of links stops with a message that says what it is. A file that
// includes itself, directly or through
// others, and an expanded source over maxSize bytes stop with a message.
// Every other "#" is left to the reader as part of a word.
PreprocessResult PreprocessSource(std::string_view editorText, const std::filesystem::path& folder,
                                  std::size_t maxSize = kMaxSourceSize);

}  // namespace corvalis
