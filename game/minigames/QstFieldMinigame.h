// A close-up field that holds a mini-game: the game replaces the field's
// update, drawing and mouse handling. The base adds the "OnWin" group that
// runs one update after the game is won, the skip button's charge time, the
// tutor dialog shown with the field, the picture layers a game takes over
// and draws itself, and the saved skip progress. Every game derives from it.
#pragma once

#include "game/animation/MinigameWinStep.h"
#include "game/minigames/MinigameImage.h"
#include "game/quest/field/QstField.h"

#include <list>
#include <string>

class DelayActor;

namespace Tandry {

class QstFieldMinigame : public QstField, public MinigameWinStep {
public:
    // While one lives, every game's store writes its skip button's charged
    // time as the last store without one wrote it (or as it was restored).
    // The autosave stores under it first: a charge that moves by itself is
    // no change worth a write, and goes to the file with the next one that
    // is.
    class SkipChargesHeld {
    public:
        SkipChargesHeld();
        ~SkipChargesHeld();
        SkipChargesHeld(const SkipChargesHeld&) = delete;
        SkipChargesHeld& operator=(const SkipChargesHeld&) = delete;
    };

    QstFieldMinigame(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);
    // Also frees the records' pictures still loaded.
    ~QstFieldMinigame() override;
    QstFieldMinigame(const QstFieldMinigame&) = delete;
    QstFieldMinigame& operator=(const QstFieldMinigame&) = delete;

    // The game's own attributes after the base's "skip_time" and "tutor"
    // (the charge as last stored while SkipChargesHeld lives).
    virtual bool SaveMinigameState(XmlElement& element);
    // The base leaves *gameStarted alone; a game sets it when it finds its
    // own saved attributes.
    virtual bool LoadMinigameState(XmlElement& element, bool* gameStarted);
    // A game read back already solved only plays out its win when it shows:
    // a tutor dialog then would stay over the scene after the field closed.
    virtual bool SolvedBeforeShown() const { return false; }

    // The field's load, then whatever it answered: the "OnWin" group, the
    // skip time and the skip button's charge time.
    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    // The field's state and, while started, the game's.
    bool SaveState(XmlElement& element) override;
    bool LoadState(XmlElement& element) override;
    void LoadImages() override;
    void FreeImages() override;
    // Started, tutor seen, and the tutor dialog over a backdrop of its own
    // unless the game is already solved.
    void Show() override;
    bool ClaimsHint() override;
    // The game's parts lie on no item: a click on them says nothing by
    // itself, and the game sets the portrait's reaction where it knows.
    bool EmptyClickDoesNothing() const override;
    // The skip button (326) wins; every other id is the field's.
    void OnButtonClick(int id, int clicks) override;

    // Takes over the picture layer (the field's mask and the suffix, or the
    // suffix alone). A layer the picture lacks is reported through the
    // element and answers null.
    MinigameImage* AddImage(XmlElement& element, QstScenePicture& pictureLayers, const std::string& suffix,
                            bool withMask = true);
    // As AddImage, but a layer the picture lacks is no fault: the end of a
    // numbered list, or an optional picture. Null without a report.
    MinigameImage* AddImageIfPresent(XmlElement& element, QstScenePicture& pictureLayers, const std::string& suffix);
    // Once: won, no longer started, its rules box closing, and the finishing
    // step queued after the current update.
    void Win();
    // MinigameWinStep: the tutorial's mini-game step, then the win group.
    void RunOnWin() override;

    // Whether the game's own load reached its end: a game that did not takes
    // no input of its own and draws only the field's layers.
    bool Playable() const { return playable; }

    bool started = false;
    bool tutorSeen = false;
    std::string type;
    bool tutorDialog = true;
    std::string winGroup;
    std::list<MinigameImage> images;
    bool won = false;

protected:
    // Set by a game at the end of a load that took every image and value.
    bool playable = false;

private:
    // A game read back solved wins as it shows, under the rules box it has
    // just raised: the box goes with the win, or it would stand over the
    // scene the win changes once the field has closed.
    void CloseTutorDialog();

    // The queued finishing step, until it has run.
    DelayActor* mPendingWin = nullptr;
    // The skip button's charged time as the last store not held wrote it.
    float mStoredSkipCharge = 0.0f;
};

} // namespace Tandry
