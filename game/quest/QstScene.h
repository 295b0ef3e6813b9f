// One location of the quest: a widget the game board shows, a level the scene
// controller creates, loads and saves, and the listener through which items,
// states and actions reach their scene. It reads its scene file
// "data\scenes\<name>.xml" and its picture folder, owns its fields, items,
// action data and running actions, and runs named action groups.
#pragma once

#include "game/profiles/LevelBase.h"
#include "game/quest/QstExpansionPath.h"
#include "game/quest/QstItemListener.h"
#include "game/quest/QstScenePicture.h"
#include "game/quest/XmlElement.h"
#include "graphics/types/Color.h"
#include "widgets/BoundCall.h"
#include "widgets/Widget.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Tandry {

class AmbientSet;
class Avatar;
class QstAction;
class QstActionContext;
class QstActionData;
class QstDistortion;
class QstField;
class QstFieldLayer;
class QstItem;
class QstPoolData;
class QstTutorial;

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

    // LevelBase
    void SaveState() override;
    void LoadState() override;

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
    float GetSparkleCountdown() const { return mSparkleCountdown; }

protected:
    // What the scene reads from the root of its file once the file parsed
    // and the picture layers are known.
    virtual bool LoadRoot(XmlElement& root);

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

    // Data whose name was taken when it was handed over: never found by name,
    // still pointed to by its parent's entry, deleted with the scene.
    std::vector<QstActionData*> mRefusedActions;
    QstExpansionPath mExpansionPath;
};

} // namespace Tandry
