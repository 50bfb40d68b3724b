#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvalis {

// Reads at most the first limit bytes of a file (SIZE_MAX: the whole file),
// so a huge file is never read whole when only its start matters. Only a
// regular file is read: a folder, a named pipe, a device or a socket fails
// at once (never waiting on a pipe), with a message that says what it is.
// On failure returns nothing and puts a message for the user into *error.
std::optional<std::vector<uint8_t>> ReadFileStart(const std::filesystem::path& path,
                                                  std::size_t limit, std::string* error);

// Writes data to a new temporary file in the target's folder and renames it
// over the target only when the whole write succeeded, so a failed write
// never destroys the old file. The temporary name is short and unique, so a
// target name of any legal length works. A target that is a symbolic link
// has the file it points to replaced, in that file's folder, and stays a
// link; a replaced file keeps its permission bits (and its owner where the
// system allows). The rename gives the name a new file, so another hard link
// to the old one keeps the old contents. A target that exists but is no
// regular file (a folder, a pipe, a device) is refused, and so is a file the
// user may not write (read-only, or another user's), even where its folder
// would let the rename replace it. Returns an empty string on success, else
// a message for the user.
std::string WriteFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> data);
std::string WriteFileReplacing(const std::filesystem::path& path, std::string_view text);

// The folder for temporary files: TEMP, else TMP, else the system's own,
// created when missing.
std::filesystem::path TempFolder();

// Creates a new, empty file with a unique name in TempFolder() (never a fixed
// name in a shared folder) and returns its path; on failure returns nothing
// and sets *error.
std::optional<std::filesystem::path> CreateUniqueTempFile(const std::string& stem,
                                                          const std::string& suffix,
                                                          std::string* error);

}  // namespace corvalis
