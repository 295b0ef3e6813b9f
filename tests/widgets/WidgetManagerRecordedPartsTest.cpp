// A top-level widget that redraws around changes, drawn frame after frame:
// the manager compares the records of its drawing and draws only around the
// operations that changed, each part once; a part that cuts a picture drawn at
// a part-pixel place grows over it; a frame with an operation it cannot bound
// is drawn whole.
#include "widgets/WidgetManager.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::Rect;

constexpr int kBoardSize = 96;
constexpr uint32_t kKeptMarker = 0xFF0000FFu;

// A grey board with a white square and a picture at places the test sets.
class Board : public Tandry::Widget {
public:
    Board()
    {
        redrawsAroundChanges = true;
        picture.Create(6, 6);
        std::fill_n(picture.GetBits(), 36, 0x80FFFF00u);
        picture.MarkBitsChanged();
    }
    void Draw(Tandry::Graphics* g) override
    {
        g->SetColor(Color(90, 90, 90));
        g->FillRect(0, 0, width, height);
        g->SetColor(Color::White);
        g->FillRect(squareX, squareY, 4, 4);
        g->DrawImageF(&picture, pictureX, 60.0f);
        if (line)
            g->DrawLine(0, 0, 20, 20);
    }

    Tandry::MemoryImage picture;
    int squareX = 10;
    int squareY = 10;
    float pictureX = 60.0f;
    bool line = false;
};

class RecordedPartsTest : public ::testing::Test {
protected:
    RecordedPartsTest()
    {
        screen.Create(kBoardSize, kBoardSize);
        manager.drawImage = &screen;
        manager.drawOffsetRect = Rect(0, 0, kBoardSize, kBoardSize);
        board.Resize(0, 0, kBoardSize, kBoardSize);
        manager.AddWidget(&board);
        board.MarkDirty();
        EXPECT_TRUE(manager.DrawScreen());
        std::vector<Rect> parts;
        manager.TakeDrawnParts(&parts);
    }
    ~RecordedPartsTest() override { manager.RemoveWidget(&board); }

    // The next frame after markers were put where nothing changes.
    std::vector<Rect> NextFrame()
    {
        Put(90, 90);
        Put(40, 30);
        board.MarkDirty();
        manager.DrawScreen();
        std::vector<Rect> parts;
        drewInParts = manager.TakeDrawnParts(&parts);
        return parts;
    }
    void Put(int x, int y) { screen.GetBits()[y * kBoardSize + x] = kKeptMarker; }
    uint32_t At(int x, int y) { return screen.GetPixel(x, y); }

    Tandry::WidgetManager manager{nullptr};
    Tandry::MemoryImage screen;
    Board board;
    bool drewInParts = false;
};

TEST_F(RecordedPartsTest, OnlyWhereTheSquareWasAndIsIsDrawn)
{
    board.squareX = 30;
    const std::vector<Rect> parts = NextFrame();
    ASSERT_TRUE(drewInParts);
    EXPECT_EQ(parts, (std::vector<Rect>{Rect(30, 10, 4, 4), Rect(10, 10, 4, 4)}));
    EXPECT_EQ(At(90, 90), kKeptMarker);
    EXPECT_EQ(At(40, 30), kKeptMarker);
    EXPECT_EQ(At(12, 12), 0xFF5A5A5Au) << "where the square was";
    EXPECT_EQ(At(31, 11), 0xFFFFFFFFu) << "where it is";

    // Nothing changed: nothing is drawn.
    EXPECT_TRUE(NextFrame().empty());
    EXPECT_EQ(At(90, 90), kKeptMarker);
}

TEST_F(RecordedPartsTest, APartThatCutsAPictureAtAPartPixelPlaceTakesItWhole)
{
    board.pictureX = 60.5f;
    NextFrame();
    // The square moves into the picture's box.
    board.squareX = 61;
    board.squareY = 62;
    board.MarkDirty();
    manager.DrawScreen();
    std::vector<Rect> parts;
    ASSERT_TRUE(manager.TakeDrawnParts(&parts));
    // The moved square's part holds all the picture may touch.
    EXPECT_EQ(parts, (std::vector<Rect>{Rect(58, 58, 11, 10), Rect(10, 10, 4, 4)}));
}

TEST_F(RecordedPartsTest, AFrameWithALineIsDrawnWhole)
{
    board.line = true;
    NextFrame();
    EXPECT_FALSE(drewInParts);
    EXPECT_EQ(At(90, 90), 0xFF5A5A5Au);
    NextFrame();
    EXPECT_FALSE(drewInParts) << "an unchanged line is drawn whole too";
}

} // namespace
