/*
 * Loads an animation's frames from the scene picture. Every picture layer whose name starts with
 * the mask becomes a frame, and the first match binds the layer. The frame offsets are then
 * shifted so the smallest corner is (0, 0), and that corner is handed back as the layer's
 * position. LoadResources later reads each frame's picture from the folder and sizes the box to
 * cover all frames. FreeResources deletes the pictures, and the destructor frees whatever is still
 * loaded.
 */
#include "game/quest/layers/QstAnimLayerData.h"

#include "game/quest/layers/QstLayerBinding.h"
#include "game/quest/layers/QstLayerPicture.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/display/DDImage.h"
#include "platform/debug/DebugOutput.h"

#include <algorithm>

namespace Tandry {

namespace {

constexpr float kDefaultFrameTime = 0.05f;

} // namespace

QstAnimLayerData::~QstAnimLayerData()
{
    FreeIfLoaded();
}

bool QstAnimLayerData::Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner)
{
    QstLayerData::Load(element, picture, position, owner);
    if (!element.ReadStringAttribute("anim_mask", mask))
        return false;
    if (mask.empty())
        return element.ReportError("Mask can't by empty");
    // A trailing slash is dropped, so "anim/" becomes "anim", which prefixes "anim/1" as well as
    // "anim_2".
    if (mask.back() == '/')
        mask.pop_back();
    ApplyNameRule(mask);
    folder = picture.folder;
    for (PsdLayerInfo& record : picture.layers) {
        if (record.name.compare(0, mask.size(), mask) != 0)
            continue;
        if (frames.empty())
            BindToPictureLayer(record, *this, position, owner);
        // Marks the record as taken by this animation.
        record.used = true;
        frames.push_back({record.name, nullptr, record.x, record.y});
    }
    if (frames.empty()) {
        // The state fails to load without a box; this line is left for
        // whoever writes the scene.
        Platform::OutputDebugText("No picture layer for animation \"" + mask + "\" found in \"" + folder + "\"\n");
        return false;
    }
    // Example: frames at (100, 40) and (96, 50) give the corner (96, 40), offsets of (4, 0) and
    // (0, 10), and a position of (96, 40).
    float left = frames.front().x;
    float top = frames.front().y;
    for (const QstAnimFrame& frame : frames) {
        left = std::min(left, frame.x);
        top = std::min(top, frame.y);
    }
    for (QstAnimFrame& frame : frames) {
        frame.x -= left;
        frame.y -= top;
    }
    position[0] = left;
    position[1] = top;
    loop = element.GetBoolAttribute("loop", loop);
    pingPong = element.GetBoolAttribute("ping_pong", pingPong);
    frameTime = element.GetFloatAttribute("anim_frame_time", frameTime);
    // The frame index is the elapsed time over the frame time.
    if (!(frameTime > 0.0f)) {
        element.ReportError("Attribute \"anim_frame_time\" must be above 0");
        frameTime = kDefaultFrameTime;
    }
    return true;
}

void QstAnimLayerData::LoadResources()
{
    float right = 0.0f;
    float bottom = 0.0f;
    for (QstAnimFrame& frame : frames) {
        frame.image = LoadLayerPicture(folder + frame.name);
        // A picture that could not be read counts as size 0, but its offset still widens the box.
        // Example: a frame at (4, 0) that is 20 pixels wide gives a right edge of 24.
        const float frameWidth = frame.image != nullptr ? static_cast<float>(frame.image->mWidth) : 0.0f;
        const float frameHeight = frame.image != nullptr ? static_cast<float>(frame.image->mHeight) : 0.0f;
        right = std::max(right, frame.x + frameWidth);
        bottom = std::max(bottom, frame.y + frameHeight);
    }
    // The frames start at the corner (0, 0).
    width = right;
    height = bottom;
}

void QstAnimLayerData::FreeResources()
{
    for (QstAnimFrame& frame : frames) {
        delete frame.image;
        frame.image = nullptr;
    }
}

bool QstAnimLayerData::IsNamed(const std::string&, const std::string& second)
{
    // Only the prefix (second) is compared. An empty frame list gives true.
    return std::all_of(frames.begin(), frames.end(),
                       [&](const QstAnimFrame& frame) { return frame.name.compare(0, second.size(), second) == 0; });
}

std::string QstAnimLayerData::GetPoolIconPath(int& iconWidth, int& iconHeight)
{
    // The icon comes from the first frame's picture, after loading the resources if needed.
    // Without it the path is empty.
    EnsureLoaded();
    if (frames.empty() || frames.front().image == nullptr)
        return std::string();
    return WritePoolIcon(*frames.front().image, folder + frames.front().name, iconWidth, iconHeight);
}

} // namespace Tandry
