/*
 * Builds the device from numbered parts. Loading finds the part and stage pictures by number and
 * makes each part a drag widget the field owns; OnDrop then judges each drop against the current
 * stage. A right drop starts a cross-fade by setting stageAlpha to zero and advancing
 * currentStage; UpdateField raises the fade, Draw blends the new stage over the old, and the win
 * waits for that fade. Progress is saved as stage, fade and pending win, and loading it marks the
 * parts already used as placed.
 */
#include "game/minigames/QstFieldGorelka.h"

#include "game/animation/MoveTowards.h"
#include "game/minigames/PlayMinigameSound.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"
#include "util/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Tandry {

namespace {

// One part's pictures, gathered before any widget exists, so a failed load allocates no part.
struct PartImages {
    MinigameImage* main = nullptr;
    MinigameImage* shadow = nullptr;
    MinigameImage* mask = nullptr;
};

// The saved fade: a number held to 0 .. 1; anything else is no fade.
float ReadStageAlpha(const char* text)
{
    // No text, and text with no number, both give 1, a finished fade; "1.7" gives 1 and "-3" gives
    // 0.
    if (text == nullptr)
        return 1.0f;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (end == text || std::isnan(value))
        return 1.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

QstFieldGorelka::QstFieldGorelka(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
    skipShown = false;
}

QstFieldGorelka::~QstFieldGorelka()
{
    // Each part is taken off the field's widgets before it is deleted, since the field owns it.
    for (Part* part : parts) {
        RemoveWidget(part);
        delete part;
    }
}

bool QstFieldGorelka::ClaimsHint()
{
    return false;
}

bool QstFieldGorelka::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    if (!QstFieldMinigame::Load(element, pictureLayers))
        return false;
    currentStage = 0;
    stageAlpha = 1.0f;
    // The same offset is handed to every part and taken off every stage picture, so parts and
    // stages end up in one frame.
    const float offsetX = static_cast<float>(x - 20);
    const float offsetY = static_cast<float>(y - (topInset + 25));
    // Part 1 and stage 1 must be there, and every part and stage its
    // shadow; a later gap in the numbers only ends a list.
    std::vector<PartImages> found;
    for (int number = 1;; ++number) {
        const std::string partName = FormatString("parts/part_%02d", number);
        PartImages pictures;
        pictures.main = number == 1 ? AddImage(element, pictureLayers, partName)
                                  : AddImageIfPresent(element, pictureLayers, partName);
        if (pictures.main == nullptr) {
            if (number == 1)
                return false;
            break;
        }
        pictures.shadow = AddImage(element, pictureLayers, FormatString("parts/_part_%02d_sh", number));
        if (pictures.shadow == nullptr)
            return false;
        // The mask is optional; a part without one keeps a null mask.
        pictures.mask = AddImageIfPresent(element, pictureLayers, partName + "_alfa");
        found.push_back(pictures);
    }
    std::vector<GorelkaStage> loaded;
    for (int number = 1;; ++number) {
        const std::string stageName = FormatString("gorelka/st_%02d", number);
        GorelkaStage stage;
        stage.image = number == 1 ? AddImage(element, pictureLayers, stageName)
                                  : AddImageIfPresent(element, pictureLayers, stageName);
        if (stage.image == nullptr) {
            if (number == 1)
                return false;
            break;
        }
        stage.shadow = AddImage(element, pictureLayers, FormatString("gorelka/_st_%02d_sh", number));
        if (stage.shadow == nullptr)
            return false;
        loaded.push_back(stage);
    }
    // Part numbers start at 1 and follow load order, and OnDrop accepts part n only while the
    // device is at stage n - 1.
    int index = 1;
    for (const PartImages& pictures : found) {
        auto* part = new Part(this);
        part->Setup(index++, pictures.main, pictures.shadow, pictures.mask, offsetX, offsetY);
        AddWidget(part);
        parts.push_back(part);
    }
    for (GorelkaStage& stage : loaded) {
        for (MinigameImage* record : {stage.image, stage.shadow}) {
            record->x -= offsetX;
            record->y -= offsetY;
        }
        stages.push_back(stage);
    }
    playable = true;
    return true;
}

void QstFieldGorelka::LoadImages()
{
    QstFieldMinigame::LoadImages();
    // Parts can only fit themselves once the base has loaded their pictures.
    for (Part* part : parts)
        part->FitToImages();
}

void QstFieldGorelka::OnTake(const Point&, Part*)
{
    PlayMinigameSound("take_item");
}

bool QstFieldGorelka::OnDrop(Part* part)
{
    // While a cross-fade runs, every drop is sent home without a sound, so no stage can be skipped
    // mid-fade.
    const bool fading = stageAlpha != 1.0f;
    if (!fading) {
        const Rect stageRect = stages[static_cast<size_t>(currentStage)].image->Bounds();
        const Rect overlap = Rect::Intersection(stageRect, part->GetRect());
        // The part must overlap the current stage's picture by a positive area and be the next by
        // number. With three stages, part 1 moves stage 0 to 1 and part 2 moves 1 to 2, the last,
        // which sets the pending win: a device of N stages takes N - 1 parts.
        if (overlap.width > 0 && overlap.height > 0 && part->index == currentStage + 1) {
            stageAlpha = 0.0f;
            ++currentStage;
            if (static_cast<size_t>(currentStage) + 1 == stages.size())
                winPending = true;
            part->SetPlaced(false);
            PlayMinigameSound("right_item");
            return true;
        }
        PlayMinigameSound("wrong_item");
    }
    part->ReturnHome();
    return true;
}

void QstFieldGorelka::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    if (!playable)
        return;
    for (Part* part : parts)
        part->UpdatePart(dt);
    // The fade rises by one per second. The pending win runs once the fade has reached 1 and is
    // then cleared, so it runs only once.
    if (MoveTowards(&stageAlpha, dt, 1.0f) && winPending) {
        winPending = false;
        Win();
    }
}

void QstFieldGorelka::DrawStage(Graphics* g, const GorelkaStage& stage, float alpha) const
{
    // Shadow first, so the stage picture lies over it.
    for (const MinigameImage* record : {stage.shadow, stage.image})
        record->DrawInWhite(g, TruncToInt(record->x), TruncToInt(record->y), alpha);
}

void QstFieldGorelka::Draw(Graphics* g)
{
    QstField::Draw(g);
    if (!playable)
        return;
    g->PushState();
    g->SetColorizeImages(true);
    // The current stage fades in over the previous one fading out: at stageAlpha 0.25 the new
    // stage is drawn at 0.25 and the old at 0.75, and at 0 or 1 only one of them is drawn.
    if (stageAlpha != 0.0f)
        DrawStage(g, stages[static_cast<size_t>(currentStage)], stageAlpha);
    if (currentStage > 0 && stageAlpha != 1.0f)
        DrawStage(g, stages[static_cast<size_t>(currentStage) - 1], 1.0f - stageAlpha);
    g->PopState();
}

bool QstFieldGorelka::SaveMinigameState(XmlElement& element)
{
    if (!QstFieldMinigame::SaveMinigameState(element))
        return false;
    element.SetIntAttribute("cur_ind", currentStage);
    element.SetFloatAttribute("cur_part", stageAlpha);
    element.SetStringAttribute(winPending ? "1" : "0", "is_win");
    return true;
}

bool QstFieldGorelka::LoadMinigameState(XmlElement& element, bool* gameStarted)
{
    if (!QstFieldMinigame::LoadMinigameState(element, gameStarted))
        return false;
    // A profile with no stage saved, or a field that is not playable, keeps the state as loaded.
    if (!element.HasAttribute("cur_ind") || !playable)
        return true;
    const int lastStage = static_cast<int>(stages.size()) - 1;
    // Clamped to the stages that exist, so Draw and OnDrop can always index with it.
    currentStage = std::clamp(element.GetIntAttribute("cur_ind", currentStage), 0, lastStage);
    if (element.HasAttribute("cur_part"))
        stageAlpha = ReadStageAlpha(element.GetAttribute("cur_part", false));
    winPending = element.GetBoolAttribute("is_win", winPending);
    // Parts are kept in number order, so the first currentStage parts are the ones already used:
    // stage 2 marks parts 1 and 2 as placed.
    int toPlace = currentStage;
    for (Part* part : parts) {
        if (toPlace-- <= 0)
            break;
        part->SetPlaced(true);
    }
    *gameStarted = true;
    return true;
}

} // namespace Tandry
