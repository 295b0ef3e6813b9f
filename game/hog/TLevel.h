// A hidden-object level: its pictures, the hog item the quest asked for and
// the state kept while it is played. Its controller creates and loads it by
// name; the board hands it the hog item, and a new hog item starts it anew:
// every picture chooses its items, a few extra items are hidden among them,
// then the saved state, if any, takes over.
#pragma once

#include "game/hog/TMessenger.h"
#include "game/hog/TPicture.h"
#include "game/profiles/LevelBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Tandry {

class TLevel : public TMessenger, public LevelBase {
public:
    // Subscribes to the hint, the frame tick, a found item, a started
    // picture and too many misses.
    explicit TLevel(std::string levelName);

    // Creates the picture named by the level name up to its first "/", with
    // the items-to-find count of [Game] "ItemsInHog".
    void Load() override;
    // StoreState, then the profile file.
    void SaveState() override;
    // While started: "HintsStay" and every picture's state into the
    // profile's document.
    void StoreState();
    // Every picture's saved state taken out of the profile's document: a
    // won level is played afresh.
    void EraseSavedState();
    // "HintsStay" and every picture's saved state.
    void LoadState() override;
    // Score, completion, the started picture and the first too-many-misses.
    void OnMessage(int code, TMessenger* sender, MessageParam* param) override;
    // Every picture is checked (each may report itself complete).
    bool IsComplete();

    // A hog item other than the present one is stored and starts the level.
    void SetHogItem(const std::string& hogItem);
    // Prepares every picture for a new game (its items and up to three extra
    // chosen items, all of them with [Game] "PlaceAllSpheres"), tells the bus,
    // restores the saved state and marks the level started.
    void Start();
    // The first picture of that exact name, or null.
    TPicture* FindPicture(const std::string& pictureName) const;

    // Load's last step: the level owns the picture from here on.
    void AddPicture(std::unique_ptr<TPicture> picture);
    const std::vector<std::unique_ptr<TPicture>>& GetPictures() const { return mPictures; }
    // Records still open in the panels of all the level's pictures.
    int CountOpenRecords() const;

    const std::string& GetHogItem() const { return mHogItem; }
    int GetHintsStay() const { return mHintsStay; }
    bool IsPaused() const { return mPaused; }
    bool IsStarted() const { return mStarted; }
    // The board clears it on a win: no more state is written.
    void SetStarted(bool started) { mStarted = started; }
    int GetScore() const { return mScore; }
    bool TooManyMissesReported() const { return mTooManyMissesReported; }
    // Always false: the images are queued for the board's loading tasks.
    bool LoadsImagesNow() const { return mLoadImagesNow; }

private:
    std::vector<std::unique_ptr<TPicture>> mPictures;
    std::string mHogItem;
    int mHintsStay = 5;
    int mScore = 0;
    bool mPaused = false;
    bool mStarted = false;
    bool mLoadImagesNow = false;
    bool mTooManyMissesReported = false;
};

// [Game] "PlaceAllSpheres" of "res\\game.ini" is 1; read once.
bool PlaceAllSpheres();
// Tests only: reads it again on the next use.
void ResetPlaceAllSpheres();
// [Game] "ItemsInHog" (default 15), read on the first load of a run.
int ItemsInHog();
// Tests only: reads it again on the next load.
void ResetItemsInHog();

} // namespace Tandry
