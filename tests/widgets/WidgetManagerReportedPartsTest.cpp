// A top-level widget that reports the area it changed, drawn frame after frame
// over still pictures that a clip does not cut exactly (turned, shrunk, placed
// between pixels) and a translucent line: every frame the manager draws in
// parts equals, pixel for pixel, the same frame drawn whole, whether the
// widget is recorded (then it is drawn in parts) or only reports (then it is
// drawn whole), and a line far from every part is not drawn over itself.
#include "widgets/WidgetManager.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::Rect;

constexpr int kStillBoard = 96;
constexpr int kStillSquare = 3;
constexpr int kStillFrames = 60;

// The square's place in frame f: back and forth over the three pictures.
Rect SquareAt(int frame)
{
    const int step = frame % 30;
    const int along = step < 15 ? step : 29 - step;
    return frame < 30 ? Rect(14 + along * 5, 20 + along, kStillSquare, kStillSquare)
                      : Rect(24 + along * 2, 55 + along * 2, kStillSquare, kStillSquare);
}

class StillPictures : public Tandry::Widget {
public:
    explicit StillPictures(bool recorded)
    {
        redrawsAroundChanges = recorded;
        std::vector<uint32_t> pixels(24 * 16);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x40000000u;
        picture.SetBits(pixels.data(), 24, 16, true);
    }
    void Draw(Tandry::Graphics* g) override
    {
        g->SetColor(Color(40, 60, 80));
        g->FillRect(0, 0, width, height);
        g->DrawImageRotated(&picture, 20.0f, 18.0f, 12.0f, 8.0f, nullptr, 0.4);
        // Shrunk to 0.8, as the menu's footer is.
        g->DrawImageStretched(&picture, Rect(60, 14, 19, 13), Rect(0, 0, 24, 16));
        g->DrawImageF(&picture, 30.5f, 60.25f);
        g->SetColor(Color::White);
        g->FillRect(square);
        if (line) {
            g->SetColor(Color(255, 255, 255, 96));
            g->DrawLine(4, 90, 90, 93);
        }
        drawnSquare = square;
        drawn = true;
    }
    // Where the square was at the last draw and where it is now.
    bool GetChangedArea(Rect* area) override
    {
        if (!drawn)
            return false;
        *area = Rect::Union(drawnSquare, square);
        return true;
    }

    Tandry::MemoryImage picture;
    Rect square = SquareAt(0);
    Rect drawnSquare;
    bool drawn = false;
    bool line = false;
};

class ReportedPartsTest : public ::testing::Test {
protected:
    void Start(bool recorded, bool line)
    {
        widget = std::make_unique<StillPictures>(recorded);
        widget->line = line;
        screen.Create(kStillBoard, kStillBoard);
        manager.drawImage = &screen;
        manager.drawOffsetRect = Rect(0, 0, kStillBoard, kStillBoard);
        widget->Resize(0, 0, kStillBoard, kStillBoard);
        manager.AddWidget(widget.get());
        widget->MarkDirty();
        manager.DrawScreen();
        std::vector<Rect> parts;
        manager.TakeDrawnParts(&parts);
    }
    void TearDown() override
    {
        if (widget != nullptr)
            manager.RemoveWidget(widget.get());
    }
    // Draws the frame with the square at frame's place; whether it was drawn in parts.
    bool NextFrame(int frame)
    {
        widget->square = SquareAt(frame);
        widget->MarkDirty();
        manager.DrawScreen();
        std::vector<Rect> parts;
        return manager.TakeDrawnParts(&parts);
    }
    std::vector<uint32_t> Pixels()
    {
        return std::vector<uint32_t>(screen.GetBits(), screen.GetBits() + kStillBoard * kStillBoard);
    }
    // The same frame drawn whole, left on the screen.
    std::vector<uint32_t> DrawnWhole()
    {
        manager.MarkAllDirty();
        manager.DrawScreen();
        std::vector<Rect> parts;
        manager.TakeDrawnParts(&parts);
        return Pixels();
    }
    static std::string FirstDifference(const std::vector<uint32_t>& drawn, const std::vector<uint32_t>& whole)
    {
        for (size_t i = 0; i < whole.size(); ++i) {
            if (drawn[i] != whole[i]) {
                return "at " + std::to_string(i % kStillBoard) + "," + std::to_string(i / kStillBoard) + ": " +
                       std::to_string(drawn[i]) + " drawn, " + std::to_string(whole[i]) + " whole";
            }
        }
        return {};
    }

    Tandry::WidgetManager manager{nullptr};
    Tandry::MemoryImage screen;
    std::unique_ptr<StillPictures> widget;
};

TEST_F(ReportedPartsTest, EachFrameEqualsTheWholeFrameWhereTheSquareCrossesThePictures)
{
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "reporting only");
        TearDown();
        Start(recorded, false);
        int inParts = 0;
        for (int frame = 1; frame <= kStillFrames; ++frame) {
            inParts += NextFrame(frame) ? 1 : 0;
            const std::vector<uint32_t> drawn = Pixels();
            ASSERT_EQ(FirstDifference(drawn, DrawnWhole()), "") << "frame " << frame;
        }
        if (recorded)
            EXPECT_EQ(inParts, kStillFrames) << "every frame was drawn in parts";
        else
            EXPECT_EQ(inParts, 0) << "a widget the manager does not record is drawn whole";
    }
}

TEST_F(ReportedPartsTest, ATranslucentLineFarFromEveryPartIsDrawnOnceAFrame)
{
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "reporting only");
        TearDown();
        Start(recorded, true);
        for (int frame = 1; frame <= 8; ++frame)
            NextFrame(frame);
        const std::vector<uint32_t> drawn = Pixels();
        EXPECT_EQ(FirstDifference(drawn, DrawnWhole()), "");
    }
}

// What the record shows changed outside the reported area is drawn too.
TEST_F(ReportedPartsTest, AChangeOutsideTheReportedAreaIsDrawnAsWell)
{
    Start(true, false);
    NextFrame(1);
    widget->picture.GetBits()[0] ^= 0x00FFFFFFu;
    widget->picture.MarkBitsChanged();
    widget->square = SquareAt(2);
    widget->MarkDirty();
    manager.DrawScreen();
    std::vector<Rect> parts;
    ASSERT_TRUE(manager.TakeDrawnParts(&parts));
    const Rect drawnOver = [&parts] {
        Rect all = parts.front();
        for (const Rect& part : parts)
            all = Rect::Union(all, part);
        return all;
    }();
    EXPECT_GE(parts.size(), 2u);
    EXPECT_TRUE(Rect::Intersection(drawnOver, Rect(60, 14, 19, 13)) == Rect(60, 14, 19, 13))
        << "the shrunk picture of the changed pixels";
    const std::vector<uint32_t> drawn = Pixels();
    EXPECT_EQ(FirstDifference(drawn, DrawnWhole()), "");
}

} // namespace
