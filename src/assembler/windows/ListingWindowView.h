#pragma once

#include <QPointer>

#include "assembler/ListingView.h"
#include "find/FindMemory.h"

namespace corvalis {

class MainForm;
class frmAssemblerOutput;

// The assembler's way to the one listing window: it opens the window when an
// assembly first writes to it (again after the user closed it) and keeps
// what must outlive the window, its last search. Every source window of the
// frame assembles through the same one.
class ListingWindowView : public ListingView {
public:
    explicit ListingWindowView(MainForm& frame) : frame_(frame) {}

    // The loaded listing window, opened when it is not; front raises it too.
    frmAssemblerOutput* Window(bool front);
    // The progress bar of the listing window, when it is loaded.
    void SetProgress(int percent);

    FindMemory& findMemory() { return find_; }

    // --- ListingView -----------------------------------------------------------
    bool ShowListing(std::string_view text) override;
    void BringToFront() override;
    void ShowLimitsNotice(const std::filesystem::path& listingFile) override;
    void ReportListingFailure(const std::string& message) override;

private:
    MainForm& frame_;
    FindMemory find_;
};

}  // namespace corvalis
