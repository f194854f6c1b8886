#pragma once
// The cloud-saves panel over the menu: where the progress is synced to (or that it stays on
// this computer), when it last synced, a conflict or failure of the latest sync, and the
// folder chooser with which the player signs in: walk to a folder that a sync client keeps
// (the list shows subfolders a page at a time), then use it. "This computer only" signs out.
//
// The scene builder makes the texts and buttons and hands them here; the panel fills them
// and answers the buttons.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/progress/FolderBrowser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::engine {
class UiButton;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class CloudSavesPanel : public engine::Behaviour {
public:
    // ---- set by the scene builder ----
    engine::Ref<engine::UiText> stateText;
    engine::Ref<engine::UiText> lastSyncText;
    engine::Ref<engine::UiText> attentionText;
    engine::Ref<engine::UiText> folderText;
    engine::Ref<engine::UiText> pageText;
    // The rows of the folder list: a button and its label each, FolderBrowser::kPerPage.
    std::vector<engine::Ref<engine::UiButton>> rows;
    std::vector<engine::Ref<engine::UiText>> rowLabels;

    // ---- what the player does ----
    // Shows the panel, looking at the chosen folder (or home).
    void Open();
    void Close();
    bool IsOpen() const;
    // Into the folder of row `row` on this page.
    void EnterRow(int row);
    void Up();
    void Home();
    void NextPage();
    void PreviousPage();
    // Signs in with the folder being looked at.
    void UseThisFolder();
    // Signs out: the progress stays on this computer.
    void ThisComputerOnly();
    void SyncNow();

    const FolderBrowser* Browser() const { return browser_.get(); }
    // Fills every text from the cloud save's state and the chooser.
    void Refresh();

    // "2027-03-01 14:02" in local time.
    static std::string LocalTime(int64_t unixMs);
    // The last `characters` of `path`'s text, with an ellipsis in front when cut.
    static std::string Shortened(const std::string& path, size_t characters);

protected:
    void OnDestroy() override;

private:
    void Listen(bool listen);
    void ShowFolderList();

    std::unique_ptr<FolderBrowser> browser_;
    // What the player's last choice came to; cleared by the next sync's own news.
    std::string feedback_;
    bool listening_ = false;
};

} // namespace rivulet::game
