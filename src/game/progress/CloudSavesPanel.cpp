/*
 * Shows the state of the cloud copy beside a paged folder browser, and passes the player's choices
 * to the cloud script. Open makes the browser, activates the object and subscribes to status
 * changes; Close undoes the last two. Refresh redraws the status lines and ends in ShowFolderList,
 * which the browsing steps call alone because they change no status. A message in feedback_ hides
 * the status's own trouble until a later action replaces or clears it.
 */
#include "game/progress/CloudSavesPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/progress/PlayGamesScript.h"
#include "game/services/StringExtensions.h"

#include <ctime>

namespace rivulet::game {
namespace {

// The key's text with `value` in place of its "{}".
std::string Filled(const std::string& key, const std::string& value) {
    std::string text = StringExtensions::Localize(key);
    // Only the first "{}" is replaced; a text without one comes back as it is and the value is
    // dropped.
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

void SetText(engine::UiText* text, const std::string& value) {
    if (text) text->text = value;
}

// Folder names as lines of the list and the path line: long ones keep their ends.
constexpr size_t kRowCharacters = 26;
constexpr size_t kPathCharacters = 52;

std::string TroubleText(const PlayGamesScript::Status& status) {
    using Trouble = PlayGamesScript::Trouble;
    // A conflict may carry no device name, so a general phrase fills the gap in the sentence.
    const std::string other =
        status.otherDevice.empty() ? StringExtensions::Localize("CloudAnotherDevice") : status.otherDevice;
    switch (status.trouble) {
    case Trouble::None:
        return {};
    case Trouble::Conflict:
        return Filled(status.keptThisDevice ? "CloudConflictKeptThis" : "CloudConflictKeptOther", other);
    case Trouble::ConflictPending:
        return StringExtensions::Localize("CloudConflictPending");
    case Trouble::Unreachable:
        return StringExtensions::Localize("CloudUnreachableNow");
    case Trouble::Failed:
        return Filled("CloudFailed", status.detail);
    }
    return {};
}

} // namespace

std::string CloudSavesPanel::LocalTime(int64_t unixMs) {
    // The text stops at minutes, so the milliseconds lost in the division would not show.
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string CloudSavesPanel::Shortened(const std::string& path, size_t characters) {
    // Counted in UTF-8 code points, so a name is never cut inside a letter.
    std::vector<size_t> starts;
    // Continuation bytes in UTF-8 have the form 10xxxxxx, so the mask turns them into 0x80 and
    // they are passed over. A two-byte letter thus adds one start.
    for (size_t i = 0; i < path.size(); ++i)
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() <= characters) return path;
    // The ellipsis takes one place. With 60 characters and a limit of 52, the cut is at start 60 -
    // 51 = 9 and the last 51 characters follow. The limit must be at least 2, or the index runs
    // past the end of starts.
    return "…" + path.substr(starts[starts.size() - (characters - 1)]);
}

void CloudSavesPanel::Open() {
    const std::optional<std::filesystem::path> chosen = PlayGamesScript::ChosenFolder();
    // A new browser at each opening starts from the chosen folder, or from home, and not from
    // where the player last wandered.
    browser_ = std::make_unique<FolderBrowser>(chosen.value_or(FolderBrowser::Home()));
    feedback_.clear();
    gameObject->SetActive(true);
    Listen(true);
    Refresh();
}

void CloudSavesPanel::Close() {
    Listen(false);
    gameObject->SetActive(false);
}

bool CloudSavesPanel::IsOpen() const {
    return gameObject->ActiveSelf();
}

void CloudSavesPanel::OnDestroy() {
    Listen(false);
}

void CloudSavesPanel::Listen(bool listen) {
    PlayGamesScript* cloud = PlayGamesScript::Instance();
    // Repeating a request does nothing, so opening twice subscribes once and destruction after
    // Close is harmless. Without a cloud script listening_ keeps its value, so a later call can
    // still subscribe.
    if (!cloud || listen == listening_) return;
    if (listen)
        cloud->StatusChangedEvent.Subscribe(this, &CloudSavesPanel::Refresh);
    else
        cloud->StatusChangedEvent.Unsubscribe(this, &CloudSavesPanel::Refresh);
    listening_ = listen;
}

void CloudSavesPanel::EnterRow(int row) {
    if (!browser_ || row < 0) return;
    // Rows are numbered within the page on show, so the index is matched against that page's
    // entries; a row beyond them is ignored.
    const std::vector<std::string> entries = browser_->PageEntries();
    if (static_cast<size_t>(row) >= entries.size()) return;
    browser_->Enter(entries[static_cast<size_t>(row)]);
    ShowFolderList();
}

void CloudSavesPanel::Up() {
    if (browser_ && browser_->Up()) ShowFolderList();
}

void CloudSavesPanel::Home() {
    if (!browser_) return;
    browser_->GoTo(FolderBrowser::Home());
    ShowFolderList();
}

void CloudSavesPanel::NextPage() {
    if (browser_ && browser_->NextPage()) ShowFolderList();
}

void CloudSavesPanel::PreviousPage() {
    if (browser_ && browser_->PreviousPage()) ShowFolderList();
}

void CloudSavesPanel::UseThisFolder() {
    PlayGamesScript* cloud = PlayGamesScript::Instance();
    if (!cloud || !browser_) return;
    const engine::Result<bool> chosen = cloud->ChooseFolder(browser_->Current());
    // Success clears an older refusal, which lets the status's own trouble show again.
    feedback_ = chosen ? std::string() : Filled("CloudRefused", chosen.error().message);
    Refresh();
}

void CloudSavesPanel::ThisComputerOnly() {
    PlayGamesScript* cloud = PlayGamesScript::Instance();
    if (!cloud) return;
    // The empty path is how this choice asks for no cloud folder.
    const engine::Result<bool> done = cloud->ChooseFolder({});
    feedback_ = done ? std::string() : done.error().message;
    Refresh();
}

void CloudSavesPanel::SyncNow() {
    // Cleared first, so an old refusal does not cover what this round reports.
    feedback_.clear();
    if (PlayGamesScript* cloud = PlayGamesScript::Instance()) cloud->StartGPGSInit();
    Refresh();
}

void CloudSavesPanel::Refresh() {
    const PlayGamesScript* cloud = PlayGamesScript::Instance();
    const std::optional<std::filesystem::path> chosen = PlayGamesScript::ChosenFolder();
    // A default status stands in when there is no cloud script, so the lines below need no null
    // tests.
    const PlayGamesScript::Status status = cloud ? cloud->SyncStatus() : PlayGamesScript::Status{};
    // "CloudUnreachable" needs both a missing sign-in and an earlier sync: a chosen folder whose
    // last sync is 0 still gets "CloudSyncedWith" while signed out.
    if (!chosen)
        SetText(stateText.get(), StringExtensions::Localize("CloudLocalOnly"));
    else
        SetText(stateText.get(),
                Filled(status.signedIn || status.lastSyncUnixMs == 0 ? "CloudSyncedWith" : "CloudUnreachable",
                       Shortened(chosen->string(), kPathCharacters)));
    SetText(lastSyncText.get(), status.lastSyncUnixMs > 0
                                    ? Filled("CloudLastSync", LocalTime(status.lastSyncUnixMs))
                                    : StringExtensions::Localize("CloudNeverSynced"));
    SetText(attentionText.get(), !feedback_.empty() ? feedback_ : TroubleText(status));
    ShowFolderList();
}

void CloudSavesPanel::ShowFolderList() {
    if (!browser_) return;
    SetText(folderText.get(), Shortened(browser_->Current().string(), kPathCharacters));
    const std::vector<std::string> entries = browser_->PageEntries();
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::UiButton* row = rows[i].get();
        // Skipping a missing button does not shift the others, so a row's index stays the entry
        // index that EnterRow expects. With 3 entries and 6 rows, rows 3 to 5 are deactivated.
        if (!row) continue;
        const bool used = i < entries.size();
        row->gameObject->SetActive(used);
        if (used && i < rowLabels.size()) SetText(rowLabels[i].get(), Shortened(entries[i], kRowCharacters));
    }
    // One line serves three messages, and an unreadable folder comes first so that it is not
    // reported as merely having no folders. Page() counts from zero, so the first of 3 pages reads
    // "1 / 3"; a single page leaves the line blank.
    std::string page;
    if (!browser_->Problem().empty())
        page = StringExtensions::Localize("CloudUnreadableFolder");
    else if (entries.empty())
        page = StringExtensions::Localize("CloudNoFolders");
    else if (browser_->PageCount() > 1)
        page = std::to_string(browser_->Page() + 1) + " / " + std::to_string(browser_->PageCount());
    SetText(pageText.get(), page);
}

} // namespace rivulet::game
