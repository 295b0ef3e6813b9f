// The capability test inside the application, headless on the stand-ins: a
// first start tests the card, stores the result and draws in 3D; a second
// start takes the stored result; a machine without Direct3D draws in 2D; and
// the result passes through a recorded or played demo.
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"
#include "DisplayAppFixture.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/D3DInterface.h"
#include "graphics/display/D3DTester.h"
#include "graphics/display/DDInterface.h"
#include "graphics/display/TextureData.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/fs/FileOps.h"
#include "platform/headless/HeadlessPresenter.h"
#include "platform/registry/RegistryStore.h"
#include "util/Buffer.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::DDrawCall;
using Platform::DDrawOp;

// The game's names with the game's wish for 3D when the card is good.
class AutoApp : public Tandry::TandryAppBase {
public:
    // The registry key is what CacheKey looks under (SOFTWARE\Hollowmere\Moorglen\Test3D), and
    // 1024 by 768 is the frame size ExpectARedFrame asserts, so these values and the checks below
    // must change together.
    AutoApp()
    {
        mCompanyName = "Hollowmere";
        mProductName = "Moorglen";
        mRegistryKey = "Hollowmere\\Moorglen";
        mWidth = 1024;
        mHeight = 768;
        mAutoEnable3D = true;
    }
    // Counts the hook's calls: the tests expect 1 when the tester ran and produced a fresh result,
    // and 0 when a stored or replayed earlier result was taken.
    void On3DTestDone() override { ++testDone; }
    // The static_cast is only sound while the application's demo seam is a RecordingDemoSeam; the
    // scripted blocks and recorded lists below depend on it.
    AppTest::RecordingDemoSeam& Seam() { return static_cast<AppTest::RecordingDemoSeam&>(GetDemoSeam()); }

    int testDone = 0;
};

// Fills itself red.
class RedWidget : public Tandry::Widget {
public:
    // Fills exactly the widget's own width by height, so for a 200 by 100 widget at the origin red
    // covers x 0..199 and y 0..99 and nothing beyond.
    void Draw(Tandry::Graphics* g) override
    {
        g->SetColor(Tandry::Color(255, 0, 0));
        g->FillRect(0, 0, width, height);
    }
};

// Filters the runtime's whole call log by op, keeping log order; the log holds every call since
// the last ClearCallLog or Reset, so counts include the tester's calls as well as the display's.
std::vector<DDrawCall> CallsOf(DDrawOp op)
{
    std::vector<DDrawCall> kept;
    for (const DDrawCall& call : Platform::DDrawRuntime::Get().GetCallLog()) {
        if (call.op == op)
            kept.push_back(call);
    }
    return kept;
}

// Encodes the expected demo blocks through the same Buffer calls the application uses, so the
// comparisons hold whatever byte layout Buffer chooses.
std::vector<uint8_t> Block(const std::function<void(Tandry::Buffer&)>& put)
{
    Tandry::Buffer buffer;
    put(buffer);
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetByteSize());
}

class CapabilityApp : public AppTest::DisplayAppFixture {
protected:
    void SetUp() override
    {
        DisplayAppFixture::SetUp();
        // Reset after the base setup so a tester result kept in globals by an earlier test cannot
        // decide this one.
        Tandry::ResetD3DTesterGlobals();
        // The stand-in names the program file as its driver: written now, so
        // the card counts as supported.
        FILE* program = Platform::OpenFile(ProgramFolder() + "/moorglen", "wb");
        ASSERT_NE(program, nullptr);
        std::fclose(program);
        // Every start in these tests reads the same stored ScreenMode of 0.
        StoreDword("ScreenMode", 0);
    }

    void TearDown() override
    {
        // Cleared before the base teardown, mirroring SetUp, so no result outlives the test.
        Tandry::ResetD3DTesterGlobals();
        DisplayAppFixture::TearDown();
    }

    // Takes a fresh snapshot on each call and keeps it in mSnapshot, so the returned pointer stays
    // valid only until the next call; the path is folded because the store looks keys up
    // case-insensitively; null means no test result was stored.
    const Platform::RegistryStore::Key* CacheKey()
    {
        mSnapshot = mPlatform->Registry().Snapshot();
        const auto found =
            mSnapshot.Keys().find(Platform::RegistryStore::FoldCase("SOFTWARE\\Hollowmere\\Moorglen\\Test3D"));
        return found != mSnapshot.Keys().end() ? &found->second : nullptr;
    }

    // A red frame drawn through the widget manager reaches the window.
    void ExpectARedFrame(AutoApp& app)
    {
        RedWidget widget;
        widget.Resize(0, 0, 200, 100);
        // The manager gets the widget's address, so the RemoveWidget at the end must run before
        // this local widget is destroyed.
        app.mWidgetManager->AddWidget(&widget);
        EXPECT_TRUE(app.DrawDirtyStuff());
        const Platform::HeadlessPresenter::Frame shown =
            dynamic_cast<Platform::HeadlessPresenter&>(mPlatform->GetPresenter()).GetLastFrame();
        ASSERT_EQ(shown.width, 1024u);
        ASSERT_EQ(shown.height, 768u);
        auto isRed = [&](int x, int y) {
            const uint32_t pixel = shown.pixels[static_cast<size_t>(y) * shown.width + x];
            // Reads the pixel as red in bits 16 to 23 and green in bits 8 to 15, with room for
            // rounding on the 3D path: 0xFFFF0000 gives red 0xFF and green 0, so it counts; blue
            // is not checked.
            return (pixel >> 16 & 0xFF) >= 0xF0 && (pixel >> 8 & 0xFF) < 0x10;
        };
        // Two opposite corners and the centre lie inside the widget; the two checks after it sit
        // one pixel past the right and bottom edges, proving the fill stops at the widget's
        // bounds.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 99}, std::pair{100, 50}})
            EXPECT_TRUE(isRed(x, y)) << x << "," << y;
        EXPECT_FALSE(isRed(200, 50));
        EXPECT_FALSE(isRed(100, 100));
        app.mWidgetManager->RemoveWidget(&widget);
    }

    Platform::RegistryStore mSnapshot;
};

TEST_F(CapabilityApp, AFirstStartTestsTheCardAndDrawsIn3DAndASecondTakesTheStoredResult)
{
    {
        // The inner block destroys the first application before the second starts, as a restart of
        // the game would.
        AutoApp app;
        app.Init();
        ASSERT_TRUE(app.mInitDone);
        Tandry::DDInterface& display = *app.mDDInterface;
        ASSERT_NE(display.mD3DTester, nullptr);
        EXPECT_EQ(display.mD3DTester->mFailureReason, "");
        EXPECT_EQ(display.mD3DTester->mWarning, "");
        EXPECT_TRUE(display.mD3DTester->mFreshResult);
        EXPECT_TRUE(display.mIs3D);
        EXPECT_TRUE(display.mInitialized);
        EXPECT_EQ(app.testDone, 1);
        EXPECT_TRUE(app.Is3DTestPassedWithoutWarning());
        // The tester's device and the display's.
        EXPECT_EQ(CallsOf(DDrawOp::CreateDevice).size(), 2u);
        const Platform::RegistryStore::Key* cache = CacheKey();
        ASSERT_NE(cache, nullptr);
        // The tester's result is stored as six values under the Test3D key.
        EXPECT_EQ(cache->values.size(), 6u);
        // No Is3D is written, so a later start still finds no player's choice and lets the stored
        // test result decide.
        EXPECT_EQ(StoredDword("Is3D"), std::nullopt);
        ExpectARedFrame(app);
    }

    // Cleared so the device count below covers only the second start.
    Platform::DDrawRuntime::Get().ClearCallLog();
    AutoApp again;
    again.Init();
    ASSERT_TRUE(again.mInitDone);
    Tandry::DDInterface& display = *again.mDDInterface;
    ASSERT_NE(display.mD3DTester, nullptr);
    EXPECT_FALSE(display.mD3DTester->mFreshResult);
    EXPECT_TRUE(display.mD3DTester->PassedWithoutWarning());
    EXPECT_TRUE(display.mIs3D);
    // The hook runs only for a fresh result, so taking the stored one leaves the count at 0.
    EXPECT_EQ(again.testDone, 0);
    // Only the display's device: no render test ran.
    EXPECT_EQ(CallsOf(DDrawOp::CreateDevice).size(), 1u);
    EXPECT_TRUE(CallsOf(DDrawOp::BeginScene).empty());
    ExpectARedFrame(again);
}

// Where no graphics card shows the frames, the device says what it is: the
// test's own rules then keep the game in 2D, a pass stored for the card is
// not taken for it, and only a player's stored choice brings 3D back. The
// debug output names the path and why.
TEST_F(CapabilityApp, WithoutAGraphicsCardTheDeviceSaysItIsSoftwareAndTheGameDrawsIn2D)
{
    // Rows run in order against the same registry, so each start sees what earlier ones stored:
    // row three takes the warned result row two stored, and the Is3D of 1 written in row four is
    // still there for row five.
    struct Start {
        bool card;
        std::optional<uint32_t> storedIs3D;
        bool fresh;
        bool is3D;
        std::string line;
    };
    const std::string warning = "Unsupported video card: Software 3D device, no graphics card";
    const Start starts[] = {
        {true, std::nullopt, true, true, "Drawing path is Direct3D: the capability test passed"},
        {false, std::nullopt, true, false, "Drawing path is 2D: the capability test warned: " + warning},
        {false, std::nullopt, false, false,
         "Drawing path is 2D: no choice stored, the capability test decides; the capability test warned (stored "
         "result): " + warning},
        {false, 1, false, true,
         "Drawing path is Direct3D: the stored choice; the capability test warned (stored result): " + warning},
        {true, std::nullopt, true, true, "Drawing path is Direct3D: the stored choice"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.line);
        // The presenter's hardware flag is set before the application starts, so the device the
        // tester sees matches the row.
        dynamic_cast<Platform::HeadlessPresenter&>(mPlatform->GetPresenter()).SetGraphicsHardware(start.card);
        if (start.storedIs3D)
            StoreDword("Is3D", *start.storedIs3D);
        // Only debug text written after this point belongs to this start.
        const size_t textsBefore = mPlatform->Debug().GetTexts().size();
        AutoApp app;
        app.Init();
        ASSERT_TRUE(app.mInitDone);
        const Tandry::DDInterface& display = *app.mDDInterface;
        ASSERT_NE(display.mD3DTester, nullptr);
        EXPECT_EQ(display.mD3DTester->mWarning, start.card ? "" : warning);
        // A warning still counts as a pass; it is the warning that keeps the game in 2D unless a
        // choice is stored.
        EXPECT_TRUE(display.mD3DTester->Passed());
        EXPECT_EQ(display.mD3DTester->mFreshResult, start.fresh);
        EXPECT_EQ(display.mIs3D, start.is3D);
        const std::vector<std::string> texts = mPlatform->Debug().GetTexts();
        std::string printed;
        for (size_t i = textsBefore; i < texts.size(); ++i)
            printed += texts[i];
        // Requiring the trailing newline keeps a longer line that only begins with the expected
        // text from matching.
        EXPECT_NE(printed.find(start.line + "\n"), std::string::npos) << printed;
        ExpectARedFrame(app);
    }
}

TEST_F(CapabilityApp, WithoutDirect3DTheGameDrawsIn2D)
{
    Platform::DDrawSettings settings = Platform::DDrawRuntime::Get().GetSettings();
    // Only hasDirect3D changes; the rest of the runtime's current settings are written back as
    // they were.
    settings.hasDirect3D = false;
    Platform::DDrawRuntime::Get().SetSettings(settings);
    AutoApp app;
    app.Init();
    ASSERT_TRUE(app.mInitDone);
    Tandry::DDInterface& display = *app.mDDInterface;
    ASSERT_NE(display.mD3DTester, nullptr);
    EXPECT_EQ(display.mD3DTester->mFailureReason, "DXError - QueryInterface IID_IDirect3D7: DSERR_NOINTERFACE");
    EXPECT_FALSE(display.mIs3D);
    EXPECT_TRUE(display.mInitialized);
    EXPECT_FALSE(app.Is3DTestPassed());
    ExpectARedFrame(app);
}

TEST_F(CapabilityApp, ARecordedDemoKeepsTheResultInOrder)
{
    Platform::DDrawSettings settings = Platform::DDrawRuntime::Get().GetSettings();
    // Offers only A4R4G4B4, so the A8R8G8B8 format the tester looks for is missing.
    settings.textureFormats = {Tandry::MakeTexturePixelFormat(Tandry::kTextureA4R4G4B4)};
    Platform::DDrawRuntime::Get().SetSettings(settings);
    AutoApp app;
    app.mRecordingDemo = true;
    app.Init();
    ASSERT_TRUE(app.mInitDone);
    const std::vector<std::vector<uint8_t>>& blocks = app.Seam().recordedBlocks;
    ASSERT_GE(blocks.size(), 3u);
    // Blocks follow the order failure, warning, fresh: the missing format appears as a warning
    // with an empty failure, and the final true marks the result as fresh.
    EXPECT_EQ(blocks[0], Block([](Tandry::Buffer& b) { b.PutString(""); }));
    EXPECT_EQ(blocks[1], Block([](Tandry::Buffer& b) { b.PutString("A8R8G8B8 texture format not supported."); }));
    EXPECT_EQ(blocks[2], Block([](Tandry::Buffer& b) { b.PutBool(true); }));
    // The warning alone keeps the game in 2D, as in the rows of the test above.
    EXPECT_FALSE(app.mDDInterface->mIs3D);
}

TEST_F(CapabilityApp, APlayedDemoSuppliesTheResultWithoutTouchingTheCardOrTheRegistry)
{
    struct Case {
        const char* failure;
        const char* warning;
        bool fresh;
        bool is3D;
    };
    for (const Case& c : {Case{"Alpha blend Not Supported", "", true, false}, Case{"", "", false, true},
                          Case{"", "Clip problem detected.", false, false}}) {
        SCOPED_TRACE(c.failure + std::string("/") + c.warning);
        // Reset per case empties the call log, so the checks below see only this case's calls.
        Platform::DDrawRuntime::Get().Reset();
        AutoApp app;
        app.mPlayingDemo = true;
        app.Seam().replayedBlocks = {Block([&](Tandry::Buffer& b) { b.PutString(c.failure); }),
                                     Block([&](Tandry::Buffer& b) { b.PutString(c.warning); }),
                                     Block([&](Tandry::Buffer& b) { b.PutBool(c.fresh); })};
        app.Init();
        ASSERT_TRUE(app.mInitDone);
        Tandry::DDInterface& display = *app.mDDInterface;
        ASSERT_NE(display.mD3DTester, nullptr);
        EXPECT_EQ(display.mD3DTester->mFailureReason, c.failure);
        EXPECT_EQ(display.mD3DTester->mWarning, c.warning);
        EXPECT_EQ(display.mD3DTester->mFreshResult, c.fresh);
        EXPECT_EQ(display.mIs3D, c.is3D);
        // Even a replayed result fires the hook when it is marked fresh.
        EXPECT_EQ(app.testDone, c.fresh ? 1 : 0);
        // All three scripted blocks were consumed, in the order the recorded test shows.
        EXPECT_TRUE(app.Seam().replayedBlocks.empty());
        EXPECT_TRUE(CallsOf(DDrawOp::GetDeviceIdentifier).empty());
        EXPECT_TRUE(CallsOf(DDrawOp::GetAvailableVidMem).empty());
        // Nothing is written under Test3D during playback, not even for a fresh result.
        EXPECT_EQ(CacheKey(), nullptr);
    }
}

} // namespace
