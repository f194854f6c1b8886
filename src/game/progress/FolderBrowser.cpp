/*
 * Walks the folder tree for a chooser, keeping one current folder, its sorted subfolder names and
 * a page number. The constructor, Enter and Up all go through GoTo, which settles on a folder,
 * returns to the first page and has List read the names anew. PageEntries cuts the page out of
 * that stored list, so turning pages does not read the disk.
 */
#include "game/progress/FolderBrowser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rivulet::game {
namespace fs = std::filesystem;
namespace {

// A folder with tens of thousands of entries is not where saved games go; listing stops.
constexpr size_t kMostEntries = 2000;

std::string Folded(const std::string& name) {
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

} // namespace

FolderBrowser::FolderBrowser(fs::path start) {
    GoTo(std::move(start));
}

fs::path FolderBrowser::Home() {
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? fs::path(home) : fs::path("/");
}

void FolderBrowser::GoTo(fs::path folder) {
    folder = folder.is_absolute() ? folder.lexically_normal() : Home();
    std::error_code error;
    // If only /home/a exists, /home/a/gone/x climbs two steps and ends at /home/a. The root test
    // ends the climb even when the root itself cannot be examined.
    while (!fs::is_directory(folder, error) && folder != folder.root_path())
        folder = folder.parent_path();
    current_ = folder;
    page_ = 0;
    List();
}

void FolderBrowser::List() {
    entries_.clear();
    problem_.clear();
    std::error_code error;
    fs::directory_iterator it(current_, fs::directory_options::skip_permission_denied, error);
    if (error) {
        problem_ = error.message();
        return;
    }
    for (; it != fs::directory_iterator() && entries_.size() < kMostEntries; it.increment(error)) {
        if (error) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // A separate error code, so that an entry whose kind cannot be read is left out without
        // ending the loop through `error`.
        std::error_code kind;
        if (it->is_directory(kind)) entries_.push_back(name);
    }
    std::sort(entries_.begin(), entries_.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = Folded(a), fb = Folded(b);
        // Names that differ only in case, such as Docs and docs, fall back to byte order, which
        // keeps their order the same at every listing.
        return fa != fb ? fa < fb : a < b;
    });
}

// Rounds up: 17 names give (17 + 7) / 8 = 3 pages. An empty folder still has one page, so page 0
// is always valid.
int FolderBrowser::PageCount() const {
    return std::max(1, (static_cast<int>(entries_.size()) + kPerPage - 1) / kPerPage);
}

std::vector<std::string> FolderBrowser::PageEntries() const {
    const size_t first = static_cast<size_t>(page_ * kPerPage);
    if (first >= entries_.size()) return {};
    const size_t last = std::min(entries_.size(), first + kPerPage);
    return {entries_.begin() + static_cast<std::ptrdiff_t>(first),
            entries_.begin() + static_cast<std::ptrdiff_t>(last)};
}

bool FolderBrowser::NextPage() {
    if (page_ + 1 >= PageCount()) return false;
    ++page_;
    return true;
}

bool FolderBrowser::PreviousPage() {
    if (page_ == 0) return false;
    --page_;
    return true;
}

// Accepting only names on the current page keeps text such as ".." from being joined to the path.
bool FolderBrowser::Enter(const std::string& name) {
    const std::vector<std::string> shown = PageEntries();
    if (std::find(shown.begin(), shown.end(), name) == shown.end()) return false;
    GoTo(current_ / name);
    return true;
}

bool FolderBrowser::Up() {
    if (current_ == current_.root_path()) return false;
    GoTo(current_.parent_path());
    return true;
}

} // namespace rivulet::game
