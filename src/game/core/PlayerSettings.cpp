/*
 * Keeps three on/off choices under persistent keys. Every setter goes through Write, which stores
 * a value and raises Changed only when something differs, and once RememberWindowSwitches has run,
 * the window's own switches take that path too.
 */
#include "game/core/PlayerSettings.h"

#include "engine/app/Application.h"
#include "engine/core/PersistentKeys.h"

namespace rivulet::game::PlayerSettings {
namespace {

bool Read(const char* key) {
    return engine::PersistentKeys::GetInt(key, 0) == 1;
}

void Write(const char* key, bool on) {
    // A missing key already reads as off, yet a first explicit off is still stored.
    if (Read(key) == on && engine::PersistentKeys::HasKey(key)) return;
    engine::PersistentKeys::SetInt(key, on ? 1 : 0);
    Changed().Raise();
}

} // namespace

bool ReducedMotion() {
    return Read(kReducedMotionKey);
}
void SetReducedMotion(bool on) {
    Write(kReducedMotionKey, on);
}
float FadeScale() {
    return ReducedMotion() ? kReducedFadeShare : 1.0f;
}

bool ColourBlindSafe() {
    return Read(kColourBlindSafeKey);
}
void SetColourBlindSafe(bool on) {
    Write(kColourBlindSafeKey, on);
}

bool Fullscreen() {
    return Read(kFullscreenKey);
}
void SetFullscreen(bool on) {
    // Stored before the window is asked, so a switch reported back finds the value unchanged and
    // Changed is not raised twice.
    Write(kFullscreenKey, on);
    engine::Application::SetFullscreen(on);
}

void RememberWindowSwitches() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    engine::Application::FullscreenChanged().Subscribe([](bool on) { Write(kFullscreenKey, on); });
}

engine::Event<>& Changed() {
    static engine::Event<> changed;
    return changed;
}

} // namespace rivulet::game::PlayerSettings
