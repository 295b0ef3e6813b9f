// One drawable use of a layer data: where it stands in its field, its alpha
// as it fades in and out, whether it is meant to be visible, and what its
// kind keeps per use. A layer made by a loader owns its data; a copy made by
// Clone (the item pictures of the inventory and of dragged or flying items)
// shares it and never touches it when deleted.
#pragma once

#include <string>

namespace Tandry {

class Graphics;
class PropertyBase;
class QstDistortion;
class QstLayerData;
class Transform;

class QstLayer {
public:
    // Owns the data.
    explicit QstLayer(QstLayerData* data);
    QstLayer& operator=(const QstLayer&) = delete;
    virtual ~QstLayer();

    virtual QstLayer* Clone() = 0;
    // The fade towards the target alpha.
    virtual void Update(float dt);
    // The editor's panel of the layer: "X" and "Y", a framed heading, then
    // the data's rows under the heading's caption. caption: where a kind
    // names itself for whoever builds the panel.
    virtual void BuildProperties(PropertyBase* panel, std::wstring& caption);
    virtual void Restart() {}
    // The placement puts the layer's centre; the distortion may be null.
    virtual void DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion) = 0;
    // Takes the data's snap flag and jumps to the target alpha.
    virtual void SyncAlpha();
    // Relative to the layer's top-left corner.
    virtual bool InRect(int x, int y);
    virtual bool HitTest(int x, int y);

    // With snap the alpha jumps to its target instead of fading.
    void SetVisible(bool visible, bool snap);
    // Data shown and enabled, layer visible.
    bool IsShown() const;
    // Until a fade out has ended.
    bool IsVisibleNow() const { return alpha != 0.0f; }
    float TargetAlpha() const { return IsShown() ? 1.0f : 0.0f; }

    QstLayerData* data = nullptr;
    bool ownsData = true;
    float x = 0.0f;
    float y = 0.0f;
    bool snapSeen = false;
    float alpha = 0.0f;
    bool visible = true;

protected:
    // Every Clone's start: the data shared, not owned, at (0, 0), visible,
    // at the target alpha.
    QstLayer(const QstLayer& other);
};

} // namespace Tandry
