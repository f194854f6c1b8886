#pragma once
// The start-up scene's overlay: the full-screen fader with the loading title and progress
// text, and above it the notice panel for short messages to the player. Built once, it
// lives for the whole run.

#include <glm/glm.hpp>

namespace rivulet::engine {
class CanvasGroup;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class PlayerNotice;

struct LoadingScreen {
    engine::CanvasGroup* fader = nullptr;
    engine::UiText* loadingTitle = nullptr;
    engine::UiText* progressText = nullptr;
    PlayerNotice* notice = nullptr;

    // The fader's colour: the white of the clouds, so clouds thickening into the fade read
    // as one curtain.
    static constexpr glm::vec4 kFaderColor{0.93f, 0.95f, 0.98f, 1.0f};
    // Above every canvas a scene brings.
    static constexpr int kFaderSortOrder = 1000;
    static constexpr int kNoticeSortOrder = 1001;

    // Builds the overlay into the scene being built. The fader starts clear and lets
    // pointers through.
    static LoadingScreen Build();
};

} // namespace rivulet::game
