#pragma once
// The tuning record, stored as "Style": colours, curves, durations and heights that the
// game's motion and looks are made of. Sprites, materials and object templates are held by
// name and looked up where they are used. Defaults are those of a freshly made record; the
// shipped record sets every field.
//
// Sections: buttons, level buttons, chapters, stars and camera, indicators and dialog,
// water, fades and tutorial, pieces.

#include "engine/core/Curve.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"
#include "game/core/RecordFault.h"

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game {

struct StyleAsset {
    // ---- buttons ----
    float pressedScale = 0.0f;     // scale of a pressed on-screen button
    glm::vec4 buttonNormal{0.0f};  // not read
    glm::vec4 buttonPressed{0.0f}; // alpha: strength of a pressed on-screen button's highlight
    engine::Curve buttonsCurve;    // press 0..1, release 1..2; also a star fading out
    glm::vec4 button3DNormal{0.0f};
    glm::vec4 button3DPressed{0.0f};
    glm::vec4 button3DDisabled{0.0f}; // also a locked level button
    float buttonsAnimDuration = 0.0f; // seconds per half of a press
    float deltaPress = 0.0f;          // how far a 3D button sinks
    engine::Curve buttonPulseCurve;   // next level's button; its last key's time is one pulse

    // ---- level buttons ----
    std::vector<std::string> levelsNormalSprites; // by level number; the three lists match
    std::vector<std::string> levelsPassedSprites;
    std::vector<std::string> levelsLockedSprites;
    std::vector<std::string> levelLines; // [0] to a locked or open level, [1] to a passed one
    float lightAttenuationOpen = 0.0f;   // not read
    float lightAttenuationLocked = 0.0f; // not read

    // ---- chapters ----
    std::string chaptersMatTop;
    std::string chaptersMatBottom;
    std::string chaptersMatTopLocked;
    std::string chaptersMatBottomLocked;

    // ---- stars and camera ----
    engine::Curve starsInCurve; // scale of a star appearing, over 0..1
    float singleStarAnimDuration = 0.0f;
    std::vector<std::string> starsSprites; // entry n - 1 for n stars
    float cameraAnimDuration = 0.0f;       // every camera move

    // ---- indicators and dialog ----
    engine::Curve indicatorPulseCurve; // over 0..1 of indicatorPulseDuration
    float indicatorPulseDuration = 0.0f;
    float dialogDelay = 0.0f;

    // ---- water ----
    float speedIn = 1.0f;
    float speedOut = 1.0f;
    float yAtFullFilled = 0.05f;   // surface height of a full channel
    float yBecomeVisible = 0.016f; // water shows, and an exit counts as reached
    float yAt75pFill = 0.0375f;    // not read
    float yAt50pFill = 0.025f;     // not read
    float yAt25pFill = 0.0125f;    // a vertex group this high lets the next one rise

    // ---- fades and tutorial ----
    engine::Curve hideCurve;          // 0..1 factor from shown to hidden
    engine::Curve showCurve;          // 0..1 factor from hidden to shown
    engine::Curve tutorialPulseCurve; // brightness factor; its last key's time is one pulse
    std::vector<std::string> seasonsMaterialsToChange;
    std::string arcwayMaterial; // shared by every channel piece

    // ---- pieces ----
    float rotationDuration = 0.15f; // one quarter turn
    engine::Curve rotationCurve;    // turn progress over 0..1; 1 is the full 90 degrees
    float liftHeight = 0.1f;
    engine::Curve liftCurve;    // rise over 0..1, as a fraction of liftHeight
    engine::Curve AOAlphaCurve; // ground shadow's alpha over 0..1 of a turn
    std::string boardTemplate;  // template of the board holder

    // Parses and checks the whole record; nothing is returned unless all of it is sound.
    static engine::Result<StyleAsset> FromJson(const engine::Json& json, std::string_view fileName);
    engine::Json ToJson() const;

    // The first value that would break the motion it drives: a turn or a channel that never
    // completes, a division by a zero height or duration, a curve with no keys, or sprite
    // lists that other code indexes in step. FromJson applies the same checks.
    std::optional<RecordFault> FindFault() const;

    // Calls visit(name, field) for every field in declaration order; reading, writing and
    // tests share this one list.
    template <class Self, class Visitor> static void VisitFields(Self& self, Visitor&& visit);
};

template <class Self, class Visitor> void StyleAsset::VisitFields(Self& self, Visitor&& visit) {
    visit("pressedScale", self.pressedScale);
    visit("buttonNormal", self.buttonNormal);
    visit("buttonPressed", self.buttonPressed);
    visit("buttonsCurve", self.buttonsCurve);
    visit("button3DNormal", self.button3DNormal);
    visit("button3DPressed", self.button3DPressed);
    visit("button3DDisabled", self.button3DDisabled);
    visit("buttonsAnimDuration", self.buttonsAnimDuration);
    visit("deltaPress", self.deltaPress);
    visit("buttonPulseCurve", self.buttonPulseCurve);
    visit("levelsNormalSprites", self.levelsNormalSprites);
    visit("levelsPassedSprites", self.levelsPassedSprites);
    visit("levelsLockedSprites", self.levelsLockedSprites);
    visit("levelLines", self.levelLines);
    visit("lightAttenuationOpen", self.lightAttenuationOpen);
    visit("lightAttenuationLocked", self.lightAttenuationLocked);
    visit("chaptersMatTop", self.chaptersMatTop);
    visit("chaptersMatBottom", self.chaptersMatBottom);
    visit("chaptersMatTopLocked", self.chaptersMatTopLocked);
    visit("chaptersMatBottomLocked", self.chaptersMatBottomLocked);
    visit("starsInCurve", self.starsInCurve);
    visit("singleStarAnimDuration", self.singleStarAnimDuration);
    visit("starsSprites", self.starsSprites);
    visit("cameraAnimDuration", self.cameraAnimDuration);
    visit("indicatorPulseCurve", self.indicatorPulseCurve);
    visit("indicatorPulseDuration", self.indicatorPulseDuration);
    visit("dialogDelay", self.dialogDelay);
    visit("speedIn", self.speedIn);
    visit("speedOut", self.speedOut);
    visit("yAtFullFilled", self.yAtFullFilled);
    visit("yBecomeVisible", self.yBecomeVisible);
    visit("yAt75pFill", self.yAt75pFill);
    visit("yAt50pFill", self.yAt50pFill);
    visit("yAt25pFill", self.yAt25pFill);
    visit("hideCurve", self.hideCurve);
    visit("showCurve", self.showCurve);
    visit("tutorialPulseCurve", self.tutorialPulseCurve);
    visit("seasonsMaterialsToChange", self.seasonsMaterialsToChange);
    visit("arcwayMaterial", self.arcwayMaterial);
    visit("rotationDuration", self.rotationDuration);
    visit("rotationCurve", self.rotationCurve);
    visit("liftHeight", self.liftHeight);
    visit("liftCurve", self.liftCurve);
    visit("AOAlphaCurve", self.AOAlphaCurve);
    visit("boardTemplate", self.boardTemplate);
}

} // namespace rivulet::game
