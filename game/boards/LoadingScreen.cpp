/*
 * Draws the loading layout with a row of lamp pictures, lit in proportion to the application's
 * done and total loading-task counts. Once loading is done and more than kMinimumSeconds have
 * passed since construction, the screen removes itself, defers its own deletion and tells the game
 * app it is gone. Update runs on the main thread and marks the screen dirty whenever the done
 * count differs from the one last drawn. The handedOver flag keeps the hand-over to a single call.
 */
#include "game/boards/LoadingScreen.h"

#include "app/TandryAppBase.h"
#include "game/app/GameApp.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Tandry {

namespace {

constexpr const char* kLayoutFolder = "data/gui/loading/";

} // namespace

LoadingScreen::LoadingScreen() : mLayout(new GuiLayout(kLayoutFolder, true))
{
    Platform::Clock& clock = Platform::GetPlatform().GetClock();
    mFrequency = clock.QueryPerformanceFrequency();
    mStartCount = clock.QueryPerformanceCounter();

    // The layout is data: a missing entry leaves the lamps out or the row at
    // (0, 0) rather than stopping the game.
    std::string missing;
    mLamp = mLayout->FindEntry("lamp");
    if (mLamp != nullptr)
        mLayout->SetEntryDrawFlag("lamp", false);
    if (mLamp == nullptr || mLamp->image == nullptr)
        missing += " \"lamp\"";
    if (const GuiLayoutEntry* line = mLayout->FindEntry("line")) {
        mLineX = line->x;
        mLineY = line->y;
    } else {
        missing += " \"line\"";
    }
    if (!missing.empty())
        Platform::OutputDebugStringA(
            (std::string("LoadingScreen: ") + kLayoutFolder + " lacks" + missing + "\n").c_str());
}

LoadingScreen::~LoadingScreen()
{
    delete mLayout;
}

int LoadingScreen::LitLamps(int done, int total)
{
    if (total <= 0 || done <= 0)
        return 0;
    const float progress = std::min(static_cast<float>(done) / static_cast<float>(total), 1.0f);
    // Progress is capped at 1, so no more than kLampCount lamps light; if kLampCount were 10, 3 of
    // 8 tasks would give 0.375 * 10, truncated to 3.
    return static_cast<int>(progress * kLampCount);
}

void LoadingScreen::Draw(Graphics* g)
{
    mLayout->Draw(g);
    int done = 0;
    int total = 0;
    if (gApplication != nullptr) {
        done = gApplication->mLoadingTasksDone;
        total = gApplication->mLoadingTasksTotal;
    }
    mDrawnDone = done;
    if (mLamp == nullptr || mLamp->image == nullptr)
        return;
    const int lamps = LitLamps(done, total);
    const int64_t step = mLamp->image->mWidth;
    for (int i = 0; i < lamps; ++i) {
        // Lamps sit side by side, one lamp width apart from the line entry's x; the sum is taken
        // in 64 bits and clamped, so a long row cannot overflow int.
        const int64_t lampX = std::clamp<int64_t>(mLineX + i * step, INT32_MIN, INT32_MAX);
        g->DrawImage(mLamp->image, static_cast<int>(lampX), mLineY);
    }
}

void LoadingScreen::Update()
{
    Widget::Update();
    // The loading thread only counts; the screen notices here, on the main thread.
    if (gApplication != nullptr && gApplication->mLoadingTasksDone != mDrawnDone)
        MarkDirty();
    if (handedOver || !loadingDone)
        return;
    const int64_t now = Platform::GetPlatform().GetClock().QueryPerformanceCounter();
    // A zero frequency counts as no time passed, so the screen never hands over in that case.
    const double elapsed = mFrequency > 0 ? static_cast<double>(now - mStartCount) / static_cast<double>(mFrequency) : 0.0;
    if (elapsed > kMinimumSeconds) {
        handedOver = true;
        HandOver();
    }
}

void LoadingScreen::HandOver()
{
    if (parent != nullptr)
        parent->RemoveWidget(this);
    if (gApplication != nullptr)
        gApplication->DeferWidgetDelete(this);
    if (gGameApp != nullptr && gGameApp->mLoadingScreen == this)
        gGameApp->OnLoadingScreenGone();
}

} // namespace Tandry
