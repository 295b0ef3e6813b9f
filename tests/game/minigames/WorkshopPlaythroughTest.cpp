// The workshop played with scripted input on the scene host, through the
// application's own loop, from a profile standing in the workshop: the
// frame's jigsaw put together by dragging each group by a visible pixel, the
// burner assembled part by part, and the open back door leading into the
// crypt.
// Then a jigsaw left half done and resumed from the profile, the jigsaw won
// by its skip button on a copy whose skip time is 1 s, and the way back up.
#include "game/minigames/QstFieldGorelka.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "tests/game/minigames/PlaythroughFixture.h"
#include "tests/game/support/WorkshopRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tandry::Point;
using Tandry::QstFieldPuzzle;

class WorkshopPlaythroughTest : public MinigameTest::PlaythroughFixture {
protected:
    std::string StateOf(const std::string& itemName) { return workshop.StateOf(itemName); }
    // Each group's place and pieces, in list order.
    static std::vector<std::pair<Point, size_t>> Board(const QstFieldPuzzle& jig)
    {
        std::vector<std::pair<Point, size_t>> board;
        for (const QstFieldPuzzle::Group* group : jig.parts)
            board.emplace_back(Point(group->x, group->y), group->pieces.size());
        return board;
    }

    ShellTest::WorkshopRoad workshop{TheScene()};
};

TEST_F(WorkshopPlaythroughTest, TheJigsawAndTheBurnerAreWonByPlayAndTheBackDoorLeadsIntoTheCrypt)
{
    Start("workshop");
    ASSERT_NE(host->scene, nullptr);
    ASSERT_EQ(host->scene->name, "workshop");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(StateOf("burner"), "cold");
    EXPECT_EQ(StateOf("door"), "closed");
    QstFieldPuzzle* jig = workshop.Jigsaw();
    ASSERT_NE(jig, nullptr);
    ASSERT_EQ(jig->parts.size(), 6u);

    // 1. The frame's jigsaw, six pieces joined by play.
    workshop.PlayTheJigsaw(*script);
    Play();
    EXPECT_EQ(StateOf("frame"), "done");
    EXPECT_EQ(StateOf("burner"), "ready");
    ASSERT_EQ(jig->parts.size(), 1u);
    EXPECT_EQ(jig->parts.front()->pieces.size(), 6u);
    EXPECT_EQ(Played().front(), "take_pic");

    // 2. The burner, part by part.
    workshop.PlayTheBurner(*script);
    Play();
    EXPECT_EQ(StateOf("burner"), "lit");
    EXPECT_EQ(StateOf("door"), "open");
    const std::vector<std::string> plays = Played();
    EXPECT_EQ(std::count(plays.begin(), plays.end(), "right_item"), 3);
    EXPECT_EQ(workshop.Shared().DialogKeys(), (std::vector<std::string>{"puzzle", "gorelka"}));
    for (size_t i = 0; i < workshop.Shared().DialogTexts().size(); ++i)
        EXPECT_EQ(workshop.Shared().DialogTexts()[i],
                  Tandry::GetLangString(workshop.Shared().DialogKeys()[i], Tandry::GetLangTable(), L"Tutor"));

    // 3. The open back door leads on into the crypt, with no movie.
    workshop.ClickTheOpenDoor(*script);
    script->When([this] { return !gameBoards.empty(); });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"crypt"});
    EXPECT_TRUE(movies.empty());

    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "workshop");
    for (const char* part : {"state=\"done\" name=\"frame\"", "state=\"lit\" name=\"burner\"",
                             "state=\"open\" name=\"door\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WorkshopPlaythroughTest, AJigsawLeftHalfDoneIsResumedFromTheProfile)
{
    Start("workshop");
    ASSERT_NE(host->scene, nullptr);
    workshop.Shared().OpenField(*script, "main/frame", "jig");
    workshop.Shared().CloseTutorDialog(*script);
    workshop.JoinNextGroup(*script);
    workshop.JoinNextGroup(*script);
    Play();
    QstFieldPuzzle* jig = workshop.Jigsaw();
    ASSERT_NE(jig, nullptr);
    ASSERT_EQ(jig->parts.size(), 4u);
    const auto before = Board(*jig);
    host->scene->SaveState();

    // The scene made again from the profile: the board as it was, and the
    // rest of the jigsaw played from there.
    ForgetScenes();
    Start("workshop");
    host->scene->LoadStateText(Profile("Scenes", "workshop"));
    jig = workshop.Jigsaw();
    ASSERT_NE(jig, nullptr);
    EXPECT_TRUE(jig->stateRestored);
    EXPECT_EQ(Board(*jig), before);
    workshop.PlayTheJigsaw(*script, ShellTest::WorkshopRoad::kJigsawJoins - 2);
    Play();
    EXPECT_EQ(StateOf("frame"), "done");
    EXPECT_EQ(jig->parts.size(), 1u);
}

TEST_F(WorkshopPlaythroughTest, WithAOneSecondSkipTimeTheJigsawIsSkippedAndTheBurnerHasNoSkip)
{
    LowerTheSkipTime();
    Start("workshop");
    ASSERT_NE(host->scene, nullptr);
    workshop.Shared().OpenField(*script, "main/frame", "jig");
    workshop.Shared().CloseTutorDialog(*script);
    workshop.Shared().SkipField(*script, "jig");
    script->When([this] { return StateOf("burner") == "ready" && workshop.TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("frame"), "done");
    EXPECT_EQ(workshop.Jigsaw()->parts.size(), 6u) << "won by the skip, not by play";

    workshop.PlayTheBurner(*script);
    Play();
    EXPECT_FALSE(workshop.Burner()->skipShown);
    EXPECT_EQ(StateOf("door"), "open");
}

// The way back up the stair leads into the tower.
TEST_F(WorkshopPlaythroughTest, TheStairLeadsBackToTheTower)
{
    Start("workshop");
    ASSERT_NE(host->scene, nullptr);
    script->MoveTo(ShellTest::ScriptedInput::SceneLayer(TheScene(), "main/frame"))
        .AtUpdate(0)
        .MoveTo(ShellTest::ScriptedInput::SceneLayer(TheScene(), "main/tower_exit"))
        .AtUpdate(0)
        .ClickAt(ShellTest::ScriptedInput::SceneLayer(TheScene(), "main/tower_exit"))
        .When([this] { return !gameBoards.empty(); });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"tower"});
}

// Drawn for review: the workshop, its jigsaw with the pieces on the cloth
// and its burner on the bench, each open over the room.
TEST_F(WorkshopPlaythroughTest, TheWorkshopAndItsGamesAreDrawnForReview)
{
    Start("workshop");
    ASSERT_NE(host->scene, nullptr);
    const auto save = [this](const std::string& name) {
        Run(60);
        SaveReview(name);
    };
    save("workshop.png");
    for (const char* fieldName : {"jig", "burner"}) {
        auto* game = dynamic_cast<Tandry::QstFieldMinigame*>(host->scene->FindField(fieldName));
        ASSERT_NE(game, nullptr);
        game->tutorDialog = false;
        host->scene->OpenField(fieldName, true);
        save(std::string("workshop-") + fieldName + ".png");
        game->CloseAtOnce();
    }
}

} // namespace
