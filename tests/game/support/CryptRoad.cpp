/*
 * Scripted steps for the crypt's well and tomb, each queued on a ScriptedInput and checked against
 * live game objects when it runs. Opening fields, bar clicks and item states go through a
 * StudyRoad sharing the same scene and pool getters, while the rope and tomb fields are read
 * directly through casts. Clicks on the rope first move the pointer and let one update pass so the
 * field sees the layer under it, then wait on a field-specific condition. PlayTheWell and
 * PlayTheTomb chain the steps and end on a state the game reaches by itself.
 */
#include "tests/game/support/CryptRoad.h"

#include "game/minigames/QstFieldChain.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/LangTable.h"
#include "util/StringUtils.h"

#include <utility>

namespace ShellTest {

namespace {

// A point of the well's stone in the scene picture, off the hook, the rings
// and the shaft: a click there lands on the field's back alone.
constexpr int kStoneX = 740;
constexpr int kStoneY = 200;

} // namespace

// mScene and mPool are declared before mShared, so they are copied from the arguments before those
// are moved into mShared; with the order reversed the copies would get moved-from functions.
CryptRoad::CryptRoad(std::function<Tandry::QstScene*()> scene, std::function<Tandry::QstPoolData*()> pool)
    : mScene(scene), mPool(pool), mShared(std::move(scene), std::move(pool))
{
}

Tandry::QstFieldChain* CryptRoad::Rope() const
{
    Tandry::QstScene* scene = mScene();
    // Null both when there is no scene and when the "rope" field is not a QstFieldChain.
    return scene != nullptr ? dynamic_cast<Tandry::QstFieldChain*>(scene->FindField("rope")) : nullptr;
}

Tandry::QstFieldMummy* CryptRoad::Tomb() const
{
    Tandry::QstScene* scene = mScene();
    return scene != nullptr ? dynamic_cast<Tandry::QstFieldMummy*>(scene->FindField("tomb")) : nullptr;
}

void CryptRoad::OpenTheWell(ScriptedInput& in) const
{
    mShared.OpenField(in, "main/well", "rope");
}

void CryptRoad::ClickInRope(ScriptedInput& in, const std::string& layerName, ScriptedInput::Condition done) const
{
    const ScriptedInput::PointFinder layer = ScriptedInput::SceneLayer(mScene, layerName);
    // The pointer is there for an update first, so that the field knows
    // the layer is under it when the press comes.
    in.MoveTo(layer).AtUpdate(0).ClickAt(layer).When(std::move(done));
}

void CryptRoad::TakeTheChain(ScriptedInput& in) const
{
    // Taking the chain makes it active with ring 0 as its first target; ring 1's click then moves
    // the target to 1.
    ClickInRope(in, "rope/hook", [this] { return Rope()->chainActive && Rope()->currentTarget == 0; });
}

void CryptRoad::ThreadTheFirstRing(ScriptedInput& in) const
{
    ClickInRope(in, "rope/ring1", [this] { return StateOf("ring1") == "chained" && Rope()->currentTarget == 1; });
}

void CryptRoad::ThreadTheSecondRing(ScriptedInput& in) const
{
    ClickInRope(in, "rope/ring2", [this] { return StateOf("ring2") == "chained" && !Rope()->chainActive; });
}

void CryptRoad::DropTheChain(ScriptedInput& in) const
{
    // The stone point is offset from the scene's absolute position, so it follows the scene
    // wherever the host draws it; with no scene the finder reports failure.
    const ScriptedInput::PointFinder stone{"the well's stone", [this](int& x, int& y) {
                                               Tandry::QstScene* scene = mScene();
                                               if (scene == nullptr)
                                                   return false;
                                               const Tandry::Point at = scene->GetAbsPos();
                                               x = at.x + kStoneX;
                                               y = at.y + kStoneY;
                                               return true;
                                           }};
    // The drop counts as done once the chain is no longer active.
    in.MoveTo(stone).AtUpdate(0).ClickAt(stone).When([this] { return !Rope()->chainActive; });
}

void CryptRoad::OpenTheTomb(ScriptedInput& in) const
{
    mShared.OpenField(in, "main/tomb", "tomb");
}

void CryptRoad::DrawTheSling(ScriptedInput& in) const
{
    mShared.ClickInBar(in, "sling");
    // Waits out the raising after the bar click, so hits are not sent before aiming is possible.
    in.When([this] { return Tomb()->fireMode && !Tomb()->raising; });
}

void CryptRoad::HitTheMummy(ScriptedInput& in, int hit) const
{
    // Each hit waits for the previous reaction to end; for hit 2 the step completes when
    // shakeLevel reaches 2, or earlier if fire mode has ended.
    in.When([this] { return Tomb()->reaction == 0; })
        .ClickAt(ScriptedInput::SceneLayer(mScene, "tomb/mummy_angry"))
        .When([this, hit] { return Tomb()->shakeLevel >= hit || !Tomb()->fireMode; });
}

std::string CryptRoad::RuleBubbleLine(const char* key)
{
    // The line is "bubble " followed by the narrowed text of the key in the MsgBubble section of
    // the current language table.
    return "bubble " + Tandry::WideToNarrow(Tandry::GetLangString(key, Tandry::GetLangTable(), L"MsgBubble"));
}

void CryptRoad::PlayTheWell(ScriptedInput& in) const
{
    OpenTheWell(in);
    TakeTheChain(in);
    ThreadTheFirstRing(in);
    DropTheChain(in);
    // The well counts as finished only when its state is "done", the main field is back on top and
    // the sling's slot in the pool has a visible place.
    in.When([this] {
        if (StateOf("well") != "done" || !TopFieldIs("main"))
            return false;
        Tandry::QstPoolData* pool = mPool();
        const Tandry::QstPoolSlot* slot = pool != nullptr ? pool->FindSlot(mScene()->FindItem("sling")) : nullptr;
        return slot != nullptr && slot->place != nullptr && slot->place->visible;
    });
}

void CryptRoad::PlayTheTomb(ScriptedInput& in) const
{
    OpenTheTomb(in);
    DrawTheSling(in);
    // Three hits numbered 1 to 3, each waiting on its own shake level.
    for (int hit = 1; hit <= 3; ++hit)
        HitTheMummy(in, hit);
    // The tomb's state turning "quiet" ends the stretch.
    in.When([this] { return StateOf("tomb") == "quiet"; });
}

} // namespace ShellTest
