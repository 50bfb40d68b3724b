// The two passes of SourceAssembly and what an assembly does around them.
#include <chrono>
#include <cmath>

#include "assembler/ListingLine.h"
#include "assembler/ListingView.h"
#include "assembler/Preprocessor.h"
#include "assembler/SourceAssembly.h"
#include "assembler/WordLists.h"
#include "core/FileIO.h"
#include "core/Machine.h"

namespace corvalis {

namespace {

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The progress callback, at most once every 50 ms.
constexpr int64_t kProgressIntervalMs = 50;

}  // namespace

AssemblyResult SourceAssembly::AssembleSource(Machine& machine, std::string_view sourceText,
                                              const AssemblyContext& context) {
    return AssembleSource(RunningAssembly(machine.frame, this), machine, sourceText, context);
}

AssemblyResult SourceAssembly::AssembleSource(RunningAssembly hold, Machine& machine,
                                              std::string_view sourceText,
                                              const AssemblyContext& context) {
    AssemblyResult result;
    if (!hold.holds(machine.frame) || !machine.frame.AssemblyRunning(this)) {
        result.started = false;
        return result;
    }
    machine_ = &machine;
    context_ = &context;
    if (preprocess(sourceText, result)) {
        runPasses();
        publishListing(result);
        // RAM has changed whatever the status: every loaded view follows it.
        machine.Changed(Machine::Change::RamAssembled);
    }
    context_ = nullptr;
    return result;
}

// The preprocessed text becomes the one the passes read. On failure the
// message stands alone in the listing window and nothing else is touched.
bool SourceAssembly::preprocess(std::string_view sourceText, AssemblyResult& result) {
    PreprocessResult pre = PreprocessSource(sourceText, context_->includeFolder);
    if (!pre.ok) {
        if (context_->listing) context_->listing->ShowListing(pre.message);
        result.listing = std::move(pre.message);
        return false;
    }
    result.preprocessed = true;
    SourceText = std::move(pre.text);
    return true;
}

// Pass 1 over a cleared symbol table and breakpoint list, then pass 2 after
// the sorted table, which the listing window shows while pass 2 runs.
void SourceAssembly::runPasses() {
    ListingView* const view = context_->listing;
    symbols_.Clear();
    if (view) {
        view->ShowListing("");
        view->BringToFront();
    }
    machine_->frame.breakPoints.ClearBreakPoints();
    pass1();

    symbols_.Sort();
    listing_.clear();
    listing_.reserve(SourceText.size() * 3 + symbols_.size() * 24 + 64);
    listing_ += "\r\n";
    std::size_t n = 0;
    for (const SymbolTable::Entry& e : symbols_.Entries()) {
        AppendSymbolEntry(listing_, e.name, e.value);
        if (++n % 4 == 0) listing_ += "\r\n";
    }
    listing_ += "\r\n\r\n";
    if (view) view->ShowListing(listing_);

    pass2();
}

// The status line before the listing, into the result and the listing
// window; a listing too large to show goes to a file of its own in the
// temporary folder, and the window keeps the status line.
void SourceAssembly::publishListing(AssemblyResult& result) {
    result.successful = !AssemblyFailed;
    const std::string status = std::string("\r\n   *** ") +
                               (AssemblyFailed ? "ASSEMBLY INCOMPLETE" : "ASSEMBLY SUCCESSFUL") +
                               " ***\r\n";
    if (context_->progress) context_->progress(0);
    result.listing = status + listing_;

    ListingView* const view = context_->listing;
    if (!view || view->ShowListing(result.listing)) return;
    view->ShowListing(status);
    std::string error;
    const auto path = CreateUniqueTempFile("z80", ".lst", &error);
    if (path) error = WriteFileReplacing(*path, listing_);
    if (path && error.empty()) {
        result.listingFile = *path;
        view->ShowLimitsNotice(*path);
    } else {
        result.listingError = "The listing could not be shown or written: " + error;
        view->ReportListingFailure(result.listingError);
    }
}

void SourceAssembly::noteProgress() {
    if (!context_ || !context_->progress) return;
    const int64_t now = nowMs();
    if (now - lastProgress_ < kProgressIntervalMs) return;
    lastProgress_ = now;
    const std::size_t length = std::max<std::size_t>(1, TokenizerState.cutter.length());
    const double percent =
        std::nearbyint(100.0 * static_cast<double>(TokenizerState.cutter.position()) /
                       static_cast<double>(length));
    context_->progress(static_cast<int>(std::min(100.0, percent)));
}

// Labels and sizes: the statements run as in pass 2 with nothing placed.
void SourceAssembly::pass1() {
    ResetTokens(SourceText);
    LocationCounter = 0;
    placing_ = false;
    ResetListLabel();
    labelError_ = error_letter::kNone;
    pass1Sizes_.clear();
    lastProgress_ = nowMs();
    if (context_ && context_->progress) context_->progress(0);
    // Only the first word after a line end, a statement or a comment can be a label.
    bool labelTaken = false;
    for (;;) {
        const std::string t = GetToken();
        const std::string_view v = t;
        if (v == "_EOF") break;
        if (v == "_EOL") {
            labelTaken = false;
        } else if (v == ";") {
            RawLine();
            labelTaken = false;
        } else if (IsMnemonic(t)) {
            LocationCounter += StatementSize(t, LocationCounter);
            labelTaken = false;
        } else {
            if (!labelTaken) {
                if (auto name = symbols_.DefineLabel(LocationCounter, t))
                    labelName_ = std::move(*name);
            }
            labelTaken = true;
        }
    }
}

void SourceAssembly::pass2() {
    ResetTokens(SourceText);
    LocationCounter = 0;
    placing_ = true;
    AssemblyFailed = false;
    ResetListLabel();
    labelError_ = error_letter::kNone;
    sizeCursor_ = 0;
    lastProgress_ = nowMs();
    if (context_ && context_->progress) context_->progress(0);
    for (;;) {
        const std::string t = GetToken();
        const std::string_view v = t;
        if (v == "_EOF" || v.empty()) break;
        if (v == "_EOL") {
            listing_ += "\r\n";
        } else if (v == ";") {
            listing_ += RawLine();
            listing_ += "\r\n";
        } else if (IsMnemonic(t)) {
            AssembleStatement(t);
        } else {
            takeLabel(t);
        }
    }
    if (labelError_ != error_letter::kNone) {
        // A faulty label that no statement followed still shows its letter.
        ListBytes.clear();
        AppendFullLine(listing_, LocationCounter, ListBytes, takeLabelError(), ListLabel, "");
        AssemblyFailed = true;
    }
}

// A word of pass 2 that is no mnemonic: a label when the table holds it, else
// a statement with an unknown mnemonic.
void SourceAssembly::takeLabel(const std::string& token) {
    std::string name = UpperCase(token);
    if (!name.empty() && name.back() == ':') name.pop_back();
    const auto value = symbols_.Find(name);
    if (!value) {
        AssembleStatement(token);
        return;
    }
    std::string column = name + ':';
    if (column.size() > 12) {
        column.resize(11);
        column += ':';
    }
    column.resize(13, ' ');
    ListLabel = std::move(column);
    labelName_ = name;

    // A label alone on its line joins the next statement.
    std::string next;
    do {
        next = GetToken();
    } while (std::string_view(next) == "_EOL");
    PushToken();

    char error = error_letter::kNone;
    if (symbols_.Redefined(name)) {
        error = error_letter::kRedefined;
    } else if (LocationCounter > 0xFFFF) {
        error = error_letter::kAddress;
    } else if (UpperCase(next) != "EQU" && *value != LocationCounter) {
        error = error_letter::kPhase;  // EQU checks its own value
    }
    if (error != error_letter::kNone) labelError_ = error;
}

}  // namespace corvalis
