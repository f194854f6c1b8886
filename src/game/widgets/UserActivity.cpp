#include "game/widgets/UserActivity.h"

namespace rivulet::game::UserActivity {

engine::Event<>& Reported() {
    static engine::Event<> event;
    return event;
}

void Report() {
    if (Reported().HasSubscribers()) Reported().Raise();
}

} // namespace rivulet::game::UserActivity
