// The inventory pool of a quest scene: the bar at the bottom of the game
// screen that holds the items the player has collected. It lays out, slides,
// scrolls and magnifies its row of slots, draws the bar, takes an item into
// the hand on a click, puts items in (with a flight from the scene) and takes
// them out, and saves its content into the player's profile. It is not a
// widget: the game board's QstPoolWidget forwards drawing and mouse input,
// and the board updates it once a frame. Coordinates are from the bar's
// origin unless said otherwise.
#pragma once

#include "game/quest/pool/QstPoolSlot.h"
#include "widgets/BoundCall.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Tandry {

class Graphics;
class GuiLayout;
class Image;
class QstItem;
class QstPoolItemDrag;
class QstPoolItemExtBase;
class QstPoolItemFly;
class QstPoolPlace;
class QstPoolWidget;
class QstTutorial;

class QstPoolData {
public:
    using PictureReceiver = BoundCall<void(QstPoolItemExtBase*)>;

    static constexpr int kVisibleSlots = 5;
    static constexpr float kIdleDelay = 3.0f;
    static constexpr float kHighlightSeconds = 3.0f;

    // Empty and hidden, with the idle time expired.
    QstPoolData();
    QstPoolData(const QstPoolData&) = delete;
    QstPoolData& operator=(const QstPoolData&) = delete;
    // Deletes the places; releases the drag and detaches pending flights,
    // whose pictures stay with their overlays.
    virtual ~QstPoolData();
    static void Delete(QstPoolData* pool);

    virtual void Draw(Graphics* g);
    // No extra buttons are built, so nothing calls it.
    virtual void OnButtonClick(int button, int clicks);
    // True on a bar, low arrow or lower line pixel with alpha 0x15 or more.
    virtual bool HitTest(int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseLeave();
    // A click with an item in the hand drops it back; otherwise the item of
    // the slot under the point is taken, or while the bar is still moving
    // with its row in view, of the slot that stands there once it is up.
    virtual void MouseDown(int x, int y, int button, int clicks);
    virtual void MouseUp(int x, int y, int button, int clicks);

    // Reads the "inventory/..." entries of the layout (which must be set).
    void SetLayout();
    // The per-frame slide, scroll, highlight and row layout.
    void UpdatePool(float dt);
    // Whether the point lies in the slot or in its half of the gaps beside it.
    bool HitSlot(const QstPoolSlot& slot, float x, float y, const QstPoolSlot* previous,
                 const QstPoolSlot* next) const;
    // The first slot that passes HitSlot; null for none.
    QstPoolSlot* SlotAt(float x, float y);
    // The slot a click at the point takes: the one under it, else, while the
    // bar moves and its row already shows above the screen's foot, the one
    // under it once the bar is up. Null for none.
    QstPoolSlot* SlotToTake(float x, float y);
    // A picture keeps a 10-pixel margin in its slot and is never enlarged.
    static void FitItemScale(QstPoolPlace& place, float slotScale, float slotWidth, float slotHeight);

    // Puts an item in, or (with itself as the destination) changes the state
    // of an item already held. The flight starts at the fly-from item, else
    // at the fly-from point (when not null), else at the item itself.
    void AddItem(QstItem* item, const std::string& stateName, const std::string& actionName,
                 QstItem* destination, bool noFly, QstItem* flyFromItem, const float* flyFromPoint);
    // Every place holding the item goes; its slot stays, empty, until the
    // bar has fully hidden.
    void RemoveItem(QstItem* item);
    bool HasItem(const QstItem* item) const;
    // The item of the picture in the hand, or null.
    QstItem* GetDraggedItem() const;
    // The held item's place shows the item's current state.
    void RefreshItem(QstItem* item);
    // The close-up field ends a drag; one not dropped steps the tutorial back.
    void EndDrag(bool dropped);
    // The item's place glows and is scrolled to, with the bar up, for 3 s.
    // Nothing for an item the pool does not hold.
    void Highlight(QstItem* item);
    // Loads every state of every held item, so play never loads a picture.
    void PreloadItems();
    // The printed "Pool" document; empty for a pool without places.
    std::string Save() const;
    // Empty text does nothing; a "PoolPlace" naming no item is dropped.
    void Load(const std::string& text);

    // Takes the item into the hand: the drag picture goes to the newest
    // picture receiver.
    void StartDrag(QstItem* item);
    // The newest receiver is the one every new picture goes to.
    void AddPictureReceiver(QstPoolWidget* widget, const PictureReceiver& receiver);
    void RemovePictureReceiver(QstPoolWidget* widget);

    void SetLayoutData(GuiLayout* interfaceLayout) { layout = interfaceLayout; }
    // How far the bar moves down when hidden.
    void SetSlideDistance(int distance) { slideDistance = distance; }
    void SetPickUpCall(const BoundCall<bool(QstItem*, const std::string&)>& call) { pickUpCall = call; }
    void SetTooltipCall(const BoundCall<void(const std::wstring&, float)>& call) { tooltipCall = call; }
    void SetTutorialGetter(const BoundCall<QstTutorial*()>& call) { tutorialGetter = call; }

    const std::vector<QstPoolSlot>& GetSlots() const { return slots; }
    // The slot holding the item; null for none.
    const QstPoolSlot* FindSlot(const QstItem* item) const;
    QstPoolItemDrag* GetDrag() const { return drag; }
    // The screen position of the bar.
    int GetOriginX() const { return originX; }
    int GetOriginY() const { return originY; }
    int GetBarWidth() const { return barWidth; }
    int GetDropHeight() const { return dropHeight; }
    // How far the bar is moved down now.
    float GetSlide() const;
    float GetHidePhase() const { return hidePhase; }
    float GetScroll() const { return scroll; }
    float GetFarScale() const { return farScale; }
    float GetNearScale() const { return nearScale; }
    int GetGap() const { return gap; }
    int GetSlotWidth() const { return slotWidth; }
    int GetStripWidth() const { return stripWidth; }
    bool IsMouseOver() const { return mouseOver; }
    QstItem* GetHighlightedItem() const { return highlightedItem; }
    float GetHighlightTime() const { return highlightTime; }

    // Set by a mini-game while the bar must stay down: hidden, no tooltips.
    bool suppressed = false;

private:
    GuiLayout* layout = nullptr;
    QstPoolItemDrag* drag = nullptr;
    // A drag no receiver took: the pool deletes it on release.
    bool ownsDrag = false;
    Image* barImage = nullptr;
    int slideDistance = 100;
    float hidePhase = 1.0f;
    float slideVelocity = 0.0f;
    float idleTime = kIdleDelay;
    float idleDelay = kIdleDelay;
    Image* lowArrowImage = nullptr;
    int lowArrowX = 0;
    int lowArrowY = 0;
    Image* lowerLineImage = nullptr;
    int lowerLineX = 0;
    int lowerLineY = 0;
    Image* frameImage = nullptr;
    int frameX = 0;
    int frameY = 0;
    Image* slotImage = nullptr;
    int firstSlotX = 0;
    int firstSlotY = 0;
    int slotWidth = 0;
    int slotHeight = 0;
    int gap = 0;
    int stripLeft = 0;
    int stripTop = 0;
    int stripWidth = 0;
    int stripHeight = 0;
    float hoverScale = 1.0f;
    float farScale = 1.0f;
    float nearScale = 1.0f;
    std::vector<QstPoolSlot> slots;
    float scroll = 0.0f;
    BoundCall<bool(QstItem*, const std::string&)> pickUpCall;
    int originX = 0;
    int originY = 0;
    int barWidth = 0;
    int dropHeight = 0;
    bool mouseOver = false;
    bool dirty = false;
    QstItem* highlightedItem = nullptr;
    float highlightTime = 0.0f;
    // In the order they registered; the last takes every new picture.
    std::vector<std::pair<QstPoolWidget*, PictureReceiver>> pictureReceivers;
    BoundCall<void(const std::wstring&, float)> tooltipCall;
    BoundCall<QstTutorial*()> tutorialGetter;
    // Flights on their way, with the place each brings.
    std::vector<std::pair<QstPoolItemFly*, QstPoolPlace*>> pendingFlights;

    QstTutorial* GetTutorial() const;
    // False when no receiver took the picture.
    bool HandOver(QstPoolItemExtBase* picture);
    void ReleaseDrag();
    void OnDragGone(QstPoolItemDrag* gone);
    void OnFlightArrived(QstPoolItemFly* flight);
    void StartFlight(QstItem* item, const std::string& stateName, const std::string& actionName,
                     QstItem* flyFromItem, const float* flyFromPoint, size_t slotIndex, QstPoolPlace* place);
    void PutPlace(size_t slotIndex, QstPoolPlace* place);
    void UpdateSlide(float dt, float mx, float my);
    void CompactSlots();
    float ScrollTarget(float mx) const;
    void UpdateHighlight(float dt);
    void LayOutRow(float dt, float mx, float my);
    QstPoolPlace* FindPlace(const QstItem* item) const;
    bool HoldsPlace(const QstPoolPlace* place) const;
};

// The updates of all pools, which pace the developer's keypad shortcut.
int& QstPoolUpdateCount();
void ResetQstPoolUpdateCount();

} // namespace Tandry
