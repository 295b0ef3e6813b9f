/*
 * Runs a close-up field: a widget over a scene that loads its items and named visible groups from
 * XML, gathers the picture layers matching its mask, sizes itself around them with room for a
 * frame, and fades in and out. Mouse input goes first to the close and skip buttons, then to the
 * exit labels, then to the topmost layer under the pointer; an item dragged from the pool is
 * dropped on click. The cursor kind chosen in MouseMove also decides the portrait's reaction in
 * MouseDown. Visible-group state is saved to and restored from XML. Closing finishes once the fade
 * reaches zero, which tells the scene and finishes the particle widgets.
 */
#include "game/quest/field/QstField.h"

#include "game/animation/MoveTowards.h"
#include "game/app/GameApp.h"
#include "game/controls/Avatar.h"
#include "game/controls/DarkBack.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/field/QstFrameImage.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/items/QstUseTarget.h"
#include "game/quest/xml/XmlElement.h"
#include "util/SaturateInt32.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/display/DDImage.h"
#include "particles/ParticlesWidget.h"
#include "resources/ini/LangTable.h"
#include "util/StringUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

namespace Tandry {

namespace {

// Looks up a frame layout entry by name; null when the common controller, its layout or the entry
// is missing.
GuiLayoutEntry* FrameEntry(const char* entryName)
{
    GameControllerCommon* common = FindGameControllerCommon();
    GuiLayout* layout = common != nullptr ? common->frameLayout : nullptr;
    return layout != nullptr ? layout->FindEntry(entryName) : nullptr;
}

// The height of the entry's image, widened to 64 bits; 0 when there is no entry or no image.
int64_t PictureHeight(const GuiLayoutEntry* entry)
{
    return entry != nullptr && entry->image != nullptr ? entry->image->mHeight : 0;
}

std::wstring InterfaceText(const char* key)
{
    return GetLangString(key, GetLangTable(), L"Interface");
}

} // namespace

QstField::QstField(QstScene* owningScene, QstScenePicture* loadingPicture)
    : picture(loadingPicture), scene(owningScene)
{
    // Buttons are pushed close first and skip second. ReloadTexts, Show, DisableClose, UpdateField
    // and LayoutButtons rely on index 0 being close and index 1 being skip.
    const GuiLayoutEntry* up = FrameEntry("up");
    const GuiLayoutEntry* bottom = FrameEntry("bottom");
    const GuiLayoutEntry* frame = FrameEntry("frame");
    if (frame != nullptr)
        frameImage = frame->image;
    // A missing entry adds nothing to the insets.
    if (frame != nullptr && up != nullptr)
        topInset = SaturateInt32(static_cast<int64_t>(frame->y) - up->y);
    // bottomInset is how far the bottom entry's lower edge reaches past the frame's lower edge. A
    // bottom entry at 600 with height 50 and a frame at 40 with height 580 give 650 − 620 = 30.
    // topInset is the frame's y less the up entry's y.
    if (frame != nullptr && bottom != nullptr)
        bottomInset = SaturateInt32((static_cast<int64_t>(bottom->y) + PictureHeight(bottom)) -
                                    (frame->y + PictureHeight(frame)));
    buttons.push_back(new QstFieldButton(this, QstFieldButton::kCloseId, bottom, FrameEntry("close/close_in"),
                                         FrameEntry("close/close_ac"), FrameEntry("close/close_dn"),
                                         InterfaceText("FieldClose")));
    buttons.push_back(new QstFieldButton(this, QstFieldButton::kSkipId, up, FrameEntry("skip/skip_in"),
                                         FrameEntry("skip/skip_ac"), FrameEntry("skip/skip_dn"),
                                         InterfaceText("FieldSkip")));
}

QstField::~QstField()
{
    // A widget waiting for the deferred delete would otherwise leave the
    // list of a field already gone; one still running would never be deleted.
    std::list<ParticlesWidget*> widgets;
    widgets.swap(particleWidgets);
    for (ParticlesWidget* widget : widgets) {
        widget->ForgetOwner();
        if (widget->IsFinishing())
            continue;
        if (widget->parent != nullptr)
            widget->parent->RemoveWidget(widget);
        delete widget;
    }
    for (QstFieldLayer* layer : layers)
        delete layer;
    for (QstFieldButton* button : buttons)
        delete button;
    RemoveAllWidgets(false);
}

void QstField::ReloadTexts()
{
    buttons[0]->caption = InterfaceText("FieldClose");
    buttons[1]->caption = InterfaceText("FieldSkip");
}

bool QstField::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    // Both name and mask are required; a missing one fails the load before any items are read.
    const char* nameText = element.GetAttribute("name", true);
    if (nameText == nullptr)
        return false;
    name = nameText;
    const char* maskText = element.GetAttribute("mask", true);
    if (maskText == nullptr)
        return false;
    mask = maskText;
    // Without a scene the items step is skipped and loading goes on.
    if (scene != nullptr && !scene->LoadItems(element, pictureLayers, mask))
        return false;
    if (element.node == nullptr)
        return true;
    // A VisibleGroup that fails stops the load; groups read before it stay in visibleGroups.
    for (TiXmlElement* node = element.node->FirstChildElement("VisibleGroup"); node != nullptr;
         node = node->NextSiblingElement("VisibleGroup")) {
        XmlElement child = XmlElement::MakeChild(node, element);
        if (!LoadVisibleGroup(child))
            return false;
    }
    return true;
}

bool QstField::LoadVisibleGroup(XmlElement& element)
{
    QstVisibleGroup group;
    if (!element.ReadStringAttribute("name", group.name))
        return false;
    if (group.name.empty())
        return element.ReportError("Name must not be empty");
    if (!element.ReadStringAttribute("mask", group.mask))
        return false;
    // A second group of the name goes after the first.
    visibleGroups.emplace(group.name, std::move(group));
    return true;
}

// Collects the picture's layers whose names start with the mask. Unused records become new image
// layers. Layers already attached to a record are moved in, and the record's list is emptied.
// Records that are used and have nothing attached are skipped.
void QstField::LinkLayers(QstScenePicture& pictureLayers)
{
    for (PsdLayerInfo& record : pictureLayers.layers) {
        if (record.attachedLayers.empty() && record.used)
            continue;
        // A prefix match: the mask "desk_" takes "desk_lamp" but not "lamp".
        if (record.name.compare(0, mask.size(), mask) != 0)
            continue;
        if (!record.used) {
            auto* data = new QstImageLayerData();
            data->shown = true;
            data->enabled = true;
            data->disabled = false;
            data->mouseVisible = true;
            data->color = Color::White;
            data->fadeRate = 2.0f;
            data->depth = record.depth;
            data->SetNames(pictureLayers.folder, record.name);
            auto* image = new QstImageLayer(data);
            // The new layer takes the record's position in picture coordinates; LoadImages later
            // shifts it into field coordinates.
            image->x = record.x;
            image->y = record.y;
            image->SetVisible(true, true);
            layers.push_back(new QstFieldLayer(image));
        }
        if (!record.attachedLayers.empty()) {
            layers.insert(layers.end(), record.attachedLayers.begin(), record.attachedLayers.end());
            record.attachedLayers.clear();
        }
    }
    // stable_sort keeps picture order among equal depths. Drawing and FindLayerAt's topmost-first
    // search both follow this order.
    std::stable_sort(layers.begin(), layers.end(),
                     [](QstFieldLayer* a, QstFieldLayer* b) { return a->GetDepth() < b->GetDepth(); });
}

// Must run after LinkLayers, since it matches against layers; a layer that matches several groups
// joins each of them.
void QstField::LinkVisibleGroups()
{
    for (auto& [groupName, group] : visibleGroups) {
        for (QstFieldLayer* layer : layers) {
            if (layer->IsNamed(group.name, group.mask))
                group.layers.push_back(layer);
        }
    }
}

bool QstField::SaveState(XmlElement& element)
{
    // Each group is saved as its visible flag plus the names of layers whose enabled flag differs
    // from it. A visible group with no exceptions is not written at all.
    for (const auto& [groupName, group] : visibleGroups) {
        std::string exceptions;
        bool first = true;
        for (QstFieldLayer* layer : group.layers) {
            // For a hidden group with layers a (enabled) and b (disabled), the exception text
            // becomes "a".
            if (layer->layer->data->enabled == group.visible)
                continue;
            if (!first)
                exceptions += ',';
            first = false;
            exceptions += layer->layer->data->GetName();
        }
        if (first && group.visible)
            continue;
        XmlElement child = XmlElement::MakeChild(nullptr, element);
        child.parent = &element;
        child.tag = "VisibleGroup";
        child.SetStringAttribute(group.name, "name");
        child.SetStringAttribute(group.visible ? "1" : "0", "is_visible");
        child.SetStringAttribute(exceptions, "exception");
    }
    // CloseHidden records DisableClose, so LoadState can repeat it.
    if (closeHidden)
        element.SetStringAttribute("1", "CloseHidden");
    return true;
}

bool QstField::LoadState(XmlElement& element)
{
    TiXmlElement* first = element.node != nullptr ? element.node->FirstChildElement("VisibleGroup") : nullptr;
    for (TiXmlElement* node = first; node != nullptr; node = node->NextSiblingElement("VisibleGroup")) {
        XmlElement child = XmlElement::MakeChild(node, element);
        std::string groupName;
        if (!child.ReadStringAttribute("name", groupName))
            return false;
        // lower_bound with a key check finds the first group of the name, and only that group is
        // restored; an unknown name fails the load.
        const auto found = visibleGroups.lower_bound(groupName);
        if (found == visibleGroups.end() || found->first != groupName)
            return child.ReportError("Try to load from profile visible group that does not exists: \"" + groupName +
                                     "\"");
        QstVisibleGroup& group = found->second;
        if (!child.ReadBoolAttribute("is_visible", group.visible))
            return false;
        std::string exceptionText;
        if (!child.ReadStringAttribute("exception", exceptionText))
            return false;
        std::vector<std::string> exceptions = SplitAtCommas(exceptionText);
        // An empty piece names no layer, not a layer of no name.
        std::erase(exceptions, std::string());
        for (QstFieldLayer* layer : group.layers) {
            const bool listed =
                std::find(exceptions.begin(), exceptions.end(), layer->layer->data->GetName()) != exceptions.end();
            // Listed layers get the opposite of the group's flag and the rest get the flag itself,
            // applied immediately.
            layer->SetEnabled(true, listed ? !group.visible : group.visible);
            // Each restored layer is also updated by 0.001 seconds at once, before any field
            // update runs.
            layer->layer->Update(0.001f);
        }
    }
    if (element.HasAttribute("CloseHidden"))
        DisableClose();
    return true;
}

// Loads every layer's images on each call but lays the field out only once. The union of the
// layers that count for bounds, widened by 20 pixels on each side, 25 above and below, and the
// frame insets, becomes the field's rectangle, and the layers are shifted into it.
void QstField::LoadImages()
{
    if (layers.empty())
        return;
    for (QstFieldLayer* layer : layers)
        layer->EnsureLoaded();
    if (laidOut)
        return;
    laidOut = true;

    FloatRect bounds;
    bool any = false;
    for (QstFieldLayer* layer : layers) {
        if (layer->IgnoresBounds())
            continue;
        bounds = any ? UnionFloatRect(bounds, layer->GetRect()) : layer->GetRect();
        any = true;
    }
    // Layers spanning x 100 to 500 and y 50 to 350, with both insets 30, give x 80, width 440, y
    // 50 − 25 − 30 = −5 and height 300 + 50 + 60 = 410. The widget is then sized 441 by 411.
    bounds.x -= 20.0f;
    bounds.width += 40.0f;
    bounds.y -= 25.0f;
    bounds.height += 50.0f;
    bounds.y -= static_cast<float>(topInset);
    bounds.height += static_cast<float>(topInset + bottomInset);
    Resize(TruncToInt(bounds.x), TruncToInt(bounds.y),
           SaturateInt32(static_cast<int64_t>(TruncToInt(bounds.width)) + 1),
           SaturateInt32(static_cast<int64_t>(TruncToInt(bounds.height)) + 1));
    for (QstFieldLayer* layer : layers) {
        layer->layer->x -= bounds.x;
        layer->layer->y -= bounds.y;
        // Layers learn their field only here, at the first layout.
        layer->field = this;
    }
}

void QstField::FreeImages()
{
    for (QstFieldLayer* layer : layers)
        layer->Unload();
}

// Fades the field and finishes closing once, guarded by closed, when the fade reaches its target
// of 0. It then updates layers and buttons and refreshes the exit labels. The labels fade first
// and Sync then marks the current exits live, so a label stays live only while its state is still
// an exit.
void QstField::UpdateField(float dt)
{
    // Per call, not per second: a full fade takes 34 updates.
    if (MoveTowards(&fade, 0.03f, fadeTarget) && fadeTarget == 0.0f && !closed)
        FinishClosing();
    for (QstFieldLayer* layer : layers)
        layer->Update(dt);
    // Fades out while a tutorial step holds the field open and back in for
    // the step after, which may ask for the close.
    buttons[0]->SetShown(CloseButtonShown(), false);
    for (QstFieldButton* button : buttons)
        button->Update(dt);
    exitLabels.Update(dt);
    std::vector<QstExitLabelList::Exit> exits;
    CollectExits(exits);
    exitLabels.Sync(exits);
}

void QstField::FinishClosing()
{
    // Once per closing: the scene never updates a closed field again.
    closed = true;
    // The scene is told before the particle widgets are finished.
    if (scene != nullptr)
        scene->OnFieldClosed(this);
    std::list<ParticlesWidget*> widgets;
    widgets.swap(particleWidgets);
    for (ParticlesWidget* widget : widgets) {
        widget->Finish();
        // Out of the list, it must not reach the field when deleted.
        widget->ForgetOwner();
    }
}

// Closes without the tutorial's block and without the fade. The dark back is deleted here, fade
// drops to 0, and closing finishes now unless it already has.
void QstField::CloseAtOnce()
{
    // Saved first, because Close sets darkBack to null.
    DarkBack* back = darkBack;
    Close(true);
    if (back != nullptr) {
        if (back->parent != nullptr)
            back->parent->RemoveWidget(back);
        delete back;
    }
    fade = 0.0f;
    if (!closed)
        FinishClosing();
}

void QstField::Show()
{
    fadeTarget = 1.0f;
    closed = false;
    buttons[0]->SetShown(CloseButtonShown(), true);
    buttons[1]->SetShown(skipShown, true);
    // The dark back's click closes the field only while closing is enabled; otherwise its call is
    // emptied.
    if (darkBack != nullptr)
        darkBack->clickCall = closeEnabled ? BoundCall<void()>(this, &QstField::OnBackClicked) : BoundCall<void()>();
}

void QstField::OnClosed()
{
}

// The default hooks for derived fields: no filtering, no special click, every pool item accepted,
// every click allowed and no claim on hints.
bool QstField::FilterItemLayer(int, int, QstFieldItemLayer*, int*)
{
    return false;
}

bool QstField::OnItemLayerClick(int, int, QstFieldItemLayer*)
{
    return false;
}

bool QstField::CanTakePoolItem(QstItem*, const std::string&)
{
    return true;
}

bool QstField::GetDropTarget(int, int, const std::string&, const std::string&, std::string* targetItem,
                             std::string* targetState)
{
    // The drop target is whatever item and state the hovered layer reports; with no hovered layer
    // there is no target.
    return hoveredLayer != nullptr && hoveredLayer->GetItemAndState(targetItem, targetState);
}

bool QstField::AllowsClick(int, int)
{
    return true;
}

bool QstField::ClaimsHint()
{
    return false;
}

bool QstField::EmptyClickDoesNothing() const
{
    return true;
}

void QstField::OnFieldMouseMove(int, int)
{
}

void QstField::OnFieldClick(int, int, int, int)
{
}

void QstField::MouseLeaveHook()
{
}

void QstField::DrawPrepare(Graphics* g) const
{
    g->SetPopInEffect(fade, width, height);
    // The base field draws its layers unscaled; the widened clip stays.
    g->SetScale(1.0f, 1.0f, g->mScaleOrigX, g->mScaleOrigY);
    g->SetColor(Color::Multiply(SceneColor(), g->mColor));
}

void QstField::Draw(Graphics* g)
{
    DrawPrepare(g);
    // Each layer starts from the same prepared colour, since a layer may change the colour while
    // it draws.
    const Color color = g->mColor;
    for (QstFieldLayer* layer : layers) {
        g->SetColor(color);
        layer->DrawWithExtra(g);
    }
}

void QstField::DrawOverlay(Graphics* g)
{
    g->PushState();
    DrawPrepare(g);
    const Color color = g->mColor;
    if (frameDrawn && frameImage != nullptr) {
        g->SetColorizeImages(true);
        // The clip widens to the whole destination image, so the frame can reach outside the
        // field. The frame covers the field's height less both insets, starting at topInset.
        g->mClipRect = Rect(0, 0, g->mDestImage != nullptr ? g->mDestImage->mWidth : 0,
                            g->mDestImage != nullptr ? g->mDestImage->mHeight : 0);
        DrawFrameImage(Rect(0, 0, frameImage->mWidth, frameImage->mHeight),
                       Rect(0, topInset, width, SaturateInt32(static_cast<int64_t>(height) - bottomInset - topInset)),
                       g, frameImage);
        g->SetColorizeImages(false);
    }
    for (QstFieldButton* button : buttons) {
        g->SetColorizeImages(true);
        g->SetColor(color);
        button->Draw(g);
    }
    exitLabels.Draw(g);
    g->PopState();
}

void QstField::Resize(int newX, int newY, int newWidth, int newHeight)
{
    // The buttons are re-centred on every resize, so the layout in LoadImages places them too.
    Widget::Resize(newX, newY, newWidth, newHeight);
    LayoutButtons();
}

void QstField::KeyDown(int key)
{
    if (key == 27 && closeEnabled)
        Close(false);
}

void QstField::LeaveHoveredLayer()
{
    if (hoveredLayer == nullptr)
        return;
    // hoveredLayer is cleared before OnMouseLeave runs, so the leave handler sees a field with no
    // hovered layer.
    QstFieldLayer* left = hoveredLayer;
    hoveredLayer = nullptr;
    left->hovered = false;
    left->OnMouseLeave();
}

void QstField::MouseMove(int mouseX, int mouseY)
{
    // The cursor kind is picked by priority. A hovered button gives 0. Otherwise an exit label
    // under the point gives the hovered live exit's kind. Otherwise the topmost layer gives its
    // click kind, unless the field filters it or an item is being dragged.
    int kind = cursorKind;
    if (UpdateButtonHover(mouseX, mouseY)) {
        kind = 0;
    } else if (exitLabels.HitTest(mouseX, mouseY)) {
        // A click here goes to the exit, so its cursor shows, not whatever
        // the pointer crossed on its way in: the label's circle reaches past
        // the exit, over its neighbours. A label that is no longer an exit
        // keeps the kind while it fades.
        if (QstItemState* exit = exitLabels.HoveredExit(); exit != nullptr) {
            std::string text;
            kind = static_cast<int>(exit->GetClickKind(&text));
        }
    } else {
        QstFieldLayer* layer = FindLayerAt(mouseX, mouseY);
        // A filtered layer may set kind itself through the pointer, and it counts as no layer for
        // hovering.
        if (layer == nullptr || layer->IsFilteredByField(mouseX, mouseY, &kind)) {
            LeaveHoveredLayer();
        } else {
            if (hoveredLayer != layer) {
                LeaveHoveredLayer();
                hoveredLayer = layer;
                layer->hovered = true;
                layer->OnMouseEnter(mouseX, mouseY);
            }
            layer->OnMouseMove(mouseX, mouseY);
            QstPoolData* pool = scene != nullptr ? scene->GetPool() : nullptr;
            // While an item is dragged, the cursor keeps its current kind.
            if (pool == nullptr || pool->GetDraggedItem() == nullptr) {
                std::string text;
                kind = layer->GetClickKind(&text);
            }
        }
    }
    SetCursorKind(kind);
    // All live labels show when the cursor kind is 1 over a hovered layer.
    exitLabels.showAll = cursorKind == 1 && hoveredLayer != nullptr;
    // Refreshes the hovered flags even when a button took the pointer and the first HitTest was
    // skipped.
    exitLabels.HitTest(mouseX, mouseY);
    // Derived fields hear moves only inside the content area and off any visible button plate.
    if (ContentRect().Contains(mouseX, mouseY) && !IsOverButton(mouseX, mouseY))
        OnFieldMouseMove(mouseX, mouseY);
}

void QstField::SetCursorKind(int kind)
{
    // Only a change of kind reaches the app's cursor. cursorKind is stored even without an app,
    // and any kind not listed maps to cursor type 1.
    if (kind == cursorKind)
        return;
    cursorKind = kind;
    if (gGameApp == nullptr)
        return;
    if (kind == 3 || kind == 6)
        gGameApp->SetCursorType(5);
    else if (kind == 4 || kind == 5)
        gGameApp->SetCursorType(4);
    else
        gGameApp->SetCursorType(1);
}

void QstField::SetReaction(int reaction)
{
    if (scene != nullptr && scene->GetPortrait() != nullptr)
        scene->GetPortrait()->requestedFace = reaction;
}

void QstField::MouseDown(int mouseX, int mouseY, int button, int clicks)
{
    if (gGameApp != nullptr)
        gGameApp->SetCursorLock(true);
    // A button press wins over everything and returns before the field's click hook.
    if (hoveredButton != kNoButton) {
        buttons[hoveredButton]->Press(clicks);
        pressedButton = hoveredButton;
        return;
    }
    const int kind = cursorKind;
    QstPoolData* pool = scene != nullptr ? scene->GetPool() : nullptr;
    // Otherwise a dragged item drops, a hovered exit label takes the click, or, for any kind but
    // 1, the click goes to the hovered layer or to OnItemLayerClick.
    if (pool != nullptr && pool->GetDraggedItem() != nullptr) {
        DropHeldItem(mouseX, mouseY);
    } else if (exitLabels.ClickHovered()) {
        // The label's state took the click.
    } else if (kind != 1) {
        if (AllowsClick(mouseX, mouseY)) {
            if (hoveredLayer != nullptr)
                hoveredLayer->OnClick(mouseX, mouseY);
            else
                OnItemLayerClick(mouseX, mouseY, nullptr);
        }
        // Kind 0 makes the portrait mad only where an empty click does nothing. Kinds 5 and 6 give
        // no reaction, and other kinds such as 3 give a happy one.
        if (kind == 0) {
            if (EmptyClickDoesNothing())
                SetReaction(kReactionMad);
        } else if (kind != 5 && kind != 6) {
            SetReaction(kReactionHappy);
        }
    }
    // Kind 6 resets the cursor straight to kind 0. Every kind other than 1 and 6 re-runs
    // MouseMove, so the cursor follows what the click changed.
    if (kind == 6) {
        cursorKind = 0;
        if (gGameApp != nullptr)
            gGameApp->SetCursorType(1);
    } else if (kind != 1) {
        MouseMove(mouseX, mouseY);
    }
    // This runs even after a drop or an exit-label click.
    if (ContentRect().Contains(mouseX, mouseY) && !IsOverButton(mouseX, mouseY))
        OnFieldClick(mouseX, mouseY, button, clicks);
}

void QstField::DropHeldItem(int dropX, int dropY)
{
    QstPoolData* pool = scene->GetPool();
    QstItem* held = pool->GetDraggedItem();
    QstItemState* state = held->FindState("");
    const std::string stateName = state != nullptr ? state->name : std::string();
    std::string targetItem;
    std::string targetState;
    // With no target the drag ends as failed, with a mad face.
    if (!GetDropTarget(dropX, dropY, held->reference, stateName, &targetItem, &targetState)) {
        pool->EndDrag(false);
        SetReaction(kReactionMad);
        return;
    }
    // The count of running actions before the use lets keep tell whether the use started anything.
    const size_t running = scene->GetRunningActions().size();
    QstTutorial* tutorial = scene->GetTutorial();
    bool used = false;
    // With a tutorial, the use runs only if the tutorial matches this drop and advances; otherwise
    // used stays false.
    if (tutorial == nullptr || tutorial->MatchAndAdvance(targetItem, targetState, held->reference, stateName))
        used = state != nullptr && state->RunUse(targetItem, targetState);
    std::vector<QstUseTarget> targets;
    if (state != nullptr)
        state->CollectUseTargets(targets);
    // The item stays in hand while it can still be used here.
    const bool keep =
        pool->HasItem(held) && scene->GetRunningActions().size() == running && ShowsUseTarget(targets);
    // A successful use that leaves the item in the pool, starts no action and still has a shown
    // target here keeps the drag going with a surprised face. Every other case ends the drag.
    if (keep && used) {
        SetReaction(kReactionSurprised);
        return;
    }
    pool->EndDrag(used);
    SetReaction(used ? kReactionSurprised : kReactionMad);
}

void QstField::MouseUp(int mouseX, int mouseY, int, int clicks)
{
    if (gGameApp != nullptr)
        gGameApp->SetCursorLock(false);
    // Without a pressed button, the release goes to the hovered layer. Otherwise the pressed index
    // is cleared before Release, so anything Release calls sees no button pressed.
    if (pressedButton == kNoButton) {
        if (hoveredLayer != nullptr)
            hoveredLayer->OnMouseUp(mouseX, mouseY);
        return;
    }
    QstFieldButton* pressed = buttons[pressedButton];
    pressedButton = kNoButton;
    pressed->Release(clicks);
}

void QstField::MouseDrag(int mouseX, int mouseY)
{
    // Dragging refreshes only the button hover, not the layers or labels.
    UpdateButtonHover(mouseX, mouseY);
}

void QstField::MouseLeave()
{
    // Clears label hover and liveness as well as layer and button hover, so every label fades out.
    exitLabels.ClearHover();
    LeaveHoveredLayer();
    if (hoveredButton != kNoButton) {
        buttons[hoveredButton]->hovered = false;
        hoveredButton = kNoButton;
    }
    cursorKind = 0;
    if (gGameApp != nullptr)
        gGameApp->SetCursorType(1);
    MouseLeaveHook();
}

void QstField::OnButtonClick(int id, int)
{
    // Only the close id acts here.
    if (id == QstFieldButton::kCloseId)
        Close(false);
}

void QstField::OnButtonDown(int, int)
{
}

Color QstField::SceneColor() const
{
    return scene != nullptr ? scene->GetSceneColor() : Color::White;
}

void QstField::Close(bool forced)
{
    // A tutorial that blocks closing stops an unforced close before anything changes; a forced
    // close still notifies the tutorial.
    if (QstTutorial* tutorial = scene != nullptr ? scene->GetTutorial() : nullptr; tutorial != nullptr) {
        if (!forced && tutorial->BlocksFieldClose())
            return;
        tutorial->OnFieldClosed();
    }
    fadeTarget = 0.0f;
    // The dark back is set to fade to 0, marked closing, and then forgotten by the field.
    if (darkBack != nullptr) {
        darkBack->target = 0.0f;
        darkBack->closing = true;
        darkBack = nullptr;
    }
}

bool QstField::CloseButtonShown()
{
    // The close button shows only while closing is enabled and no tutorial blocks it.
    if (!closeEnabled)
        return false;
    QstTutorial* tutorial = scene != nullptr ? scene->GetTutorial() : nullptr;
    return tutorial == nullptr || !tutorial->BlocksFieldClose();
}

void QstField::OnBackClicked()
{
    Close(false);
}

void QstField::DisableClose()
{
    // A hidden close also empties the dark back's click, and SaveState records it.
    closeHidden = true;
    closeEnabled = false;
    if (darkBack != nullptr)
        darkBack->clickCall = BoundCall<void()>();
    buttons[0]->SetShown(false, false);
}

void QstField::ShowVisibleGroup(const std::string& groupName, bool show, bool immediately)
{
    // An unknown name is ignored; only the first group of the name changes.
    const auto found = visibleGroups.lower_bound(groupName);
    if (found == visibleGroups.end() || found->first != groupName)
        return;
    found->second.visible = show;
    for (QstFieldLayer* layer : found->second.layers)
        layer->SetEnabled(immediately, show);
}

// Searches topmost first, from the end of the depth order. Each layer gets nine probes: the point
// itself and the points two pixels off in eight directions. A pointer at 100,100 therefore also
// hits a layer that covers only 102,98.
QstFieldLayer* QstField::FindLayerAt(int pointX, int pointY)
{
    static constexpr int kProbes[9][2] = {{0, 0},  {0, -2}, {0, 2},  {-2, 0}, {2, 0},
                                          {-2, -2}, {-2, 2}, {2, -2}, {2, 2}};
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        for (const auto& probe : kProbes) {
            if ((*it)->HitTest(SaturateInt32(static_cast<int64_t>(pointX) + probe[0]),
                               SaturateInt32(static_cast<int64_t>(pointY) + probe[1])))
                return *it;
        }
    }
    return nullptr;
}

// A use target counts when its item is in this scene, its current state matches the state the
// target names (if it names one), and one of that state's layers is enabled, shown and part of
// this field.
bool QstField::ShowsUseTarget(const std::vector<QstUseTarget>& targets)
{
    if (scene == nullptr)
        return false;
    const std::string prefix = scene->GetSceneName() + ":";
    for (const QstUseTarget& target : targets) {
        std::string reference = target.targetItem;
        // In scene "hall", "hall:lamp" becomes "lamp", "cellar:lamp" is skipped and "lamp" is kept
        // as it is.
        if (reference.compare(0, prefix.size(), prefix) == 0)
            reference.erase(0, prefix.size());
        else if (reference.find(':') != std::string::npos)
            continue;  // an item of another scene
        QstItem* item = scene->FindItem(reference);
        QstItemState* current = item != nullptr ? item->currentState : nullptr;
        if (current == nullptr)
            continue;
        if (!target.targetItemState.empty() && target.targetItemState != current->name)
            continue;
        for (QstFieldItemLayer* layer : current->layers) {
            const QstLayerData* data = layer->layer->data;
            if (data->enabled && data->shown && std::find(layers.begin(), layers.end(), layer) != layers.end())
                return true;
        }
    }
    return false;
}

// The field less 20 pixels on each side and 25 above and below inside the insets. A 440 by 410
// field with both insets 30 gives Rect(20, 55, 400, 300).
Rect QstField::ContentRect() const
{
    return Rect(20, SaturateInt32(static_cast<int64_t>(topInset) + 25), SaturateInt32(static_cast<int64_t>(width) - 40),
                SaturateInt32(static_cast<int64_t>(height) - topInset - bottomInset - 50));
}

void QstField::LayoutButtons()
{
    // Both buttons are centred horizontally; close sits on the bottom edge and skip on the top.
    for (QstFieldButton* button : buttons)
        button->x = TruncToInt(static_cast<float>(width) * 0.5f - static_cast<float>(button->width) * 0.5f);
    buttons[0]->y = SaturateInt32(static_cast<int64_t>(height) - buttons[0]->height);
    buttons[1]->y = 0;
}

bool QstField::UpdateButtonHover(int pointX, int pointY)
{
    // The first button whose InactiveHit passes wins. Hover flags change only when the hovered
    // index changes.
    int found = kNoButton;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->InactiveHit(pointX, pointY)) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found != hoveredButton) {
        if (hoveredButton != kNoButton)
            buttons[hoveredButton]->hovered = false;
        if (found != kNoButton)
            buttons[found]->hovered = true;
        hoveredButton = found;
    }
    return found != kNoButton;
}

bool QstField::IsOverButton(int pointX, int pointY)
{
    // Counts only buttons with nonzero alpha and tests the plate's hit area rather than
    // InactiveHit.
    return std::any_of(buttons.begin(), buttons.end(), [pointX, pointY](QstFieldButton* button) {
        return button->alpha != 0.0f && button->PlateHit(pointX, pointY);
    });
}

void QstField::CollectExits(std::vector<QstExitLabelList::Exit>& exits)
{
    for (QstFieldLayer* layer : layers) {
        std::string key;
        QstItemState* state = layer->GetExitState(&key);
        if (state == nullptr)
            continue;
        // A state reached through several layers is listed once, with the key of its first layer.
        const bool known = std::any_of(exits.begin(), exits.end(),
                                       [state](const QstExitLabelList::Exit& exit) { return exit.first == state; });
        if (!known)
            exits.emplace_back(state, key);
    }
}

} // namespace Tandry
