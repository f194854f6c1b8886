#pragma once
// The folder chooser's walk through the file system: the folder being looked at, its
// subfolders a page at a time (hidden ones left out, sorted without regard to case), and
// the steps a player takes: into a subfolder, up to the parent, home. Only folders are
// listed and nothing in them is opened or run.

#include <filesystem>
#include <string>
#include <vector>

namespace rivulet::game {

class FolderBrowser {
public:
    static constexpr int kPerPage = 8;

    // Starts at `start`, or at the nearest folder above it that exists.
    explicit FolderBrowser(std::filesystem::path start);

    const std::filesystem::path& Current() const { return current_; }
    // Empty when the folder could be listed; otherwise why not.
    const std::string& Problem() const { return problem_; }

    int Page() const { return page_; }
    int PageCount() const;
    // The names of this page's subfolders.
    std::vector<std::string> PageEntries() const;
    bool NextPage();
    bool PreviousPage();

    // Into the subfolder named so on this page; false for a name not listed.
    bool Enter(const std::string& name);
    bool Up();
    void GoTo(std::filesystem::path folder);

    // $HOME, else the root.
    static std::filesystem::path Home();

private:
    void List();

    std::filesystem::path current_;
    std::vector<std::string> entries_;
    std::string problem_;
    int page_ = 0;
};

} // namespace rivulet::game
