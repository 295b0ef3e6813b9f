// A close-up field of a scene: a widget that shows one region of the scene
// picture with the layers of its mask and of its items, and routes the mouse
// to them (hover, cursor shape, clicks, drops of the item in hand). It pops
// in from a grey, transparent picture and out again, draws a frame with a
// close and a skip button around its content, labels the exits to other
// scenes, keeps named groups of layers shown or hidden together, and saves
// their visibility in the player's profile. Mini-games derive from it and
// override its hooks.
#pragma once

#include "game/quest/field/QstExitLabelList.h"
#include "graphics/types/Rect.h"
#include "particles/ParticlesOwner.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

#include <list>
#include <map>
#include <string>
#include <vector>

namespace Tandry {

class DarkBack;
class MemoryImage;
class QstFieldButton;
class QstFieldItemLayer;
class QstFieldLayer;
class QstItem;
class QstScene;
class XmlElement;
struct QstScenePicture;
struct QstUseTarget;

// A named group of layers shown or hidden together.
struct QstVisibleGroup {
    bool visible = true;
    std::string name;
    // Layers whose data answers IsNamed(name, mask) belong to the group.
    std::string mask;
    // Not owned; filled by LinkVisibleGroups.
    std::vector<QstFieldLayer*> layers;
};

class QstField : public Widget, public ButtonListener, public ParticlesOwner {
public:
    static constexpr int kNoButton = -1;
    // The portrait's expressions after a move: something reacted; nothing
    // happened, or a drop was refused; an item was used.
    static constexpr int kReactionHappy = 1;
    static constexpr int kReactionMad = 2;
    static constexpr int kReactionSurprised = 3;

    // The picture is valid only while the scene loads. The frame layout is
    // the shared "data/gui/ramka/"; without it the field has no furniture.
    QstField(QstScene* owningScene, QstScenePicture* loadingPicture);
    // Detaches its particle widgets first, so that none reaches the field
    // once it is gone.
    ~QstField() override;

    // Both button captions again.
    virtual void ReloadTexts();
    // A "Field" element: name, mask, its items into the scene, its groups.
    virtual bool Load(XmlElement& element, QstScenePicture& pictureLayers);
    // Takes the records of the mask: unused ones become plain layers, the
    // item layers attached to the others are taken over; then by depth.
    virtual void LinkLayers(QstScenePicture& pictureLayers);
    virtual bool SaveState(XmlElement& element);
    // False, with the groups before it restored, at the first bad group.
    virtual bool LoadState(XmlElement& element);
    // Loads the layers and, the first time, lays the field out around them.
    virtual void LoadImages();
    virtual void FreeImages();
    // Fade, closing, layers, buttons and exit labels.
    virtual void UpdateField(float dt);
    virtual void Show();
    // The closing fade has ended; the scene removes the field next.
    virtual void OnClosed();
    // True makes the mouse treat the item layer as not hovered.
    virtual bool FilterItemLayer(int x, int y, QstFieldItemLayer* layer, int* cursorKind);
    // True consumes a click (layer null: a click on no layer) before the
    // item's own handling.
    virtual bool OnItemLayerClick(int x, int y, QstFieldItemLayer* layer);
    virtual bool CanTakePoolItem(QstItem* item, const std::string& state);
    // The item and state under the hovered layer.
    virtual bool GetDropTarget(int x, int y, const std::string& itemReference, const std::string& state,
                               std::string* targetItem, std::string* targetState);
    virtual bool AllowsClick(int x, int y);
    // True stops the hint search at this field.
    virtual bool ClaimsHint();
    // Whether a click on no item tells the player that nothing happened. A
    // game's board answers false: its empty spots are the game's own, and
    // the game judges the move itself.
    virtual bool EmptyClickDoesNothing() const;
    // Inside the content, off the buttons' visible pixels.
    virtual void OnFieldMouseMove(int x, int y);
    virtual void OnFieldClick(int x, int y, int button, int clicks);
    virtual void MouseLeaveHook();

    // Widget
    void Draw(Graphics* g) override;
    // Frame, buttons and exit labels over the children.
    void DrawOverlay(Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void KeyDown(int key) override;
    void MouseMove(int mouseX, int mouseY) override;
    // Every mouse button acts alike.
    void MouseDown(int mouseX, int mouseY, int button, int clicks) override;
    void MouseUp(int mouseX, int mouseY, int button, int clicks) override;
    void MouseDrag(int mouseX, int mouseY) override;
    void MouseLeave() override;

    // ButtonListener: the close button (325) closes; the rest is ignored.
    void OnButtonClick(int id, int clicks) override;
    void OnButtonDown(int id, int clicks) override;

    // ParticlesOwner
    Color SceneColor() const override;
    float FadeLevel() const override { return fade; }
    std::list<ParticlesWidget*>& ParticleWidgets() override { return particleWidgets; }

    bool LoadVisibleGroup(XmlElement& element);
    void LinkVisibleGroups();
    // Unless forced, a tutorial may keep the field open.
    void Close(bool forced);
    // Forced, with its dark back gone and the end of the closing fade run now.
    void CloseAtOnce();
    void OnBackClicked();
    void DisableClose();
    // Reaches the first group loaded under that name; nothing for other names.
    void ShowVisibleGroup(const std::string& groupName, bool visible, bool immediately);
    // The topmost layer hit at the point or 2 pixels beside it.
    QstFieldLayer* FindLayerAt(int x, int y);
    // Whether one of the targets is an item of this scene in the named state
    // with a shown, enabled layer in this field.
    bool ShowsUseTarget(const std::vector<QstUseTarget>& targets);
    // The layers' bounds in the field's coordinates.
    Rect ContentRect() const;
    void SetDarkBack(DarkBack* back) { darkBack = back; }
    void LayoutButtons();
    bool UpdateButtonHover(int x, int y);
    bool IsOverButton(int x, int y);
    // Every exit state of the layers once, with its language key.
    void CollectExits(std::vector<QstExitLabelList::Exit>& exits);

    // Owned, in drawing order.
    std::vector<QstFieldLayer*> layers;
    QstFieldLayer* hoveredLayer = nullptr;
    int cursorKind = 0;
    std::string name;
    std::string mask;
    QstScenePicture* picture = nullptr;
    // Equal names keep their loading order.
    std::multimap<std::string, QstVisibleGroup> visibleGroups;
    bool laidOut = false;
    float fade = 0.0f;
    float fadeTarget = 1.0f;
    // Owned by the frame layout.
    MemoryImage* frameImage = nullptr;
    int hoveredButton = kNoButton;
    int pressedButton = kNoButton;
    int topInset = 0;
    int bottomInset = 0;
    // Hint flashes; each keeps the field as its owner.
    std::list<ParticlesWidget*> particleWidgets;
    QstScene* scene = nullptr;
    // [0] close, [1] skip; owned.
    std::vector<QstFieldButton*> buttons;
    bool closeEnabled = true;
    bool skipShown = false;
    bool frameDrawn = true;
    // Owned by the scene's widget tree.
    DarkBack* darkBack = nullptr;
    bool closed = false;
    QstExitLabelList exitLabels;
    bool closeHidden = false;

private:
    // Whether the close button shows: the field can be closed, and no
    // tutorial step holds it open (its Close would do nothing).
    bool CloseButtonShown();
    // The end of the closing fade: closed, the scene told, the flashes ended.
    void FinishClosing();
    // Stores the kind and sets the cursor when it changed.
    void SetCursorKind(int kind);
    void DropHeldItem(int x, int y);
    void LeaveHoveredLayer();

protected:
    // The scene portrait's reaction, when there is a portrait.
    void SetReaction(int reaction);
    // The pop-in effect, unit scale and the scene's colour, as the field's
    // drawing starts; games that draw beneath the layers start so too.
    void DrawPrepare(Graphics* g) const;
};

} // namespace Tandry
