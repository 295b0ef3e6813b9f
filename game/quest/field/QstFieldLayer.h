// What a close-up field holds for each layer it shows: one interface for
// drawing order, hit tests, loading and freeing resources, mouse hooks and
// clicks, whatever the layer's kind. A plain picture layer of the field's
// mask is one of these; item layers derive from it.
#pragma once

#include "graphics/context/Font.h"

#include <string>
#include <vector>

namespace Tandry {

class Graphics;
class QstField;
class QstFieldLayerExtraDraw;
class QstItem;
class QstItemState;
class QstLayer;
class QstScene;
struct QstHintTarget;
struct QstItemCandidate;

class QstFieldLayer {
public:
    // Owns the layer; no field until the field lays itself out.
    explicit QstFieldLayer(QstLayer* shownLayer) : layer(shownLayer) {}
    QstFieldLayer(const QstFieldLayer&) = delete;
    QstFieldLayer& operator=(const QstFieldLayer&) = delete;
    virtual ~QstFieldLayer();

    // Loads a layer that shows or must load now; every layer loads when shown later.
    virtual void EnsureLoaded();
    virtual void Unload();
    virtual bool IsVisibleNow();
    virtual void Draw(Graphics* g);
    virtual bool MatchesFilter(bool itemLayers, bool plainLayers, bool anyVisible, bool anyEnabled, bool anyShown);
    virtual void Update(float dt);
    virtual void OnMouseEnter(int x, int y);
    virtual void OnMouseLeave();
    virtual void OnMouseMove(int x, int y);
    virtual void OnClick(int x, int y);
    virtual void OnMouseUp(int x, int y);
    // The item reference and its current state's name, for an item layer.
    virtual bool GetItemAndState(std::string* item, std::string* state);
    // Runs the item's use on this layer's item; false when nothing ran.
    virtual bool UseItem(QstItem* item);
    virtual bool IsFilteredByField(int x, int y, int* cursorKind);
    // Shown, enabled, visible, mouse-visible and hit in the picture.
    virtual bool HitTest(int x, int y);
    virtual FloatRect GetRect();
    virtual int GetDepth();
    virtual bool IsNamed(const std::string& first, const std::string& second);
    // A hint kind (QstHintKind); text receives its target.
    virtual int GetClickKind(std::string* text);
    virtual QstItemState* GetExitState(std::string* key);
    virtual bool IsHittable();
    virtual void CollectHintTargets(const std::vector<QstItemCandidate>& candidates,
                                    std::vector<QstHintTarget>& clickTargets, std::vector<QstHintTarget>& useTargets);
    virtual bool IgnoresBounds();

    // The extra drawer from now on, deleted with this layer when owned; the
    // one owned before is deleted, unless it is the one given again.
    void SetExtraDraw(QstFieldLayerExtraDraw* extra, bool owned);
    // The field's protocol for each layer: nothing while not visible now;
    // else the extra drawer's DrawBefore, the layer when it asks for it,
    // then DrawAfter; without an extra drawer the layer.
    void DrawWithExtra(Graphics* g);

    // Shows or hides the data (with immediately without fading), loading it
    // when it becomes shown and was visible.
    void SetVisible(bool immediately, bool shown);
    void SetEnabled(bool immediately, bool enabled);
    // Where the field puts the layer: its widget position, (0, 0) without field.
    void GetDisplacement(float& x, float& y) const;
    // The field's scene, null without field.
    QstScene* GetScene() const;

    bool hovered = false;
    QstLayer* layer = nullptr;
    QstField* field = nullptr;
    QstFieldLayerExtraDraw* extraDrawer = nullptr;
    bool ownsExtraDrawer = false;

private:
    // was = (other flag and layer visible) or alpha not 0, taken before.
    void AfterSwitch(bool immediately, bool was);
};

} // namespace Tandry
