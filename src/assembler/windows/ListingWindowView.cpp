/*
 * Passes the assembler's listing, progress and notices on to the listing window. Listings and
 * notices go through Window, which opens the window if needed; a progress report never opens one.
 */
#include "assembler/windows/ListingWindowView.h"

#include <QString>
#include <new>

#include "assembler/windows/frmAssemblerOutput.h"
#include "assembler/windows/frmLimitDialog.h"
#include "frame/MainForm.h"
#include "widgets/BusyCursor.h"

namespace corvalis {

frmAssemblerOutput* ListingWindowView::Window(bool front) {
    frmAssemblerOutput* window = frmAssemblerOutput::Loaded(frame_);
    // A loaded window is left where it is; a missing one is opened even when front is false.
    if (window && !front) return window;
    return frmAssemblerOutput::Show(frame_, find_);
}

void ListingWindowView::SetProgress(int percent) {
    if (frmAssemblerOutput* window = frmAssemblerOutput::Loaded(frame_)) {
        window->setProgress(percent);
    }
}

bool ListingWindowView::ShowListing(std::string_view text) {
    // Tested before Window is called, so a listing over the limit opens no window.
    if (text.size() > frmAssemblerOutput::kTextLimit) return false;
    try {
        Window(false)->setListing(QString::fromLatin1(text.data(), qsizetype(text.size())));
    } catch (const std::bad_alloc&) {
        // Memory ran out on the way into the window; the caller gets the same answer as for a
        // listing over the limit.
        return false;
    }
    return true;
}

void ListingWindowView::BringToFront() {
    Window(true);
}

// The assembly runs under the hourglass; its notices show under the default
// pointer.
void ListingWindowView::ShowLimitsNotice(const std::filesystem::path& listingFile) {
    DefaultPointer pointer;
    frmLimitDialog::Show(Window(false), QString::fromStdString(listingFile.string()));
}

void ListingWindowView::ReportListingFailure(const std::string& message) {
    DefaultPointer pointer;
    Window(false)->reportError("Assemble", QString::fromStdString(message));
}

}  // namespace corvalis
