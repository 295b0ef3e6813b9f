// One location of the quest: a widget the game board shows, a level the scene
// controller creates, loads and saves, and the listener through which items,
// states and actions reach their scene. It reads its scene file
// "data\scenes\<name>.xml" and its picture folder, owns its fields, items,
// action data and running actions, and runs named action groups.
#pragma once

#include "game/profiles/LevelBase.h"
#include "game/quest/items/QstItemListener.h"
#include "game/quest/scene/QstExpansionPath.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/types/Color.h"
#include "widgets/BoundCall.h"
#include "widgets/Widget.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

class TiXmlElement;

namespace Tandry {

class AmbientSet;
class Avatar;
class WidgetManager;
struct HogRequest;
class QstAction;
class QstActionContext;
class QstActionData;
class QstDistortion;
class QstField;
class QstFieldLayer;
class QstItem;
class QstPoolData;
class QstTutorial;
struct QstHintTarget;
struct QstItemCandidate;

class QstScene : public Widget, public LevelBase, public QstItemListener {
public:
    explicit QstScene(const std::string& levelName);
    ~QstScene() override;

    // Reads the scene file and the picture folder; false after a reported
    // error. (LevelBase::Load, which returns nothing, is the controller's.)
    bool LoadSceneFile();
    // The scene file's reporter: a debugger line and a box naming the file
    // and, for an error on an element, the element's path. Always false.
    bool ReportXmlError(const std::string& message, const TiXmlElement* node);
    XmlReporter GetXmlReporter();

    // LevelBase: the scene file, then "main" opened as the base field
    // without frame (a scene without "main" has no drawn field).
    void Load() override;
    // [Scenes] <name>: the printed state, or an empty value over an old key
    // once the scene is back at its start.
    void SaveState() override;
    // A text that does not parse restores nothing; a field, item or group the
    // scene lacks is reported and ends the restore.
    void LoadState() override;
    // The printed state document; empty for a scene at its start.
    std::string SaveStateText();
    // Restores what SaveStateText wrote, from any text.
    void LoadStateText(const std::string& text);

    // Widget
    // The parent first, with the scene-wide key flag cleared during its call,
    // then the topmost drawn field unless a panel lies over it.
    void KeyDown(int key) override;
    // The scene takes the manager's focus at once.
    void AddedToManager(WidgetManager* widgetManager) override;

    // Registers every "OnUse" entry with its target state, which may belong
    // to another scene; a missing target item or state is reported and its
    // entry skipped.
    virtual void LinkItems();
    // Items' hints, then the fields' texts, after a language change.
    virtual void ReloadTexts();
    // Swaps a leftover layer object for another.
    virtual void ReplaceId(QstFieldLayer* oldLayer, QstFieldLayer* newLayer);

    // Puts the field on screen: as the base field, or as a popup over a dark
    // back. An unknown name is reported and answers null; a field already
    // drawn is reported and answered without stacking it again.
    QstField* OpenField(const std::string& fieldName, bool popup);
    // An unknown name is reported.
    void DisableFieldClose(const std::string& fieldName);
    // The topmost drawn field closes, forced; nothing while at most one is drawn.
    void CloseTopField();
    // The group of that name in every field that has one.
    void ShowVisibleGroup(const std::string& groupName, bool show, bool immediately);
    // The drawn fields, bottom first.
    const std::vector<QstField*>& GetDrawnFields() const { return mDrawnFields; }
    // Null when no field is drawn.
    QstField* GetTopField() const { return mDrawnFields.empty() ? nullptr : mDrawnFields.back(); }
    // The topmost drawn field when nothing modal lies over it (a rules box,
    // the in-game menu, the diary): the one a key may act on. Null otherwise.
    QstField* GetKeyField() const;
    QstField* FindField(const std::string& fieldName);
    const std::map<std::string, QstField*>& GetFields() const { return mFields; }
    const std::vector<QstFieldLayer*>& GetLeftoverLayers() const { return mLeftoverLayers; }
    // The topmost drawn field's answer; false without one.
    bool OnPoolItemPicked(QstItem* item, const std::string& state);

    // Fields, running actions of every loaded scene, distortion, focus, the
    // layer clock, the developer's show-all key, redraw. A board steps the
    // running actions once per update of its own, through its scene: the
    // scene it fades out passes stepActions false.
    void UpdateScene(float dt, bool stepActions = true);
    void PrepareHints();
    // Every click and use target flashed with the hint effect, and the use
    // targets' places highlighted afresh; the pool's own highlight is left.
    void ShowAllHints();
    // Every 4 to 8 seconds, one target of at most 100 x 100 (or any use
    // target) flashed at random with the cluster's flash.
    void UpdateIdleSparkle(float dt);
    // What the player could do next from the top field: targets that open a
    // further field first (the last found first), then the direct ones in
    // the order found. None without a drawn field.
    void FindHintTargets(std::vector<QstHintTarget>& clickTargets, std::vector<QstHintTarget>& useTargets);
    // Whether the target is in the field named fieldName, or leads there
    // through fields it opens to something to do (or to a field that claims
    // hints). A field reached twice in one search answers false.
    bool IsHintReachable(const QstHintTarget& target, const std::string& fieldName,
                         const std::vector<QstHintTarget>& clickCandidates,
                         const std::vector<QstHintTarget>& useCandidates);
    // The hint button: the first click target, else the first use target
    // with its pool entry highlighted; else the "no more hints" bubble and
    // false.
    bool ShowHint();

    // A won hidden-object game: its win group runs for its owner, its items
    // (of this scene; other names are skipped) go into the pool in state
    // "pool" without flying unless it says not to, and the tutorial moves on.
    void ApplyHogWin(const HogRequest& request, QstPoolData* pool);

    void SetBookCall(const BoundCall<void()>& call) { mBookCall = call; }
    void NotifyBookRecord();
    // Adds the record to the current scene's cluster notebook.
    void AddBookRecord(const std::string& recordId);

    void LoadImages();
    void FreeImages();
    bool ImagesLoaded() const { return mImagesLoaded; }
    // The [Clusters] key of "res\game.ini" whose list holds this scene;
    // empty when none does.
    const std::string& GetClusterName();
    AmbientSet* GetAmbientSet() { return mAmbientSet; }
    void SetBackdropTag(std::intptr_t tag) { mBackdropTag = tag; }
    std::intptr_t GetBackdropTag() const { return mBackdropTag; }

    // QstItemListener
    bool AddActionsGroup(QstActionData* data) override;
    bool RenameItem(QstItem* item, const std::string& oldName, const std::string& newName) override;
    bool IsItemNameFree(const std::string& name) override;
    QstAction* RunActionsGroup(QstItem* owner, const std::string& name, bool keep, bool start) override;
    QstHintKind GetGroupHintKind(QstItem* owner, const std::string& name, std::string* target,
                                 std::string* sceneTarget) override;
    const std::string& GetSceneName() override;
    QstScene* GetScene() override;

    // Loads every "Item" child of element into the item map (mask empty for
    // the root). An item that fails, or whose name is taken ("Item \"<name>\"
    // already exists"), is deleted with the field layers it made, and the
    // load stops with false.
    bool LoadItems(XmlElement& element, QstScenePicture& picture, const std::string& mask);
    // Nothing for an empty text or before the bubble call is set; -1 seconds
    // asks for the bubble's own reading time.
    void ShowBubble(const std::wstring& text, float seconds);
    void SetBubbleCall(const BoundCall<void(const std::wstring&, float)>& call) { mBubbleCall = call; }
    // Null when the scene has none or it is over.
    QstTutorial* GetTutorial() { return mTutorial; }
    // Null when off.
    QstDistortion* GetDistortion() { return mDistortion; }
    // Owned; replaces (and deletes) the one before.
    void SetDistortion(QstDistortion* distortion);
    const std::map<std::string, QstItem*>& GetItems() const { return mItems; }

    // QstField::Show.
    virtual void ShowField(QstField* field);
    // QstField::OnClosed, then the field leaves the scene's children.
    virtual void OnFieldClosed(QstField* field);
    // Not owned; the game board lends the scene's pool and portrait.
    QstPoolData* GetPool() { return mPool; }
    void SetPool(QstPoolData* pool) { mPool = pool; }
    Avatar* GetPortrait() { return mPortrait; }
    void SetPortrait(Avatar* portrait) { mPortrait = portrait; }

    QstActionData* FindActionsGroup(const std::string& name);
    // Every registered action data by name.
    const std::map<std::string, QstActionData*>& GetActionsGroups() const { return mActionsGroups; }
    QstItem* FindItem(const std::string& name);
    // "scene:item" or a plain item name of scene; null for an empty reference.
    static QstItem* FindItemByPath(const std::string& reference, QstScene* scene);

    // The guard every expansion of an action name goes through.
    QstExpansionPath& GetExpansionPath() { return mExpansionPath; }
    const std::string& GetFilePath() const { return mFilePath; }
    const QstScenePicture& GetPicture() const { return mPicture; }
    QstActionContext* GetActionContext() { return mActionContext; }
    std::list<QstAction*>& GetRunningActions() { return mRunningActions; }
    const Color& GetSceneColor() const { return mColor; }
    // The game board's tint: it fades a scene in over the one before.
    void SetSceneColor(const Color& color) { mColor = color; }
    float GetSparkleCountdown() const { return mSparkleCountdown; }

protected:
    // What the scene reads from the root of its file once the file parsed
    // and the picture layers are known.
    virtual bool LoadRoot(XmlElement& root);
    // The field a "Field" element makes, not yet loaded and owned by the
    // scene: the mini-game of its "type", else a plain close-up.
    virtual QstField* CreateField(QstScenePicture& picture, XmlElement& element);

private:
    AmbientSet* mAmbientSet = nullptr;
    bool mImagesLoaded = false;
    std::string mFilePath;
    std::map<std::string, QstField*> mFields;
    // On screen, bottom first.
    std::vector<QstField*> mDrawnFields;
    std::map<std::string, QstItem*> mItems;
    std::map<std::string, QstActionData*> mActionsGroups;
    std::list<QstAction*> mRunningActions;
    QstActionContext* mActionContext = nullptr;
    QstPoolData* mPool = nullptr;
    Avatar* mPortrait = nullptr;
    std::vector<QstFieldLayer*> mLeftoverLayers;
    QstScenePicture mPicture;
    std::string mClusterName;
    BoundCall<void(const std::wstring&, float)> mBubbleCall;
    BoundCall<void()> mBookCall;
    Color mColor = Color::White;
    // Handed unchanged to every backdrop the scene makes.
    std::intptr_t mBackdropTag = 0;
    float mSparkleCountdown = 0.0f;
    QstDistortion* mDistortion = nullptr;
    QstTutorial* mTutorial = nullptr;
    // The one debug line of a scene no cluster lists.
    bool mClusterMissLogged = false;

    // 4 to 8 seconds at random: the wait before the next idle sparkle.
    static float NextSparkleDelay();
    void EnableTopFieldOnly();
    // One candidate per pool slot that holds a place; none without a pool.
    std::vector<QstItemCandidate> CollectItemCandidates();
    bool IsHintReachableFrom(const QstHintTarget& target, const std::string& fieldName,
                             const std::vector<QstHintTarget>& clickCandidates,
                             const std::vector<QstHintTarget>& useCandidates, std::set<std::string>& visited);
    bool LoadFields(XmlElement& root);
    void LoadTutorial(XmlElement& root);
    void LinkItemUses(QstItem& item);
    // Every drawn field above the bottom one leaves the screen at once.
    void CloseUpperFieldsAtOnce();

    // Data whose name was taken when it was handed over: never found by name,
    // still pointed to by its parent's entry, deleted with the scene.
    std::vector<QstActionData*> mRefusedActions;
    QstExpansionPath mExpansionPath;
};

} // namespace Tandry
