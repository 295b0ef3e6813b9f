// The game board's portrait: the mood a scene asks for blends in over a
// third of a second, holds for three seconds and blends back to neutral; a
// request during a blend waits for it. Its pictures come from the cluster's
// entries of the interface layout ("movie" uses "boat's"), and missing ones
// are left out.
#include "game/boards/GameBoard.h"

#include "game/controls/Avatar.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/display/DDImage.h"
#include "resources/images/ImageWriters.h"
#include "tests/game/support/GameBoardFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Tandry::GameBoard;

// Seconds per update; SecondsUntil returns update counts times this, so a third of a second is
// about 33 updates and the 2 * kStep tolerances allow two updates either way.
constexpr float kStep = 0.01f;

class GameBoardAvatarTest : public ShellTest::GameBoardFixture {
protected:
    // Updates until the condition holds; the seconds it took.
    template <class Condition>
    static float SecondsUntil(GameBoard& board, Condition condition)
    {
        int updates = 0;
        // Capped at 2000 updates, 20 seconds, so a condition that never holds fails the
        // expectation below instead of looping forever.
        while (!condition() && updates < 2000) {
            board.UpdateBoard(kStep);
            ++updates;
        }
        EXPECT_LT(updates, 2000);
        return static_cast<float>(updates) * kStep;
    }

    // A layout folder of the test's own in the game folder: a picture per
    // line, "name x y width height".
    static void WriteLayout(const std::string& folder, const std::vector<std::string>& lines)
    {
        std::ofstream ini(folder + "/layers.ini", std::ios::trunc);
        ini << "[layers]\n";
        for (const std::string& line : lines) {
            std::istringstream fields(line);
            std::string name;
            int x = 0;
            int y = 0;
            int w = 0;
            int h = 0;
            fields >> name >> x >> y >> w >> h;
            // The ini entry takes only the position; the size of each picture lives in the PNG
            // written next to it.
            ini << name << "=" << x << " " << y << " 0 0 0 0 1\n";
            const std::filesystem::path file = std::filesystem::path(folder) / (name + ".png");
            std::filesystem::create_directories(file.parent_path());
            // w * h pixels, all the same value, enough for the layout to load a picture of that
            // size.
            const std::vector<uint32_t> bits(static_cast<size_t>(w * h), 0xFF8090A0u);
            ASSERT_TRUE(Tandry::SavePngToFile(file.string(), {w, h, bits.data()}));
        }
    }
};

TEST_F(GameBoardAvatarTest, ARequestedMoodBlendsInHoldsThreeSecondsAndReturnsToNeutral)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::Avatar& face = *board.avatar;
    // Index 1 is the mood that faces[1] shows; shownFace and targetFace use the same indices.
    face.requestedFace = 1; // the field's reaction "happy"

    EXPECT_NEAR(SecondsUntil(board, [&] { return face.shownFace == 1; }), 1.0f / 3.0f, 2 * kStep);
    EXPECT_EQ(face.blend, 0.0f);
    EXPECT_EQ(face.requestedFace, 1);
    // After the blend in, the mood holds three seconds, then the request falls back to 0 while the
    // shown face is unchanged.
    EXPECT_NEAR(SecondsUntil(board, [&] { return face.requestedFace == 0; }), 3.0f, 2 * kStep);
    EXPECT_EQ(face.shownFace, 1) << "still happy until the blend back";
    EXPECT_NEAR(SecondsUntil(board, [&] { return face.shownFace == 0; }), 1.0f / 3.0f, 2 * kStep);
    EXPECT_EQ(face.targetFace, 0);
    // Five more seconds with no request: the portrait stays neutral and unblended.
    for (int update = 0; update < 500; ++update)
        board.UpdateBoard(kStep);
    EXPECT_EQ(face.shownFace, 0);
    EXPECT_EQ(face.blend, 0.0f);
}

TEST_F(GameBoardAvatarTest, ASecondRequestDuringTheBlendWaitsForIt)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::Avatar& face = *board.avatar;
    face.requestedFace = 1;
    // A tenth of a second, partway into the third-of-a-second blend.
    for (int update = 0; update < 10; ++update)
        board.UpdateBoard(kStep);
    ASSERT_GT(face.blend, 0.0f);
    face.requestedFace = 3; // "surprise"
    // The target stays 1 until the blend ends; the waiting request is taken on the update after
    // shownFace reaches 1.
    while (face.shownFace != 1) {
        ASSERT_EQ(face.targetFace, 1) << "the blend to happy runs on";
        board.UpdateBoard(kStep);
    }
    board.UpdateBoard(kStep);
    EXPECT_EQ(face.targetFace, 3);
    EXPECT_NEAR(SecondsUntil(board, [&] { return face.shownFace == 3; }), 1.0f / 3.0f, 2 * kStep);
}

TEST_F(GameBoardAvatarTest, ASceneNamedMovieTakesTheBoatPortraitAndMissingPicturesAreLeftOut)
{
    const std::string fixtureFolder = "data/gui/avatar_fixture";
    std::filesystem::create_directories(fixtureFolder);
    // Boat's faces with no face_mad, a back, the frame "ab", a glass outside every cluster, and a
    // movie face that must not be used.
    WriteLayout(fixtureFolder, {
                            "animated_faces/boat/face_neutral 30 500 40 50",
                            "animated_faces/boat/face_happy 32 502 36 46",
                            "animated_faces/boat/face_surprise 30 500 40 50",
                            "animated_faces/boat/_back_01 20 490 60 70",
                            "animated_faces/boat/ab 18 488 64 74",
                            "animated_faces/_glass_02 22 492 70 60",
                            "animated_faces/movie/face_neutral 600 100 10 10",
                        });
    Tandry::GuiLayout layout(fixtureFolder + "/", true);
    Tandry::Avatar avatar;
    // "movie" loads boat's pictures, so its own face_neutral at 600,100 is ignored.
    GameBoard::LoadAvatarFaces(&avatar, &layout, "movie");

    // No "face_mad": that mood draws nothing and adds nothing.
    EXPECT_EQ(avatar.faces[0], layout.FindEntry("animated_faces/boat/face_neutral")->image);
    EXPECT_EQ(avatar.faces[1], layout.FindEntry("animated_faces/boat/face_happy")->image);
    EXPECT_EQ(avatar.faces[2], nullptr);
    EXPECT_EQ(avatar.faces[3], layout.FindEntry("animated_faces/boat/face_surprise")->image);
    EXPECT_EQ(avatar.frameImage, layout.FindEntry("animated_faces/boat/ab")->image);
    // The union: left 18, top 488, right max(82, 92) = 92, bottom max(562, 560) = 562.
    EXPECT_EQ(avatar.GetRect(), Tandry::Rect(18, 488, 92 - 18, 562 - 488));
    // Positions are relative to the union's top-left (18, 488): happy 32 - 18 = 14, 502 - 488 =
    // 14; back (20 - 18, 490 - 488) = (2, 2); glass (22 - 18, 492 - 488) = (4, 4).
    EXPECT_EQ(avatar.facePos[1], Tandry::Point(32 - 18, 502 - 488));
    EXPECT_EQ(avatar.backPos, Tandry::Point(2, 2));
    EXPECT_EQ(avatar.framePos, Tandry::Point(0, 0));
    EXPECT_EQ(avatar.glassPos, Tandry::Point(4, 4));
    // Cleared so the layout does not draw the face a second time.
    EXPECT_FALSE(layout.FindEntry("animated_faces/boat/face_neutral")->drawFlag) << "the portrait draws it";

    // A half blend from happy to the mood that has no picture; drawing only has to complete.
    avatar.shownFace = 1;
    avatar.targetFace = 2;
    avatar.blend = 0.5f;
    Tandry::MemoryImage screen;
    screen.Create(200, 200);
    Tandry::Graphics g(&screen);
    avatar.Draw(&g);

    Tandry::Avatar empty;
    // An unknown cluster loads no faces but still gets the shared glass, whose rect alone becomes
    // the portrait's.
    GameBoard::LoadAvatarFaces(&empty, &layout, "nowhere");
    EXPECT_EQ(empty.faces[0], nullptr);
    EXPECT_EQ(empty.glassImage, layout.FindEntry("animated_faces/_glass_02")->image) << "shared by every cluster";
    EXPECT_EQ(empty.GetRect(), Tandry::Rect(22, 492, 70, 60)) << "the glass alone";
    // With the glass cleared and no layout, nothing is loaded and the rect is empty.
    empty.glassImage = nullptr;
    GameBoard::LoadAvatarFaces(&empty, nullptr, "moor");
    EXPECT_EQ(empty.GetRect(), Tandry::Rect());
    for (Tandry::MemoryImage* picture : empty.faces)
        EXPECT_EQ(picture, nullptr);
    // Drawing a portrait with no pictures at all must also complete.
    empty.Draw(&g);
}

} // namespace
