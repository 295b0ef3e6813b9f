// The options panel and the profile screen with the sample's own layouts,
// texts and fonts: each title stands centred on its panel, inside the
// panel's inner line, above the first text under it; the cursor label
// begins where the volume labels begin and stops short of its check box.
// A text's ink is what drawing the panel with the text adds to drawing it
// without. The in-game menu's box ends below its last button by the room
// it leaves above its first.
#include "game/app/GlobalResources.h"
#include "game/boards/InGameMenu.h"
#include "game/boards/Options.h"
#include "game/boards/ProfileScreen.h"
#include "game/controls/ScaleButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/profiles/ProfileManager.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using GameDataTest::GameFolderCopy;
using GameDataTest::StartedGame;
using Tandry::Rect;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A panel drawn fully popped in on a black screen, in panel coordinates.
std::vector<uint32_t> Drawn(Tandry::Widget& panel)
{
    Tandry::MemoryImage screen;
    screen.Create(kScreenWidth, kScreenHeight);
    Tandry::Graphics g(&screen);
    g.SetColor(Tandry::Color(0xFF000000u));
    g.FillRect(0, 0, kScreenWidth, kScreenHeight);
    panel.Draw(&g);
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t{kScreenWidth} * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            pixels.push_back(screen.GetPixel(x, y));
    return pixels;
}

// The box of the pixels that the text adds; hide takes the text away and
// gives it back when called again.
Rect Ink(Tandry::Widget& panel, const std::function<void()>& hide)
{
    const std::vector<uint32_t> with = Drawn(panel);
    hide();
    const std::vector<uint32_t> without = Drawn(panel);
    hide();
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (with[size_t(y) * kScreenWidth + x] != without[size_t(y) * kScreenWidth + x]) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
}

std::function<void()> Swapper(std::wstring& text)
{
    return [&text, kept = std::wstring()]() mutable { std::swap(text, kept); };
}

uint32_t Brightness(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
}

// The row of the frame picture's inner line: the darkest opaque pixel of
// its middle column in the top sixth, below the brass rim.
int InnerLineRow(Tandry::GuiLayout& layout)
{
    const Tandry::GuiLayoutEntry* frame = layout.FindEntry("frame");
    if (frame == nullptr || frame->image == nullptr)
        return -1;
    const int column = frame->image->mWidth / 2;
    int row = -1;
    uint32_t darkest = UINT32_MAX;
    for (int y = 0; y < frame->image->mHeight / 6; ++y) {
        const uint32_t pixel = frame->image->GetPixel(column, y);
        if ((pixel >> 24) == 0xFF && Brightness(pixel) < darkest) {
            darkest = Brightness(pixel);
            row = y;
        }
    }
    return row;
}

// The title's ink is centred on the panel within two pixels, clear of the
// inner line and of the first text under it.
void ExpectTitlePlace(const Rect& title, const Rect& under, int panelWidth, int innerLine)
{
    ASSERT_GT(title.width, 0) << "the title drew nothing";
    const int centre2 = 2 * title.x + title.width;
    EXPECT_NEAR(centre2, panelWidth, 4) << "title from " << title.x << " to " << title.x + title.width
                                        << " on a panel " << panelWidth << " wide";
    EXPECT_GE(title.y, innerLine + 6) << "the title touches the panel's inner line";
    EXPECT_LE(title.y + title.height + 6, under.y) << "the title touches the text under it";
}

class PanelTextsPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(mStarted.LoadResources(error)) << error;
        ASSERT_TRUE(Tandry::BindGlobalResources(mStarted.Resources()));
        ASSERT_NE(Tandry::FONT_HEAD, nullptr);
        ASSERT_NE(Tandry::FONT_TEXT_BOLD, nullptr);
    }
    void TearDown() override
    {
        Tandry::ShutdownProfileManager();
        Tandry::ResetGlobalResources();
    }

    GameFolderCopy mFolder;
    StartedGame mStarted;
};

TEST_F(PanelTextsPlaceTest, TheOptionsTitleIsCentredAndTheCursorLabelLinesUpWithTheOthers)
{
    Tandry::Options panel(nullptr, nullptr);
    panel.alpha = 1.0f;
    const Rect title = Ink(panel, Swapper(panel.heading.text));
    const Rect sound = Ink(panel, Swapper(panel.soundText.text));
    const Rect music = Ink(panel, Swapper(panel.musicText.text));
    const Rect ambient = Ink(panel, Swapper(panel.ambientText.text));
    const Rect cursors = Ink(panel, Swapper(panel.cursorsText.text));
    ExpectTitlePlace(title, sound, panel.width, InnerLineRow(*panel.Layout()));

    for (const Rect& label : {sound, music, ambient, cursors})
        ASSERT_GT(label.width, 0);
    const int labelsLeft = std::min({sound.x, music.x, ambient.x});
    EXPECT_GE(cursors.x, labelsLeft) << "the cursor label sticks out left of the others";
    EXPECT_LE(cursors.x, labelsLeft + 2);
    ASSERT_NE(panel.cursorsOnButton, nullptr);
    EXPECT_LE(cursors.x + cursors.width + 8, panel.cursorsOnButton->x) << "the label runs into its check box";
}

TEST_F(PanelTextsPlaceTest, TheTravellersTitleIsCentredAboveItsHint)
{
    Tandry::ProfileScreen screen(Tandry::BoundCall<void(const std::wstring&)>(), nullptr);
    screen.alpha = 1.0f;
    const Rect title = Ink(screen, Swapper(screen.title));
    const Rect hint = Ink(screen, Swapper(screen.hint));
    ASSERT_GT(hint.width, 0);
    ExpectTitlePlace(title, hint, screen.width, InnerLineRow(*screen.Layout()));
}

// A band under the last button wider than the room above the first reads
// as a missing button: the room above the first is what the player sees
// there, from the title's ink down to the button.
TEST_F(PanelTextsPlaceTest, TheInGameMenuEndsBelowItsLastButtonByTheRoomAboveItsFirst)
{
    Tandry::InGameMenu menu({}, nullptr, {}, nullptr);
    menu.alpha = 1.0f;
    const Rect title = Ink(menu, Swapper(menu.title));
    ASSERT_GT(title.height, 0);
    Tandry::GuiLayout& layout = *menu.Layout();
    const Rect first = layout.GetEntryRect("resume/resume_in", false);
    const Rect last = layout.GetEntryRect("mainmenu/mainmenu_in", false);
    ASSERT_GT(last.height, 0);
    ASSERT_LT(first.y, last.y);
    const int above = first.y - (title.y + title.height);
    const int below = menu.height - (last.y + last.height);
    EXPECT_GT(above, 0) << "the title runs into the first button";
    EXPECT_NEAR(below, above, 3) << "box " << menu.height << " high, last button ends at " << last.y + last.height;
}

} // namespace
