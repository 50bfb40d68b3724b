#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace corvalis {

class ListingView;

// What a source window hands its assembly besides the text.
struct AssemblyContext {
    // Relative INCLUDE names resolve here: the folder of the window's file,
    // or of the last file dialog for an untitled window.
    std::filesystem::path includeFolder;
    // The listing window, or nullptr (tests, benchmarks): the listing is then
    // only in the result.
    ListingView* listing = nullptr;
    // Called about 20 times a second while the passes run, with how far the
    // current pass has read the source (0..100), and with 0 at the start of
    // each pass and at the end. The window shows it on the progress bar and
    // lets its events run here; nothing else of the assembly does.
    std::function<void(int percent)> progress;
};

struct AssemblyResult {
    // False when another assembly was running (the call did nothing).
    bool started = true;
    // False when the preprocessor failed: listing holds its message alone and
    // nothing else was touched.
    bool preprocessed = false;
    // The status line read "ASSEMBLY SUCCESSFUL".
    bool successful = false;
    // The text meant for the listing window: a preprocessor message, or the
    // status line, the symbol table and the listing lines.
    std::string listing;
    // Set when the listing could not be shown and went to this file instead.
    std::optional<std::filesystem::path> listingFile;
    // Set when the listing could be neither shown nor written.
    std::string listingError;
};

}  // namespace corvalis
