#pragma once
// The settings panel over the menu: sound and music, the language (the device's, or one the
// player picks), fullscreen, reduced motion, the colour-blind-safe look, and the opt-ins
// for play statistics and reminders; the cloud-saves panel is a row away. Every choice is
// kept at once in the persistent keys, where the game reads it.
//
// Each row is a pill button that shows its value ("On" on coral, "Off" on cream, a
// language's own name) and changes it when pressed: the mouse and the keyboard's focus work
// it alike. Reminders install or remove a systemd user timer, which takes a moment: that
// runs beside the game, and the row shows its result when it is done.
//
// Where the platform hands files to the player (engine::FileExchange: a page's download and
// file picker), a row exports the saved progress as a JSON file and imports one, merged by
// the cloud rule; there it takes the cloud-saves row's place, which such a platform lacks.
//
// The scene builder makes the rows and hands them here; the panel fills them and answers
// them.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "game/services/notifications/ReminderTimer.h"

#include <functional>
#include <future>
#include <optional>
#include <string>

namespace rivulet::engine {
class UiButton;
class UiImage;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class CloudSavesPanel;
class LanguageManager;

class SettingsPanel : public engine::Behaviour {
public:
    enum class Choice { Sound, Music, Language, Fullscreen, ReducedMotion, ColourSafe, Analytics, Reminders };

    // ---- set by the scene builder ----
    struct Row {
        engine::Ref<engine::UiButton> button;
        engine::Ref<engine::UiImage> face;
        engine::Ref<engine::UiText> value;
    };
    // One per Choice, in Choice order.
    std::vector<Row> rows;
    // Says what went wrong with the last choice (reminders that could not be set up).
    engine::Ref<engine::UiText> statusText;
    // Opened by the cloud-saves row; the row shows only with it.
    engine::Ref<CloudSavesPanel> cloudSaves;
    // Where the reminder timer goes; this game's own when not set (tests give their own).
    std::function<ReminderTimer::Setup()> reminderSetup;

    // ---- what the player does ----
    void Open();
    void Close();
    bool IsOpen() const;
    // Changes a choice: switches it, or for the language takes the next one (the device's
    // first, then every shipped language by its code).
    void Change(Choice choice);
    // Closes this panel and opens the cloud-saves panel.
    void OpenCloudSaves();
    // Offers the saved progress as a file (FileExchange); the status says when there is none.
    void ExportProgress();
    // Asks for a progress file and merges it into the running game; the status says how it went.
    void ImportProgress();

    // Whether a choice is on now (the language: whether one is chosen over the device's).
    static bool IsOn(Choice choice);
    // The languages Change steps through: "" (the device's), then the shipped codes.
    static std::vector<std::string> LanguageChoices();
    // Fills every row from the stored choices.
    void Refresh();
    // Whether the reminder timer is still being set up.
    bool RemindersBusy() const { return reminderJob_.valid(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Listen(bool listen);
    void OnLanguageChanged(LanguageManager*);
    // A switch changed elsewhere (F11, the browser leaving full screen) shows at once.
    void OnSettingsChanged();
    void ChooseReminders(bool optIn);
    void FinishReminders();
    void Say(const std::string& key);
    void ShowRow(Choice choice, const std::string& text, bool on);
    std::string LanguageText() const;

    std::future<engine::Result<std::string>> reminderJob_;
    bool reminderWanted_ = false;
    std::string status_;
    bool listening_ = false;
};

} // namespace rivulet::game
