/*
 * Plays or rewinds a level's scenery animations on its outcomes and passes each outcome on through
 * its own events. Start calls the base class first, because that is where the subscribing happens.
 */
#include "game/scenery/LevelEnvironmentScript.h"

#include "engine/render/Animation.h"

namespace rivulet::game {

void LevelEnvironmentScript::RewindToStart(engine::Animation& animation) {
    animation.Rewind();
    animation.Play();
    // Sample applies the pose of the playing animation, so it belongs between Play and Stop.
    animation.Sample();
    animation.Stop();
}

void LevelEnvironmentScript::Start() {
    LevelOutcomeListener::Start();
    for (const engine::Ref<engine::Animation>& animation : animations)
        if (animation) RewindToStart(*animation);
}

void LevelEnvironmentScript::OnLevelPassed() {
    wasPassed = true;
    for (const engine::Ref<engine::Animation>& animation : animations)
        if (animation) animation->Play();
    onLevelPassed.Raise();
}

void LevelEnvironmentScript::OnLevelRestart() {
    // Only the rewind depends on an earlier win; the event is raised either way.
    if (wasPassed)
        for (const engine::Ref<engine::Animation>& animation : animations)
            if (animation) RewindToStart(*animation);
    onLevelRestart.Raise();
}

void LevelEnvironmentScript::OnLevelLoose() {
    onLevelLoose.Raise();
}

} // namespace rivulet::game
