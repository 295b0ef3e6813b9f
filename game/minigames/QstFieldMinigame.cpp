/*
 * Gives every mini-game close-up its shared plumbing on top of the plain field. Load reads the
 * "OnWin" group and the skip time. AddImage claims picture layers into the images list, and
 * LoadImages and FreeImages load and drop those pictures along with the field's own. A game calls
 * Win once it is solved; Win queues a DelayActor, and RunOnWin later runs the tutorial's step and
 * the win group. SaveState and LoadState wrap the field's state with the skip button's charge and
 * the tutor flag, and the SkipChargesHeld counter decides whether a save takes a fresh charge
 * reading or repeats the stored one.
 */
#include "game/minigames/QstFieldMinigame.h"

#include "game/animation/DelayActor.h"
#include "game/controls/DarkBack.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/Image.h"
#include "resources/ini/GameIni.h"
#include "widgets/WidgetHost.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tandry {

namespace {

// Seconds the skip button takes to charge when neither the game ini nor the element's "skip_time"
// gives a value.
constexpr float kDefaultSkipTime = 120.0f;

// How many SkipChargesHeld live.
int gSkipChargesHeld = 0;

// A skip time that is not a finite number never charges.
float UsableSkipTime(float seconds)
{
    return std::isfinite(seconds) ? seconds : 0.0f;
}

} // namespace

QstFieldMinigame::QstFieldMinigame(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstField(owningScene, loadingPicture), type(std::move(gameType))
{
    // Every mini-game shows the skip button; Load and the state methods reach it as buttons[1].
    skipShown = true;
}

QstFieldMinigame::~QstFieldMinigame()
{
    // A finishing step still queued points at this game, so Forget is called on it; RunOnWin,
    // which clears the pointer, has not run yet.
    if (mPendingWin != nullptr)
        mPendingWin->Forget();
    // A scene deleted with its pictures loaded frees its layers' pictures
    // with the layers; the game's go with their records the same way.
    for (MinigameImage& record : images)
        delete record.image;
}

bool QstFieldMinigame::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    const bool result = QstField::Load(element, pictureLayers);
    // A missing "OnWin" tag is reported, but the load result stays the field's. winGroup is then
    // left empty, so RunOnWin runs no group.
    TiXmlElement* node = element.node != nullptr ? element.node->FirstChildElement("OnWin") : nullptr;
    if (node != nullptr) {
        XmlElement child = XmlElement::MakeChild(node, element);
        QstActionsGroupData* group = QstActionsGroupData::LoadNew(child, name + "_OnWin");
        winGroup = group->name;
        // The group's actions are handed to the scene. Without a scene nothing takes them, so the
        // group is deleted, though winGroup still names it.
        if (scene != nullptr)
            group->ForEach(QstActionData::Visitor(scene, &QstItemListener::AddActionsGroup));
        else
            delete group;
    } else {
        element.ReportError("Tag \"OnWin\" not found");
    }
    // The ini value is the default for the element's attribute, and whichever applies goes through
    // UsableSkipTime, so an infinite or NaN time becomes 0.
    float skipTime = gGameIni.GetFloat("MinigameSkipTime", "Game", kDefaultSkipTime);
    skipTime = UsableSkipTime(element.GetFloatAttribute("skip_time", skipTime));
    QstFieldButton* skip = buttons[1];
    skip->chargeTime = skipTime;
    // The charge starts empty on every load; a saved charge comes back later through
    // LoadMinigameState.
    skip->charge = 0.0f;
    return result;
}

MinigameImage* QstFieldMinigame::AddImage(XmlElement& element, QstScenePicture& pictureLayers,
                                          const std::string& suffix, bool withMask)
{
    // With withMask false the layer is named by the suffix alone: a suffix "x" under mask "m_"
    // gives "m_x" with the mask and "x" without it.
    const std::string layerName = (withMask ? mask : std::string()) + suffix;
    PsdLayerInfo* record = FindPsdLayer(pictureLayers.layers, layerName);
    if (record == nullptr) {
        element.ReportError("Layer \"" + layerName + "\" not found");
        return nullptr;
    }
    // The record goes into a std::list, so the pointer handed back stays valid as later layers are
    // added.
    record->used = true;
    MinigameImage& taken = images.emplace_back();
    // Only the path and position are kept here; the picture itself is loaded by LoadImages.
    taken.path = pictureLayers.folder + layerName;
    taken.layerName = layerName;
    taken.x = record->x;
    taken.y = record->y;
    taken.depth = record->depth;
    return &taken;
}

MinigameImage* QstFieldMinigame::AddImageIfPresent(XmlElement& element, QstScenePicture& pictureLayers,
                                                   const std::string& suffix)
{
    // The check comes first, so AddImage's error report is never reached for an absent layer.
    if (FindPsdLayer(pictureLayers.layers, mask + suffix) == nullptr)
        return nullptr;
    return AddImage(element, pictureLayers, suffix);
}

void QstFieldMinigame::LoadImages()
{
    QstField::LoadImages();
    WidgetHost* host = GetWidgetHost();
    for (MinigameImage& record : images) {
        // Any earlier picture is deleted before reloading, so a second LoadImages does not leak.
        // Without a widget host, every record is left null.
        delete record.image;
        record.image = host != nullptr ? host->LoadImageFile(record.path, true) : nullptr;
    }
}

void QstFieldMinigame::FreeImages()
{
    QstField::FreeImages();
    for (MinigameImage& record : images) {
        delete record.image;
        record.image = nullptr;
    }
}

void QstFieldMinigame::Show()
{
    QstField::Show();
    started = true;
    tutorSeen = true;
    // The flags are set even when no dialog is raised. A game read back solved gets no dialog (see
    // SolvedBeforeShown).
    if (!tutorDialog || scene == nullptr || SolvedBeforeShown())
        return;
    auto* back = new DarkBack(nullptr, scene->GetBackdropTag());
    auto* dialog = new QstTutorDialog(back, type);
    // A click on the dark backdrop closes the dialog.
    back->clickCall = BoundCall<void()>(static_cast<PopInPanel*>(dialog), &PopInPanel::Close);
    scene->AddWidget(back);
    scene->AddWidget(dialog);
}

bool QstFieldMinigame::ClaimsHint()
{
    return true;
}

bool QstFieldMinigame::EmptyClickDoesNothing() const
{
    return false;
}

void QstFieldMinigame::OnButtonClick(int id, int clicks)
{
    if (id == QstFieldButton::kSkipId)
        Win();
    else
        QstField::OnButtonClick(id, clicks);
}

void QstFieldMinigame::Win()
{
    // Repeated calls, such as a solve and the skip button in the same frame, do nothing after the
    // first.
    if (won)
        return;
    won = true;
    started = false;
    CloseTutorDialog();
    auto* actor = new DelayActor(this);
    WidgetHost* host = GetWidgetHost();
    if (host == nullptr) {
        // Without an application loop there is no later update to wait for.
        delete actor;
        return;
    }
    // The actor goes to deferred deletion and is remembered until RunOnWin clears it; meanwhile
    // the destructor detaches it.
    mPendingWin = actor;
    host->DeferWidgetDelete(actor);
}

void QstFieldMinigame::CloseTutorDialog()
{
    if (scene == nullptr)
        return;
    // Only the dialog raised for this game's type is closed, matched by its textId.
    for (Widget* child : scene->children)
        if (auto* dialog = dynamic_cast<QstTutorDialog*>(child); dialog != nullptr && dialog->textId == type)
            dialog->Close();
}

void QstFieldMinigame::RunOnWin()
{
    // Cleared first, so the destructor no longer calls Forget on a step that has already run.
    mPendingWin = nullptr;
    if (scene == nullptr)
        return;
    if (QstTutorial* tutorial = scene->GetTutorial(); tutorial != nullptr)
        tutorial->OnMinigameWon();
    if (!winGroup.empty())
        scene->RunActionsGroup(nullptr, winGroup, true, true);
}

bool QstFieldMinigame::SaveState(XmlElement& element)
{
    if (!QstField::SaveState(element))
        return false;
    // A game that is not started saves only the field's state, so a later load finds none of the
    // game's attributes.
    return !started || SaveMinigameState(element);
}

bool QstFieldMinigame::LoadState(XmlElement& element)
{
    if (!QstField::LoadState(element))
        return false;
    // started is passed so that a game finding its own saved attributes can mark itself started;
    // the base leaves it unchanged.
    return LoadMinigameState(element, &started);
}

QstFieldMinigame::SkipChargesHeld::SkipChargesHeld()
{
    ++gSkipChargesHeld;
}

QstFieldMinigame::SkipChargesHeld::~SkipChargesHeld()
{
    --gSkipChargesHeld;
}

bool QstFieldMinigame::SaveMinigameState(XmlElement& element)
{
    // Only a save with no holder alive takes a fresh reading; under a holder, the last stored
    // value is written again.
    if (gSkipChargesHeld == 0)
        mStoredSkipCharge = buttons[1]->chargedTime;
    element.SetFloatAttribute("skip_time", mStoredSkipCharge);
    element.SetStringAttribute(tutorSeen ? "1" : "0", "tutor");
    return true;
}

bool QstFieldMinigame::LoadMinigameState(XmlElement& element, bool*)
{
    QstFieldButton* skip = buttons[1];
    // The limit is chargeTime when finite and positive, else 0, and any saved value is clamped to
    // it. With chargeTime 120, a saved 150 becomes 120 and a saved -5 becomes 0.
    const float limit = std::isfinite(skip->chargeTime) ? std::max(skip->chargeTime, 0.0f) : 0.0f;
    float charged = element.GetFloatAttribute("skip_time", 0.0f);
    charged = std::isnan(charged) ? 0.0f : std::clamp(charged, 0.0f, limit);
    skip->chargedTime = charged;
    mStoredSkipCharge = charged;
    // charge is the fraction charged, so 30 of 120 gives 0.25. A chargeTime of 0 leaves charge as
    // it was rather than divide by zero.
    if (skip->chargeTime != 0.0f)
        skip->charge = charged / skip->chargeTime;
    tutorSeen = element.GetBoolAttribute("tutor", tutorSeen);
    return true;
}

} // namespace Tandry
