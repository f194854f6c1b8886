#pragma once
// The waterfall every piece spills: a curtain (see ModelsWater::WaterfallCurtain) and a spray
// of droplets where it lands, both hidden until the waterfall starts. It is attached to an
// exit, whose +z points out of the channel, with no turn of its own.

#include "engine/core/Template.h"

namespace rivulet::game::WaterfallTemplate {

inline constexpr const char* kName = "Waterfall";

// The template; its name is also the key of its pool.
const engine::ObjectTemplate& Get();

} // namespace rivulet::game::WaterfallTemplate
