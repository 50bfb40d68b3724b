#include "assembler/Preprocessor.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "assembler/WordLists.h"
#include "core/FileIO.h"

namespace corvalis {

namespace fs = std::filesystem;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string message(std::string_view tmpl, std::string_view part) {
    std::string m(tmpl);
    const std::size_t at = m.find('$');
    if (at != std::string::npos) m.replace(at, 1, part);
    return m;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Something of this name is there but it is no regular file: a folder, a
// named pipe, a device, a socket or a loop of links.
bool isThereButNoFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec) return ec.value() == ELOOP;
    return fs::exists(st) && !fs::is_regular_file(st);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Walks the name's folders and file, each matched exactly or else without
// regard to case.
std::optional<fs::path> matchIgnoringCase(const fs::path& name) {
    fs::path at = name.is_absolute() ? name.root_path() : fs::path();
    for (const fs::path& part : name.relative_path()) {
        const fs::path exact = at / part;
        std::error_code ec;
        if (fs::exists(exact, ec)) {
            at = exact;
            continue;
        }
        bool found = false;
        fs::directory_iterator it(at.empty() ? fs::path(".") : at, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const fs::path candidate = it->path().filename();
            if (sameIgnoringCase(candidate.string(), part.string())) {
                at /= candidate;
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return at;
}

std::optional<fs::path> resolve(std::string written, const fs::path& folder) {
    for (char& c : written) {
        if (c == '\\') c = '/';
    }
    fs::path name(written);
    if (name.is_relative() && !folder.empty()) name = folder / name;
    if (isRegularFile(name)) return name;
    const fs::path upper = name.parent_path() / UpperCase(name.filename().string());
    if (isRegularFile(upper)) return upper;
    const std::optional<fs::path> matched = matchIgnoringCase(name);
    if (matched && isRegularFile(*matched)) return matched;
    // No file, but something by that name: the read then says what it is,
    // as opening it in a source window would.
    for (const fs::path& candidate : {name, upper}) {
        if (isThereButNoFile(candidate)) return candidate;
    }
    if (matched && isThereButNoFile(*matched)) return matched;
    return std::nullopt;
}

// The cap as the messages show it: in MiB or KiB when it is a whole number
// of them, else in bytes.
std::string sizeText(std::size_t bytes) {
    if (bytes != 0 && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes != 0 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

class Expander {
public:
    Expander(const fs::path& folder, std::size_t maxSize) : folder_(folder), maxSize_(maxSize) {}

    // Appends text (LF line ends, ending with one) to out_, expanding its
    // include lines. False on failure, with message_ set. The files being
    // expanded are a stack of reading places rather than nested calls, so
    // however deep includes go the program's own stack does not grow.
    bool expand(std::string_view text) {
        // The editor's text first; after it one place per open include file,
        // the innermost last, matching stack_.
        struct Place {
            std::string_view text;
            std::size_t pos;
        };
        std::vector<Place> places{{text, 0}};
        while (!places.empty()) {
            const std::string_view at = places.back().text;
            std::size_t pos = places.back().pos;
            if (pos >= at.size()) {
                places.pop_back();
                if (!stack_.empty()) {
                    open_.erase(stack_.back()->identity);
                    stack_.pop_back();
                }
                continue;
            }
            if (at[pos] != '#') {
                std::size_t end = at.find('\n', pos);
                end = end == std::string_view::npos ? at.size() : end + 1;
                if (!append(at.substr(pos, end - pos))) return false;
                places.back().pos = end;
                continue;
            }
            // The command word runs to a blank, a tab or the line end.
            std::size_t end = pos + 1;
            while (end < at.size() && !isBlank(at[end]) && at[end] != '\n') ++end;
            const std::string word = UpperCase(at.substr(pos + 1, end - pos - 1));
            if (word != "INCLUDE") {
                message_ = message("Preprocessor Error: Unknown Command: $", word);
                return false;
            }
            while (end < at.size() && isBlank(at[end])) ++end;
            const std::size_t nameStart = end;
            while (end < at.size() && !isBlank(at[end]) && at[end] != '\n') ++end;
            const std::string written(at.substr(nameStart, end - nameStart));
            if (written.empty()) {
                message_ = "Preprocessor Error: INCLUDE without a file name";
                return false;
            }
            // The character that ended the name goes too; the rest of the line
            // stays, now at a line start of its own, read when the file is done.
            places.back().pos = end < at.size() ? end + 1 : end;
            File* file = open(written);
            if (!file) return false;
            places.push_back({file->text, 0});
        }
        return true;
    }

    std::string out_;
    std::string message_;

private:
    // An include file as first found and read. A file included again, from
    // several places or many times over, is neither looked for nor read
    // again: files that each include the next twice reach millions of
    // include lines within the size cap, and a search of the folders and a
    // read for each would take minutes.
    struct File {
        std::string shown;  // the name as messages show it
        fs::path path;
        std::string identity;  // the canonical path, for the cycle test
        bool read = false;
        std::size_t bytes = 0;  // its size as read
        std::string text;       // LF line ends, ending with one
    };

    std::string tooLarge(const std::string& shown) const {
        return message(message("Preprocessor Error: Source larger than $ in INCLUDE file: $",
                               sizeText(maxSize_)),
                       shown);
    }

    bool append(std::string_view piece) {
        if (out_.size() + piece.size() > maxSize_) {
            // Named after the file being expanded; the editor's own text has no name.
            message_ = stack_.empty()
                           ? message("Preprocessor Error: Source larger than $", sizeText(maxSize_))
                           : tooLarge(stack_.back()->shown);
            return false;
        }
        out_ += piece;
        return true;
    }

    // Finds and reads the file an include line names and enters it on the
    // stack of open files; nullptr with message_ set when it cannot be
    // included.
    File* open(const std::string& written) {
        auto it = files_.find(written);
        if (it == files_.end()) {
            const std::string shown = UpperCase(written);
            const std::optional<fs::path> path = resolve(written, folder_);
            if (!path) {
                message_ = message("Preprocessor Error: Can't find INCLUDE file: $", shown);
                return nullptr;
            }
            std::error_code ec;
            fs::path identity = fs::weakly_canonical(*path, ec);
            if (ec) identity = *path;
            File file;
            file.shown = shown;
            file.path = *path;
            file.identity = identity.string();
            it = files_.emplace(written, std::move(file)).first;
        }
        File& file = it->second;  // map nodes stay put while more are added
        const std::string& shown = file.shown;
        if (open_.contains(file.identity)) {
            message_ = message("Preprocessor Error: INCLUDE file includes itself: $", shown);
            return nullptr;
        }
        const std::size_t room = maxSize_ - std::min(maxSize_, out_.size());
        if (!file.read) {
            std::string error;
            // Never more than the room left, so a huge file is not read whole.
            const auto bytes = ReadFileStart(file.path, room + 1, &error);
            if (!bytes) {
                message_ = message("Preprocessor Error: Can't read INCLUDE file: $",
                                   shown + " (" + error + ")");
                return nullptr;
            }
            file.bytes = bytes->size();
            file.text = NormaliseLineEnds(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
            // Its last statement must not join the line after the include.
            if (file.text.empty() || file.text.back() != '\n') file.text += '\n';
            file.read = true;
        }
        if (file.bytes > room) {
            message_ = tooLarge(shown);
            return nullptr;
        }
        stack_.push_back(&file);
        open_.insert(file.identity);
        return &file;
    }

    fs::path folder_;
    std::size_t maxSize_;
    std::vector<const File*> stack_;               // the files being expanded, the innermost last
    std::unordered_set<std::string> open_;         // their identities
    std::unordered_map<std::string, File> files_;  // by the name as written
};

}  // namespace

std::string NormaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

PreprocessResult PreprocessSource(std::string_view editorText, const fs::path& folder,
                                  std::size_t maxSize) {
    PreprocessResult result;
    // A line end always follows the text, even after a final one.
    const std::string text = NormaliseLineEnds(editorText) + '\n';
    Expander expander(folder, maxSize);
    if (!expander.expand(text)) {
        result.message = std::move(expander.message_);
        return result;
    }
    result.ok = true;
    result.text = std::move(expander.out_);
    return result;
}

}  // namespace corvalis
