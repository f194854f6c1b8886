#include "game/scenery/SheepBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "game/scenery/Pasture.h"
#include "game/scenery/SceneryRest.h"

#include <algorithm>
#include <limits>

namespace rivulet::game {

SheepBehaviour::SheepBehaviour()
    : canWalkHash(engine::Animator::StringToHash(kMove)), stopHash(engine::Animator::StringToHash(kStop)),
      cycleOffsetHash(engine::Animator::StringToHash(kCycleOffset)),
      random(static_cast<uint64_t>(engine::Random::Shared().Range(0, std::numeric_limits<int>::max()))) {}

void SheepBehaviour::Start() {
    animator = GetComponent<engine::Animator>();
    if (animator) animator->stepInterval = stepInterval;
    if (!pasture) pasture = GetComponentInParent<Pasture>();
    const int r = random.Range(1, 10);
    if (animator) animator->SetFloat(cycleOffsetHash, static_cast<float>(r) / 10.0f);
    ReplaceRoutine(turning_, Turn(static_cast<float>(r) / 10.0f, false));
    toWalkOrNot = StartRoutine(ToWalkOrNotToWalk(static_cast<float>(r)));
}

void SheepBehaviour::Update() {
    if (SceneryRest::AtRest()) {
        if (!turningBack_) Settle();
        return;
    }
    if (resting_) Wake();
    if (!pasture || turningBack_) return;
    if (!pasture->Contains(transform->Position()) && FacesAwayFromPasture()) LeavePasture();
}

bool SheepBehaviour::FacesAwayFromPasture() const {
    const glm::vec3 home = pasture->Centre() - transform->Position();
    const glm::vec3 facing = transform->Forward();
    return facing.x * home.x + facing.z * home.z < 0.0f;
}

engine::Routine SheepBehaviour::ToWalkOrNotToWalk(float offset) {
    co_await engine::Seconds{offset};
    for (;;) {
        letsWalk = canWalk && !letsWalk;
        const int seconds = letsWalk ? random.Range(4, 8) : random.Range(12, 24);
        if (animator) {
            animator->ResetTrigger(letsWalk ? stopHash : canWalkHash);
            animator->SetTrigger(letsWalk ? canWalkHash : stopHash);
        }
        ReplaceRoutine(turning_, Turn(0.0f, false));
        co_await engine::Seconds{static_cast<float>(seconds)};
    }
}

engine::Routine SheepBehaviour::Turn(float delay, bool leavingPasture) {
    for (;;) {
        if (delay > 0.0f) co_await engine::Seconds{delay};
        const float rate = leavingPasture ? (random.Value() < 0.5f ? kLeavingRate : -kLeavingRate)
                                          : static_cast<float>(random.Range(-90, 90));
        // One second of turning exactly, so a half turn ends facing straight back; the turn is
        // applied in the sheep's own steps.
        float pending = 0.0f;
        for (float progress = 0.0f; progress < 1.0f;) {
            const float step = std::min(engine::Time::SmoothDeltaTime(), 1.0f - progress);
            progress += step;
            pending += step;
            if (pending >= stepInterval || progress >= 1.0f) {
                if (rate != 0.0f && pending > 0.0f) transform->Rotate({0.0f, pending * rate, 0.0f});
                pending = 0.0f;
            }
            if (progress < 1.0f) co_await engine::NextFrame{};
        }
        if (leavingPasture) {
            turningBack_ = false;
            co_return;
        }
        // A standing sheep turns again a little later; a walking one goes straight on.
        if (letsWalk) co_return;
        delay = static_cast<float>(random.Range(1, 4));
    }
}

void SheepBehaviour::LeavePasture() {
    letsWalk = false;
    if (animator) {
        animator->SetTrigger(stopHash);
        animator->ResetTrigger(canWalkHash);
    }
    StopAllRoutines();
    turningBack_ = true;
    ReplaceRoutine(turning_, Turn(0.0f, true));
    toWalkOrNot = StartRoutine(ToWalkOrNotToWalk(kLeavingStand));
}

void SheepBehaviour::Settle() {
    if (resting_) return;
    resting_ = true;
    StopAllRoutines();
    letsWalk = false;
    if (!animator) return;
    animator->ResetTrigger(canWalkHash);
    // A standing sheep is told nothing: a "stop" it has no state to leave for would stay set
    // and send it back to standing the moment it next sets off.
    if (!animator->IsInState(kStandState)) animator->SetTrigger(stopHash);
}

// As after the start-up, but soon: the walk-or-stand choice (a walk, for a sheep that can,
// with its turn) comes within a second, each sheep at its own moment.
void SheepBehaviour::Wake() {
    resting_ = false;
    toWalkOrNot = StartRoutine(ToWalkOrNotToWalk(static_cast<float>(random.Range(1, 10)) / 10.0f));
}

} // namespace rivulet::game
