// The spy glass as the main field of the fixture scene "lookhall": the win
// after its time of updates whatever the input, the field itself standing
// still meanwhile, and the lens showing the hidden picture where the whole
// picture, drawn through the same triangle path at its place, shows it.
#include "app/TandryAppBase.h"
#include "game/minigames/QstFieldSpyGlass.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"
#include "graphics/types/TriVertex.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "tests/graphics/context/RecordingImage.h"
#include "tests/graphics/image/PixelReference.h"
#include "util/StringUtils.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <sstream>
#include <vector>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldSpyGlass;

// The hidden picture: 400 x 300 at (100, 100), a pattern that differs from
// pixel to pixel; rim, glint and scale lines fully transparent.
constexpr int kBackX = 100;
constexpr int kBackY = 100;
constexpr int kBackWidth = 400;
constexpr int kBackHeight = 300;

// Slow ramps, so that a sample a texel off (where a pixel centre falls on
// a texel edge and the two triangle paths round apart) stays within a few
// steps, while a picture misplaced by more shows at once.
uint32_t BackPixel(int px, int py)
{
    const int wave = (px + py) % 128;
    const uint32_t blue = static_cast<uint32_t>(wave < 64 ? wave * 4 : (127 - wave) * 4);
    return 0xFF000000u | (static_cast<uint32_t>(px * 255 / kBackWidth) << 16) |
           (static_cast<uint32_t>(py * 255 / kBackHeight) << 8) | blue;
}

// Every channel within two texels of the ramps.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        if (std::abs(difference) > 8)
            return false;
    }
    return true;
}

// The rim, glint and scale lines when they are to be seen: a round ring
// 100 x 100 at (300, 200), a 30 x 20 glint with a ramp in each direction
// (so that a turn either way shows), and 80 x 8 lines of three-pixel ticks
// at (310, 290), partly under the ring. Their soft edges and the ring's
// hole are where a misplaced or mis-blended picture shows.
constexpr int kRimX = 300;
constexpr int kRimY = 200;
constexpr int kRimSize = 100;
constexpr int kGlintWidth = 30;
constexpr int kGlintHeight = 20;
constexpr int kLinesX = 310;
constexpr int kLinesY = 290;
constexpr int kLinesWidth = 80;
constexpr int kLinesHeight = 8;

uint32_t RimPixel(int px, int py)
{
    const double distance = std::hypot(px + 0.5 - kRimSize / 2.0, py + 0.5 - kRimSize / 2.0);
    return distance >= 42.0 && distance <= 49.0 ? 0xFFC08040u : 0x00000000u;
}

uint32_t GlintPixel(int px, int py)
{
    return 0xFF0000A0u | static_cast<uint32_t>(px * 8) << 16 | static_cast<uint32_t>(py * 12) << 8;
}

uint32_t LinesPixel(int px, int)
{
    return px % 10 < 3 ? 0xFF40C0E0u : 0x00000000u;
}

PixelReference::Picture MakePicture(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    PixelReference::Picture picture{width, height, {}};
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            picture.px.push_back(pixel(px, py));
    return picture;
}

class QstFieldSpyGlassTest : public MinigameFixture {
protected:
    // visiblePictures: the rim, glint and lines of the patterns above;
    // otherwise they are fully transparent and only the lens shows.
    QstFieldSpyGlass* OpenGlass(const std::string& attributes, bool visiblePictures = false)
    {
        const std::string xml = "<Scene ambient_sounds=\"study\">\n"
                                "  <Field name=\"main\" mask=\"main/\" type=\"spy_glass\" " + attributes + ">\n"
                                "    <OnWin><MsgBubble text=\"glass_won\"/></OnWin>\n"
                                "  </Field>\n"
                                "</Scene>\n";
        WriteScene("lookhall", xml,
                   {{"main/back", 0, 0, 0, 1024, 768, 0xFF304050u},
                    {"main/_back_01", kBackX, kBackY, 1, kBackWidth, kBackHeight, 0xFFFFFFFFu},
                    {"main/_ramka", kRimX, kRimY, 2, kRimSize, kRimSize, 0x00000000u},
                    {"main/_blik", 320, 220, 3, kGlintWidth, kGlintHeight, 0x00000000u},
                    {"main/_riski", kLinesX, kLinesY, 4, kLinesWidth, kLinesHeight, 0x00000000u}});
        const std::filesystem::path pictures = folder.Path() / "data" / "scenes" / "lookhall" / "main";
        SavePicture(pictures / "_back_01.png", MakePicture(kBackWidth, kBackHeight, BackPixel));
        if (visiblePictures) {
            SavePicture(pictures / "_ramka.png", MakePicture(kRimSize, kRimSize, RimPixel));
            SavePicture(pictures / "_blik.png", MakePicture(kGlintWidth, kGlintHeight, GlintPixel));
            SavePicture(pictures / "_riski.png", MakePicture(kLinesWidth, kLinesHeight, LinesPixel));
        }
        OpenHost("lookhall");
        auto* glass = dynamic_cast<QstFieldSpyGlass*>(host->scene->FindField("main"));
        EXPECT_NE(glass, nullptr);
        return glass;
    }
    static void SavePicture(const std::filesystem::path& file, const PixelReference::Picture& picture)
    {
        EXPECT_TRUE(Tandry::SavePngToFile(file.string(), {picture.width, picture.height, picture.px.data()}));
    }
    static Tandry::MemoryImage Canvas()
    {
        Tandry::MemoryImage canvas;
        const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
        canvas.SetBits(blank.data(), 1024, 768, true);
        return canvas;
    }
    // The window's mouse over the field's point (cx, cy).
    void MouseOver(const QstFieldSpyGlass& glass, int cx, int cy)
    {
        const Tandry::Point origin = glass.GetAbsPos();
        started.Game().mWidgetManager->mouseX = origin.x + cx;
        started.Game().mWidgetManager->mouseY = origin.y + cy;
    }
    // The glass drawn on a blank canvas.
    static Tandry::MemoryImage Drawn(QstFieldSpyGlass& glass)
    {
        Tandry::MemoryImage canvas = Canvas();
        {
            Tandry::Graphics g(&canvas);
            glass.Draw(&g);
        }
        return canvas;
    }
};

TEST_F(QstFieldSpyGlassTest, TheGroupRunsAfterFiveSecondsOfUpdatesWhateverTheInput)
{
    QstFieldSpyGlass* glass = OpenGlass("time_out=\"5\"");
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->Playable());
    EXPECT_FALSE(glass->skipShown);
    EXPECT_FALSE(glass->tutorDialog);
    EXPECT_FALSE(glass->ClaimsHint());
    const float fade = glass->fade;
    int updates = 0;
    while (host->bubbles.empty() && updates < 1000) {
        glass->MouseMove(100 + updates % 300, 200);
        if (updates % 7 == 0)
            glass->MouseDown(300, 200, updates % 3, 1);
        Run(1);
        ++updates;
    }
    EXPECT_NEAR(updates, 500, 1);
    EXPECT_TRUE(glass->won);
    EXPECT_EQ(glass->timeLeft, 1000.0f);
    EXPECT_EQ(glass->fade, fade);
    Run(200);
    EXPECT_EQ(host->bubbles.size(), 1u);
}

TEST_F(QstFieldSpyGlassTest, TheLensShowsTheHiddenPictureAtItsPlace)
{
    for (int parts : {3, 12}) {
        SCOPED_TRACE(parts);
        QstFieldSpyGlass* glass = OpenGlass("time_out=\"50\" num_parts=\"" + std::to_string(parts) + "\" radius=\"90\"");
        ASSERT_NE(glass, nullptr);
        ASSERT_TRUE(glass->Playable());
        const int cx = 260;
        const int cy = 230;
        MouseOver(*glass, cx, cy);

        Tandry::MemoryImage withLens = Drawn(*glass);
        glass->parts = 0;
        Tandry::MemoryImage fieldOnly = Drawn(*glass);
        // The whole picture through the same triangle path.
        Tandry::MemoryImage whole = Canvas();
        {
            Tandry::Graphics g(&whole);
            const auto corner = [](float px, float py, float u, float v) {
                Tandry::TriVertex vertex;
                vertex.x = px;
                vertex.y = py;
                vertex.u = u;
                vertex.v = v;
                return vertex;
            };
            const float left = kBackX;
            const float top = kBackY;
            const float right = kBackX + kBackWidth;
            const float bottom = kBackY + kBackHeight;
            g.DrawTriangleTex(glass->back->image, corner(left, top, 0, 0), corner(right, top, 1, 0),
                              corner(right, bottom, 1, 1));
            g.DrawTriangleTex(glass->back->image, corner(left, top, 0, 0), corner(right, bottom, 1, 1),
                              corner(left, bottom, 0, 1));
        }
        const double inner = 90.0 * std::cos(std::numbers::pi / parts) - 2.0;
        int inside = 0;
        int outside = 0;
        for (int py = cy - 100; py <= cy + 100; ++py) {
            for (int px = cx - 100; px <= cx + 100; ++px) {
                const double distance = std::hypot(px + 0.5 - cx, py + 0.5 - cy);
                if (distance < inner) {
                    ASSERT_TRUE(Near(withLens.GetPixel(px, py), whole.GetPixel(px, py)))
                        << px << "," << py << ": " << std::hex << withLens.GetPixel(px, py) << " "
                        << whole.GetPixel(px, py);
                    ++inside;
                } else if (distance > 92.0) {
                    ASSERT_EQ(withLens.GetPixel(px, py), fieldOnly.GetPixel(px, py)) << px << "," << py;
                    ++outside;
                }
            }
        }
        EXPECT_GT(inside, 1000);
        EXPECT_GT(outside, 1000);
        CloseHost();
        Tandry::ResetQstGameControllerScene();
    }
}

// Without parts the frame is the field's own drawing with the lines, the
// turned glint and the rim over it, each through the float and rotated
// blits as the slow pixel model gives them: nothing of the lens, in the
// ring's hole least of all.
TEST_F(QstFieldSpyGlassTest, WithNoPartsOnlyTheScaleLinesGlintAndRimAreDrawn)
{
    for (const char* parts : {"0", "-3"}) {
        SCOPED_TRACE(parts);
        QstFieldSpyGlass* glass =
            OpenGlass("time_out=\"50\" num_parts=\"" + std::string(parts) + "\" radius=\"90\"", true);
        ASSERT_NE(glass, nullptr);
        ASSERT_TRUE(glass->Playable());
        const int cx = 260;
        const int cy = 230;
        MouseOver(*glass, cx, cy);

        Tandry::MemoryImage drawn = Drawn(*glass);
        Tandry::MemoryImage field = Canvas();
        {
            Tandry::Graphics g(&field);
            glass->QstField::Draw(&g);
        }
        PixelReference::Picture expected{1024, 768, {}};
        expected.px.assign(field.GetBits(), field.GetBits() + 1024 * 768);
        const Tandry::Rect clip(0, 0, 1024, 768);
        const float rimX = static_cast<float>(cx - kRimSize / 2);
        const float rimY = static_cast<float>(cy - kRimSize / 2);
        PixelReference::BltRotated(expected, {MakePicture(kLinesWidth, kLinesHeight, LinesPixel), true},
                                   rimX + (kLinesX - kRimX), rimY + (kLinesY - kRimY),
                                   Tandry::Rect(0, 0, kLinesWidth, kLinesHeight), clip, Tandry::Color::White, 0, 0.0,
                                   0.0f, 0.0f);
        const float angle = 2.0f * std::atan2(static_cast<float>(cy), static_cast<float>(cx - kGlintWidth));
        PixelReference::BltRotated(expected, {MakePicture(kGlintWidth, kGlintHeight, GlintPixel), true},
                                   static_cast<float>(cx - kGlintWidth / 2), static_cast<float>(cy - kGlintHeight / 2),
                                   Tandry::Rect(0, 0, kGlintWidth, kGlintHeight), clip, Tandry::Color::White, 0,
                                   angle, kGlintWidth / 2.0f, kGlintHeight / 2.0f);
        PixelReference::BltRotated(expected, {MakePicture(kRimSize, kRimSize, RimPixel), true}, rimX, rimY,
                                   Tandry::Rect(0, 0, kRimSize, kRimSize), clip, Tandry::Color::White, 0, 0.0, 0.0f,
                                   0.0f);

        int wrong = 0;
        int changed = 0;
        for (int py = 0; py < 768; ++py) {
            for (int px = 0; px < 1024; ++px) {
                const uint32_t want = expected.At(px, py);
                changed += want != field.GetPixel(px, py) ? 1 : 0;
                if (drawn.GetPixel(px, py) == want)
                    continue;
                if (++wrong <= 5)
                    ADD_FAILURE() << px << "," << py << ": " << std::hex << drawn.GetPixel(px, py) << " expected "
                                  << want;
            }
        }
        EXPECT_EQ(wrong, 0);
        // The three pictures do show (ring, ticks and glint cover well over
        // a thousand pixels), and the hole's middle left of the glint is
        // the field's.
        EXPECT_GT(changed, 1500);
        EXPECT_EQ(drawn.GetPixel(cx - 30, cy), field.GetPixel(cx - 30, cy));
        CloseHost();
        Tandry::ResetQstGameControllerScene();
    }
}

TEST_F(QstFieldSpyGlassTest, TheGlintTurnsWithTheMouse)
{
    QstFieldSpyGlass* glass = OpenGlass("time_out=\"50\"");
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(glass->glint->image, nullptr);
    const float glintWidth = 30.0f;
    const int positions[3][2] = {{260, 230}, {20, 700}, {900, 15}};
    for (const auto& position : positions) {
        SCOPED_TRACE(position[0]);
        MouseOver(*glass, position[0], position[1]);
        Tandry::RecordingImage recorder(1024, 768);
        {
            Tandry::Graphics g(&recorder);
            glass->Draw(&g);
        }
        const float cx = static_cast<float>(position[0]);
        const float cy = static_cast<float>(position[1]);
        int rotated = 0;
        for (const Tandry::SlotCall& call : recorder.calls) {
            if (call.slot != Tandry::Slot::BltRotated || call.src != glass->glint->image)
                continue;
            ++rotated;
            EXPECT_FLOAT_EQ(static_cast<float>(call.angle), 2.0f * std::atan2(cy, cx - glintWidth));
        }
        EXPECT_EQ(rotated, 1);
    }
}

// The sample's lookout: the lens takes the hidden picture at its picture
// place as field coordinates, and the field's layout puts a margin around
// its pictures. The hidden view's place must cancel that margin, or the
// lens shows the well away from where the plain view's haze hints at it.
TEST_F(QstFieldSpyGlassTest, TheLookoutsHiddenViewLiesOnTheScreenWhereItsPlainViewLies)
{
    OpenHost("lookout");
    auto* glass = dynamic_cast<QstFieldSpyGlass*>(host->scene->FindField("main"));
    ASSERT_NE(glass, nullptr);
    ASSERT_TRUE(glass->Playable());
    ASSERT_TRUE(glass->laidOut);
    ASSERT_NE(glass->back->image, nullptr);
    const Tandry::Point origin = glass->GetAbsPos();
    // A lens point at the screen's (sx, sy) lies at (sx - origin.x, ...) in
    // the field and samples the hidden picture there less its place.
    EXPECT_EQ(origin.x + static_cast<int>(glass->back->x), 0);
    EXPECT_EQ(origin.y + static_cast<int>(glass->back->y), 0);
    EXPECT_EQ(glass->back->image->mWidth, 1024);
    EXPECT_EQ(glass->back->image->mHeight, 768);
}

TEST_F(QstFieldSpyGlassTest, AMissingRimIsReportedAndTheInertGlassIsAPlainField)
{
    QstFieldSpyGlass* glass = OpenGlass("time_out=\"0.5\"");
    ASSERT_NE(glass, nullptr);
    CloseHost();
    Tandry::ResetQstGameControllerScene();
    const std::filesystem::path layout = folder.Path() / "data" / "scenes" / "lookhall" / "layers.ini";
    std::string kept;
    std::istringstream lines(TestSupport::ReadFile(layout));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("main/_ramka=", 0) != 0)
            kept += line + "\n";
    TestSupport::WriteFile(layout, kept);
    OpenHost("lookhall");
    glass = dynamic_cast<QstFieldSpyGlass*>(host->scene->FindField("main"));
    ASSERT_NE(glass, nullptr);
    bool reported = false;
    for (const auto& box : Boxes())
        reported = reported || Tandry::WideToNarrow(box.text).find("Layer \"main/_ramka\" not found") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(glass->Playable());
    Drawn(*glass);
    glass->MouseMove(200, 200);
    glass->MouseDown(200, 200, 0, 1);
    glass->MouseUp(200, 200, 0, 1);
    Run(100);
    EXPECT_FALSE(glass->won);
    EXPECT_TRUE(host->bubbles.empty());
}

} // namespace
