/*
 * Tests the style record at three levels: the defaults of a record made in code, the names and
 * order of the written fields, and the shipped record with its animation curves. The first two
 * need no files. The last loads the record both as a typed value and as plain JSON, so that the
 * two can be compared, and then samples the curves to see that a turn begins and ends where it
 * should.
 */
#include "game/core/StyleAsset.h"

#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rivulet::game {
namespace {

// These values come from the type itself and no record is read, so editing the shipped style
// cannot change the outcome.
TEST(StyleAsset, DefaultsOfAFreshRecord) {
    const StyleAsset style;
    EXPECT_FLOAT_EQ(style.rotationDuration, 0.15f);
    EXPECT_FLOAT_EQ(style.liftHeight, 0.1f);
    EXPECT_FLOAT_EQ(style.yAtFullFilled, 0.05f);
    EXPECT_FLOAT_EQ(style.yBecomeVisible, 0.016f);
    // The three partial heights are fractions of yAtFullFilled: 0.05 * 0.75 = 0.0375, 0.05 * 0.5 =
    // 0.025 and 0.05 * 0.25 = 0.0125. Changing the full height alone would break that proportion.
    EXPECT_FLOAT_EQ(style.yAt75pFill, 0.0375f);
    EXPECT_FLOAT_EQ(style.yAt50pFill, 0.025f);
    EXPECT_FLOAT_EQ(style.yAt25pFill, 0.0125f);
    EXPECT_FLOAT_EQ(style.speedIn, 1.0f);
    EXPECT_FLOAT_EQ(style.speedOut, 1.0f);
}

// The order is part of the check. The list is not alphabetical, so the test also needs a JSON type
// that keeps members in the order they were added.
TEST(StyleAsset, WritesEveryFieldByNameInDeclarationOrder) {
    const std::vector<std::string> expected = {"pressedScale",
                                               "buttonNormal",
                                               "buttonPressed",
                                               "buttonsCurve",
                                               "button3DNormal",
                                               "button3DPressed",
                                               "button3DDisabled",
                                               "buttonsAnimDuration",
                                               "deltaPress",
                                               "buttonPulseCurve",
                                               "levelsNormalSprites",
                                               "levelsPassedSprites",
                                               "levelsLockedSprites",
                                               "levelLines",
                                               "lightAttenuationOpen",
                                               "lightAttenuationLocked",
                                               "chaptersMatTop",
                                               "chaptersMatBottom",
                                               "chaptersMatTopLocked",
                                               "chaptersMatBottomLocked",
                                               "starsInCurve",
                                               "singleStarAnimDuration",
                                               "starsSprites",
                                               "cameraAnimDuration",
                                               "indicatorPulseCurve",
                                               "indicatorPulseDuration",
                                               "dialogDelay",
                                               "speedIn",
                                               "speedOut",
                                               "yAtFullFilled",
                                               "yBecomeVisible",
                                               "yAt75pFill",
                                               "yAt50pFill",
                                               "yAt25pFill",
                                               "hideCurve",
                                               "showCurve",
                                               "tutorialPulseCurve",
                                               "seasonsMaterialsToChange",
                                               "arcwayMaterial",
                                               "rotationDuration",
                                               "rotationCurve",
                                               "liftHeight",
                                               "liftCurve",
                                               "AOAlphaCurve",
                                               "boardTemplate"};
    // A default record is enough, because only the keys are looked at and the values are ignored.
    const engine::Json json = StyleAsset().ToJson();
    std::vector<std::string> written;
    for (const auto& [key, value] : json.items())
        written.push_back(key);
    // Comparing whole lists catches a renamed, missing, extra or moved field alike, so adding a
    // field to the record means adding it to the list above at the same place.
    EXPECT_EQ(written, expected);
}

TEST(StyleAsset, ShippedRecordLoadsRoundTripsAndMakesATurnReadWell) {
    engine::Result<std::optional<StyleAsset>> loaded = engine::Resources::LoadRecord<StyleAsset>("Style");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    // Loading can succeed and still give no record, so this is checked separately before the
    // dereference below.
    ASSERT_TRUE(loaded.value());
    const StyleAsset& style = *loaded.value();

    engine::Result<std::optional<engine::Json>> json = engine::Resources::LoadJson("Style");
    // Both sides are parsed JSON, so indentation and line ends do not count here, unlike in the
    // text comparison of the level records.
    EXPECT_EQ(style.ToJson(), *json.value()) << "writing what was read gives the stored record";

    // A turn ends a full quarter turn on, set down where it rose from, with its shadow back.
    EXPECT_FLOAT_EQ(style.rotationCurve.Evaluate(0.0f), 0.0f);
    // The curve gives a share of the turn, so 1 at the end stands for the complete quarter.
    EXPECT_FLOAT_EQ(style.rotationCurve.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(style.liftCurve.Evaluate(1.0f), 0.0f);
    // The lift must end at 0, and a curve that stayed flat at 0 would satisfy that too; this line
    // demands a real rise halfway through.
    EXPECT_GT(style.liftCurve.Evaluate(0.5f), 0.9f);
    EXPECT_FLOAT_EQ(style.AOAlphaCurve.Evaluate(1.0f), 1.0f);
    // Samples about twenty points between the ends. Repeatedly adding 0.05 in floating point may
    // step slightly past 1 and skip the last sample, which is why the end values are checked
    // exactly above.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        EXPECT_GE(style.liftCurve.Evaluate(t), 0.0f) << "the piece never dips below the board at " << t;
        EXPECT_LE(style.rotationCurve.Evaluate(t), 1.0f) << "the turn never overshoots at " << t;
    }
    // Compares the two lists with each other and not with a fixed count, so both must grow or
    // shrink together.
    EXPECT_EQ(style.levelsNormalSprites.size(), style.levelsLockedSprites.size());
}

} // namespace
} // namespace rivulet::game
