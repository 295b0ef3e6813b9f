#include "game/profiles/GameControllerCommon.h"

#include "game/app/SceneService.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/ProfileManager.h"

#include <algorithm>

namespace Tandry {

namespace {

std::unique_ptr<GameControllerCommon>& Instance()
{
    static std::unique_ptr<GameControllerCommon> instance;
    return instance;
}

} // namespace

GameControllerCommon::GameControllerCommon()
    : mPlayerInfo(std::make_unique<PlayerInfo>())
{
    mPlayerData = mPlayerInfo.get();
}

GameControllerCommon::~GameControllerCommon()
{
    // Loaded on first use, so a run (or a test) that never frees the shared
    // layouts may still hold it.
    GuiLayout::Delete(tutorialFrameLayout);
    mPlayerData = nullptr;
}

void GameControllerCommon::ReleaseCurrent()
{
    if (!mReleaseCall.IsEmpty()) {
        // Cleared before the call, so a call that releases again finds nothing.
        const BoundCall<void()> release = mReleaseCall;
        mReleaseCall = {};
        mReleaseOwner = nullptr;
        release();
    }
    mCurrentLevel = nullptr;
}

void GameControllerCommon::Load()
{
    GameControllerBase::Load();
    KeepWholeGame();
}

void GameControllerCommon::Save()
{
    if (SequenceHalfDone()) {
        WriteWholeGame();
        return;
    }
    GameControllerBase::Save();
}

void GameControllerCommon::ResetLevels()
{
    ReleaseCurrent();
    // Asked before the clear-all calls delete the scenes with their actions.
    mDroppingLevels = SequenceHalfDone();
    // A copy: a clear-all call may destroy or create controllers.
    const std::vector<ClearAllCall> calls = mClearAllCalls;
    for (const ClearAllCall& entry : calls)
        entry.call();
    const bool dropped = mDroppingLevels;
    mDroppingLevels = false;
    if (GetProfileManager().LoadCurrentProfile()) {
        if (dropped)
            WriteWholeGame();
        else
            Save();
    }
    // The copy belongs to the game just dropped; the next one is kept when
    // its profile is loaded.
    mWholeGame.clear();
}

void GameControllerCommon::KeepWholeGame()
{
    mWholeGame = GetProfileManager().CurrentProfileText();
}

bool GameControllerCommon::SequenceHalfDone()
{
    SceneService* scenes = GetSceneService();
    return scenes != nullptr && scenes->SequenceUnderWay();
}

void GameControllerCommon::WriteWholeGame()
{
    ProfileManager& profiles = GetProfileManager();
    // The direct writes of the sequence's first half (a progress step, the
    // last place) go with it; without a kept copy the document stays as it is.
    if (!mWholeGame.empty())
        profiles.PutBackCurrentProfile(mWholeGame);
    profiles.SaveCurrentProfile();
}

void GameControllerCommon::SetCurrent(LevelBase* level, const void* owner, const BoundCall<void()>& release)
{
    mCurrentLevel = level;
    mReleaseOwner = owner;
    mReleaseCall = release;
}

void GameControllerCommon::AddClearAllCall(const void* owner, const BoundCall<void()>& call)
{
    mClearAllCalls.push_back({owner, call});
}

void GameControllerCommon::Forget(const void* owner)
{
    std::erase_if(mClearAllCalls, [owner](const ClearAllCall& entry) { return entry.owner == owner; });
    if (mReleaseOwner == owner) {
        mReleaseCall = {};
        mReleaseOwner = nullptr;
        mCurrentLevel = nullptr;
    }
}

GameControllerCommon& GetGameControllerCommon()
{
    std::unique_ptr<GameControllerCommon>& instance = Instance();
    if (instance == nullptr)
        instance = std::make_unique<GameControllerCommon>();
    return *instance;
}

GameControllerCommon* FindGameControllerCommon()
{
    return Instance().get();
}

void ResetGameControllerCommon()
{
    Instance().reset();
}

} // namespace Tandry
