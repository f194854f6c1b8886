/*
 * Turns presses into changes of the stored choices and redraws the rows from them. Change writes
 * through the class that owns each choice, and Refresh reads the values back, so the panel keeps
 * no copy of a setting that could drift. What it does keep is the status message, whether it is
 * subscribed to outside changes, and one background reminder job with the value it was started
 * for. Open subscribes and Close unsubscribes; Update collects the finished job, and OnDestroy
 * does both clean-ups.
 */
#include "game/settings/SettingsPanel.h"

#include "engine/core/Background.h"
#include "engine/core/FileExchange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/audio/MusicButton.h"
#include "game/audio/SoundManager.h"
#include "game/core/PlayerSettings.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/ProgressTransfer.h"
#include "game/services/LocalizationManager.h"
#include "game/services/StringExtensions.h"
#include "game/services/analytics/AnalyticsConsent.h"
#include "game/services/localisation/LanguageManager.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/SpriteLibrary.h"

#include <algorithm>
#include <sstream>

namespace rivulet::game {
namespace {

using StringExtensions::Localize;

constexpr const char* kProgressFileName = "rivulet-progress.json";

// What the progress transfer said, as one line for the log.
std::string LineOf(const std::ostringstream& said) {
    std::string line = said.str();
    // Drops one final newline; any inside the text stay.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// With no SoundManager instance the static flag is flipped directly, so the switch works either
// way.
void SwitchSound() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->SoundOnOff();
    else
        SoundManager::SetSoundOn(!SoundManager::soundOn());
    // The menu's own sound button shows the same switch.
    for (MusicButton* button : engine::World::Current().FindObjectsOfType<MusicButton>())
        button->UpdateState();
}

void SwitchMusic() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->MusicOnOff();
    else
        SoundManager::SetMusicOn(!SoundManager::musicOn());
}

} // namespace

// ---- what the player does ----

void SettingsPanel::Open() {
    // A message left from the last visit must not greet the player again.
    status_.clear();
    gameObject->SetActive(true);
    Listen(true);
    Refresh();
}

void SettingsPanel::Close() {
    Listen(false);
    gameObject->SetActive(false);
}

bool SettingsPanel::IsOpen() const {
    return gameObject->ActiveSelf();
}

void SettingsPanel::OpenCloudSaves() {
    Close();
    if (CloudSavesPanel* panel = cloudSaves.get()) panel->Open();
}

// Does nothing where the platform has no file exchange. A non-zero result from Export means there
// is no file to offer: the detail goes to the log, and the player sees a short translated message.
void SettingsPanel::ExportProgress() {
    engine::FileExchange* exchange = engine::FileExchange::Current();
    if (!exchange) return;
    std::ostringstream json, problem;
    if (ProgressTransfer::Export(json, problem) != 0) {
        engine::Log::Warning("Export progress: " + LineOf(problem));
        return Say("SettingExportNone");
    }
    exchange->Offer(kProgressFileName, "application/json", json.str());
    engine::Log::Info(std::string("Export progress: offered as ") + kProgressFileName);
    // Clears a message left by an earlier attempt and redraws.
    Say("");
}

void SettingsPanel::ImportProgress() {
    engine::FileExchange* exchange = engine::FileExchange::Current();
    if (!exchange) return;
    // The file may be picked after this panel is gone, so the callback holds a Ref and checks it
    // before speaking. The import and its log line do not depend on the panel.
    const engine::Ref<SettingsPanel> self = this;
    exchange->Choose(".json,application/json", JsonHelper::kMaxJsonBytes,
                     [self](const std::string& name, const std::string& bytes) {
                         std::ostringstream said;
                         const int outcome = ProgressTransfer::ImportIntoRunningGame(bytes, name, said);
                         engine::Log::Info("Import progress: " + LineOf(said));
                         if (SettingsPanel* panel = self.get())
                             panel->Say(outcome == 0   ? "SettingImportDone"
                                        : outcome == 1 ? "SettingImportNotProgress"
                                                       : "SettingImportFailed");
                     });
}

void SettingsPanel::Say(const std::string& key) {
    // An empty key means no message and skips the lookup. The text is kept in status_ because
    // Refresh rewrites the status label each time.
    status_ = key.empty() ? std::string() : Localize(key);
    Refresh();
}

std::vector<std::string> SettingsPanel::LanguageChoices() {
    std::vector<std::string> choices{""};
    for (const std::string& code : LanguageManager::Instance().GetSupportedLanguages())
        choices.push_back(code);
    return choices;
}

void SettingsPanel::Change(Choice choice) {
    // Any message belongs to the previous action, so a new press removes it, whichever row was
    // pressed.
    status_.clear();
    switch (choice) {
    case Choice::Sound:
        SwitchSound();
        break;
    case Choice::Music:
        SwitchMusic();
        break;
    case Choice::Language: {
        const std::vector<std::string> choices = LanguageChoices();
        const auto at = std::find(choices.begin(), choices.end(), LocalizationManager::ChosenLanguage());
        // Steps forward and wraps. With the choices "", "de", "en": "" at 0 gives 1, "de"; "en" at
        // 2 gives 3 % 3 = 0, back to the device's language. A stored code that is not in the list
        // also goes to 0.
        const size_t next =
            at == choices.end() ? 0 : static_cast<size_t>(at - choices.begin() + 1) % choices.size();
        LocalizationManager::ChooseLanguage(choices[next]);
        break;
    }
    case Choice::Fullscreen:
        PlayerSettings::SetFullscreen(!PlayerSettings::Fullscreen());
        break;
    case Choice::ReducedMotion:
        PlayerSettings::SetReducedMotion(!PlayerSettings::ReducedMotion());
        break;
    case Choice::ColourSafe:
        PlayerSettings::SetColourBlindSafe(!PlayerSettings::ColourBlindSafe());
        break;
    case Choice::Analytics:
        AnalyticsConsent::Set(!AnalyticsConsent::Given());
        break;
    case Choice::Reminders:
        // A press during a running job is ignored, since reminderJob_ and reminderWanted_ have
        // room for one job.
        if (!RemindersBusy()) ChooseReminders(!ReminderTimer::OptedIn());
        break;
    }
    Refresh();
}

// Asks the owner of each setting, so the answer also reflects changes made outside the panel.
bool SettingsPanel::IsOn(Choice choice) {
    switch (choice) {
    case Choice::Sound:
        return SoundManager::soundOn();
    case Choice::Music:
        return SoundManager::musicOn();
    case Choice::Language:
        return !LocalizationManager::ChosenLanguage().empty();
    case Choice::Fullscreen:
        return PlayerSettings::Fullscreen();
    case Choice::ReducedMotion:
        return PlayerSettings::ReducedMotion();
    case Choice::ColourSafe:
        return PlayerSettings::ColourBlindSafe();
    case Choice::Analytics:
        return AnalyticsConsent::Given();
    case Choice::Reminders:
        return ReminderTimer::OptedIn();
    }
    // Reached only with a value outside the enum; every named choice returns above.
    return false;
}

// ---- reminders, beside the frame loop ----

void SettingsPanel::ChooseReminders(bool optIn) {
    // The setup is resolved here, before the job starts, and the job captures copies, so the
    // background work does not touch the panel.
    const ReminderTimer::Setup setup = reminderSetup ? reminderSetup() : ReminderTimer::ForThisGame();
    // Kept until the job ends: the row shows it meanwhile, and FinishReminders records the outcome
    // against it.
    reminderWanted_ = optIn;
    // systemctl answers in its own time; the menu keeps running meanwhile.
    reminderJob_ = engine::RunInBackground([optIn, setup] { return ReminderTimer::Apply(optIn, setup); });
}

void SettingsPanel::FinishReminders() {
    // Waits if the job is still running. It also leaves the future invalid, which turns
    // RemindersBusy false, so the Refresh at the end shows the real value instead of "…".
    const engine::Result<std::string> outcome = reminderJob_.get();
    // Recorded on failure too, with the success flag telling the two apart.
    ReminderTimer::Record(reminderWanted_, static_cast<bool>(outcome));
    if (outcome) {
        engine::Log::Info(outcome.value());
    } else {
        engine::Log::Warning("Reminders: " + outcome.error().message);
        status_ = Localize("SettingRemindersFailed");
    }
    Refresh();
}

void SettingsPanel::Update() {
    // Asks whether the job is finished first, because collecting it early would block the frame.
    if (RemindersBusy() && engine::IsFinished(reminderJob_)) FinishReminders();
}

// ---- the rows ----

std::string SettingsPanel::LanguageText() const {
    const LanguageManager& languages = LanguageManager::Instance();
    const std::string chosen = LocalizationManager::ChosenLanguage();
    // Looked up in the chosen language itself, so each language appears under its own name
    // whatever the menu's language is.
    if (!chosen.empty()) return languages.GetTextValueIn(chosen, "LanguageName");
    const std::string device =
        languages.GetTextValueIn(LocalizationManager::DeviceLanguage(), "LanguageName");
    std::string text = Localize("SettingLanguageDevice");
    const size_t slot = text.find("{}");
    // The device language's name fills the slot: "Device ({})" with "English" becomes "Device
    // (English)". A translation without a slot is shown as it is.
    if (slot != std::string::npos) text.replace(slot, 2, device);
    return text;
}

void SettingsPanel::ShowRow(Choice choice, const std::string& text, bool on) {
    // The enum value is the row's index, so reordering Choice means reordering the scene builder's
    // rows too. A choice beyond the end of `rows` is skipped, which lets a scene leave out the
    // last ones.
    const size_t index = static_cast<size_t>(choice);
    if (index >= rows.size()) return;
    Row& row = rows[index];
    if (engine::UiImage* face = row.face.get())
        face->SetSprite(SpriteLibrary::Get(on ? "ui_pill_primary" : "ui_pill"));
    if (engine::UiText* value = row.value.get()) {
        value->text = text;
        value->color = on ? MenuArt::kCream : MenuArt::kInk;
    }
}

void SettingsPanel::Refresh() {
    // Language is missing here because it shows a name instead of on or off; a new switch has to
    // be added to this list to be drawn.
    constexpr Choice kSwitches[] = {Choice::Sound,         Choice::Music,      Choice::Fullscreen,
                                    Choice::ReducedMotion, Choice::ColourSafe, Choice::Analytics,
                                    Choice::Reminders};
    const std::string on = Localize("SettingOn");
    const std::string off = Localize("SettingOff");
    for (const Choice choice : kSwitches) {
        const bool isOn = IsOn(choice);
        ShowRow(choice, isOn ? on : off, isOn);
    }
    // Must follow the loop, which has just drawn this row from the recorded opt-in. While the job
    // runs, the row shows "…" on the face of the value being set up.
    if (RemindersBusy()) ShowRow(Choice::Reminders, "…", reminderWanted_);
    // The language row is a chooser, not a switch: always the plain face.
    ShowRow(Choice::Language, LanguageText(), false);
    if (engine::UiText* status = statusText.get()) status->text = status_;
    gameObject->GetWorld().MarkVisualChange();
}

// ---- lifecycle ----

void SettingsPanel::Listen(bool listen) {
    // Makes repeated calls harmless: opening twice subscribes once, and OnDestroy after Close does
    // not unsubscribe again.
    if (listen == listening_) return;
    listening_ = listen;
    if (listen) {
        LanguageManager::Instance().OnChangeLanguage.Subscribe(this, &SettingsPanel::OnLanguageChanged);
        PlayerSettings::Changed().Subscribe(this, &SettingsPanel::OnSettingsChanged);
        return;
    }
    // The language manager may already be gone when the panel is destroyed; then there is no event
    // to leave.
    if (LanguageManager::HasInstance())
        LanguageManager::Instance().OnChangeLanguage.Unsubscribe(this, &SettingsPanel::OnLanguageChanged);
    PlayerSettings::Changed().Unsubscribe(this, &SettingsPanel::OnSettingsChanged);
}

void SettingsPanel::OnLanguageChanged(LanguageManager*) {
    Refresh();
}

void SettingsPanel::OnSettingsChanged() {
    Refresh();
}

// Destroying the panel during a reminder job waits for that job, since FinishReminders collects
// its result.
void SettingsPanel::OnDestroy() {
    Listen(false);
    // A timer being set up still gets its answer recorded.
    if (RemindersBusy()) FinishReminders();
}

} // namespace rivulet::game
