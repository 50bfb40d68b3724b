#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvalis {

// What the listing window implements for the assembler. There is one listing
// window; every source window's assembly writes into it. Texts are Latin-1
// bytes with CR LF line ends.
class ListingView {
public:
    virtual ~ListingView() = default;

    // Replaces the whole text, opening the window when it is not open (without
    // bringing it to the front). Returns false when the text could not be
    // shown (too large for the control, or no memory); the window then keeps
    // whatever it can.
    virtual bool ShowListing(std::string_view text) = 0;
    // Opens the window when needed and raises it above the other children.
    virtual void BringToFront() = 0;
    // The listing was too large to show and was written to listingFile
    // instead: the modal limits notice, naming that path.
    virtual void ShowLimitsNotice(const std::filesystem::path& listingFile) = 0;
    // The listing could be neither shown nor written; message says why.
    virtual void ReportListingFailure(const std::string& message) = 0;
};

}  // namespace corvalis
