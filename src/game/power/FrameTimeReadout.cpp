/*
 * Build creates a canvas with a text label and gives the readout its text and its source of
 * figures; Start then launches a routine that rewrites the text at a fixed interval. The routine
 * only reads the statistics, so it does not affect the measurement's stored values.
 */
#include "game/power/FrameTimeReadout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/power/DeactivateInRelease.h"
#include "game/power/PerformanceStats.h"

#include <cstdio>

namespace rivulet::game {
namespace {

constexpr float kRefreshSeconds = 0.5f;
constexpr int kSortOrder = 900; // over the game, under the fader
constexpr glm::vec4 kInk{0.22f, 0.27f, 0.38f, 1.0f};

} // namespace

FrameTimeReadout* FrameTimeReadout::Build(PerformanceStats& stats) {
    engine::GameObject* canvas = engine::GameObject::Create("Development readout");
    // First, so that the object is inactive before anything else on it wakes.
    canvas->AddComponent<DeactivateInRelease>();
    canvas->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    engine::GameObject* label = engine::GameObject::Create("Frame time", &canvas->transform);
    label->AddComponent<engine::RectTransform>()->Anchor({0.0f, 1.0f}, {360, 40}, {190, -30});
    auto* text = label->AddComponent<engine::UiText>();
    text->fontSize = 22.0f;
    text->color = kInk;
    auto* readout = canvas->AddComponent<FrameTimeReadout>();
    readout->text = text;
    readout->stats = &stats;
    return readout;
}

void FrameTimeReadout::Start() {
    StartRoutine(Refresh());
}

engine::Routine FrameTimeReadout::Refresh() {
    for (;;) {
        // Both are references set by Build after the component is added, so a round that finds
        // either one empty writes nothing and tries again after the wait.
        if (text && stats) {
            char line[64];
            // The average is still 0 before the first measured frame and would read as an
            // impossibly fast "0.0 ms". Afterwards seconds become milliseconds: 0.0167 shows as
            // "16.7 ms".
            if (stats->MeasuredFrames() == 0)
                std::snprintf(line, sizeof line, "no frame measured yet, %d fps asked",
                              engine::Time::TargetFrameRate());
            else
                std::snprintf(line, sizeof line, "%.1f ms a frame, %d fps asked",
                              stats->avgUpdateTime * 1000.0f, engine::Time::TargetFrameRate());
            text->text = line;
        }
        co_await engine::SecondsRealtime{kRefreshSeconds};
    }
}

} // namespace rivulet::game
