/*
 * Scripts the workshop's jigsaw, burner and door. Each drag is planned by a When step that fills a
 * shared DragPlan once the game allows it. DragAlong's point finders read that plan as their steps
 * run, and a closing When compares a count with plan->before to confirm the drag took effect.
 * Fields, tutor dialogs and layer clicks go through mShared, a StudyRoad whose pool getter always
 * gives null.
 */
#include "tests/game/support/WorkshopRoad.h"

#include "app/TandryAppBase.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstFieldGorelka.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/image/Image.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace ShellTest {

namespace {

// One drag as planned when its first step runs: the screen point pressed
// and the one released, and what must change for it to have worked.
struct DragPlan {
    Tandry::Point from;
    Tandry::Point to;
    // The count read before the drag: groups for the jigsaw, the current stage for the burner.
    size_t before = 0;
};

// A screen point inside the widget where the manager finds the widget
// itself (on its own visible pixels, not covered by another).
bool VisiblePixel(Tandry::Widget& widget, Tandry::Point& found)
{
    // The result is false without an application or widget manager. The grid runs every 3 pixels
    // from x = 2, over the lower half first and then the upper half from row 2. For height 40 that
    // is rows 20, 23 and so on up to 38, then rows 2 to 17. The first point the manager gives to
    // this widget is taken.
    if (Tandry::gApplication == nullptr || Tandry::gApplication->mWidgetManager == nullptr)
        return false;
    Tandry::WidgetManager& manager = *Tandry::gApplication->mWidgetManager;
    const Tandry::Point at = widget.GetAbsPos();
    for (int py = widget.height / 2; py < widget.height; py += 3)
        for (int px = 2; px < widget.width; px += 3)
            if (manager.GetWidgetAt(at.x + px, at.y + py, nullptr, nullptr) == &widget) {
                found = {at.x + px, at.y + py};
                return true;
            }
    for (int py = 2; py < widget.height / 2; py += 3)
        for (int px = 2; px < widget.width; px += 3)
            if (manager.GetWidgetAt(at.x + px, at.y + py, nullptr, nullptr) == &widget) {
                found = {at.x + px, at.y + py};
                return true;
            }
    return false;
}

ScriptedInput::PointFinder Planned(const std::shared_ptr<DragPlan>& plan, bool end, const char* name)
{
    // The plan is read when the finder runs, not when it is built, so it sees what the planning
    // step wrote. The shared_ptr keeps the plan alive after the calling method returns.
    return {name, [plan, end](int& x, int& y) {
                const Tandry::Point& point = end ? plan->to : plan->from;
                x = point.x;
                y = point.y;
                return true;
            }};
}

ScriptedInput::PointFinder Halfway(const std::shared_ptr<DragPlan>& plan, const char* name)
{
    return {name, [plan](int& x, int& y) {
                // The midpoint with integer division. From (10, 10) to (15, 20) gives (12, 15).
                x = (plan->from.x + plan->to.x) / 2;
                y = (plan->from.y + plan->to.y) / 2;
                return true;
            }};
}

// Pressed, moved in two steps and released, each in a step of its own.
void DragAlong(ScriptedInput& in, const std::shared_ptr<DragPlan>& plan, const char* name)
{
    // The pointer is moved onto the start before pressing and passes through the midpoint before
    // the release, so the game sees a real drag.
    in.MoveTo(Planned(plan, false, name))
        .AtUpdate(0)
        .PressAt(Planned(plan, false, name))
        .AtUpdate(0)
        .MoveTo(Halfway(plan, name))
        .AtUpdate(0)
        .MoveTo(Planned(plan, true, name))
        .AtUpdate(0)
        .ReleaseAt(Planned(plan, true, name));
}

} // namespace

WorkshopRoad::WorkshopRoad(std::function<Tandry::QstScene*()> scene)
    : mScene(scene), mShared(std::move(scene), [] { return nullptr; })
{
}

Tandry::QstFieldPuzzle* WorkshopRoad::Jigsaw() const
{
    Tandry::QstScene* scene = mScene();
    return scene != nullptr ? dynamic_cast<Tandry::QstFieldPuzzle*>(scene->FindField("jig")) : nullptr;
}

Tandry::QstFieldGorelka* WorkshopRoad::Burner() const
{
    Tandry::QstScene* scene = mScene();
    return scene != nullptr ? dynamic_cast<Tandry::QstFieldGorelka*>(scene->FindField("burner")) : nullptr;
}

void WorkshopRoad::JoinNextGroup(ScriptedInput& in, const std::string& pieceName) const
{
    auto plan = std::make_shared<DragPlan>();
    in.When([this, plan, pieceName] {
        Tandry::QstFieldPuzzle* jig = Jigsaw();
        if (jig == nullptr || !TopFieldIs("jig"))
            return false;
        Tandry::QstFieldPuzzle::Group* fixed = nullptr;
        // If several groups are fixed, the last one found is used.
        for (Tandry::QstFieldPuzzle::Group* group : jig->parts)
            if (group->fixed)
                fixed = group;
        if (fixed == nullptr)
            return false;
        for (Tandry::QstFieldPuzzle::Group* group : jig->parts) {
            // An empty pieceName accepts any group.
            const bool named = pieceName.empty() ||
                               std::any_of(group->pieces.begin(), group->pieces.end(),
                                           [&pieceName](const Tandry::ImgPart::Piece& piece) {
                                               return piece.name == pieceName;
                                           });
            if (group->fixed || !named || !jig->AreNeighbours(*group, *fixed) || !VisiblePixel(*group, plan->from))
                continue;
            const Tandry::Point origin = group->PictureOrigin();
            const Tandry::Point target = fixed->PictureOrigin();
            // The press point is shifted by the gap between the two picture origins, so the group
            // lands where its picture lines up with the fixed group. Example: origin (100, 50),
            // fixed origin (130, 40) and press point (400, 300) give a release at (430, 290).
            plan->to = {plan->from.x + target.x - origin.x, plan->from.y + target.y - origin.y};
            // A join merges two groups into one, so the group count drops below this.
            plan->before = jig->parts.size();
            return true;
        }
        return false;
    });
    DragAlong(in, plan, "jigsaw group");
    in.When([this, plan] { return Jigsaw()->parts.size() < plan->before; });
}

void WorkshopRoad::FitNextPart(ScriptedInput& in) const
{
    auto plan = std::make_shared<DragPlan>();
    in.When([this, plan] {
        Tandry::QstFieldGorelka* burner = Burner();
        // Planning waits until the burner is on top, its stage image has fully faded in and it has
        // stages.
        if (burner == nullptr || !TopFieldIs("burner") || burner->stageAlpha != 1.0f || burner->stages.empty())
            return false;
        for (Tandry::QstFieldGorelka::Part* part : burner->parts) {
            // Only the part numbered one past the current stage is considered.
            if (part->index != burner->currentStage + 1)
                continue;
            if (!part->enabled || part->returning || !VisiblePixel(*part, plan->from))
                return false;
            const Tandry::MinigameImage& stage = *burner->stages[static_cast<size_t>(burner->currentStage)].image;
            if (stage.image == nullptr)
                return false;
            const Tandry::Point field = burner->GetAbsPos();
            // The drop point is the centre of the current stage's image, offset by the field's
            // position on screen.
            plan->to = {field.x + static_cast<int>(stage.x) + stage.HalfWidth(),
                        field.y + static_cast<int>(stage.y) + stage.HalfHeight()};
            plan->before = static_cast<size_t>(burner->currentStage);
            return true;
        }
        return false;
    });
    DragAlong(in, plan, "burner part");
    // The fit took when the stage moved on past the value saved before the drag.
    in.When([this, plan] { return static_cast<size_t>(Burner()->currentStage) > plan->before; });
}

void WorkshopRoad::PlayTheJigsaw(ScriptedInput& in, int joins)
{
    mShared.OpenField(in, "main/frame", "jig");
    mShared.CloseTutorDialog(in);
    FinishTheJigsaw(in, joins);
}

void WorkshopRoad::FinishTheJigsaw(ScriptedInput& in, int joins)
{
    // Each join waits for the previous one's group count to drop, so the joins run one after
    // another.
    for (int join = 0; join < joins; ++join)
        JoinNextGroup(in);
    in.When([this] { return StateOf("frame") == "done" && StateOf("burner") == "ready" && TopFieldIs("main"); });
}

void WorkshopRoad::PlayTheBurner(ScriptedInput& in)
{
    // The ready burner takes clicks once it has faded in.
    in.When([this] { return mShared.LayerShown("main/burner_ready"); });
    mShared.OpenField(in, "main/burner_ready", "burner");
    mShared.CloseTutorDialog(in);
    // kBurnerParts fits in turn, each waiting for the stage the previous fit advanced.
    for (int part = 0; part < kBurnerParts; ++part)
        FitNextPart(in);
    in.When([this] { return StateOf("burner") == "lit" && StateOf("door") == "open" && TopFieldIs("main"); });
}

void WorkshopRoad::ClickTheOpenDoor(ScriptedInput& in) const
{
    mShared.ClickShownLayer(in, "main/frame_done", "main/door_open");
}

} // namespace ShellTest
