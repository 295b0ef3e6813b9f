// The hint compass over a fixture "data/gui/interface/" layout whose
// pictures are flat colours (the back round: opaque inside a circle,
// transparent outside), stepped with dt 0.01 as a board steps it.
#include "game/controls/HintWidget.h"

#include "game/layouts/GuiLayout.h"
#include "game/profiles/HintState.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/ini/LangTable.h"
#include "resources/ini/IniDocument.h"
#include "tests/platform/fs/ScratchFolder.h"
#include "widgets/FakeWidgetHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::HintState;
using Tandry::HintWidget;

// One tick is 0.01 s, so Tick(100) is about one second of play.
constexpr float kDt = 0.01f;
// The side of both backs, and also of the target that Draw paints into.
constexpr int kBackSize = 40;
// The two backs differ in every channel, so a probed pixel tells which back shows there.
constexpr uint32_t kBack = 0xFF402010u;
constexpr uint32_t kBack2 = 0xFF10A0F0u;

// A layout entry: its name under data/gui/interface/, the position written to layers.ini, and the
// size and flat colour of the picture generated for it.
struct Entry {
    std::string name;
    int x;
    int y;
    int width;
    int height;
    uint32_t colour;
};

// The compass at (100, 200); dot and glass elsewhere on it.
const std::vector<Entry> kCompass = {
    {"compass/back", 100, 200, kBackSize, kBackSize, kBack},
    {"compass/back2", 100, 200, kBackSize, kBackSize, kBack2},
    {"compass/innercircle", 105, 205, 30, 30, 0x00000000u},
    {"compass/outercircle", 102, 202, 36, 36, 0x00000000u},
    {"compass/arrow", 110, 118, 4, 20, 0x00000000u},
    {"compass/dot", 118, 218, 4, 4, 0x00000000u},
    {"compass/_glass", 99, 198, 42, 42, 0x00000000u},
};

// Opaque pictures drawn over opaque ground keep their colour within one step
// per channel.
bool Near(uint32_t got, uint32_t want)
{
    // Compares the four bytes of the pixel one at a time.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((got >> shift) & 0xFFu);
        const int b = static_cast<int>((want >> shift) & 0xFFu);
        // Fails as soon as any channel is more than one step away.
        if (a - b > 1 || b - a > 1)
            return false;
    }
    return true;
}

// Keeps every tooltip call in order, as its text and seconds.
struct TooltipRecorder {
    void Show(const std::wstring& text, float seconds) { shows.push_back({text, seconds}); }
    std::vector<std::pair<std::wstring, float>> shows;
};

// Counts calls to Use and returns answer. Setting answer to false stands for an owner that gives
// no hint.
struct UseOwner {
    bool Use()
    {
        ++calls;
        return answer;
    }
    bool answer = true;
    int calls = 0;
};

class HintWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::InstallHeadlessPlatform();
        // Builds a picture for any path matching an entry: the entry's size, its colour inside
        // Inside and 0 (fully transparent) elsewhere. Any other path returns false.
        host.make = [this](const std::string& path, Tandry::DDImage& image) {
            for (const Entry& entry : entries) {
                if (path != "data/gui/interface/" + entry.name)
                    continue;
                image.Create(entry.width, entry.height);
                uint32_t* bits = image.GetBits();
                for (int y = 0; y < entry.height; ++y)
                    for (int x = 0; x < entry.width; ++x)
                        bits[y * entry.width + x] = Inside(entry, x, y) ? entry.colour : 0u;
                image.MarkBitsChanged();
                return true;
            }
            return false;
        };
        // Writes res\lang.ini with [Interface] HintToolTip and then resets the table, so the
        // tooltip test reads this file's text.
        std::filesystem::create_directories("res");
        Tandry::WideIniDocument texts;
        const auto section = texts.FindOrAddSection(L"Interface");
        texts.FindOrAddKey(section, L"HintToolTip").SetValue(L"Wait for the needle");
        ASSERT_TRUE(Tandry::WideIniDocument::SaveUtf16("res\\lang.ini", texts));
        Tandry::ResetLangTableForTests();
    }
    void TearDown() override
    {
        // The widget is destroyed first, ahead of the layout and the state it was built on.
        widget.reset();
        layout.reset();
        Tandry::ResetLangTableForTests();
        Platform::ResetPlatform();
    }

    // The backs are discs, with an alpha of 10 and 11 at two marked pixels
    // just inside, to find the hit threshold.
    static bool Inside(const Entry& entry, int x, int y)
    {
        // Every picture other than the two backs is filled completely.
        if (entry.name != "compass/back" && entry.name != "compass/back2")
            return true;
        // dx and dy are twice the pixel centre's offset from the picture's middle. The test is
        // therefore a disc of radius width/2. For width 40: pixel (0, 0) gives 39² + 39² = 3042 >
        // 1600, so it is outside; pixel (20, 20) gives 1 + 1, so it is inside.
        const int dx = 2 * x + 1 - entry.width;
        const int dy = 2 * y + 1 - entry.height;
        return dx * dx + dy * dy <= entry.width * entry.width;
    }

    // Rebuilds everything from the entries. It writes one layers.ini line per entry as "name=x y 0
    // 0 0 0 layer", with layers numbered in list order. It then makes a new layout, a HintState
    // with the given recharge time, and a widget whose callbacks reach the recorder and the owner.
    void MakeWidget(float rechargeTime, const std::vector<Entry>& theEntries = kCompass)
    {
        // The old widget goes before the layout and state it was built on are replaced.
        widget.reset();
        entries = theEntries;
        std::string ini = "[layers]\n";
        int layer = 0;
        for (const Entry& entry : entries)
            ini += entry.name + "=" + std::to_string(entry.x) + " " + std::to_string(entry.y) + " 0 0 0 0 " +
                   std::to_string(layer++) + "\n";
        // Written inside the scratch folder. The layout below reads it through the relative path.
        TestSupport::WriteFile(scratch.Path() / "data/gui/interface/layers.ini", ini);
        layout = std::make_unique<Tandry::GuiLayout>("data/gui/interface/", true);
        state = std::make_unique<HintState>(rechargeTime);
        widget = std::make_unique<HintWidget>(
            HintWidget::TooltipCall(&tooltips, &TooltipRecorder::Show), state.get(),
            HintWidget::UseCall(&owner, &UseOwner::Use), layout.get(), "clock_big");
    }

    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            widget->Tick(kDt);
    }

    // The target is opaque black and only 40×40, while the widget stands at (100, 200). Probes in
    // the tests read it at 0..39, in the widget's own coordinates.
    std::unique_ptr<Tandry::MemoryImage> Draw()
    {
        auto target = std::make_unique<Tandry::MemoryImage>();
        target->Create(kBackSize, kBackSize);
        uint32_t* bits = target->GetBits();
        for (int i = 0; i < kBackSize * kBackSize; ++i)
            bits[i] = 0xFF000000u;
        target->MarkBitsChanged();
        Tandry::Graphics g(target.get());
        widget->Draw(&g);
        return target;
    }

    // The relative paths used here ("res", "data/gui/interface/") are expected to land inside this
    // folder.
    TestSupport::ScratchFolder scratch{TestSupport::ScratchFolder::Enter};
    Tandry::FakeWidgetHost host;
    std::vector<Entry> entries;
    std::unique_ptr<Tandry::GuiLayout> layout;
    std::unique_ptr<HintState> state;
    TooltipRecorder tooltips;
    UseOwner owner;
    std::unique_ptr<HintWidget> widget;
};

TEST_F(HintWidgetTest, StandsOnTheBackAndTakesTheTurnedPicturesOutOfTheLayout)
{
    MakeWidget(60.0f);
    EXPECT_EQ(widget->x, 100);
    EXPECT_EQ(widget->y, 200);
    EXPECT_EQ(widget->width, kBackSize);
    EXPECT_EQ(widget->height, kBackSize);
    // Offsets from the back's corner: the dot at 118 − 100 and 218 − 200, the glass at 99 − 100
    // and 198 − 200.
    EXPECT_EQ(widget->dotOffsetX, 18);
    EXPECT_EQ(widget->dotOffsetY, 18);
    EXPECT_EQ(widget->glassOffsetX, -1);
    EXPECT_EQ(widget->glassOffsetY, -2);
    // The widget draws back2, both circles and the arrow itself, so it takes them out of the
    // layout's drawing. Back, dot and glass are left to the layout.
    const std::map<std::string, bool> drawnByLayout = {
        {"compass/back", true},         {"compass/back2", false}, {"compass/innercircle", false},
        {"compass/outercircle", false}, {"compass/arrow", false}, {"compass/dot", true},
        {"compass/_glass", true},
    };
    for (const auto& [name, drawn] : drawnByLayout) {
        SCOPED_TRACE(name);
        ASSERT_NE(layout->FindEntry(name), nullptr);
        EXPECT_EQ(layout->FindEntry(name)->drawFlag, drawn);
    }
}

TEST_F(HintWidgetTest, AClickWhileChargingCallsNothing)
{
    // With 60 s to recharge, one second of ticks leaves charge near 1, far from ready.
    MakeWidget(60.0f);
    Tick(100);
    widget->MouseDown(20, 20, 0, 1);
    EXPECT_EQ(owner.calls, 0);
    EXPECT_NEAR(state->charge, 1.0f, 1e-3f);
}

TEST_F(HintWidgetTest, AnOwnerThatGivesNoHintLeavesTheCompassReadyAndUnspun)
{
    MakeWidget(1.0f);
    // 101 ticks are used rather than 100, so float rounding of 100 × 0.01 cannot fall just short
    // of the 1 s recharge.
    Tick(101);
    ASSERT_TRUE(state->IsReady());
    owner.answer = false;
    const float target = state->innerWobble.targetSpeed;
    // The owner is asked once. Because it refuses, readiness, flash and the wobble target all stay
    // as they were.
    widget->MouseDown(20, 20, 2, 1);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_TRUE(state->IsReady());
    EXPECT_EQ(state->flash, 0.0f);
    EXPECT_EQ(state->innerWobble.targetSpeed, target);
}

TEST_F(HintWidgetTest, AGivenHintStartsTheRechargeWithAFlashAndASpin)
{
    MakeWidget(1.0f);
    Tick(101);
    // An accepted hint restarts the charge at 0, sets the flash to full and spins the outer ring.
    widget->MouseDown(20, 20, 1, 1);
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(state->charge, 0.0f);
    EXPECT_EQ(state->flash, 1.0f);
    EXPECT_EQ(state->outerWobble.targetSpeed, 5.0f);
    EXPECT_EQ(state->outerWobble.currentAccel, 3.0f);
    EXPECT_FALSE(state->IsReady());
}

TEST_F(HintWidgetTest, OverTheReadyCompassTheGlowRisesAndThePulseFades)
{
    MakeWidget(1.0f);
    Tick(150);
    ASSERT_TRUE(state->IsReady());
    EXPECT_GT(state->pulseLevel, 0.0f);
    EXPECT_EQ(widget->glow, 0.0f);
    // isOver is set directly, without mouse events. The glow rises 5 per second: 10 ticks reach
    // 0.5 and 40 more clamp at 1.
    widget->isOver = true;
    Tick(10);
    EXPECT_NEAR(widget->glow, 0.5f, 1e-4f) << "5 per second";
    Tick(40);
    EXPECT_EQ(widget->glow, 1.0f);
    // While the mouse is over the compass, the ready pulse is held at zero level and zero time.
    // After leaving, it climbs again, 0.1 in ten ticks, as the glow falls back to 0.5.
    EXPECT_EQ(state->pulseLevel, 0.0f);
    EXPECT_EQ(state->pulseTime, 0.0f);
    widget->isOver = false;
    Tick(10);
    EXPECT_NEAR(state->pulseLevel, 0.1f, 1e-4f);
    EXPECT_NEAR(widget->glow, 0.5f, 1e-4f);
}

TEST_F(HintWidgetTest, TheTooltipShowsOnEnterUntilItIsClearedOnLeave)
{
    MakeWidget(60.0f);
    widget->MouseEnter();
    widget->MouseLeave();
    ASSERT_EQ(tooltips.shows.size(), 2u);
    EXPECT_EQ(tooltips.shows[0].first, L"Wait for the needle");
    // Entering shows the text with −1 seconds. Leaving clears it with an empty text and 0.
    EXPECT_EQ(tooltips.shows[0].second, -1.0f);
    EXPECT_EQ(tooltips.shows[1].first, L"");
    EXPECT_EQ(tooltips.shows[1].second, 0.0f);
}

TEST_F(HintWidgetTest, OnlyTheOpaqueBackTakesAHit)
{
    MakeWidget(60.0f);
    EXPECT_TRUE(widget->HitTestPoint(20, 20));
    // The corner pixel lies outside the disc and is transparent, while (-1, 20) and (40, 20) lie
    // outside the widget's box.
    EXPECT_FALSE(widget->HitTestPoint(0, 0)) << "the transparent corner";
    EXPECT_FALSE(widget->HitTestPoint(-1, 20));
    EXPECT_FALSE(widget->HitTestPoint(kBackSize, 20));
    // The threshold: an alpha of 10 is outside, 11 inside.
    uint32_t* bits = widget->back->GetBits();
    // The back picture is edited in place: alpha 0x0A (10) at (20, 20) and 0x0B (11) at (21, 20).
    bits[20 * kBackSize + 20] = 0x0A000000u;
    bits[20 * kBackSize + 21] = 0x0B000000u;
    widget->back->MarkBitsChanged();
    EXPECT_FALSE(widget->HitTestPoint(20, 20));
    EXPECT_TRUE(widget->HitTestPoint(21, 20));
}

TEST_F(HintWidgetTest, AtAQuarterChargeTheSecondBackShowsInTheTopRightQuadrantOnly)
{
    MakeWidget(60.0f);
    // 15 of 60 s is a quarter charge.
    state->charge = 15.0f;
    const std::unique_ptr<Tandry::MemoryImage> drawn = Draw();
    const uint32_t* bits = drawn->GetBits();
    const int half = kBackSize / 2;
    // Well inside the disc, away from the quadrant borders.
    const int probes[][2] = {{half + 8, half - 8}, {half - 8, half - 8}, {half - 8, half + 8}, {half + 8, half + 8}};
    const uint32_t want[] = {kBack2, kBack, kBack, kBack};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_PRED2(Near, bits[probes[i][1] * kBackSize + probes[i][0]], want[i]);
    }
}

TEST_F(HintWidgetTest, ANonPositiveHintTimeDrawsAFullDialWithoutHanging)
{
    // A zero or negative recharge time must count as ready at once. Ticking must return, and the
    // dial must show back2 in two opposite quadrants.
    for (float time : {0.0f, -5.0f}) {
        SCOPED_TRACE(time);
        MakeWidget(time);
        EXPECT_TRUE(state->IsReady());
        Tick(3);
        const std::unique_ptr<Tandry::MemoryImage> drawn = Draw();
        EXPECT_PRED2(Near, drawn->GetBits()[12 * kBackSize + 12], kBack2);
        EXPECT_PRED2(Near, drawn->GetBits()[28 * kBackSize + 28], kBack2);
    }
}

TEST_F(HintWidgetTest, MissingCompassPicturesAreNotDrawnAndWithoutABackNothingIsHit)
{
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        int width;
    };
    const Case cases[] = {
        {"no entries at all", {}, 0},
        {"only a back", {kCompass[0]}, kBackSize},
        {"all but the back", std::vector<Entry>(kCompass.begin() + 1, kCompass.end()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs the whole cycle: ticks, update, draw, overlay and click. It is expected
        // to get through without any picture, and to take hits only when a back exists.
        MakeWidget(1.0f, c.entries);
        EXPECT_EQ(widget->width, c.width);
        Tick(150);
        state->Update(0.0f, true);
        Draw();
        // A context over no image, used only to run DrawOverlay.
        Tandry::Graphics overlay(nullptr);
        widget->DrawOverlay(&overlay);
        widget->MouseDown(0, 0, 0, 1);
        EXPECT_EQ(widget->HitTestPoint(20, 20), c.width != 0);
    }
}

TEST_F(HintWidgetTest, ACompassGoingAwayLeavesTheNextOnesReadyCall)
{
    MakeWidget(1.0f);
    // A second compass on the same state. Destroying the first must leave the second's ready call
    // in place, and destroying the second must empty it.
    auto next = std::make_unique<HintWidget>(HintWidget::TooltipCall(), state.get(), HintWidget::UseCall(),
                                             layout.get(), "clock_big");
    widget.reset();
    EXPECT_FALSE(state->onReady.IsEmpty());
    next.reset();
    EXPECT_TRUE(state->onReady.IsEmpty()) << "no call may reach a deleted compass";
    // 1.5 s of updates reach ready with no call left to a destroyed widget.
    for (int i = 0; i < 150; ++i)
        state->Update(kDt, true);
    EXPECT_TRUE(state->IsReady());
}

} // namespace
