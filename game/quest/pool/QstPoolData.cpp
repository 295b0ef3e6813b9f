/*
 * Runs the inventory bar: a horizontally scrolling row of slots that magnify under the pointer, on
 * a bar that slides by a cosine-eased phase. SetLayout must run first, because it reads the bar's
 * pictures from the layout and stores every other position relative to the bar's origin. Each
 * frame, UpdatePool turns the pointer into bar coordinates and drives the slide, the scroll and
 * LayOutRow, which sets the slot rectangles that Draw, HitSlot and the click handling then read.
 * New items get places, and their flights and drags are handed to the newest picture receiver;
 * pendingFlights keeps a flying place hidden until it arrives. Save and Load write and read the
 * held places as XML.
 */
#include "game/quest/pool/QstPoolData.h"

#include "app/TandryAppBase.h"
#include "game/animation/MoveTowards.h"
#include "game/controls/PictureHit.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolItemDrag.h"
#include "game/quest/pool/QstPoolItemFly.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/xml/XmlNesting.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Transform.h"
#include "platform/Platform.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowSystem.h"
#include "widgets/WidgetManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

// Alpha of 0x15 and above counts as part of the bar.
constexpr uint32_t kHitAlpha = 0x15;
// Numpad keys 0 to 8 map to the first nine slots.
constexpr int kNumpadKeys = 9;
// Change of slideVelocity per update, not scaled by dt, so a swing from -1 to 1 takes seven
// updates.
constexpr float kVelocityStep = 0.3f;
constexpr float kTooltipSeconds = 0.1f;

// Shared by every pool and counted once per UpdatePool call; the numpad keys are polled only when
// it is a multiple of 50.
int gPoolUpdateCount = 0;

// A layout entry as the pool reads it; a missing entry has no picture.
struct LayoutPicture {
    Image* image = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Positions are the entry's own layout coordinates, and callers subtract the bar origin. Width and
// height stay 0 when the entry has no image.
LayoutPicture ReadEntry(GuiLayout* layout, const char* name)
{
    LayoutPicture picture;
    GuiLayoutEntry* entry = layout != nullptr ? layout->FindEntry(name) : nullptr;
    if (entry == nullptr)
        return picture;
    picture.x = entry->x;
    picture.y = entry->y;
    picture.image = entry->image;
    if (picture.image != nullptr) {
        picture.width = picture.image->mWidth;
        picture.height = picture.image->mHeight;
    }
    return picture;
}

// Only a MemoryImage can be sampled, so any other image, or a NaN or infinite coordinate, is a
// miss. Coordinates are floored, so -0.5 asks for pixel -1.
bool PictureAlphaHit(Image* image, float x, float y)
{
    auto* picture = dynamic_cast<MemoryImage*>(image);
    if (picture == nullptr || !std::isfinite(x) || !std::isfinite(y))
        return false;
    return PictureAlphaAt(picture, static_cast<int64_t>(std::floor(x)), static_cast<int64_t>(std::floor(y)),
                          kHitAlpha);
}

const std::string& StateNameOf(const QstItemImage* image)
{
    // A static empty name keeps the returned reference valid when the image or its state is
    // missing.
    static const std::string none;
    return image != nullptr && image->state != nullptr ? image->state->name : none;
}

} // namespace

int& QstPoolUpdateCount()
{
    return gPoolUpdateCount;
}

void ResetQstPoolUpdateCount()
{
    gPoolUpdateCount = 0;
}

QstPoolData::QstPoolData() = default;

QstPoolData::~QstPoolData()
{
    // The pictures belong to their overlays, which may outlive the pool.
    ReleaseDrag();
    // Clearing each pending flight's arrival call keeps a flight that lands later from calling
    // OnFlightArrived on a deleted pool.
    for (const auto& [flight, place] : pendingFlights)
        flight->arrivalCall = {};
    pendingFlights.clear();
    // The pool owns the places in its slots.
    for (QstPoolSlot& slot : slots)
        delete slot.place;
}

void QstPoolData::Delete(QstPoolData* pool)
{
    delete pool;
}

void QstPoolData::SetLayout()
{
    const LayoutPicture bar = ReadEntry(layout, "inventory/inventory");
    originX = bar.x;
    originY = bar.y;
    barImage = bar.image;
    barWidth = bar.width;
    // Runs from the bar's top to the bottom of the application window; without an application it
    // is 0 minus originY.
    dropHeight = (gApplication != nullptr ? gApplication->mHeight : 0) - originY;

    const LayoutPicture arrow = ReadEntry(layout, "inventory/lowarrow");
    lowArrowImage = arrow.image;
    lowArrowX = arrow.x - originX;
    lowArrowY = arrow.y - originY;
    const LayoutPicture line = ReadEntry(layout, "inventory/lowerline");
    lowerLineImage = line.image;
    lowerLineX = line.x - originX;
    lowerLineY = line.y - originY;
    const LayoutPicture frame = ReadEntry(layout, "inventory/place");
    frameImage = frame.image;
    frameX = frame.x - originX;
    frameY = frame.y - originY;

    const LayoutPicture first = ReadEntry(layout, "inventory/1");
    GuiLayoutEntry* secondEntry = layout != nullptr ? layout->FindEntry("inventory/2") : nullptr;
    slotImage = first.image;
    firstSlotX = first.x - originX;
    firstSlotY = first.y - originY;
    slotWidth = first.width;
    slotHeight = first.height;
    // Without a second slot the slots touch.
    const int pitch = secondEntry != nullptr ? secondEntry->x - first.x : slotWidth;
    // Example: slots 80 wide at x 100 and 190 give a pitch of 90 and a gap of 10. The strip then
    // starts one gap left of and above the first slot and spans kVisibleSlots pitches.
    gap = pitch - slotWidth;
    stripLeft = firstSlotX - gap;
    stripTop = firstSlotY - gap;
    stripWidth = kVisibleSlots * pitch;
    stripHeight = gap + slotHeight;

    // The first call makes kVisibleSlots empty slots. Later calls keep the held places, refresh
    // their bounds and only pad the row up to that count.
    if (slots.empty()) {
        slots.resize(kVisibleSlots);
    } else {
        for (QstPoolSlot& slot : slots)
            if (slot.place != nullptr && slot.place->image != nullptr)
                slot.place->image->UpdateBounds();
        while (slots.size() < kVisibleSlots)
            slots.emplace_back();
    }
    for (QstPoolSlot& slot : slots) {
        slot.layoutWidth = slotWidth;
        slot.layoutHeight = slotHeight;
    }
    hoverScale = 1.0f;
    // Seven slots at the far scale with their gaps fill the width of five
    // full slots with theirs. A layout without slot picture never magnifies.
    farScale = slotWidth > 0 ? static_cast<float>(kVisibleSlots * slotWidth - 2 * gap) / static_cast<float>(7 * slotWidth)
                             : 1.0f;
    // The hovered slot's neighbours shrink half as much: a farScale of 0.8 gives a nearScale of
    // 0.9.
    nearScale = 1.0f - (1.0f - farScale) * 0.5f;
}

float QstPoolData::GetSlide() const
{
    // Phase 0 gives no offset, 1 the full slideDistance and 0.5 half of it, eased at both ends.
    return static_cast<float>(slideDistance) * (0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * hidePhase));
}

void QstPoolData::UpdatePool(float dt)
{
    // With no widget manager the pointer sits far outside the bar, so no slot is hovered.
    float mx = -1.0e6f;
    float my = -1.0e6f;
    if (gApplication != nullptr && gApplication->mWidgetManager != nullptr) {
        mx = static_cast<float>(gApplication->mWidgetManager->mouseX - originX);
        my = static_cast<float>(gApplication->mWidgetManager->mouseY - originY);
    }
    // The slide goes first because LayOutRow positions the row with its new offset.
    UpdateSlide(dt, mx, my);
    float scrollTarget = ScrollTarget(mx);

    ++gPoolUpdateCount;
    if (gPoolUpdateCount % 50 == 0) {
        Platform::WindowSystem& windows = Platform::GetPlatform().GetWindows();
        // Keys beyond the slot count are skipped. Each held key calls Highlight, so when several
        // are held the last one wins.
        for (int key = 0; key < kNumpadKeys && key < static_cast<int>(slots.size()); ++key)
            if (slots[static_cast<size_t>(key)].place != nullptr && windows.IsKeyHeld(Platform::VK_NUMPAD0 + static_cast<uint32_t>(key)))
                Highlight(slots[static_cast<size_t>(key)].place->item);
    }

    UpdateHighlight(dt);
    // While a highlight runs, the scroll aims to centre its item, clamped to the row's ends.
    // Example: 80-wide slots, a gap of 10 and the item in the third slot give before = 2·90 + 40 =
    // 220; with a strip 450 wide, 220 − 225 = −5 clamps to 0.
    if (highlightTime > 0.0f && highlightedItem != nullptr) {
        float before = 0.0f;
        float total = 0.0f;
        bool found = false;
        for (const QstPoolSlot& slot : slots) {
            if (!found && slot.place != nullptr && slot.place->item == highlightedItem) {
                before = total + slot.current.width * 0.5f;
                found = true;
            }
            total += slot.current.width + static_cast<float>(gap);
        }
        if (found) {
            // The row's width is its slots and the gaps between them.
            const float rowWidth = total - static_cast<float>(gap);
            const float upper = std::max(0.0f, rowWidth - static_cast<float>(stripWidth));
            scrollTarget = std::clamp(before - static_cast<float>(stripWidth) * 0.5f, 0.0f, upper);
        }
    }
    const float distance = std::fabs(scroll - scrollTarget);
    // Speed is ten times the remaining distance per second, but at least 150: 100 px away moves at
    // 1000 px/s, 5 px away at 150 px/s.
    MoveTowards(&scroll, std::max(10.0f * distance, 150.0f) * dt, scrollTarget);

    // With fewer than eight slots, the far and near scales are set to the hover scale, so no slot
    // shrinks.
    if (slots.size() < 8) {
        farScale = hoverScale;
        nearScale = hoverScale;
    }
    LayOutRow(dt, mx, my);
}

void QstPoolData::UpdateSlide(float dt, float mx, float my)
{
    // Idle time builds only while the pointer is off the bar and nothing is dragged. On reaching
    // idleDelay, the velocity heads to -1 and the phase to 1; otherwise the velocity heads to +1
    // and the phase to 0.
    if (!mouseOver && drag == nullptr)
        MoveTowards(&idleTime, dt, idleDelay);
    else
        idleTime = 0.0f;
    MoveTowards(&slideVelocity, kVelocityStep, !mouseOver && idleTime == idleDelay ? -1.0f : 1.0f);
    // A running highlight also holds the phase at 0, and suppression always sends it to 1.
    const float target = (slideVelocity > 0.0f || highlightTime > 0.0f) && !suppressed ? 0.0f : 1.0f;
    // At full velocity the phase moves 2 per second, so a whole slide takes half a second.
    MoveTowards(&hidePhase, 2.0f * std::fabs(slideVelocity) * dt, target);
    if (hidePhase != target) {
        // The bar moved under the mouse.
        MouseMove(static_cast<int>(std::floor(mx)), static_cast<int>(std::floor(my)));
    } else if (target == 1.0f && dirty) {
        dirty = false;
        CompactSlots();
    }
}

// Moves held places to the front in their order and trims empty slots at the end, never below
// kVisibleSlots. Example: places in slots 0 and 3 of 5 move to slots 0 and 1.
void QstPoolData::CompactSlots()
{
    std::vector<QstPoolPlace*> places;
    for (const QstPoolSlot& slot : slots)
        if (slot.place != nullptr)
            places.push_back(slot.place);
    for (size_t index = 0; index < slots.size(); ++index)
        slots[index].place = index < places.size() ? places[index] : nullptr;
    slots.resize(std::max(places.size(), static_cast<size_t>(kVisibleSlots)));
}

float QstPoolData::ScrollTarget(float mx) const
{
    // The pointer's travel from the first slot's centre across the strip maps linearly to a scroll
    // from 0 up to the row's width beyond kVisibleSlots pitches.
    const float span = static_cast<float>(stripWidth - 2 * gap - slotWidth);
    float t = span != 0.0f ? (mx - static_cast<float>(firstSlotX) - static_cast<float>(slotWidth) * 0.5f) / span : 0.0f;
    // A zero span gives t 0; a non-finite ratio also becomes 0 instead of passing NaN into clamp.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    float total = 0.0f;
    for (const QstPoolSlot& slot : slots)
        total += slot.current.width + static_cast<float>(gap);
    return t * (total - static_cast<float>(kVisibleSlots * (slotWidth + gap)));
}

// Counts highlightTime down. Only on the update where it reaches zero is the place's highlight
// stopped and the item forgotten.
void QstPoolData::UpdateHighlight(float dt)
{
    if (highlightTime <= 0.0f)
        return;
    MoveTowards(&highlightTime, dt, 0.0f);
    if (highlightTime > 0.0f)
        return;
    if (QstPoolPlace* place = FindPlace(highlightedItem); place != nullptr)
        place->StopHighlight();
    highlightedItem = nullptr;
    highlightTime = 0.0f;
}

// Lays the slots out left to right, starting at the first slot minus the scroll, each scaled about
// the row's vertical centre. It then sets each slot's next target: hovered slots head to
// hoverScale, the others to farScale, and the last hovered slot's neighbours to nearScale.
void QstPoolData::LayOutRow(float dt, float mx, float my)
{
    const float slide = GetSlide();
    float x = static_cast<float>(firstSlotX) - scroll;
    const float centreY = static_cast<float>(firstSlotY) + static_cast<float>(slotHeight) * 0.5f + slide;
    size_t lastHit = slots.size();
    for (size_t index = 0; index < slots.size(); ++index) {
        QstPoolSlot& slot = slots[index];
        QstPoolPlace* place = slot.place;
        if (place != nullptr)
            place->FollowPicture(static_cast<float>(originX), static_cast<float>(originY));
        // Scales ease at 2 per second, so growing from 0.7 to 1 takes 0.15 s.
        MoveTowards(&slot.currentScale, 2.0f * dt, slot.targetScale);
        const float width = static_cast<float>(slotWidth) * slot.currentScale;
        const float height = static_cast<float>(slotHeight) * slot.currentScale;
        slot.current = FloatRect{x, centreY - height * 0.5f, width, height};
        x += width + static_cast<float>(gap);
        if (place != nullptr && place->image != nullptr) {
            // Centres the item image in the slot; FitItemScale then sets the scale it is drawn at.
            place->image->offsetX = slot.current.x + width * 0.5f - place->image->width * 0.5f;
            place->image->offsetY = slot.current.y + height * 0.5f - place->image->height * 0.5f;
            FitItemScale(*place, slot.currentScale, static_cast<float>(slotWidth), static_cast<float>(slotHeight));
        }
        const QstPoolSlot* previous = index > 0 ? &slots[index - 1] : nullptr;
        const QstPoolSlot* next = index + 1 < slots.size() ? &slots[index + 1] : nullptr;
        // The hit test reads this slot's new rectangle but the next slot's rectangle from the
        // previous update.
        const bool hit = HitSlot(slot, mx, my, previous, next);
        slot.targetScale = hit ? hoverScale : farScale;
        if (!hit)
            continue;
        lastHit = index;
        // A hovered slot with an item asks for its tooltip on every update.
        if (place != nullptr && !suppressed)
            tooltipCall(place->tooltip, kTooltipSeconds);
    }
    // Runs after the loop, so nearScale overrides the farScale those neighbours were given.
    if (lastHit < slots.size()) {
        if (lastHit > 0)
            slots[lastHit - 1].targetScale = nearScale;
        if (lastHit + 1 < slots.size())
            slots[lastHit + 1].targetScale = nearScale;
    }
}

bool QstPoolData::HitSlot(const QstPoolSlot& slot, float x, float y, const QstPoolSlot* previous,
                          const QstPoolSlot* next) const
{
    // Slot rectangles already include the slide, so only the strip check subtracts it.
    const float slid = y - GetSlide();
    if (x < static_cast<float>(stripLeft) || x >= static_cast<float>(stripLeft + stripWidth) ||
        slid < static_cast<float>(stripTop) || slid >= static_cast<float>(stripTop + stripHeight))
        return false;
    const FloatRect& own = slot.current;
    const auto inside = [x, y](float left, float top, float width, float height) {
        return x >= left && x < left + width && y >= top && y < top + height;
    };
    if (inside(own.x, own.y, own.width, own.height))
        return true;
    // Each slot also claims half the gap toward a neighbour, over the height both share, so the
    // space between two slots is split between them and the row has no dead gaps.
    const float halfGap = static_cast<float>(gap) * 0.5f;
    if (previous != nullptr) {
        const float top = std::max(own.y, previous->current.y);
        if (inside(own.x - halfGap, top, halfGap, std::min(own.height, previous->current.height)))
            return true;
    }
    if (next != nullptr) {
        const float top = std::max(own.y, next->current.y);
        if (inside(own.x + own.width, top, halfGap, std::min(own.height, next->current.height)))
            return true;
    }
    return false;
}

QstPoolSlot* QstPoolData::SlotAt(float x, float y)
{
    for (size_t index = 0; index < slots.size(); ++index) {
        const QstPoolSlot* previous = index > 0 ? &slots[index - 1] : nullptr;
        const QstPoolSlot* next = index + 1 < slots.size() ? &slots[index + 1] : nullptr;
        if (HitSlot(slots[index], x, y, previous, next))
            return &slots[index];
    }
    return nullptr;
}

QstPoolSlot* QstPoolData::SlotToTake(float x, float y)
{
    if (QstPoolSlot* slot = SlotAt(x, y); slot != nullptr)
        return slot;
    // A pointer resting where an item lies in the raised bar reaches the bar
    // first; the row then rises under it for a third of a second, and a
    // click aimed at the item it can already see would fall short of it.
    // Not before the row shows: a click on the closed bag takes nothing.
    const float slide = GetSlide();
    // No second try when suppressed, when there is no slide, or when the slid row starts at or
    // below dropHeight. Example: a slide of 30 turns a miss at y 100 into a second try at y 130.
    if (suppressed || slide == 0.0f || static_cast<float>(firstSlotY) + slide >= static_cast<float>(dropHeight))
        return nullptr;
    return SlotAt(x, y + slide);
}

void QstPoolData::FitItemScale(QstPoolPlace& place, float slotScale, float slotWidthValue, float slotHeightValue)
{
    const float w = place.image != nullptr ? place.image->width : 0.0f;
    const float h = place.image != nullptr ? place.image->height : 0.0f;
    float s = 1.0f;
    // Leaves a 10-pixel margin on each side and never enlarges the item. Example: a 100×50 image
    // in an 80×80 slot gives min(1, 60/100, 60/50) = 0.6.
    if (w != 0.0f && h != 0.0f)
        s = std::min({1.0f, (slotWidthValue - 20.0f) / w, (slotHeightValue - 20.0f) / h});
    place.drawScale = s * slotScale;
}

void QstPoolData::Draw(Graphics* g)
{
    // The arrow and lower line stay fixed, while the bar, slots, items and frame move with the
    // slide. The slots and items are clipped to the strip.
    const float slide = GetSlide();
    if (lowArrowImage != nullptr)
        g->DrawImage(lowArrowImage, lowArrowX, lowArrowY);
    if (barImage != nullptr)
        g->DrawImageF(barImage, 0.0f, slide);
    g->PushState();
    g->ClipRect(stripLeft, stripTop + static_cast<int>(std::lround(slide)), stripWidth, stripHeight);
    g->SetColor(Color::White);
    for (const QstPoolSlot& slot : slots) {
        if (slotImage != nullptr && slotWidth > 0 && slotHeight > 0) {
            Transform stretch;
            // Stretches the slot picture to the slot's current size and draws it about its centre.
            stretch.Scale(slot.current.width / static_cast<float>(slotWidth),
                          slot.current.height / static_cast<float>(slotHeight));
            g->DrawImageTransformed(slotImage, stretch, slot.current.x + slot.current.width * 0.5f,
                                    slot.current.y + slot.current.height * 0.5f);
        }
        QstPoolPlace* place = slot.place;
        // A hidden place, such as one still flying in, keeps its slot but is not drawn.
        if (place != nullptr && place->visible && place->image != nullptr)
            place->image->Draw(g, place->image->offsetX, place->image->offsetY, place->drawScale);
    }
    g->PopState();
    if (frameImage != nullptr)
        g->DrawImageF(frameImage, static_cast<float>(frameX), static_cast<float>(frameY) + slide);
    if (lowerLineImage != nullptr)
        g->DrawImage(lowerLineImage, lowerLineX, lowerLineY);
}

void QstPoolData::OnButtonClick(int, int)
{
}

bool QstPoolData::HitTest(int x, int y)
{
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // A hit needs a pixel of at least kHitAlpha on the bar, tested with the slide taken off, or on
    // the arrow or lower line at their fixed offsets.
    return PictureAlphaHit(barImage, px, py - GetSlide()) ||
           PictureAlphaHit(lowArrowImage, px - static_cast<float>(lowArrowX), py - static_cast<float>(lowArrowY)) ||
           PictureAlphaHit(lowerLineImage, px - static_cast<float>(lowerLineX), py - static_cast<float>(lowerLineY));
}

void QstPoolData::MouseMove(int x, int y)
{
    // mouseOver feeds the idle timer in UpdateSlide.
    mouseOver = HitTest(x, y);
}

void QstPoolData::MouseDrag(int x, int y)
{
    MouseMove(x, y);
}

void QstPoolData::MouseLeave()
{
    mouseOver = false;
}

void QstPoolData::MouseDown(int x, int y, int, int)
{
    // A click during a drag only ends the drag.
    if (drag != nullptr) {
        ReleaseDrag();
        return;
    }
    QstPoolSlot* slot = SlotToTake(static_cast<float>(x), static_cast<float>(y));
    if (slot == nullptr || slot->place == nullptr || !slot->place->visible || slot->place->item == nullptr)
        return;
    QstItem* item = slot->place->item;
    // When pickUpCall is set it can refuse the item; when it is empty the item is always taken.
    if (!pickUpCall.IsEmpty() && !pickUpCall(item, StateNameOf(slot->place->image)))
        return;
    if (QstTutorial* tutorial = GetTutorial(); tutorial != nullptr)
        tutorial->OnItemTaken(item->reference, item->currentState != nullptr ? item->currentState->name : "");
    StartDrag(item);
}

void QstPoolData::MouseUp(int, int, int, int)
{
}

void QstPoolData::StartDrag(QstItem* item)
{
    ReleaseDrag();
    drag = new QstPoolItemDrag(item, std::string());
    drag->goneCall = BoundCall<void(QstPoolItemDrag*)>(this, &QstPoolData::OnDragGone);
    // The pool owns the drag only when no picture receiver takes it.
    ownsDrag = !HandOver(drag);
}

void QstPoolData::EndDrag(bool dropped)
{
    // A drag that ends without a drop steps the tutorial back.
    if (!dropped)
        if (QstTutorial* tutorial = GetTutorial(); tutorial != nullptr)
            tutorial->StepBack();
    ReleaseDrag();
}

void QstPoolData::ReleaseDrag()
{
    if (drag == nullptr)
        return;
    // The gone call is cleared before Release so that Release does not call back into OnDragGone.
    drag->goneCall = {};
    drag->Release();
    if (ownsDrag)
        delete drag;
    drag = nullptr;
    ownsDrag = false;
}

void QstPoolData::OnDragGone(QstPoolItemDrag* gone)
{
    // A drag other than the current one is ignored.
    if (drag == gone) {
        drag = nullptr;
        ownsDrag = false;
    }
}

QstItem* QstPoolData::GetDraggedItem() const
{
    return drag != nullptr ? drag->GetItem() : nullptr;
}

bool QstPoolData::HandOver(QstPoolItemExtBase* picture)
{
    if (pictureReceivers.empty())
        return false;
    // One overlay owns each picture: the newest board's.
    pictureReceivers.back().second(picture);
    return true;
}

void QstPoolData::AddPictureReceiver(QstPoolWidget* widget, const PictureReceiver& receiver)
{
    RemovePictureReceiver(widget);
    pictureReceivers.emplace_back(widget, receiver);
}

void QstPoolData::RemovePictureReceiver(QstPoolWidget* widget)
{
    std::erase_if(pictureReceivers, [widget](const auto& entry) { return entry.first == widget; });
}

void QstPoolData::AddItem(QstItem* item, const std::string& stateName, const std::string& actionName,
                          QstItem* destination, bool noFly, QstItem* flyFromItem, const float* flyFromPoint)
{
    if (item == nullptr)
        return;
    // With a destination, the target is the slot holding that item; without one, it is the first
    // empty slot. When none fits, a slot is appended; for a destination not in the pool that slot
    // stays empty, because only an add without a destination makes a place.
    size_t slotIndex = slots.size();
    for (size_t index = 0; index < slots.size() && slotIndex == slots.size(); ++index) {
        const QstPoolPlace* held = slots[index].place;
        if (destination != nullptr ? held != nullptr && held->item == destination : held == nullptr)
            slotIndex = index;
    }
    if (slotIndex == slots.size()) {
        slots.emplace_back();
        slots.back().layoutWidth = slotWidth;
        slots.back().layoutHeight = slotHeight;
    }

    QstPoolPlace* place = nullptr;
    if (destination == nullptr) {
        place = new QstPoolPlace(this, item, stateName);
        place->UpdateTooltip();
    }
    // A flight puts the place in hidden and shows it on arrival, while noFly puts it at once. With
    // a destination no place is made, and the flight only animates.
    if (!noFly)
        StartFlight(item, stateName, actionName, flyFromItem, flyFromPoint, slotIndex, place);
    else if (place != nullptr)
        PutPlace(slotIndex, place);

    item->SetState(stateName, false);
    // A destination outside the pool gets a new empty slot: nothing to refresh.
    if (QstPoolPlace* shown = slots[slotIndex].place; shown != nullptr && shown->image != nullptr) {
        if (destination != nullptr) {
            shown->image->SetState(stateName, true);
            shown->UpdateTooltip();
        }
        shown->image->UpdateBounds();
    }
}

void QstPoolData::PutPlace(size_t slotIndex, QstPoolPlace* place)
{
    QstPoolSlot& slot = slots[slotIndex];
    slot.place = place;
    slot.targetScale = 1.0f;
    // A newly put place starts at full scale instead of keeping the slot's previous scale.
    slot.currentScale = 1.0f;
}

void QstPoolData::StartFlight(QstItem* item, const std::string& stateName, const std::string& actionName,
                              QstItem* flyFromItem, const float* flyFromPoint, size_t slotIndex, QstPoolPlace* place)
{
    float start[2] = {0.0f, 0.0f};
    // The start is the centre of a state's bounds: flyFromItem's first, else the given point, else
    // the item's own. A source without a current state starts at 0,0.
    QstItem* from = flyFromItem != nullptr ? flyFromItem : (flyFromPoint == nullptr ? item : nullptr);
    if (from != nullptr) {
        if (from->currentState != nullptr) {
            const FloatRect bounds = from->currentState->GetBounds();
            start[0] = bounds.x + bounds.width * 0.5f;
            start[1] = bounds.y + bounds.height * 0.5f;
        }
    } else {
        start[0] = flyFromPoint[0];
        start[1] = flyFromPoint[1];
    }
    // The end is the bar's horizontal centre, 90% of the way down to the window bottom.
    const float end[2] = {static_cast<float>(originX) + static_cast<float>(barWidth) * 0.5f,
                          static_cast<float>(originY) + static_cast<float>(dropHeight) * 0.9f};
    auto* flight = new QstPoolItemFly(item, stateName, start, end, actionName);
    if (place != nullptr) {
        place->visible = false;
        PutPlace(slotIndex, place);
        pendingFlights.emplace_back(flight, place);
        flight->arrivalCall = BoundCall<void(QstPoolItemFly*)>(this, &QstPoolData::OnFlightArrived);
    }
    if (!HandOver(flight)) {
        // Nothing would draw or update it: it arrives at once.
        flight->Update(flight->path.duration);
        delete flight;
    }
}

void QstPoolData::OnFlightArrived(QstPoolItemFly* flight)
{
    // Flights not listed, such as those RemoveItem already dropped, are ignored.
    const auto found = std::find_if(pendingFlights.begin(), pendingFlights.end(),
                                    [flight](const auto& entry) { return entry.first == flight; });
    if (found == pendingFlights.end())
        return;
    // Only a place still in this pool: RemoveItem forgets the flights of the
    // places it deletes.
    if (HoldsPlace(found->second))
        found->second->visible = true;
    pendingFlights.erase(found);
}

void QstPoolData::RemoveItem(QstItem* item)
{
    if (item == nullptr)
        return;
    for (QstPoolSlot& slot : slots) {
        if (slot.place == nullptr || slot.place->item != item)
            continue;
        // Drops the place's pending flights and clears their arrival calls, so no flight later
        // reaches a deleted place.
        std::erase_if(pendingFlights, [&slot](const auto& entry) {
            if (entry.second != slot.place)
                return false;
            entry.first->arrivalCall = {};
            return true;
        });
        delete slot.place;
        slot.place = nullptr;
        // Marks the gaps for CompactSlots at the next rest at phase 1.
        dirty = true;
    }
    // Ends a highlight of the removed item at once, without StopHighlight, since its place is
    // gone.
    if (highlightedItem == item) {
        highlightedItem = nullptr;
        highlightTime = 0.0f;
    }
}

bool QstPoolData::HasItem(const QstItem* item) const
{
    return item != nullptr && FindPlace(item) != nullptr;
}

void QstPoolData::RefreshItem(QstItem* item)
{
    QstPoolPlace* place = item != nullptr ? FindPlace(item) : nullptr;
    if (place != nullptr && place->image != nullptr)
        place->image->SetState(std::string(), true);
}

void QstPoolData::Highlight(QstItem* item)
{
    QstPoolPlace* place = item != nullptr ? FindPlace(item) : nullptr;
    if (place == nullptr)
        return;
    // The earlier highlight is stopped first, and the timer restarts at kHighlightSeconds.
    if (QstPoolPlace* previous = FindPlace(highlightedItem); previous != nullptr)
        previous->StopHighlight();
    highlightedItem = item;
    place->StartHighlight();
    highlightTime = kHighlightSeconds;
}

void QstPoolData::PreloadItems()
{
    for (const QstPoolSlot& slot : slots) {
        if (slot.place == nullptr || slot.place->item == nullptr)
            continue;
        // Loads every state's layers, not only the one shown.
        for (const auto& [stateName, state] : slot.place->item->states)
            for (QstFieldItemLayer* itemLayer : state->layers)
                itemLayer->layer->data->EnsureLoaded();
    }
}

std::string QstPoolData::Save() const
{
    // Writes one PoolPlace per held place, in slot order.
    TiXmlDocument document;
    TiXmlElement* root = nullptr;
    for (const QstPoolSlot& slot : slots) {
        if (slot.place == nullptr || slot.place->item == nullptr)
            continue;
        if (root == nullptr)
            root = static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement("Pool")));
        auto* element = new TiXmlElement("PoolPlace");
        element->SetAttribute("item", slot.place->item->reference.c_str());
        element->SetAttribute("item_state", StateNameOf(slot.place->image).c_str());
        root->LinkEndChild(element);
    }
    // An empty pool gives an empty string instead of an empty Pool element, and Load skips empty
    // text.
    if (root == nullptr)
        return std::string();
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

void QstPoolData::Load(const std::string& text)
{
    // Overly nested text is rejected before parsing.
    if (text.empty() || XmlNestsDeeperThan(text.c_str(), kMaxXmlNesting))
        return;
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Pool");
    if (root == nullptr)
        return;
    for (TiXmlElement* node = root->FirstChildElement("PoolPlace"); node != nullptr;
         node = node->NextSiblingElement("PoolPlace")) {
        auto* place = new QstPoolPlace(this);
        // A place that fails to load is dropped; the others fill the first empty slot, or a new
        // slot when none is free.
        if (!place->Load(node)) {
            delete place;
            continue;
        }
        size_t slotIndex = 0;
        while (slotIndex < slots.size() && slots[slotIndex].place != nullptr)
            ++slotIndex;
        if (slotIndex == slots.size()) {
            slots.emplace_back();
            slots.back().layoutWidth = slotWidth;
            slots.back().layoutHeight = slotHeight;
        }
        PutPlace(slotIndex, place);
    }
}

const QstPoolSlot* QstPoolData::FindSlot(const QstItem* item) const
{
    if (item == nullptr)
        return nullptr;
    // Returns the first slot holding the item, in slot order.
    for (const QstPoolSlot& slot : slots)
        if (slot.place != nullptr && slot.place->item == item)
            return &slot;
    return nullptr;
}

QstPoolPlace* QstPoolData::FindPlace(const QstItem* item) const
{
    const QstPoolSlot* slot = FindSlot(item);
    return slot != nullptr ? slot->place : nullptr;
}

bool QstPoolData::HoldsPlace(const QstPoolPlace* place) const
{
    // Compares pointers only, so a place that RemoveItem deleted is no longer found.
    return std::any_of(slots.begin(), slots.end(), [place](const QstPoolSlot& slot) { return slot.place == place; });
}

QstTutorial* QstPoolData::GetTutorial() const
{
    return tutorialGetter();
}

} // namespace Tandry
