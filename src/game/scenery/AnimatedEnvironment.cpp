/*
 * Plays the object's own animation on a win and rewinds it on a restart; both handlers do nothing
 * when Awake found no animation.
 */
#include "game/scenery/AnimatedEnvironment.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"
#include "game/scenery/LevelEnvironmentScript.h"

namespace rivulet::game {

void AnimatedEnvironment::Awake() {
    animation = GetComponent<engine::Animation>();
}

void AnimatedEnvironment::OnLevelPassed() {
    if (animation) animation->Play();
}

void AnimatedEnvironment::OnLevelRestart() {
    if (animation) LevelEnvironmentScript::RewindToStart(*animation);
}

} // namespace rivulet::game
