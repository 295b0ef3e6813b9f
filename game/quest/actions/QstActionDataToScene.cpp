/*
 * Reads a ToScene's target scene, reports leaving with that scene as the hint target, and adds the
 * scene to the set of scenes that the scripts refer to.
 */
#include "game/quest/actions/QstActionDataToScene.h"

#include "game/quest/actions/QstActionToScene.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataToScene::Load(XmlElement& element)
{
    QstActionData::Load(element);
    return element.ReadStringAttribute("scene_name", sceneName);
}

QstHintKind QstActionDataToScene::GetHintKind(QstActionContext*, std::string*, bool* found, std::string* sceneTarget)
{
    // For scene_name "hall" the target is "scene_hall".
    if (sceneTarget != nullptr)
        *sceneTarget = "scene_" + sceneName;
    return SingleKind(found, QstHintKind::Leave);
}

void QstActionDataToScene::CollectSceneRefs(std::set<std::string>& sceneNames)
{
    // The container is a set, so a scene named by several actions is kept once.
    sceneNames.insert(sceneName);
}

QstAction* QstActionDataToScene::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionToScene(context, owner, this);
}

} // namespace Tandry
