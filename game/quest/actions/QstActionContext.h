// What every action of a scene works with: its scene and the inventory pool
// the scene's items go to, and the operations the action kinds reach the
// pool, the fields and the movie board through. One per scene, owned by the
// scene.
#pragma once

#include <string>

namespace Tandry {

class QstActionDataCheckState;
class QstItem;
class QstPoolData;
class QstScene;

class QstActionContext {
public:
    explicit QstActionContext(QstScene* owningScene) : scene(owningScene) {}

    // "scene:item" names an item of another scene, a plain name one of this
    // scene; null when there is no such item.
    QstItem* FindItem(const std::string& name);
    // An empty reference is the owner, which may be null.
    QstItem* ResolveItem(QstItem* owner, const std::string& reference);
    // The pool the game board set; until then the controller's pool of the
    // scene's cluster.
    QstPoolData* GetPool();

    // Every condition's item is in its state; an item not found, or without
    // a state, counts as holding.
    bool IsSatisfied(const QstActionDataCheckState& data);
    // The item into the pool in newState. A non-empty destination reference
    // stands for the item itself, which keeps its place; flyFromPoint is
    // (x, y) or null. Nothing for an item not found.
    void AddToPool(QstItem* owner, const std::string& itemReference, const std::string& newState,
                   const std::string& actionName, const std::string& destinationReference, bool noFly,
                   const std::string& flyFromReference, const float* flyFromPoint);
    void RemoveFromPool(QstItem* owner, const std::string& itemReference);
    // The item's inventory picture shows its current state.
    void RefreshPoolItem(QstItem* owner, const std::string& itemReference);
    // "<scene>:<field>" names a field of that scene (loaded when needed), a
    // plain name one of this scene.
    void OpenPopupField(const std::string& fieldReference);
    void DisableFieldClose(const std::string& fieldReference);
    // The movie board, told to run the done group for the owner (found again
    // by its full reference) and go on to nextScene when the movie ends.
    void PlayMovie(const std::string& movieName, const std::string& ownerReference, const std::string& doneGroup,
                   const std::string& nextScene);
    // The game is between two boards, or has one held to show next.
    static bool BoardSwitchUnderWay();

    QstScene* scene = nullptr;
    QstPoolData* pool = nullptr;

private:
    // The scene a field reference names, with the reference cut to the
    // field; null for a scene that cannot be had.
    QstScene* FieldScene(std::string& reference);
};

} // namespace Tandry
