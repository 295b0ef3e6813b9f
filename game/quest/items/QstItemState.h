// One named state of an item: the field layers that draw the item in it
// (listed, not owned: the field that shows them owns them), the group its
// click runs, the groups its uses on other items run, its hint text, and
// what the hint search and the field ask of it.
#pragma once

#include "game/quest/actions/QstHintKind.h"
#include "game/quest/items/QstOnUseEntry.h"
#include "graphics/context/Font.h"

#include <string>
#include <utility>
#include <vector>

namespace Tandry {

class QstFieldItemLayer;
class QstItem;
class QstScene;
class XmlElement;
struct PsdLayerInfo;
struct QstScenePicture;
struct QstUseTarget;

class QstItemState {
public:
    explicit QstItemState(QstItem* item) : owner(item) {}
    QstItemState(const QstItemState&) = delete;
    QstItemState& operator=(const QstItemState&) = delete;

    // Reads a "State" element. A failed load has taken back every field
    // layer it made from the picture's records and deleted them.
    bool Load(XmlElement& element, QstScenePicture& picture, const std::string& mask);
    void ShowLayers(bool immediately);
    void HideLayers(bool immediately);
    // The union of the layers' rectangles moved by their displacement;
    // (0, 0, 0, 0) with ignore bounds or without layers.
    FloatRect GetBounds();
    void PrepareHint();
    // The hint text in the scene's bubble, or the key when the text is missing.
    void ShowHint();

    // A click on one of the state's layers: the "OnClick" group, and the hint
    // when the group does nothing a hint could point to.
    void Click();
    // Runs the first entry for that target whose group does something; false
    // when none does.
    bool RunUse(const std::string& targetItem, const std::string& targetState);
    // The kind of the "OnClick" group (text receives its target), else
    // HintText with a hint key, else None.
    QstHintKind GetClickKind(std::string* text);
    // The entries with a group and a target whose group's kind is neither
    // None nor HintText.
    void CollectUseTargets(std::vector<QstUseTarget>& targets);
    // The group's hint kind through the item; the targets go to text and
    // sceneTarget when given.
    QstHintKind GroupKind(const std::string& groupName, std::string* text = nullptr,
                          std::string* sceneTarget = nullptr);

    // Takes every field layer the state made off the records and deletes it.
    void DiscardLayers(std::vector<PsdLayerInfo>& records);

    QstItem* owner = nullptr;
    std::string name;
    std::vector<QstFieldItemLayer*> layers;
    std::string onClickGroup;
    std::vector<QstOnUseEntry> onUseEntries;
    // (item reference, state name) of the entries that target this state.
    std::vector<std::pair<std::string, std::string>> incomingUses;
    QstFieldItemLayer* exitLayer = nullptr;
    bool noHint = false;
    bool hasHintPos = false;
    int hintX = 0;
    int hintY = 0;
    std::string hintKey;
    bool hintPrepared = false;
    bool ignoreBounds = false;

private:
    bool LoadSteps(XmlElement& element, QstScenePicture& picture);
    void LoadImageLayers(XmlElement& element, QstScenePicture& picture);
    void LoadExitLayer(XmlElement& element, QstScenePicture& picture);
    bool LoadLayerChildren(XmlElement& element, QstScenePicture& picture);
    void LoadOnClick(XmlElement& element);
    bool LoadOnUses(XmlElement& element);
    // A shown, enabled image layer of the record, attached to it.
    QstFieldItemLayer* MakePictureLayer(PsdLayerInfo& record, const std::string& folder);
    QstScene* GetScene();
};

} // namespace Tandry
