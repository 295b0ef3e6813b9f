/*
 * Keeps the outlines and the item list in step with the picked thing and the watched scene.
 * ShowPick moves outlines from selected to a new pick. The scene's callbacks, ignored when they
 * come from another scene, clear the selection or list the names anew.
 */
#include "game/editor/SceneEditorPanel.h"

#include "game/app/ShellConstants.h"
#include "game/editor/DrawAbres.h"
#include "game/editor/EditorColors.h"
#include "game/editor/EditorItemList.h"
#include "game/editor/QstSceneEditor.h"
#include "game/quest/field/QstFieldLayer.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace Tandry {

namespace {

// An owned outline of that colour on each layer there is.
void Outline(const EditorPick& pick, const Color* color)
{
    // A pick may have one, two or no layers; each present one gets its own outline object, and a
    // null colour removes the outline.
    for (QstFieldLayer* layer : {pick.firstLayer, pick.secondLayer}) {
        if (layer != nullptr)
            layer->SetExtraDraw(color != nullptr ? new DrawAbres(*color) : nullptr, true);
    }
}

} // namespace

SceneEditorPanel::SceneEditorPanel() : itemList(new EditorItemList()) {}

SceneEditorPanel::~SceneEditorPanel()
{
    // Only its own link is cleared, so a scene since handed to another panel keeps that panel.
    if (scene != nullptr && scene->panel == this)
        scene->panel = nullptr;
    delete itemList;
}

void SceneEditorPanel::ShowPick(const EditorPick* pick)
{
    if (selected.identity != 0) {
        const bool found = std::any_of(candidates.begin(), candidates.end(), [this](const EditorPick& candidate) {
            return candidate.identity == selected.identity;
        });
        Outline(selected, found ? &Color::White : nullptr);
    }
    if (pick == nullptr)
        return;
    // An active index outside the candidates counts as no active candidate.
    const bool active = currentCandidate >= 0 && static_cast<size_t>(currentCandidate) < candidates.size() &&
                        pick->identity == candidates[static_cast<size_t>(currentCandidate)].identity;
    // Example: with three candidates and currentCandidate 1, a pick sharing candidate 1's identity
    // gets UiEditorRedColor, and any other pick gets kEditorPickRed.
    Outline(*pick, active ? &UiEditorRedColor : &kEditorPickRed);
}

void SceneEditorPanel::OnSceneIdsReplaced(QstSceneEditor* changed)
{
    if (changed != scene)
        return;
    ShowPick(nullptr);
    selected = EditorPick{};
}

void SceneEditorPanel::OnItemRenamed(QstSceneEditor* changed, const std::wstring& newName)
{
    if (changed != scene)
        return;
    RefreshItemList();
    itemList->SelectLine(newName);
    itemList->ScrollToSelection();
}

void SceneEditorPanel::OnItemRenameRefused(QstSceneEditor* changed)
{
    if (changed == scene)
        RefreshItemList();
}

void SceneEditorPanel::RefreshItemList()
{
    // The list is cleared first, so a panel with no scene shows an empty list.
    itemList->Clear();
    if (scene == nullptr)
        return;
    for (const auto& [itemName, item] : scene->GetItems())
        itemList->AddLine(WidenString(itemName));
}

} // namespace Tandry
