#pragma once
// The player touched a control. Buttons report every press here; the power settings listen
// so that the frame rate comes back up at once when someone is playing. Without a listener
// a report costs nothing.

#include "engine/core/Event.h"

namespace rivulet::game::UserActivity {

// Raised on every press of a button, before the button reacts.
engine::Event<>& Reported();
void Report();

} // namespace rivulet::game::UserActivity
