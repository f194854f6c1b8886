#pragma once
// The player touched a control. Buttons report every press here; the power settings listen
// so that the frame rate comes back up at once when someone is playing. Without a listener
// a report costs nothing.

#include "engine/core/Event.h"

#include <glm/vec2.hpp>

namespace rivulet::game::UserActivity {

// Raised on every press of a button, before the button reacts.
engine::Event<>& Reported();
void Report();

// Whether the player did anything at all this frame that no button reports: a finger or the
// pointer moving or going down, the wheel, a key, the back key. `pointer` is where the pointer was last
// seen, brought up to date here.
bool InputThisFrame(glm::vec2& pointer);

} // namespace rivulet::game::UserActivity
