/*
 * Runs a tile puzzle behind keyholes. Key items dropped on the rings go in, and the cover fades
 * once every key is in; after that, clicks on a keyhole turn its key and rotate four board places.
 * The board is held as tiles indexed by place, each knowing its home place and its picture. Turn
 * permutes them and sets targets that UpdateField eases towards over a second, and the board is
 * checked for a win only when that animation ends. A win scrambles a fresh board, and the saved
 * state holds the key angles and the home of each place.
 */
#include "game/minigames/QstFieldLock15.h"

#include "game/animation/MoveTowards.h"
#include "game/minigames/PlayMinigameSound.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "util/Format.h"
#include "util/RandomGenerator.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Tandry {

namespace {

// Exactly the homes 0 to 8, each once: anything else would show a tile
// twice or index past the board.
bool IsBoardPermutation(const std::vector<int>& homes)
{
    if (homes.size() != static_cast<size_t>(QstFieldLock15::kPlaces))
        return false;
    bool seen[QstFieldLock15::kPlaces] = {};
    for (int home : homes) {
        // A repeated home, such as two 3s, fails at the second one.
        if (home < 0 || home >= QstFieldLock15::kPlaces || seen[home])
            return false;
        seen[home] = true;
    }
    return true;
}

} // namespace

QstFieldLock15::QstFieldLock15(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
}

bool QstFieldLock15::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    if (!QstFieldMinigame::Load(element, pictureLayers))
        return false;
    // back_clear is drawn as the board, and back_redy as the cover over it until every key is in.
    back = AddImage(element, pictureLayers, "back_clear");
    if (back == nullptr)
        return false;
    AddHiddenBackLayer(pictureLayers);
    cover = AddImage(element, pictureLayers, "back_redy");
    if (cover == nullptr)
        return false;
    tiles.clear();
    places.clear();
    // Each place's picture marks where that place is and is also the picture of the tile at home
    // there, so tile i starts at place i with home i.
    for (int i = 0; i < kPlaces; ++i) {
        MinigameImage* image = AddImage(element, pictureLayers, FormatString("%02d", i + 1));
        if (image == nullptr)
            return false;
        places.push_back(image);
        Lock15Tile tile;
        tile.image = image;
        tile.home = i;
        tiles.push_back(tile);
    }
    keys.clear();
    for (int k = 1; k <= kKeyholes; ++k) {
        Lock15Key key;
        key.ring = AddImage(element, pictureLayers, FormatString("zamok_%02d/round_%02d", k, k));
        key.key = AddImage(element, pictureLayers, FormatString("zamok_%02d/key_%02d", k, k));
        if (key.ring == nullptr || key.key == nullptr)
            return false;
        keys.push_back(key);
    }
    keyItems.clear();
    // Every keyhole needs its key item's name from key1, key2 and so on; a missing one fails the
    // load.
    for (int k = 1; k <= kKeyholes; ++k) {
        std::string item;
        if (!element.ReadStringAttribute(FormatString("key%d", k).c_str(), item))
            return false;
        keyItems.push_back(item);
    }
    // The skip button waits until every key is in.
    skipShown = false;
    // The board is scrambled before it is first shown, and again after each win.
    Scramble();
    playable = true;
    return true;
}

// The board's back also stands as a plain layer that is never shown, so the
// field's layout takes in the whole board.
void QstFieldLock15::AddHiddenBackLayer(QstScenePicture& pictureLayers)
{
    auto* data = new QstImageLayerData();
    data->depth = back->depth;
    data->forceLoad = true;
    data->SetNames(pictureLayers.folder, back->layerName);
    auto* image = new QstImageLayer(data);
    image->x = back->x;
    image->y = back->y;
    image->SetVisible(false, true);
    layers.push_back(new QstFieldLayer(image));
}

void QstFieldLock15::SetTileTarget(int place, bool atOnce)
{
    // The tile now in slot place heads for that place's picture position, starting from where it
    // was last sent, so chained turns ease from their end points.
    Lock15Tile& tile = tiles[static_cast<size_t>(place)];
    const MinigameImage& target = *places[static_cast<size_t>(place)];
    tile.fromX = tile.toX;
    tile.toX = target.x;
    tile.fromY = tile.toY;
    tile.toY = target.y;
    // atOnce puts the tile at its target, leaving no motion to animate.
    if (atOnce) {
        tile.x = tile.fromX = tile.toX;
        tile.y = tile.fromY = tile.toY;
    }
}

void QstFieldLock15::PlaceAll()
{
    for (int place = 0; place < kPlaces; ++place)
        SetTileTarget(place, true);
}

void QstFieldLock15::Turn(int keyhole, bool clockwise)
{
    int q[4] = {kBlocks[keyhole][0], kBlocks[keyhole][1], kBlocks[keyhole][2], kBlocks[keyhole][3]};
    // Swapping the second and fourth places reverses the direction of the cycle.
    if (!clockwise)
        std::swap(q[1], q[3]);
    // carried starts as a copy of the first place's tile, and each swap moves one tile on: tiles
    // A, B, C, D in the four places become D, A, B, C. The last swap brings the copy back into
    // carried, where it is dropped.
    Lock15Tile carried = tiles[static_cast<size_t>(q[0])];
    for (int i = 0; i < 4; ++i) {
        const int next = q[(i + 1) % 4];
        std::swap(carried, tiles[static_cast<size_t>(next)]);
        SetTileTarget(next, false);
    }
    animating = true;
}

void QstFieldLock15::Scramble()
{
    // Five counterclockwise turns on random keyholes 0 .. 3. Each turn is a rotation, so turns can
    // bring the board back to solved; PlaceAll then snaps every tile so the scramble is not shown
    // moving.
    for (int i = 0; i < 5; ++i)
        Turn(RandomGenerator::Global().Next() & 3, false);
    PlaceAll();
}

bool QstFieldLock15::AllKeysIn() const
{
    for (const Lock15Key& key : keys)
        if (!key.inserted)
            return false;
    // No keys at all counts as not all in.
    return !keys.empty();
}

int QstFieldLock15::KeysIn() const
{
    return static_cast<int>(std::count_if(keys.begin(), keys.end(), [](const Lock15Key& key) { return key.inserted; }));
}

void QstFieldLock15::CheckSolved()
{
    for (int place = 0; place < kPlaces; ++place)
        if (tiles[static_cast<size_t>(place)].home != place)
            return;
    // After a win the keys stay in and a new scramble begins straight away.
    PlayMinigameSound("open_door");
    Win();
    progress = 0.0f;
    animating = false;
    Scramble();
}

bool QstFieldLock15::IsKeyItem(const std::string& itemReference) const
{
    // A reference may carry a prefix before a colon. A key entry matches the whole reference, or,
    // if the entry has no colon, the name after the first colon: "box:key" matches "box:key" and
    // "key" but not "other:key".
    const size_t colon = itemReference.find(':');
    const std::string itemName = colon == std::string::npos ? itemReference : itemReference.substr(colon + 1);
    for (const std::string& keyItem : keyItems) {
        if (keyItem == itemReference)
            return true;
        if (keyItem.find(':') == std::string::npos && keyItem == itemName)
            return true;
    }
    return false;
}

bool QstFieldLock15::GetDropTarget(int mouseX, int mouseY, const std::string& itemReference, const std::string& state,
                                   std::string* targetItem, std::string* targetState)
{
    if (playable && IsKeyItem(itemReference)) {
        // Any key item fits any keyhole, and every ring under the pointer takes a key.
        for (Lock15Key& key : keys)
            if (key.ring->HitTest(static_cast<float>(x), static_cast<float>(y), static_cast<float>(mouseX),
                                  static_cast<float>(mouseY)))
                key.inserted = true;
        if (AllKeysIn()) {
            skipShown = true;
            // Shown together with skipShown, at the moment the last key goes in.
            buttons[1]->SetShown(true, false);
        }
    }
    // The base drop handling runs whatever happened here, and its result is returned.
    return QstField::GetDropTarget(mouseX, mouseY, itemReference, state, targetItem, targetState);
}

int QstFieldLock15::KeyholeAt(int mouseX, int mouseY) const
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].inserted && keys[i].ring->HitTest(static_cast<float>(x), static_cast<float>(y),
                                                      static_cast<float>(mouseX), static_cast<float>(mouseY)))
            return static_cast<int>(i);
    return -1;
}

void QstFieldLock15::MouseDown(int mouseX, int mouseY, int button, int clicks)
{
    const int keysBefore = KeysIn();
    // Turns need every key in and no animation running; the left button turns clockwise, the right
    // counterclockwise.
    if (playable && AllKeysIn() && !animating && (button == 0 || button == 1)) {
        const int keyhole = KeyholeAt(mouseX, mouseY);
        if (keyhole >= 0) {
            const bool clockwise = button == 0;
            PlayMinigameSound(FormatString("key_%02d", keyhole + 1));
            Turn(keyhole, clockwise);
            Lock15Key& key = keys[static_cast<size_t>(keyhole)];
            // Clockwise takes half a turn off the key's resting angle and counterclockwise adds
            // it; UpdateField eases the drawn angle towards this.
            key.toAngle = clockwise ? key.fromAngle - std::numbers::pi_v<float>
                                  : key.fromAngle + std::numbers::pi_v<float>;
        }
    }
    // The key count is taken before this call and compared after it, so a key that goes in while
    // the base handles the press is noticed.
    QstField::MouseDown(mouseX, mouseY, button, clicks);
    // The drop missed every item of the field, but a key went in.
    if (KeysIn() > keysBefore)
        SetReaction(kReactionHappy);
}

void QstFieldLock15::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    if (!playable)
        return;
    // The cover fades out at one per second once all keys are in, and fades back in if one is not.
    MoveTowards(&coverAlpha, dt, AllKeysIn() ? 0.0f : 1.0f);
    if (!animating)
        return;
    // progress runs from 0 to 1 in one second; tiles and inserted keys are placed between their
    // from and to values by it.
    if (MoveTowards(&progress, dt, 1.0f))
        animating = false;
    for (Lock15Tile& tile : tiles) {
        tile.x = tile.fromX + (tile.toX - tile.fromX) * progress;
        tile.y = tile.fromY + (tile.toY - tile.fromY) * progress;
    }
    for (Lock15Key& key : keys)
        if (key.inserted)
            key.angle = key.fromAngle + (key.toAngle - key.fromAngle) * progress;
    if (animating)
        return;
    // With the animation done, the end points become the next start points, and only now is the
    // board checked, so a win waits until the last move has been shown.
    progress = 0.0f;
    for (Lock15Tile& tile : tiles) {
        tile.fromX = tile.toX;
        tile.fromY = tile.toY;
    }
    for (Lock15Key& key : keys)
        key.fromAngle = key.toAngle;
    CheckSolved();
}

void QstFieldLock15::Draw(Graphics* g)
{
    if (!playable) {
        QstField::Draw(g);
        return;
    }
    const float fieldX = static_cast<float>(x);
    const float fieldY = static_cast<float>(y);
    // The board gets the field's pop-in colour; the field's own drawing
    // applies it again from the untouched state.
    g->PushState();
    DrawPrepare(g);
    if (back->image != nullptr)
        g->DrawImage(back->image, back->DrawX(fieldX), back->DrawY(fieldY));
    for (const Lock15Tile& tile : tiles)
        if (tile.image->image != nullptr)
            g->DrawImage(tile.image->image, TruncToInt(tile.x - fieldX), TruncToInt(tile.y - fieldY));
    if (coverAlpha > 0.0f && cover->image != nullptr) {
        g->PushState();
        g->MultiplyColor(Color::White.WithAlpha(coverAlpha));
        g->DrawImage(cover->image, cover->DrawX(fieldX), cover->DrawY(fieldY));
        g->PopState();
    }
    g->PopState();
    QstField::Draw(g);
    // Inserted keys are drawn after the field, above its layers, with each ring and key rotated
    // about its own centre by the key angle.
    for (const Lock15Key& key : keys) {
        if (!key.inserted)
            continue;
        for (const MinigameImage* part : {key.ring, key.key})
            if (part->image != nullptr)
                g->DrawImageRotated(part->image, static_cast<float>(part->DrawX(fieldX)),
                                    static_cast<float>(part->DrawY(fieldY)), static_cast<float>(part->HalfWidth()),
                                    static_cast<float>(part->HalfHeight()), nullptr, key.angle);
    }
}

bool QstFieldLock15::SaveMinigameState(XmlElement& element)
{
    if (!QstFieldMinigame::SaveMinigameState(element))
        return false;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].inserted)
            element.SetFloatAttribute(FormatString("lock%d", static_cast<int>(i)).c_str(), keys[i].toAngle);
    std::string homes;
    // Homes in place order, comma separated: a solved board saves 0,1,2,3,4,5,6,7,8.
    for (const Lock15Tile& tile : tiles)
        homes += (homes.empty() ? "" : ",") + std::to_string(tile.home);
    element.SetStringAttribute(homes, "parts");
    return true;
}

bool QstFieldLock15::LoadMinigameState(XmlElement& element, bool* gameStarted)
{
    if (!QstFieldMinigame::LoadMinigameState(element, gameStarted))
        return false;
    bool anyKey = false;
    for (int i = 0; i < kKeyholes; ++i)
        anyKey = anyKey || element.HasAttribute(FormatString("lock%d", i).c_str());
    // Without any saved key the profile holds no progress: the fresh scramble stays and
    // gameStarted is left alone.
    if (!anyKey)
        return true;
    *gameStarted = true;
    if (!playable)
        return true;
    for (int i = 0; i < kKeyholes; ++i) {
        const std::string attribute = FormatString("lock%d", i);
        if (!element.HasAttribute(attribute.c_str()))
            continue;
        Lock15Key& key = keys[static_cast<size_t>(i)];
        float angle = element.GetFloatAttribute(attribute.c_str(), 0.0f);
        // A damaged profile must not leave a key drawn at no angle at all.
        if (!std::isfinite(angle))
            angle = 0.0f;
        key.inserted = true;
        key.angle = key.fromAngle = key.toAngle = angle;
    }
    std::vector<int> homes;
    ParseIntList(homes, element.GetStringAttributeOr("parts", ""));
    // A list that is not a full permutation leaves the scrambled board, while the keys are still
    // restored.
    if (IsBoardPermutation(homes)) {
        for (int place = 0; place < kPlaces; ++place) {
            const int home = homes[static_cast<size_t>(place)];
            tiles[static_cast<size_t>(place)].home = home;
            // A tile's picture is the one of its home place, so the picture follows the home.
            tiles[static_cast<size_t>(place)].image = places[static_cast<size_t>(home)];
        }
        PlaceAll();
    }
    if (AllKeysIn()) {
        skipShown = true;
        // The cover is removed at once rather than faded.
        coverAlpha = 0.0f;
    }
    return true;
}

} // namespace Tandry
