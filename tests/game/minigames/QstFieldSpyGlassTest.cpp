// The spy glass as the main field of the fixture scene "lookhall": the win
// after its time of updates whatever the input, the field itself standing
// still meanwhile, and the lens showing the hidden picture where the whole
// picture, drawn through the same triangle path at its place, shows it.
#include "app/TandryAppBase.h"
#include "game/minigames/QstFieldSpyGlass.h"
#include "game/quest/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/TriVertex.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "tests/graphics/context/RecordingImage.h"
#include "util/StringUtils.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>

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

class QstFieldSpyGlassTest : public MinigameFixture {
protected:
    QstFieldSpyGlass* OpenGlass(const std::string& attributes)
    {
        const std::string xml = "<Scene ambient_sounds=\"study\">\n"
                                "  <Field name=\"main\" mask=\"main/\" type=\"spy_glass\" " + attributes + ">\n"
                                "    <OnWin><MsgBubble text=\"glass_won\"/></OnWin>\n"
                                "  </Field>\n"
                                "</Scene>\n";
        WriteScene("lookhall", xml,
                   {{"main/back", 0, 0, 0, 1024, 768, 0xFF304050u},
                    {"main/_back_01", kBackX, kBackY, 1, kBackWidth, kBackHeight, 0xFFFFFFFFu},
                    {"main/_ramka", 300, 200, 2, 100, 100, 0x00000000u},
                    {"main/_blik", 320, 220, 3, 30, 20, 0x00000000u},
                    {"main/_riski", 310, 290, 4, 80, 8, 0x00000000u}});
        std::vector<uint32_t> pixels;
        for (int py = 0; py < kBackHeight; ++py)
            for (int px = 0; px < kBackWidth; ++px)
                pixels.push_back(BackPixel(px, py));
        const std::string file = (folder.Path() / "data" / "scenes" / "lookhall" / "main" / "_back_01.png").string();
        EXPECT_TRUE(Tandry::SavePngToFile(file, {kBackWidth, kBackHeight, pixels.data()}));
        OpenHost("lookhall");
        auto* glass = dynamic_cast<QstFieldSpyGlass*>(host->scene->FindField("main"));
        EXPECT_NE(glass, nullptr);
        return glass;
    }
    static Tandry::MemoryImage Canvas()
    {
        Tandry::MemoryImage canvas;
        const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
        canvas.SetBits(blank.data(), 1024, 768, true);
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
        const Tandry::Point origin = glass->GetAbsPos();
        const int cx = 260;
        const int cy = 230;
        started.Game().mWidgetManager->mouseX = origin.x + cx;
        started.Game().mWidgetManager->mouseY = origin.y + cy;

        Tandry::MemoryImage withLens = Canvas();
        {
            Tandry::Graphics g(&withLens);
            glass->Draw(&g);
        }
        glass->parts = 0;
        Tandry::MemoryImage fieldOnly = Canvas();
        {
            Tandry::Graphics g(&fieldOnly);
            glass->Draw(&g);
        }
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

TEST_F(QstFieldSpyGlassTest, TheGlintTurnsWithTheMouse)
{
    QstFieldSpyGlass* glass = OpenGlass("time_out=\"50\"");
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(glass->glint->image, nullptr);
    const Tandry::Point origin = glass->GetAbsPos();
    const float glintWidth = 30.0f;
    const int positions[3][2] = {{260, 230}, {20, 700}, {900, 15}};
    for (const auto& position : positions) {
        SCOPED_TRACE(position[0]);
        started.Game().mWidgetManager->mouseX = origin.x + position[0];
        started.Game().mWidgetManager->mouseY = origin.y + position[1];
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
    Tandry::MemoryImage canvas = Canvas();
    {
        Tandry::Graphics g(&canvas);
        glass->Draw(&g);
    }
    glass->MouseMove(200, 200);
    glass->MouseDown(200, 200, 0, 1);
    glass->MouseUp(200, 200, 0, 1);
    Run(100);
    EXPECT_FALSE(glass->won);
    EXPECT_TRUE(host->bubbles.empty());
}

} // namespace
