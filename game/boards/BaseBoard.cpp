/*
 * Supplies the default board hooks, all empty, and the per-update driver. Update measures dt,
 * advances processes only while active, runs UpdateBoard, counts the update and marks the board
 * for redrawing. FinishLoading is the step after loading.
 */
#include "game/boards/BaseBoard.h"

#include "game/animation/FrameTimer.h"
#include "game/animation/ProcessList.h"

namespace Tandry {

BaseBoard::BaseBoard(bool wantsLoading) : wantsLoadingScreen(wantsLoading) {}

void BaseBoard::Init() {}

std::string BaseBoard::GetName()
{
    return std::string();
}

std::string BaseBoard::GetMusicKey()
{
    // A board that overrides neither GetName nor GetMusicKey gets an empty music key.
    return GetName();
}

void BaseBoard::OnShown() {}

int BaseBoard::LoadingTaskCount()
{
    return 0;
}

void BaseBoard::LoadResources() {}

void BaseBoard::OnLoaded() {}

void BaseBoard::OnRemoved() {}

void BaseBoard::UpdateBoard(float /*dt*/) {}

void BaseBoard::Pause() {}

void BaseBoard::Resume() {}

void BaseBoard::ScreenModeChanged(bool /*windowed*/) {}

void BaseBoard::Update()
{
    const float dt = GetFrameTimer().Measure();
    if (active)
        UpdateProcesses(dt);
    UpdateBoard(dt);
    ++updateCount;
    // The board redraws every update.
    WidgetContainer::MarkDirty();
}

void BaseBoard::FinishLoading()
{
    loaded = true;
    // The timer restarts before OnLoaded, so the time spent loading is not measured into the next
    // update's dt.
    GetFrameTimer().Reset();
    OnLoaded();
}

} // namespace Tandry
