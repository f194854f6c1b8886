// The browser's stand-ins for the game's services that need a desktop. Each keeps the
// service's interface, so the game's code is the same in a page, and says once in the log
// (the browser's console) why the service is off there and what serves instead.

#include "engine/core/Log.h"
#include "game/design/DesignRoomPanel.h"
#include "game/services/config/CurlHttpClient.h"
#include "game/services/crash/CrashReporter.h"
#include "game/services/notifications/ReminderTimer.h"
#include "game/services/saved_games/FolderSavedGames.h"

#include <map>

namespace rivulet::game {

// ---- remote configuration: a page fetches nothing from other sites ----

CurlHttpClient::CurlHttpClient() {
    engine::Log::Info("Remote configuration: off in the browser (the page fetches nothing from other "
                      "sites); the built-in and cached settings apply");
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Get(const std::string& url, float, Done done) {
    HttpResponse response;
    response.error = "the browser build fetches nothing (" + url + ")";
    done(std::move(response));
}

// Which URLs a configuration may name is the same rule as on the desktop: a good file stays
// good when it moves between the two.
bool CurlHttpClient::IsSupportedUrl(const std::string& url) {
    for (const std::string_view scheme : {"http://", "https://", "file://"})
        if (url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0) return true;
    return false;
}

// ---- cloud saves: there is no folder a sync client keeps; export and import serve ----

namespace {

constexpr const char* kNoCloud = "cloud saves are off in the browser: there is no folder a sync client keeps "
                                 "(the settings' Progress file row exports and imports it instead)";

} // namespace

FolderSavedGames::FolderSavedGames(Options) {
    engine::Log::Info(std::string("Cloud saves: ") + kNoCloud);
}

FolderSavedGames::~FolderSavedGames() = default;

std::filesystem::path FolderSavedGames::ConfiguredFolder() {
    return {};
}
void FolderSavedGames::SetConfiguredFolder(std::filesystem::path) {}
void FolderSavedGames::ForgetSeenVersions() {}
std::filesystem::path FolderSavedGames::DefaultDeviceFolder() {
    return {};
}
std::string FolderSavedGames::DefaultDeviceName() {
    return "browser";
}

void FolderSavedGames::Authenticate(AuthenticateCallback done) {
    done(false);
}

bool FolderSavedGames::IsAuthenticated() const {
    return false;
}

void FolderSavedGames::OpenWithManualConflictResolution(const std::string&, ConflictCallback,
                                                        OpenCallback onOpened) {
    onOpened(SavedGameStatus::AuthenticationError, SavedGameMetadata{});
}

void FolderSavedGames::ReadBinaryData(const SavedGameMetadata&, ReadCallback done) {
    done(SavedGameStatus::AuthenticationError, "");
}

void FolderSavedGames::CommitUpdate(const SavedGameMetadata& game, std::string, CommitCallback done) {
    done(SavedGameStatus::AuthenticationError, game);
}

// ---- crash reports: the console gets the annotations ----

namespace CrashReporter {
namespace {

std::map<std::string, std::string, std::less<>>& Annotations() {
    static std::map<std::string, std::string, std::less<>> annotations;
    return annotations;
}

} // namespace

std::filesystem::path DefaultFolder() {
    return {};
}

bool Install(const std::filesystem::path&) {
    engine::Log::Info(
        "Crash reports: none are kept in the browser (a page has no signal handlers); the "
        "console shows the annotations as they change, and the browser's own report of a fault");
    return true;
}

void Uninstall() {}

bool IsInstalled() {
    return true;
}

void SetAnnotation(std::string_view key, std::string_view value) {
    auto& annotations = Annotations();
    const std::string cut(value.substr(0, kMaxValueLength));
    const auto found = annotations.find(key);
    if (found != annotations.end() && found->second == cut) return;
    annotations[std::string(key.substr(0, kMaxKeyLength))] = cut;
    engine::Log::Info("Crash annotation " + std::string(key) + " = " + cut);
}

std::optional<std::string> Annotation(std::string_view key) {
    const auto found = Annotations().find(key);
    if (found == Annotations().end()) return std::nullopt;
    return found->second;
}

std::vector<std::filesystem::path> AnnounceNewReports(const std::filesystem::path&) {
    return {};
}

} // namespace CrashReporter

// ---- reminders: a page cannot post a notification while it is closed ----

namespace ReminderTimer {
namespace {

constexpr const char* kNoReminders = "reminders are off in the browser: a page cannot post a notification "
                                     "while it is closed";

} // namespace

bool OptedIn() {
    return false;
}

Systemctl RealSystemctl() {
    return [](const std::vector<std::string>&) { return false; };
}

std::filesystem::path UserUnitFolder() {
    return {};
}

Setup ForThisGame() {
    return Setup{};
}

engine::Result<std::string> Apply(bool, const Setup&) {
    return engine::Error{kNoReminders};
}

engine::Result<std::string> Choose(bool optIn, const Setup& setup) {
    return Apply(optIn, setup);
}

void Record(bool, bool) {}

void Refresh(const Setup&) {}

} // namespace ReminderTimer

// ---- the design room: its tool panel needs Dear ImGui, built for the desktop only ----

void DesignRoomPanel::OnEnable() {
    engine::Log::Warning("Design room: off in the browser (its tool panel needs Dear ImGui, which Debian "
                         "builds for the desktop only); the board shows without its tools");
}

void DesignRoomPanel::OnDisable() {}

} // namespace rivulet::game
