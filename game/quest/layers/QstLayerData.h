// What a layer of a close-up field loads once: the attributes of its scene
// element, the picture layer it shows, its size, colour, flags and fade
// speed, and the pictures it loads and frees. Each kind of layer derives its
// own data; one or more QstLayer objects draw it.
#pragma once

#include "graphics/types/Color.h"

#include <string>

namespace Tandry {

class PropertyBase;
class QstFieldLayer;
class XmlElement;
struct QstScenePicture;

class QstLayerData {
public:
    QstLayerData() = default;
    QstLayerData(const QstLayerData&) = delete;
    QstLayerData& operator=(const QstLayerData&) = delete;
    // Frees the resources when loaded. Kinds free their own in their
    // destructors, since this one can no longer reach them.
    virtual ~QstLayerData() = default;

    // Reads the common attributes; kinds read theirs after it. position
    // receives where the layer goes; owner is the field layer that wraps it.
    virtual bool Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner);
    // The editor's rows of the data: its size, its two flags and its colour.
    // caption: the heading the layer shows above them.
    virtual void BuildProperties(PropertyBase* panel, std::wstring& caption);
    virtual void LoadResources() = 0;
    virtual void FreeResources() = 0;
    // Whether a visible group of that name and mask takes the layer.
    virtual bool IsNamed(const std::string& first, const std::string& second) = 0;
    // The picture-layer or effect name.
    virtual const std::string& GetName() = 0;
    // Writes an icon of the picture under "data\PoolItems\" and answers its
    // path; "" and the sizes unchanged for kinds without a picture.
    virtual std::string GetPoolIconPath(int& width, int& height);

    void EnsureLoaded();
    void Unload();
    // Loads a data marked for loading on show once it is shown, enabled and
    // visible.
    void LoadIfShown(bool visible);

    // Picture layers named ".../_x" are disabled, those named "..._fx" are
    // not mouse-visible.
    void ApplyNameRule(const std::string& name);

    float width = 0.0f;
    float height = 0.0f;
    bool shown = true;
    bool enabled = true;
    bool disabled = false;
    bool mouseVisible = true;
    int depth = 0;
    Color color = Color::White;
    // The last change of shown or enabled asked for a switch without fading.
    bool snap = false;
    bool loaded = false;
    bool loadOnShow = false;
    bool forceLoad = false;
    // Alpha per second; infinite for a switch without fading.
    float fadeRate = 2.0f;

protected:
    // The destructors of kinds that hold resources call it first.
    void FreeIfLoaded();
};

} // namespace Tandry
