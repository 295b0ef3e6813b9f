// One named piece of a hidden-object picture: a findable object or a piece
// of scenery, made of frames (a sprite each, in the order of its layer
// keys), animated on the bus's frame tick, or replaced by a particle effect.
// It draws itself with its colour, scale, rotation and hint highlight, and
// records the values of the animators that play on it (the taken animation).
#pragma once

#include "game/animation/FloatTransformerListener.h"
#include "game/hog/TMessenger.h"
#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tandry {

class Color;
class Graphics;
class IniFile;
class ParticlesCommon;
class Sprite;

class TPaintElement : public TMessenger, public FloatTransformerListener {
public:
    struct Frame {
        std::string path;
        std::unique_ptr<Sprite> sprite;
    };

    // Kinds of animation read from pic.ini.
    enum AnimationKind : int {
        kLoop = 0,
        kBackAndForth = 1,
        kPlayAndWait = 2,
        kDrift = 4,
    };

    // An empty element: no frames, no name, depth 0, not subscribed.
    TPaintElement();
    // The element of that name from the current sections of the picture's
    // layers and pic documents; images from folder + key, loaded now or
    // queued. Subscribes to the frame tick.
    TPaintElement(const std::string& elementName, const std::string& folder, IniFile& layers, IniFile& pic,
                  bool loadNow);
    TPaintElement(const TPaintElement&) = delete;
    TPaintElement& operator=(const TPaintElement&) = delete;
    ~TPaintElement() override;

    void OnMessage(int code, TMessenger* sender, MessageParam* param) override;
    virtual void SetInactive(bool flag) { inactive = flag; }
    void OnValueChanged(FloatTransformer* transformer, float value, int id) override;
    void OnFinished(FloatTransformer* transformer, int id) override;

    void AdvanceAnimation(float seconds);
    // The caller's colour, unless it is opaque white: then the element's own.
    void Draw(Graphics* g, Point offset, const Color& colour);
    // The destination pixels (absolute) that Draw at offset in the caller's
    // opaque white is sure to replace without reading them (OpaqueMatrixCover);
    // empty when it may blend, as with a colour of its own, an effect or
    // pixels that are not opaque.
    Rect ReplacedArea(const Graphics& g, Point offset);
    // The current sprite's layer place; (0, 0) without one.
    Point GetPosition() const;
    void ResetToFirstFrame();
    // The key of the element's line in pic.ini. A layer folder may end in a
    // blank, which the element's name keeps and the ini store trims away.
    std::string PicKey() const;

    // Can be found by a click: not hidden, no effect, depth not 0, an image.
    bool IsClickable() const;
    // The point (picture coordinates) lies on a non-transparent pixel of the
    // current frame where Draw puts it.
    bool HitAt(int pictureX, int pictureY);
    // Any of the points does; the frame's placement is built once.
    bool HitsAny(const Point* points, size_t count);

    std::vector<Frame> frames;
    Sprite* current = nullptr;
    float time = 0.0f;
    float period = 1.0f;
    float pause = 1.0f;
    int kind = kLoop;
    // Kind 2: 2 waiting, 1 playing.
    int idleState = 0;
    bool inactive = false;
    // The pieces of the first field of the pic.ini line between its "/",
    // trimmed of spaces; empty ones are dropped.
    std::vector<std::string> itemNames;
    int depth = 0;
    float scaleA = 1.0f;
    float scaleB = 1.0f;
    // Degrees.
    int rotation = 0;
    // Packed ARGB.
    uint32_t colour = 0xFFFFFFFFu;
    uint32_t highlight = 0;
    std::string name;
    std::wstring itemText;
    bool hidden = false;
    bool effectFlag = false;
    std::map<int, float> transformerValues;
    std::map<int, bool> transformerFinished;
    std::unique_ptr<ParticlesCommon> effect;

private:
    void ShowFrame(float index);
    // Gives the current sprite the element's scale and rotation; the place
    // it is drawn at relative to offset (the drift of kind 4).
    Point PrepareCurrent(Point offset);
};

} // namespace Tandry
