#pragma once
// The holder of the tuning record: `Style::Instance()->style` is the `StyleAsset` every
// part of the game reads its colours, curves, durations and heights from.
//
// The record is the resource "Style", loaded when the holder is made. A missing or
// malformed record is logged as an error and the record's defaults stay in place.
// At start-up the holder sets the locked chapter materials' fade band and applies the
// player's quality level.

#include "game/core/SingletonBase.h"
#include "game/core/StyleAsset.h"

#include <glm/vec4.hpp>

namespace rivulet::game {

class Style : public SingletonBase<Style> {
public:
    // The record is read here rather than in Awake: a holder made inside a scene build
    // awakes only when the build ends, and the builders already read the tuning values.
    Style();

    static constexpr const char* kSingletonName = "Style";
    static constexpr const char* kResourceName = "Style";

    // Fully transparent white: the pressed face of chapter buttons.
    glm::vec4 transparent{1.0f, 1.0f, 1.0f, 0.0f};
    StyleAsset style;

    // The player's stored quality level, -1 while none is chosen. The progress model hands
    // it in when it is made: it lives above this holder, which cannot look it up by name.
    static inline int (*storedQualityLevel)() = nullptr;

    // Applies SaveManager's quality level: above 0 shadows on and the channel material at
    // 0.8 / 0.95 ("_AO_Strength" / "_LightAttenuation"); 0 shadows off and 1.1 / 0.87;
    // below 0 (not chosen yet) nothing. Does nothing without a SaveManager.
    void UpdateQualitySettings();
    // The same rule for a given level (the quality test of the power settings uses it too).
    void ApplyQualityLevel(int qualityLevel);

    // Loads the record now, replacing `style`; false (and the old values kept) when the
    // record is missing or malformed.
    bool LoadRecord();

protected:
    void Start() override;
};

} // namespace rivulet::game
