/*
 * Routes each frame's keys to one scope and keeps that scope's focus and ring up to date. Enabled
 * scopes enlist with the world, and each Update asks Top whether this scope is the one in charge;
 * if not, it only hides its ring. The top scope repairs its focus, takes the keys, offers back to
 * OnBack and places the ring last, so the ring shows the result of the same frame's keys.
 * Subclasses supply the targets and the ring, while focused_ and ringShown_ carry the state
 * between frames.
 */
#include "game/keyboard/FocusScope.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/LevelLoader.h"
#include "game/keyboard/Navigation.h"

#include <algorithm>

namespace rivulet::game {

static_assert(FocusScope::kExecutionOrder < LevelLoader::kExecutionOrder, "back reaches the scopes first");

FocusScope* FocusScope::Top(const engine::World& world) {
    FocusScope* top = nullptr;
    for (FocusScope* scope : world.Enlisted<FocusScope>())
        if (scope->LiveThisFrame() && (!top || scope->Priority() >= top->Priority())) top = scope;
    return top;
}

bool FocusScope::OverlayOnTop(const engine::World& world) {
    const FocusScope* top = Top(world);
    return top && top->Priority() > kScenePriority;
}

bool FocusScope::LiveThisFrame() const {
    const uint64_t frame = gameObject->GetWorld().time.frameCount;
    if (liveFrame_ != frame) {
        // The frame is marked before Live() runs, so a Live() that came back here would read the
        // last answer instead of recursing. The answer then holds for the whole frame, even if the
        // scope changes during it.
        liveFrame_ = frame;
        live_ = Live();
    }
    return live_;
}

void FocusScope::OnEnable() {
    gameObject->GetWorld().Enlist(this);
}

void FocusScope::OnDisable() {
    gameObject->GetWorld().Delist(this);
    ShowRing(false);
    if (StartsAfreshWhenShown()) focused_ = nullptr;
    wasLive_ = false;
}

void FocusScope::Update() {
    const bool live = LiveThisFrame();
    // Covers a scope that stops being live while still enabled; OnDisable does the same for one
    // switched off.
    if (wasLive_ && !live && StartsAfreshWhenShown()) focused_ = nullptr;
    wasLive_ = live;
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input || Top(gameObject->GetWorld()) != this) {
        ShowRing(false);
        return;
    }
    const bool keyboard = input->LastUsed() == engine::InputSystem::Device::Keyboard;
    // While the ring shows, a target that left the screen (its chapter slid away) hands the
    // focus on at once.
    if (keyboard && (!focused_ || !focused_->ActiveInHierarchy())) EnsureFocus(Targets());
    TakeKeys(*input);
    // Back is consumed only when OnBack answers it; otherwise it stays for the level loader, which
    // runs later in the frame.
    if (input->BackPressedThisFrame() && OnBack()) input->ConsumeBack();
    // The focus is tested again because a key handled above may have cleared it or deactivated its
    // target.
    ShowRing(keyboard && focused_ && focused_->ActiveInHierarchy());
}

// ---- the keys ----

int FocusScope::DefaultTarget(const std::vector<Target>&) const {
    // EnsureFocus asks only when the list is not empty, so index 0 exists.
    return 0;
}

void FocusScope::Activate(engine::GameObject& target) {
    if (engine::InputSystem* input = engine::InputSystem::Current()) input->Activate(&target);
}

void FocusScope::TakeKeys(engine::InputSystem& input) {
    const std::vector<engine::InputSystem::KeyPress>& presses = input.KeysPressedThisFrame();
    if (presses.empty()) return;
    // A focus whose target has gone moves on at once, so the ring never shows on nothing.
    const std::vector<Target> targets = Targets();
    EnsureFocus(targets);
    // The first key after the pointer only shows where the focus is.
    bool revealed = ringShown_;
    // With the ring hidden, two presses of Right in one frame reveal the focus and then move it
    // once. Keys passed to OnKey act at once, hidden ring or not, and do not count as revealing
    // it.
    for (const engine::InputSystem::KeyPress& press : presses) {
        if (Navigation::MoveOf(press)) {
            Move(press, revealed);
        } else if (Navigation::Activates(press)) {
            if (revealed && focused_) Activate(*focused_);
            revealed = true;
        } else {
            OnKey(press);
        }
    }
}

void FocusScope::EnsureFocus(const std::vector<Target>& targets) {
    const bool stillThere = std::any_of(targets.begin(), targets.end(), [&](const Target& target) {
        return target.object == focused_.get();
    });
    if (stillThere) return;
    const int first = targets.empty() ? -1 : DefaultTarget(targets);
    focused_ = first >= 0 ? targets[static_cast<size_t>(first)].object : nullptr;
}

void FocusScope::Move(const engine::InputSystem::KeyPress& press, bool& revealed) {
    if (!revealed) {
        revealed = true;
        return;
    }
    // Asked again for each move, since an earlier press in the same frame may have changed what
    // can be focused.
    const std::vector<Target> targets = Targets();
    std::vector<glm::vec2> pixels;
    int from = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        pixels.push_back(targets[i].pixel);
        if (targets[i].object == focused_.get()) from = static_cast<int>(i);
    }
    // A focus missing from the list leaves from at -1, and Step then answers with the first
    // target. The dereference holds because TakeKeys calls Move only for presses that MoveOf
    // recognises.
    const int to = Navigation::Step(pixels, from, *Navigation::MoveOf(press));
    if (to >= 0) focused_ = targets[static_cast<size_t>(to)].object;
}

// ---- the ring ----

void FocusScope::ShowRing(bool shown) {
    if (shown) {
        PlaceRing(focused_.get());
    } else if (ringShown_) {
        // Reached only when the ring was showing, so a hidden ring costs no further calls.
        PlaceRing(nullptr);
    }
    ringShown_ = shown;
}

} // namespace rivulet::game
