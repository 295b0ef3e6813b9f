// The scene editor's selection panel, as far as the editor scene needs it:
// the list of the scene's item names kept up to date through renames, and
// the outlines moved from the thing selected before to a newly picked one.
// Its layout and controls belong to the host that opens the editor.
#pragma once

#include "game/editor/EditorPick.h"

#include <string>
#include <vector>

namespace Tandry {

class EditorItemList;
class QstSceneEditor;

class SceneEditorPanel {
public:
    // Owns a new item list; watches no scene until its host sets both links.
    SceneEditorPanel();
    // Detaches itself from its scene when the scene still points at it.
    ~SceneEditorPanel();
    SceneEditorPanel(const SceneEditorPanel&) = delete;
    SceneEditorPanel& operator=(const SceneEditorPanel&) = delete;

    // The selected thing keeps a white outline while it is a candidate and
    // loses it otherwise; a new pick is outlined in red, darker when it is
    // the active candidate. Leaves selected as it is: the caller stores the
    // pick.
    void ShowPick(const EditorPick* pick);
    // For the panel's own scene: outlines gone, nothing selected.
    void OnSceneIdsReplaced(QstSceneEditor* changed);
    // For the panel's own scene: the names listed anew and the new one
    // selected and scrolled to, when it is there.
    void OnItemRenamed(QstSceneEditor* changed, const std::wstring& newName);
    // For the panel's own scene: the names listed anew, nothing selected.
    void OnItemRenameRefused(QstSceneEditor* changed);
    // The scene's item names, in name order.
    void RefreshItemList();

    QstSceneEditor* scene = nullptr;
    EditorItemList* itemList;
    std::vector<EditorPick> candidates;
    int currentCandidate = 0;
    EditorPick selected;
};

} // namespace Tandry
