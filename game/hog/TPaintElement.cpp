/*
 * Implements one picture element. The constructor collects its frames from the layer ini keys
 * named after it, loads or queues their images, starts an optional looping particle effect and
 * reads the item names, period, kind and pause from the picture ini. Each tick message advances
 * the element's clock and picks the current frame by its kind: loop, back-and-forth, play-and-wait
 * or drift. Drawing, hit tests and the opaque-area query all go through PrepareCurrent, which sets
 * the drift offset, scale and rotation on the current sprite before its transform is used.
 */
#include "game/hog/TPaintElement.h"

#include "game/hog/DeferredImageQueue.h"
#include "game/hog/HogMessageCodes.h"
#include "game/hog/MessageParam.h"
#include "game/hog/OpaqueCover.h"
#include "game/hog/Sprite.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "particles/CreateParticles.h"
#include "particles/ParticlesCommon.h"
#include "resources/ini/IniFile.h"
#include "resources/ini/IniSection.h"
#include "util/RandomGenerator.h"
#include "util/SaturateInt32.h"
#include "util/SaturatingTrunc.h"
#include "util/ScanBlankSeparatedInts.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tandry {

namespace {

constexpr char kEffectEnding[] = "_effect";
// The ending and the character before it.
constexpr size_t kEffectEndingCut = 8;
constexpr float kDefaultPeriod = 1.0f;
constexpr float kDegreesToRadians = 3.1415925f / 180.0f;
// An opaque colour: the element's own colour is used.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The scan of x, y, three unused values, opacity and depth: missing numbers
// are 0 and every number saturates.
struct LayerValues {
    int x = 0;
    int y = 0;
    int opacity = 0;
    int depth = 0;
};

LayerValues ReadLayerValues(const std::string& text)
{
    // Seven values are scanned: "10 20 0 0 0 300 2" gives x 10, y 20, opacity clamped to 255 and
    // depth 2.
    const std::vector<int> numbers = ScanBlankSeparatedInts(text, 7);
    LayerValues values;
    const auto at = [&numbers](size_t i) { return i < numbers.size() ? numbers[i] : 0; };
    values.x = at(0);
    values.y = at(1);
    values.opacity = std::clamp(at(5), 0, 255);
    values.depth = at(6);
    return values;
}

// time wrapped into [0, span): a stalled frame may be far beyond it.
float Wrapped(float time, float span)
{
    // A time below span, negative included, is returned as it is; for span 1, time 3.25 becomes
    // 0.25, and a negative fmod result falls back to 0.
    if (time < span)
        return time;
    const float rest = std::fmod(time, span);
    return rest >= 0.0f && rest < span ? rest : 0.0f;
}

} // namespace

TPaintElement::TPaintElement() = default;

TPaintElement::TPaintElement(const std::string& elementName, const std::string& folder, IniFile& layers, IniFile& pic,
                             bool loadNow)
    : name(elementName)
{
    std::vector<std::string> keys;
    layers.GetKeyNames("", keys);
    // The size test keeps a name of just "_fx" from counting as an effect.
    if (name.size() >= 4 && EndsWith(name, "_fx"))
        effectFlag = true;

    for (const std::string& key : keys) {
        // A key belongs to this element when it equals the name or starts with the name and "/":
        // for "door", "door" and "door/1" match, "doorway" does not.
        const bool ours = key == name || (key.size() > name.size() && key.compare(0, name.size(), name) == 0 &&
                                          key[name.size()] == '/');
        if (!ours)
            continue;
        const LayerValues values = ReadLayerValues(layers.GetString(key, "", ""));
        // Opacity becomes the alpha byte over white, so 128 gives 0x80FFFFFF; each matching key
        // overwrites colour and depth, so the last one wins.
        colour = static_cast<uint32_t>(values.opacity) * 0x1000000u + 0xFFFFFFu;
        depth = values.depth;

        auto sprite = std::make_unique<Sprite>();
        // The half pixel added here is taken off again in GetPosition.
        sprite->x = static_cast<float>(values.x) + 0.5f;
        sprite->y = static_cast<float>(values.y) + 0.5f;
        const std::string path = folder + key;
        // A queued sprite gets its image later; its address stays fixed because the sprite lives
        // in a unique_ptr that is moved into frames.
        if (loadNow)
            LoadSpriteImage(path, sprite.get());
        else
            GetDeferredImageQueue().Append(path, sprite.get());

        // Only the first "_effect" key makes an effect: "door/smoke2_effect" is cut to
        // "door/smoke" and then to "smoke".
        if (effect == nullptr && EndsWith(key, kEffectEnding)) {
            // "_effect" alone leaves nothing before it to cut: the empty name.
            std::string effectName =
                key.size() >= kEffectEndingCut ? key.substr(0, key.size() - kEffectEndingCut) : std::string();
            const size_t slash = effectName.rfind('/');
            if (slash != std::string::npos)
                effectName.erase(0, slash + 1);
            effect.reset(CreateParticles(effectName));
            // When no effect is made, effectFlag stays as the name set it, and a later "_effect"
            // key may try again.
            if (effect != nullptr) {
                const float at[2] = {sprite->x, sprite->y};
                effect->StartAt(at);
                effect->SetLooping(true);
                effectFlag = true;
            }
        }
        frames.push_back({path, std::move(sprite)});
    }

    // Each name is trimmed as the ini store trims a value: the line the
    // picture writes back, the names joined again, then names the same items.
    const std::string names = pic.GetString(PicKey(), "", "");
    size_t start = 0;
    // start <= size lets a trailing "/" or an empty text give one empty piece, which is skipped: "
    // a / b/" gives "a" and "b".
    while (start <= names.size()) {
        size_t slash = names.find('/', start);
        if (slash == std::string::npos)
            slash = names.size();
        std::string itemName = TrimSpaces(names.substr(start, slash - start));
        if (!itemName.empty())
            itemNames.push_back(std::move(itemName));
        start = slash + 1;
    }
    const float readPeriod = pic.GetFloat("", "", period);
    // A period of 0 or less (or not a number) would never end the wraps.
    period = std::isfinite(readPeriod) && readPeriod > 0.0f ? readPeriod : kDefaultPeriod;
    IniSection* section = pic.GetCurrentSection();
    kind = section != nullptr ? section->GetInt("", -1, kLoop) : kLoop;
    pause = static_cast<float>(section != nullptr ? section->GetInt("", -1, 1) : 1);

    // An effect with a period above 1 is moved ahead by period - 1 seconds, 3 for a period of 4.
    if (effect != nullptr && period > 1.0f)
        effect->SeekTime(period - 1.0f);
    // A play-and-wait element begins in the waiting state, so it first waits pause seconds before
    // it plays.
    idleState = kind == kPlayAndWait ? 2 : 0;
    Subscribe(this, kHogTick);
}

TPaintElement::~TPaintElement()
{
    // The element owns every frame's image, also one set by the queue.
    for (Frame& frame : frames)
        frame.sprite->ownsImage = frame.sprite->image != nullptr;
}

void TPaintElement::OnMessage(int code, TMessenger* /*sender*/, MessageParam* param)
{
    // A tick without a parameter is ignored.
    if (code == kHogTick && param != nullptr)
        AdvanceAnimation(param->time);
}

void TPaintElement::OnValueChanged(FloatTransformer* /*transformer*/, float value, int id)
{
    transformerValues[id] = value;
    transformerFinished[id] = false;
}

void TPaintElement::OnFinished(FloatTransformer* /*transformer*/, int id)
{
    transformerFinished[id] = true;
}

void TPaintElement::ShowFrame(float index)
{
    if (frames.empty())
        return;
    // frames is not empty here, so last is at least 0.
    const auto last = static_cast<float>(frames.size() - 1);
    // Rounding may reach n at the end of a cycle; never past the frames.
    const float clamped = index >= 0.0f ? std::min(index, last) : 0.0f;
    current = frames[static_cast<size_t>(clamped)].sprite.get();
}

void TPaintElement::AdvanceAnimation(float seconds)
{
    time += seconds;
    // A clock made infinite or NaN by a tick starts again at 0.
    if (!std::isfinite(time))
        time = 0.0f;
    if (effect != nullptr)
        effect->Update(seconds);
    const auto n = static_cast<float>(frames.size());
    switch (kind) {
    case kLoop:
        time = Wrapped(time, period);
        // n frames spread over one period: 4 frames with period 2 at time 1.2 give trunc(2.4),
        // frame 2.
        ShowFrame(std::trunc(n * time / period));
        break;
    case kBackAndForth:
        time = Wrapped(time, 2.0f * period);
        if (time < period)
            ShowFrame(std::trunc(n * time / period));
        else
            ShowFrame(std::trunc(n * (1.0f - (time - period) / period)));
        break;
    case kPlayAndWait:
        // State 2 waits for pause, state 1 plays the frames once over the period, then the first
        // frame is shown and the wait begins again.
        if (idleState == 2) {
            if (time >= pause) {
                idleState = 1;
                time = 0.0f;
            }
        } else if (time < period) {
            ShowFrame(std::trunc(n * time / period));
        } else {
            idleState = 2;
            if (!frames.empty())
                current = frames.front().sprite.get();
            const int r = CrtRand() % 100;
            // The next wait starts from a random offset of -0.25 to 0.245 of pause: pause 2 with r
            // 80 starts at 0.3, so the wait lasts 1.7 seconds.
            time = (static_cast<float>(r) * 0.5f / 100.0f - 0.25f) * pause;
        }
        break;
    case kDrift:
        time = Wrapped(time, period);
        // Drift only wraps the clock; its movement is applied as an offset in PrepareCurrent.
        break;
    default:
        break;
    }
}

void TPaintElement::Draw(Graphics* g, Point offset, const Color& colourGiven)
{
    if (hidden || current == nullptr)
        return;
    // The translation is saved and written back directly, so whatever offset the caller had set is
    // kept.
    const float savedX = g->mTransX;
    const float savedY = g->mTransY;
    const Point shift = PrepareCurrent(offset);
    g->Translate(shift.x, shift.y);

    g->SetColorizeImages(true);
    // Opaque white from the caller means no tint, so the element's own colour with its layer alpha
    // is used.
    g->SetColor(colourGiven == Color(kOpaqueWhite) ? Color(colour) : colourGiven);
    if (effect != nullptr) {
        effect->Draw(g);
    } else {
        current->UpdateTransform();
        g->DrawImageTransformedPart(current->image, current->transform, current->sourceRect, 0.0f, 0.0f, true);
        // A highlight draws the sprite a second time, additively, in the highlight colour.
        if (highlight != 0) {
            g->SetDrawMode(DRAWMODE_ADDITIVE);
            g->SetColor(Color(highlight));
            current->Draw(g);
            g->SetDrawMode(DRAWMODE_NORMAL);
        }
    }
    g->SetColorizeImages(false);
    g->mTransX = savedX;
    g->mTransY = savedY;
}

Rect TPaintElement::ReplacedArea(const Graphics& g, Point offset)
{
    // An empty rectangle means no opaque cover: hidden, frameless, effect-drawn or tinted elements
    // report none.
    if (hidden || current == nullptr || effect != nullptr || Color(colour) != Color::White)
        return Rect();
    const Point shift = PrepareCurrent(offset);
    current->UpdateTransform();
    // Only a transform held as a matrix reaches the rasteriser; the others
    // take the smooth component blits.
    if (!current->transform.matrixMode)
        return Rect();
    Transform built = current->transform;
    built.RebuildMatrix();
    return OpaqueMatrixCover(g, current->image, current->sourceRect, built.matrix,
                             g.mTransX + static_cast<float>(shift.x), g.mTransY + static_cast<float>(shift.y),
                             Color::White, false);
}

Point TPaintElement::PrepareCurrent(Point offset)
{
    Point shift = offset;
    if (kind == kDrift) {
        // The drift offset is the period fraction times the frame size times pause: time 0.5 of
        // period 2 with width 100 and pause 1 moves 25 pixels right, saturating at the int range.
        const float f = time / period;
        shift.x = SaturateInt32(int64_t{shift.x} +
                                SaturatingTrunc(f * static_cast<float>(current->sourceRect.width) * pause));
        shift.y = SaturateInt32(int64_t{shift.y} +
                                SaturatingTrunc(f * static_cast<float>(current->sourceRect.height) * pause));
    }
    // Both axes take scaleA times scaleB, and rotation is held in degrees and turned into radians
    // here.
    current->scaleX = scaleA * scaleB;
    current->scaleY = scaleA * scaleB;
    current->rotation = static_cast<float>(rotation) * kDegreesToRadians;
    return shift;
}

bool TPaintElement::HitAt(int pictureX, int pictureY)
{
    const Point point(pictureX, pictureY);
    return HitsAny(&point, 1);
}

bool TPaintElement::HitsAny(const Point* points, size_t count)
{
    if (current == nullptr)
        return false;
    // Hit tests use a zero offset, so the points are in picture coordinates.
    const Point shift = PrepareCurrent(Point());
    current->UpdateTransform();
    return current->HitsAny(points, count, shift);
}

Point TPaintElement::GetPosition() const
{
    if (current == nullptr)
        return {};
    // The half pixel added at construction is taken off before truncating.
    return {static_cast<int>(current->x - 0.5f), static_cast<int>(current->y - 0.5f)};
}

std::string TPaintElement::PicKey() const
{
    return IniSection::KeyNameOf(name);
}

void TPaintElement::ResetToFirstFrame()
{
    if (frames.empty())
        return;
    current = frames.front().sprite.get();
    // Only highlight and scaleA are reset; scaleB and rotation keep their values.
    highlight = 0;
    scaleA = 1.0f;
}

bool TPaintElement::IsClickable() const
{
    // Depth 0, hidden and effect elements, and frames whose image has not arrived yet, are not
    // clickable.
    return depth != 0 && !hidden && !effectFlag && current != nullptr && current->image != nullptr;
}

} // namespace Tandry
