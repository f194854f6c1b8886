/*
 * Stands between the game and a replaceable notification service, which is made on first use if
 * none was set. Enabling subscribes to the service's arrivals, and Update polls it at intervals
 * once Initialize has registered a channel. Initialize must also come before
 * ClearAllNotifications, which otherwise returns an error.
 */
#include "game/services/NotificationManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/notifications/ReminderSchedule.h"
#include "game/services/notifications/ScheduledNotifications.h"

namespace rivulet::game {

void NotificationManager::SetService(std::shared_ptr<NotificationService> service) {
    // Remembered first because OnDisable clears the flag. The old service must be unsubscribed
    // before it is replaced; the new one is then subscribed only if the old one was.
    const bool listening = listening_;
    if (listening) OnDisable();
    service_ = std::move(service);
    if (listening) OnEnable();
}

NotificationService* NotificationManager::Service() {
    if (!service_) service_ = std::make_shared<ScheduledNotifications>(ReminderSchedule::DefaultPath());
    return service_.get();
}

void NotificationManager::OnEnable() {
    Service()->NotificationReceived.Subscribe(this, &NotificationManager::OnNotificationReceived);
    listening_ = true;
}

void NotificationManager::OnDisable() {
    if (service_ && listening_)
        service_->NotificationReceived.Unsubscribe(this, &NotificationManager::OnNotificationReceived);
    listening_ = false;
}

void NotificationManager::Update() {
    // Unscaled time keeps the countdown going when game time is slowed or stopped. It starts at 0,
    // so the first update ends it at once.
    untilPoll_ -= gameObject->GetWorld().time.unscaledDeltaTime;
    if (untilPoll_ > 0.0f) return;
    // Starting a full period again means that a very long frame causes one poll, not several. The
    // countdown also runs before Initialize, so the first poll can come up to 60 seconds after it.
    untilPoll_ = kPollSeconds;
    if (initialized) Service()->Poll(std::chrono::system_clock::now());
}

void NotificationManager::Initialize(const NotificationChannel& channel) {
    Service()->RegisterChannel(channel);
    initialized = true;
    // The answer matters only to a game that acts on the notification it was opened from.
    (void)Service()->LastOpenedFrom();
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           std::chrono::system_clock::time_point deliveryTime,
                                           glm::vec4 color, int, bool, const std::string& channelId,
                                           const std::string& smallIcon, const std::string& largeIcon) {
    Service()->Schedule({title, body, deliveryTime, color, smallIcon, largeIcon, channelId});
}

engine::Result<bool> NotificationManager::ClearAllNotifications() {
    if (!initialized) return engine::Error{kNotInitialized};
    Service()->CancelAll();
    return true;
}

void NotificationManager::OnNotificationReceived(const GameNotification& data) {
    engine::Log::Info("Notification received: " + data.title);
}

} // namespace rivulet::game
