// What a level shows around its board, in the running game: the level's line along the
// bottom, the mode panel's sign (one that says so in a level without a budget); at the
// level's end both go behind the dialog, whose backdrop veils the level and whose win in a
// level without a budget says why no stars came; a restart brings them back.

#include "game/flow/RealGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "game/autoplay/Autoplayer.h"
#include "game/flow/GameOverDialog.h"
#include "game/hud/GameModeSigns.h"
#include "game/hud/ModePanel.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace rivulet;

struct Case {
    const char* what;
    int level; // of the second chapter
    const char* sign;
    bool noBudget;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class LevelEndLookTest : public ::testing::TestWithParam<Case> {};

bool PanelShows(const game::ModePanel& panel) {
    bool any = false;
    for (const engine::Renderer* part : panel.gameObject->GetComponentsInChildren<engine::Renderer>(true)) {
        if (!part->gameObject->ActiveInHierarchy()) continue;
        if (!part->IsEnabled()) return false;
        any = true;
    }
    return any;
}

TEST_P(LevelEndLookTest, TheLevelsLineAndSignShowInPlayAndGoBehindTheDialog) {
    const Case c = GetParam();
    rivulet::testing::RealGame run;
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.Open(1, c.level));
    engine::World& world = run.install.world;

    const engine::GameObject* lineObject = nullptr;
    for (const engine::UiText* text : world.FindObjectsOfType<engine::UiText>())
        if (text->gameObject->Name() == "Level line") lineObject = text->gameObject;
    ASSERT_NE(lineObject, nullptr);
    const engine::UiText& line = *lineObject->GetComponent<engine::UiText>();
    EXPECT_EQ(line.text, game::GameOverDialog::ChapterAndLevelText(1, c.level));
    EXPECT_TRUE(line.IsEnabled());
    const game::ModePanel& panel = *world.FindObjectOfType<game::ModePanel>();
    ASSERT_EQ(panel.signs->transform->ChildCount(), 1);
    EXPECT_EQ(panel.signs->transform->GetChild(0)->gameObject->Name(), c.sign);
    EXPECT_TRUE(PanelShows(panel));

    std::ostringstream report;
    ASSERT_EQ(game::RunAutoplay(run.runner, report, 1), 0) << report.str();
    game::GameOverDialog& dialog = *game::GameManager::Instance()->gameOverDialog;
    run.StepSeconds(game::GameOverDialog::DialogDelay() + 1.0f);
    EXPECT_FALSE(PanelShows(panel)) << "the panel does not float beside the dialog";
    EXPECT_FALSE(line.IsEnabled());
    EXPECT_FLOAT_EQ(dialog.backdrop->alpha, game::GameOverDialog::kBackdropAlpha);
    EXPECT_EQ(dialog.noBudgetLine->ActiveSelf(), c.noBudget);

    dialog.OnClickRestart(nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return run.Playing() && run.Settled(); }));
    EXPECT_TRUE(PanelShows(panel));
    EXPECT_TRUE(line.IsEnabled());
    EXPECT_FLOAT_EQ(dialog.backdrop->alpha, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelEndLookTest,
                         ::testing::Values(Case{"a level without a budget", 0, "UnlimitedSign", true},
                                           Case{"a level with a budget of turns", 2, "StepsSign", false}),
                         [](const auto& info) {
                             return std::string(info.param.noBudget ? "Unlimited" : "Turns");
                         });

} // namespace
