// The sample's study and workshop with a part missing: a picture layer a game takes is
// gone from the layout, or a picture file cannot be read. The load reports
// the layer, the game is inert (the field opens, draws and ignores clicks)
// and the skip button still wins the games that have one.
#include "game/minigames/QstFieldBuro.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "game/minigames/QstFieldSeif.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using MinigameTest::MinigameFixture;
namespace fs = std::filesystem;

// Builds "broken" copies of a sample scene, each with a layer removed or a picture spoiled. It
// then checks what was reported, and that the games can be drawn and clicked without reacting.
class MinigameMissingPartsTest : public MinigameFixture {
protected:
    // A copy of the sample scene named "broken", whose layout lacks the
    // layer (none for an empty name) and whose picture file of unreadable is
    // garbage.
    void WriteBrokenStudy(const std::string& missing, const std::string& unreadable = "")
    {
        // The study is the sample holding the safe, desk and lock used below.
        WriteBroken("study", missing, unreadable);
    }
    void WriteBroken(const std::string& sample, const std::string& missing, const std::string& unreadable = "")
    {
        const fs::path scenes = folder.Path() / "data" / "scenes";
        // Removing the previous copy first keeps an earlier case's removed layer from lingering,
        // and keeps fs::copy from meeting files that already exist.
        fs::remove_all(scenes / "broken");
        fs::copy(scenes / sample, scenes / "broken", fs::copy_options::recursive);
        // The scene XML is copied under the new name, so "broken" declares the same fields as the
        // sample.
        TestSupport::WriteFile(scenes / "broken.xml", TestSupport::ReadFile(scenes / (sample + ".xml")));
        std::istringstream layout(TestSupport::ReadFile(scenes / sample / "layers.ini"));
        std::string kept;
        // Only lines starting with "<missing>=" are dropped. The "=" means a layer whose name
        // merely begins with the missing one is kept. getline strips each newline, so one is added
        // back.
        for (std::string line; std::getline(layout, line);)
            if (missing.empty() || line.rfind(missing + "=", 0) != 0)
                kept += line + "\n";
        TestSupport::WriteFile(scenes / "broken" / "layers.ini", kept);
        // Written after the copy, so the text replaces the real picture file.
        if (!unreadable.empty())
            TestSupport::WriteFile(scenes / "broken" / (unreadable + ".png"), "not a picture");
    }
    bool Reported(const std::string& text)
    {
        // True when any shown box's text, narrowed, contains the text anywhere.
        for (const auto& box : Boxes())
            if (Tandry::WideToNarrow(box.text).find(text) != std::string::npos)
                return true;
        return false;
    }
    // Draws the field and clicks a grid over it; nothing may change.
    void PokeInert(Tandry::QstFieldMinigame& game)
    {
        Tandry::MemoryImage canvas;
        const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
        canvas.SetBits(blank.data(), 1024, 768, true);
        {
            Tandry::Graphics g(&canvas);
            // Both Draw and DrawOverlay must complete with the part missing.
            game.Draw(&g);
            game.DrawOverlay(&g);
        }
        // A coarse 29 by 23 pixel grid over the whole field.
        for (int py = 0; py < game.height; py += 23)
            for (int px = 0; px < game.width; px += 29) {
                // Points over the frame's buttons are skipped, so close and skip cannot end or win
                // the game during the poke.
                if (game.IsOverButton(px, py))
                    continue;
                game.MouseMove(px, py);
                game.MouseDown(px, py, 1, 1);
                game.MouseUp(px, py, 1, 1);
            }
        // 100 updates (1 s of scene time) let any delayed reaction to the clicks play out before
        // the checks.
        Run(100);
        EXPECT_FALSE(game.won);
        EXPECT_TRUE(Played().empty()) << "no sound of the game's own";
    }
    std::string StateOf(const std::string& item)
    {
        Tandry::QstItem* found = host->scene->FindItem(item);
        // An empty string when the item is not in the scene or has no current state.
        return found != nullptr && found->currentState != nullptr ? found->currentState->name : "";
    }
};

TEST_F(MinigameMissingPartsTest, AMissingLayerIsReportedAndLeavesTheGameInert)
{
    struct MissingCase {
        const char* layer;
        const char* field;
        bool skippable;
        const char* wonItem;
    };
    // The safe has no skip button here; a won lock changes "cellar_door" rather than an item of
    // its own name.
    const MissingCase cases[] = {
        {"safe/r", "safe", false, "safe"},
        {"desk/round/02_put", "desk", true, "desk"},
        {"lock/arrow", "lock", true, "cellar_door"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.layer);
        CloseHost();
        // Closing the host and dropping the controller's scene makes each case load its own
        // freshly written "broken" scene.
        Tandry::ResetQstGameControllerScene();
        WriteBrokenStudy(c.layer);
        OpenHost("broken");
        EXPECT_TRUE(Reported(std::string("Layer \"") + c.layer + "\" not found"));
        auto* game = dynamic_cast<Tandry::QstFieldMinigame*>(host->scene->OpenField(c.field, true));
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->Playable());
        EXPECT_GT(game->width, 0) << "laid out around its own back";
        // 40 updates let the popup fade in, and Played() then discards the sounds of opening.
        Run(40);
        Played();
        PokeInert(*game);
        if (!c.skippable)
            continue;
        // 120 s of field time are given directly to the field before the skip is clicked.
        for (int second = 0; second < 120; ++second)
            game->UpdateField(1.0f);
        ClickSkip(*game);
        EXPECT_TRUE(game->won);
        // Two loop updates let the win's actions reach the won item's state.
        Run(2);
        EXPECT_EQ(StateOf(c.wonItem), "open");
    }
}

TEST_F(MinigameMissingPartsTest, AnUnreadablePictureIsNeverDrawnNorHit)
{
    // No layer is removed; only the zero digit's picture is spoiled, so the safe keeps every layer
    // and stays playable.
    WriteBrokenStudy("", "safe/00_ac");
    OpenHost("broken");
    auto* safe = dynamic_cast<Tandry::QstFieldSeif*>(host->scene->OpenField("safe", true));
    ASSERT_NE(safe, nullptr);
    EXPECT_TRUE(safe->Playable());
    ASSERT_EQ(safe->digitButtons[0].image->image, nullptr);
    ASSERT_NE(safe->digitButtons[1].image->image, nullptr);
    // Over the middle of the missing picture: no button there.
    const Tandry::MinigameImage& zero = *safe->digitButtons[0].image;
    // A point 25 pixels right of and below the zero record's position, where a readable picture
    // would be hit.
    safe->MouseMove(FieldX(*safe, zero.x + 25.0f), FieldY(*safe, zero.y + 25.0f));
    EXPECT_EQ(safe->hovered, Tandry::QstFieldSeif::kNone);
    // Full glow makes Draw reach the zero button's drawing with a null picture.
    safe->digitButtons[0].glow = 1.0f;
    Tandry::MemoryImage canvas;
    const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
    canvas.SetBits(blank.data(), 1024, 768, true);
    Tandry::Graphics g(&canvas);
    safe->Draw(&g);
    const Tandry::MinigameImage& one = *safe->digitButtons[1].image;
    ClickAt(*safe, one.x + 25.0f, one.y + 25.0f);
    // Digit 1 still enters "1", so one unreadable button leaves the other digits working.
    EXPECT_EQ(safe->entered, "1") << "the others still play";
}

TEST_F(MinigameMissingPartsTest, AWorkshopLayerMissingIsReportedAndTheJigsawIsStillSkipped)
{
    struct MissingCase {
        const char* layer;
        const char* field;
    };
    // Two cases for each workshop game: a piece picture and another of its layers.
    const MissingCase cases[] = {
        {"jig/parts/01", "jig"},
        {"jig/redy", "jig"},
        {"burner/parts/_part_02_sh", "burner"},
        {"burner/gorelka/_st_03_sh", "burner"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.layer);
        CloseHost();
        Tandry::ResetQstGameControllerScene();
        WriteBroken("workshop", c.layer);
        OpenHost("broken");
        EXPECT_TRUE(Reported(std::string("Layer \"") + c.layer + "\" not found"));
        auto* game = dynamic_cast<Tandry::QstFieldMinigame*>(host->scene->OpenField(c.field, true));
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->Playable());
        EXPECT_GT(game->width, 0) << "laid out around its own back";
        Run(40);
        Played();
        PokeInert(*game);
        // Only the jigsaw is skipped here; the burner cases stop after the inert checks.
        if (std::string(c.field) != "jig")
            continue;
        for (int second = 0; second < 120; ++second)
            game->UpdateField(1.0f);
        ClickSkip(*game);
        EXPECT_TRUE(game->won);
        Run(2);
        // Winning the jigsaw sets the frame to "done" and the burner to "ready".
        EXPECT_EQ(StateOf("frame"), "done");
        EXPECT_EQ(StateOf("burner"), "ready");
    }
}

TEST_F(MinigameMissingPartsTest, AnUnreadablePieceIsNeverDrawnNorTaken)
{
    WriteBroken("workshop", "", "jig/parts/03");
    OpenHost("broken");
    auto* jig = dynamic_cast<Tandry::QstFieldPuzzle*>(host->scene->OpenField("jig", true));
    ASSERT_NE(jig, nullptr);
    EXPECT_TRUE(jig->Playable());
    Run(40);
    Tandry::QstFieldPuzzle::Group* unreadable = nullptr;
    // Pieces are named relative to the field's mask, without the "jig/" prefix.
    for (Tandry::QstFieldPuzzle::Group* group : jig->parts)
        if (group->pieces.front().name == "parts/03")
            unreadable = group;
    ASSERT_NE(unreadable, nullptr);
    ASSERT_EQ(unreadable->pieces.front().image->image, nullptr);
    // A grid from -5 to 200 in steps of 7, starting just outside the field's origin; no point may
    // hit the piece without a picture.
    for (int py = -5; py < 200; py += 7)
        for (int px = -5; px < 200; px += 7)
            ASSERT_FALSE(unreadable->HitTestPoint(px, py)) << px << "," << py;
    Tandry::MemoryImage canvas;
    const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
    canvas.SetBits(blank.data(), 1024, 768, true);
    {
        Tandry::Graphics g(&canvas);
        // Drawing the group alone and the whole field must both complete with the piece's picture
        // null.
        unreadable->Draw(&g);
        jig->Draw(&g);
    }
    for (int second = 0; second < 120; ++second)
        jig->UpdateField(1.0f);
    // The skip still wins although one piece can never be placed.
    ClickSkip(*jig);
    EXPECT_TRUE(jig->won);
}

} // namespace
