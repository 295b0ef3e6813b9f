/*
 * Turns the child elements of a tutorial element into QstTutorialStep records. ReadTutorialSteps
 * walks the children in document order. StepKindOfTag maps each tag to a kind by its position in
 * kStepTags. ReadStep then fills the rest of the step from the element's attributes and from the
 * scene picture's layers: it loads the arrow picture and measures the dialog-centre picture. The
 * first child that fails stops the walk, and the steps pushed before it stay in the vector.
 */
#include "game/quest/guide/QstTutorialStep.h"

#include "game/quest/layers/QstLayerPicture.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/display/DDImage.h"
#include "util/Format.h"

#include <tinyxml.h>

#include <cstring>

namespace Tandry {

namespace {

// The order must match the values of QstTutorialStepKind, because a tag's index is cast straight
// to the kind: "GetDrag" sits at index 2 and becomes GetDrag = 2.
constexpr const char* kStepTags[] = {"Click", "Use", "GetDrag", "CloseClick", "WinMinigame", "BookClick"};

// Uses an exact, case-sensitive match. When no tag matches, kind is left as it was and false is
// returned.
bool StepKindOfTag(const char* tag, QstTutorialStepKind& kind)
{
    for (size_t index = 0; index < std::size(kStepTags); ++index) {
        if (std::strcmp(tag, kStepTags[index]) == 0) {
            kind = static_cast<QstTutorialStepKind>(index);
            return true;
        }
    }
    return false;
}

// The caller must set step.kind first, because it decides which attributes are required. Use needs
// the drag and item attributes, Click and GetDrag need only the item attributes, and the other
// kinds need neither. Every kind needs lang_id, arrow and dialog_center.
bool ReadStep(XmlElement& element, QstScenePicture& picture, QstTutorialStep& step)
{
    if (step.kind == QstTutorialStepKind::Use &&
        (!element.ReadStringAttribute("drag_name", step.dragName) ||
         !element.ReadStringAttribute("drag_state", step.dragState)))
        return false;
    if (step.kind == QstTutorialStepKind::Click || step.kind == QstTutorialStepKind::Use ||
        step.kind == QstTutorialStepKind::GetDrag) {
        if (!element.ReadStringAttribute("item_name", step.itemName) ||
            !element.ReadStringAttribute("item_state", step.itemState))
            return false;
    }
    if (!element.ReadStringAttribute("lang_id", step.textId))
        return false;
    step.timeOut = element.GetFloatAttribute("time_out", 0.0f);
    // Presence counts, whatever the value.
    step.hideByClick = element.HasAttribute("hide_by_click");
    step.nextOnWinHog = element.HasAttribute("next_on_win_hog");
    step.closeFieldDisabled = element.HasAttribute("close_field_disabled");
    step.prevTutorialOnReset = element.HasAttribute("prev_tutorial_on_reset");
    step.noBox = element.HasAttribute("no_box");

    std::string arrowName;
    std::string centerName;
    if (!element.ReadStringAttribute("arrow", arrowName) || !element.ReadStringAttribute("dialog_center", centerName))
        return false;
    // A missing layer is reported, and ReportError's result becomes this step's result.
    PsdLayerInfo* arrow = FindPsdLayer(picture.layers, arrowName);
    if (arrow == nullptr)
        return element.ReportError(FormatString("Can't find arrow layer: %s", arrowName.c_str()));
    arrow->used = true;
    step.arrowImage.reset(LoadLayerPicture(picture.folder + arrow->name));
    step.arrowX = TruncToInt(arrow->x);
    step.arrowY = TruncToInt(arrow->y);

    PsdLayerInfo* center = FindPsdLayer(picture.layers, centerName);
    if (center == nullptr)
        return element.ReportError(FormatString("Can't find dialog center layer: %s", centerName.c_str()));
    center->used = true;
    // Loaded only to be measured.
    const std::unique_ptr<DDImage> measured(LoadLayerPicture(picture.folder + center->name));
    // The box centre is the layer's position plus half its picture's size. For a 200x80 picture at
    // (300.7, 50) that is 400.7 and 90, truncated to (400, 90). If the picture does not load, the
    // centre falls on the layer's corner.
    const int halfWidth = measured != nullptr ? measured->mWidth / 2 : 0;
    const int halfHeight = measured != nullptr ? measured->mHeight / 2 : 0;
    step.boxCenterX = TruncToInt(static_cast<double>(halfWidth) + center->x);
    step.boxCenterY = TruncToInt(static_cast<double>(halfHeight) + center->y);
    return true;
}

} // namespace

// These members are defaulted here, where DDImage is a complete type, so the unique_ptr<DDImage>
// member can be destroyed and moved.
QstTutorialStep::QstTutorialStep() = default;
QstTutorialStep::QstTutorialStep(QstTutorialStep&&) noexcept = default;
QstTutorialStep& QstTutorialStep::operator=(QstTutorialStep&&) noexcept = default;
QstTutorialStep::~QstTutorialStep() = default;

bool ReadTutorialSteps(XmlElement& tutorial, QstScenePicture& picture, std::vector<QstTutorialStep>& steps)
{
    // A tutorial element with no node means no steps, and that is not an error.
    if (tutorial.node == nullptr)
        return true;
    for (TiXmlElement* node = tutorial.node->FirstChildElement(); node != nullptr;
         node = node->NextSiblingElement()) {
        QstTutorialStep step;
        // Children with other tags are skipped without any report.
        if (!StepKindOfTag(node->Value(), step.kind))
            continue;
        XmlElement handle = XmlElement::MakeChild(node, tutorial);
        if (!ReadStep(handle, picture, step))
            return false;
        // The step is moved because it owns its arrow picture through a unique_ptr and cannot be
        // copied.
        steps.push_back(std::move(step));
    }
    return true;
}

} // namespace Tandry
