/*
 * Wraps the scene's id swap and item rename, so the panel linked through panel hears of each after
 * the scene has done its part.
 */
#include "game/editor/QstSceneEditor.h"

#include "game/editor/SceneEditorPanel.h"
#include "util/StringUtils.h"

namespace Tandry {

QstSceneEditor::QstSceneEditor(const std::string& levelName) : QstScene(levelName) {}

void QstSceneEditor::ReplaceId(QstFieldLayer* oldLayer, QstFieldLayer* newLayer)
{
    QstScene::ReplaceId(oldLayer, newLayer);
    if (panel != nullptr)
        panel->OnSceneIdsReplaced(this);
}

bool QstSceneEditor::RenameItem(QstItem* item, const std::string& oldName, const std::string& newName)
{
    // The base decides the rename; the panel is only told of the outcome.
    const bool renamed = QstScene::RenameItem(item, oldName, newName);
    // Without a panel the answer passes through unchanged.
    if (panel == nullptr)
        return renamed;
    // A refused name may be another item's: that item is not selected.
    if (renamed)
        panel->OnItemRenamed(this, WidenString(newName));
    else
        panel->OnItemRenameRefused(this);
    return renamed;
}

} // namespace Tandry
