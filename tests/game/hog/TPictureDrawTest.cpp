// A found object's flight out of the picture, as drawn pixels: a picture of
// one plain red square, taken, drawn into a 1024 x 768 frame at moments of
// its two-second animation. Where the square lands and how strong it is
// come from a model written from the flight's formulas.
#include "game/animation/ProcessList.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "resources/ini/GameIni.h"
#include "tests/game/hog/HogPictureFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using Tandry::TPaintElement;
using Tandry::TPicture;

constexpr int kPictureX = 30;
constexpr int kPictureY = 10;
constexpr int kPlaceX = 100;
constexpr int kPlaceY = 200;
constexpr int kSide = 50;
constexpr uint32_t kRed = 0xFFFF0000u;

// Top-left, scale and alpha of the square at animation value t, from the
// formulas: growth over the first quarter, then the straight line to
// (512, 768) with an arc of 100, the grown square kept centred.
struct Landing {
    int x;
    int y;
    double scale;
    int alpha;
};
Landing Model(double t)
{
    const double a = std::min(t, 0.25) * 4.0;
    const double b = std::max(t - 0.25, 0.0) / 0.75;
    const double scale = std::sin(a * 3.14) * 0.2 + 1.0;
    const int dx = static_cast<int>(b * (512 - kPlaceX - kPictureX));
    const int dy = static_cast<int>(b * (768 - kPictureY - kPlaceY) - std::sin(b * 3.14) * 100.0);
    const int sx = static_cast<int>(0.5 * kSide * (1.0 - scale));
    const int sy = static_cast<int>(0.5 * kSide * (1.0 - scale));
    return {kPictureX + kPlaceX + sx + dx, kPictureY + kPlaceY + sy + dy, scale,
            static_cast<int>((1.0 - b) * 255.0)};
}

class TPictureDrawTest : public HogTest::HogPictureFixture {
protected:
    void SetUp() override
    {
        HogPictureFixture::SetUp();
        Tandry::gGameIni.Clear();
        Tandry::gGameIni.LoadText("[Game]\nPicture=" + std::to_string(kPictureX) + "," + std::to_string(kPictureY) +
                                  ",1054,610\n");
        std::filesystem::create_directories(PictureFolder("flight"));
        TestSupport::WriteFile(PictureFolder("flight") / "layers.ini",
                               "[flight]\ntrash/box = " + std::to_string(kPlaceX) + " " + std::to_string(kPlaceY) +
                                   " 0 0 0 255 1\n");
        TestSupport::WriteFile(PictureFolder("flight") / "pic.ini", "[flight]\ntrash/box = box\n");
        SetItemText("box", L"Box");
        WriteImage("flight", "trash/box", kSide, kSide, kRed);
        picture = std::make_unique<TPicture>("flight", nullptr, true);
        picture->BuildItemList();
        // The box, and the picture's own hidden element.
        for (TPaintElement* element : picture->GetElements())
            if (element->name == "trash/box")
                box = element;
        ASSERT_NE(box, nullptr);
        frame.Create(1024, 768);
    }
    void TearDown() override
    {
        picture.reset();
        Tandry::gGameIni.Clear();
        HogPictureFixture::TearDown();
    }
    void Draw()
    {
        std::fill(frame.GetBits(), frame.GetBits() + 1024 * 768, 0xFF000000u);
        Tandry::Graphics g(&frame);
        picture->Draw(&g);
    }
    uint32_t Pixel(int x, int y) { return frame.GetBits()[y * 1024 + x]; }
    int Red(int x, int y) { return static_cast<int>((Pixel(x, y) >> 16) & 0xFFu); }
    // The drawn square's extent: every pixel with some red.
    struct Box {
        int left = 1024;
        int top = 768;
        int right = -1;
        int bottom = -1;
    };
    Box RedBox()
    {
        Box found;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (Red(x, y) != 0) {
                    found.left = std::min(found.left, x);
                    found.top = std::min(found.top, y);
                    found.right = std::max(found.right, x);
                    found.bottom = std::max(found.bottom, y);
                }
        return found;
    }

    std::unique_ptr<TPicture> picture;
    TPaintElement* box = nullptr;
    Tandry::MemoryImage frame;
};

TEST_F(TPictureDrawTest, AnElementInTheListDrawsAtThePicturePlusItsPlace)
{
    Draw();
    const Box drawn = RedBox();
    EXPECT_EQ(drawn.left, kPictureX + kPlaceX);
    EXPECT_EQ(drawn.top, kPictureY + kPlaceY);
    EXPECT_EQ(drawn.right, kPictureX + kPlaceX + kSide - 1);
    EXPECT_EQ(drawn.bottom, kPictureY + kPlaceY + kSide - 1);
    EXPECT_EQ(Pixel(kPictureX + kPlaceX + 5, kPictureY + kPlaceY + 5), kRed);
}

TEST_F(TPictureDrawTest, ATakenElementSwellsFliesOnItsArcAndFadesAsTheModelSays)
{
    picture->TakeElement(box);
    ASSERT_EQ(picture->GetTaken().size(), 1u);
    // Seconds into the two-second animation, and the value t they give.
    struct Case {
        float seconds;
        double t;
    };
    float elapsed = 0.0f;
    for (const Case c : {Case{0.0f, 0.0}, Case{0.25f, 0.125}, Case{0.5f, 0.25}, Case{1.25f, 0.625},
                         Case{1.7f, 0.85}, Case{1.9f, 0.95}}) {
        SCOPED_TRACE(c.t);
        Tandry::UpdateProcesses(c.seconds - elapsed);
        elapsed = c.seconds;
        ASSERT_NEAR(box->transformerValues[0], c.t, 1e-5);
        Draw();
        const Landing want = Model(c.t);
        const Box drawn = RedBox();
        const double side = kSide * want.scale;
        // Scaled edges may gain or lose a partly covered pixel.
        EXPECT_NEAR(drawn.left, want.x, 1);
        EXPECT_NEAR(drawn.top, want.y, 1);
        EXPECT_NEAR(drawn.right + 1, want.x + side, 1.5);
        EXPECT_NEAR(drawn.bottom + 1, want.y + side, 1.5);
        // Over black, the square's middle shows the flight's alpha, less
        // what the colour's and the blend's divisions by 256 round away.
        const int middleX = want.x + static_cast<int>(side / 2);
        const int middleY = want.y + static_cast<int>(side / 2);
        EXPECT_LE(Red(middleX, middleY), want.alpha);
        EXPECT_GE(Red(middleX, middleY), want.alpha - 4);
    }
}

TEST_F(TPictureDrawTest, OnceItsAnimatorHasFinishedATakenElementIsNotDrawn)
{
    picture->TakeElement(box);
    Tandry::UpdateProcesses(2.0f);
    ASSERT_TRUE(box->transformerFinished[0]);
    // Put back at its start, it would show opaque at its place if drawn.
    box->transformerValues[0] = 0.0f;
    Draw();
    EXPECT_EQ(RedBox().right, -1);
}

} // namespace
