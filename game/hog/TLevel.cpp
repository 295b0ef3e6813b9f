/*
 * Implements the hidden-object level, which owns its pictures and turns hint, find, picture-start
 * and miss messages from the bus into score, hint-used, completion and first-miss broadcasts. Load
 * makes the one picture; SetHogItem with a new item calls Start, which rebuilds each picture's
 * item list, picks extra chosen items at random, announces the prepared level and then restores
 * saved state. Only after Start can StoreState and SaveState write anything.
 */
#include "game/hog/TLevel.h"

#include "game/hog/HogMessageCodes.h"
#include "game/hog/MessageParam.h"
#include "game/profiles/ProfileManager.h"
#include "resources/ini/GameIni.h"
#include "util/RandomGenerator.h"
#include "util/ReadOnce.h"

#include <climits>
#include <utility>

namespace Tandry {

namespace {

// The hints that stay available, given anew at every start.
constexpr int kStartHintsStay = 5;
// Extra items hidden over all pictures unless PlaceAllSpheres is set.
constexpr size_t kChosenItemsPerLevel = 3;

// A found item's score.
constexpr int kScorePerFind = 50;
constexpr int kDefaultItemsInHog = 15;

ReadOnce<bool> gPlaceAllSpheres;
ReadOnce<int> gItemsInHog;

} // namespace

bool PlaceAllSpheres()
{
    return gPlaceAllSpheres.Get([] { return GetGameSettingInt("PlaceAllSpheres", "Game", -1, 0) == 1; });
}

void ResetPlaceAllSpheres()
{
    gPlaceAllSpheres.Reset();
}

int ItemsInHog()
{
    return gItemsInHog.Get([] { return GetGameSettingInt("ItemsInHog", "Game", -1, kDefaultItemsInHog); });
}

void ResetItemsInHog()
{
    gItemsInHog.Reset();
}

TLevel::TLevel(std::string levelName)
    : LevelBase(std::move(levelName))
{
    for (const int code : {kHogHintShowing, kHogTick, kHogItemFound, kHogPictureStart, kHogTooManyMisses})
        Subscribe(this, code);
}

void TLevel::Load()
{
    // The picture name is the level name up to its first '/', so "garden/2" gives "garden"; with
    // no '/', find returns npos and substr keeps the whole name.
    auto picture = std::make_unique<TPicture>(name.substr(0, name.find('/')), this, mLoadImagesNow);
    picture->SetItemsToFindCount(ItemsInHog());
    AddPicture(std::move(picture));
}

void TLevel::SaveState()
{
    // No state is written before Start, or after the started flag is cleared, so a level that was
    // only loaded leaves the profile as it was.
    if (!mStarted)
        return;
    StoreState();
    GetProfileManager().SaveCurrentProfile();
}

void TLevel::StoreState()
{
    if (!mStarted)
        return;
    GetProfileManager().SetValue(name, "HintsStay", std::to_string(mHintsStay));
    for (const std::unique_ptr<TPicture>& picture : mPictures)
        picture->SaveState(name);
}

void TLevel::EraseSavedState()
{
    for (const std::unique_ptr<TPicture>& picture : mPictures)
        picture->EraseSavedState(name);
}

void TLevel::LoadState()
{
    mHintsStay = GetProfileManager().GetValue(name, "HintsStay").GetInt();
    for (const std::unique_ptr<TPicture>& picture : mPictures)
        picture->LoadState(name);
}

bool TLevel::IsComplete()
{
    bool complete = true;
    // The call sits left of &&, so every picture's CheckComplete runs even after one has reported
    // incomplete.
    for (const std::unique_ptr<TPicture>& picture : mPictures)
        complete = picture->CheckComplete() && complete;
    return complete;
}

void TLevel::OnMessage(int code, TMessenger* /*sender*/, MessageParam* /*param*/)
{
    switch (code) {
    case kHogItemFound: {
        // Saturates rather than overflowing: from INT_MAX - 10, the next find gives INT_MAX.
        mScore = mScore <= INT_MAX - kScorePerFind ? mScore + kScorePerFind : INT_MAX;
        MessageParam score(mScore);
        BroadcastMessage(this, kHogScoreChanged, &score);
        // Completion is checked only after a find, so the completion broadcast always follows that
        // find's score change.
        if (IsComplete()) {
            MessageParam level(this);
            BroadcastMessage(this, kHogLevelComplete, &level);
        }
        break;
    }
    case kHogPictureStart: {
        MessageParam zero(0);
        BroadcastMessage(this, kHogPictureStarted, &zero);
        break;
    }
    case kHogHintShowing: {
        MessageParam zero(0);
        BroadcastMessage(this, kHogHintUsed, &zero);
        break;
    }
    case kHogTooManyMisses:
        // The flag makes this a one-time broadcast for the level object; Start does not clear it.
        if (!IsComplete() && !mTooManyMissesReported) {
            mTooManyMissesReported = true;
            BroadcastCode(this, kHogFirstTooManyMisses);
        }
        break;
    default:
        break;
    }
}

void TLevel::SetHogItem(const std::string& hogItem)
{
    // The same item returns early, so repeated calls do not pick new chosen items or reload state.
    if (hogItem == mHogItem)
        return;
    mHogItem = hogItem;
    Start();
}

void TLevel::Start()
{
    mHintsStay = kStartHintsStay;
    mPaused = false;

    std::vector<std::pair<TPicture*, TPaintElement*>> pairs;
    for (const std::unique_ptr<TPicture>& picture : mPictures) {
        picture->SetHogItem(mHogItem);
        picture->BuildItemList();
        for (TPaintElement* item : picture->GetItemsToFind())
            pairs.emplace_back(picture.get(), item);
    }

    const bool all = PlaceAllSpheres();
    size_t chosen = 0;
    // Picks without replacement across all pictures: each pick is erased, so with only two items
    // pooled the loop stops after two, and with PlaceAllSpheres it empties the pool.
    while (!pairs.empty() && (chosen < kChosenItemsPerLevel || all)) {
        const size_t index = static_cast<size_t>(CrtRand()) % pairs.size();
        pairs[index].first->AddChosenItem(pairs[index].second);
        pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(index));
        ++chosen;
    }

    // The prepared broadcast comes before LoadState, and mStarted is set last, so a StoreState
    // reached during either step writes nothing.
    MessageParam param(this);
    BroadcastMessage(this, kHogLevelPrepared, &param);
    LoadState();
    mStarted = true;
}

TPicture* TLevel::FindPicture(const std::string& pictureName) const
{
    for (const std::unique_ptr<TPicture>& picture : mPictures)
        if (picture->GetName() == pictureName)
            return picture.get();
    return nullptr;
}

void TLevel::AddPicture(std::unique_ptr<TPicture> picture)
{
    mPictures.push_back(std::move(picture));
}

int TLevel::CountOpenRecords() const
{
    int open = 0;
    for (const std::unique_ptr<TPicture>& picture : mPictures)
        open += picture->GetNotepad().CountOpen();
    return open;
}

} // namespace Tandry
