// One picture of a hidden-object level: the painted scene whose elements the
// player searches, with its items-to-find panel. It loads its elements from
// "layers.ini" and "pic.ini" of its folder under "data/hog/", chooses the
// items to find, answers hints and clicks, notices when everything is found,
// and keeps its progress in the profile section "<level>_<picture>". The
// level owns its pictures; the board shows the current one.
#pragma once

#include "game/animation/FloatTransformerListener.h"
#include "game/hog/TMessenger.h"
#include "game/hog/TNotepad.h"
#include "graphics/types/Rect.h"
#include "widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tandry {

class TLevel;
class TPaintElement;

class TPicture : public Widget, public TMessenger, public FloatTransformerListener {
public:
    // Loads the elements (their images at once, or queued for the board's
    // loading tasks), rewrites pic.ini when it lacks a findable element's
    // line or holds a stray key (unless the file written would not read
    // back as the same document: then it stays), reads the area of [Game]
    // "Picture" and subscribes to the hint request. A name that names no
    // folder (empty, ".", "..", or holding "\\", "/" or ":") gives an empty
    // picture.
    TPicture(std::string pictureName, TLevel* owner, bool loadImagesNow = false);
    ~TPicture() override;

    void OnMessage(int code, TMessenger* sender, MessageParam* param) override;

    // Chooses the items to find: the hog item's record first, then the
    // items found least often so far; fills the panel and the element list.
    void BuildItemList();
    // Adds the item once, keeping the chosen items sorted by depth.
    void AddChosenItem(TPaintElement* item);
    // Marks the picture started and tells the bus.
    void Start();
    // Code 38, then 39 with the first listed element of the hint's record.
    void ShowHint();
    // Every listed element of that item text becomes findable.
    void ActivateItem(const std::wstring& itemText);
    // Sends 48 once, when the panel has no open record left.
    bool CheckComplete();
    // One more full find of the item in "ispy_<picture>_used".
    void CountItemUse(const std::wstring& itemText);
    // The language, the element list (CurrListEntry) and the panel into the
    // profile section "<levelName>_<name>"; the file is not written.
    void SaveState(const std::string& levelName);
    // Restores the state saved in the current language, then erases it.
    void LoadState(const std::string& levelName);
    // Removes the profile section "<levelName>_<name>".
    void EraseSavedState(const std::string& levelName);

    // The element under the point (board coordinates), tried at the point
    // and 2 pixels around it, topmost first; an active element before an
    // inactive one; null when nothing is hit.
    TPaintElement* FindElementAt(int clickX, int clickY) const;
    // Moves a listed element to the taken list and starts its 2-second
    // taken animation (id 0) on the process list.
    void TakeElement(TPaintElement* element);
    // The elements at the picture's place (not clipped to it), the taken
    // ones on their flight out, then the panel.
    void Draw(Graphics* g) override;
    // The destination pixels (absolute) that Draw replaces before anything
    // reads them: those its first drawn element replaces (ReplacedArea).
    Rect ReplacedArea(const Graphics& g);

    const std::string& GetName() const { return mName; }
    TLevel* GetLevel() const { return mLevel; }
    const std::string& GetHogItem() const { return mHogItem; }
    // The level's hog item, copied when the level starts.
    void SetHogItem(const std::string& hogItem) { mHogItem = hogItem; }
    // The number of records to choose.
    int GetItemsToFindCount() const { return mItemsToFindCount; }
    void SetItemsToFindCount(int count) { mItemsToFindCount = count; }
    // The elements BuildItemList asked for, in the order they got their
    // texts; the level draws its extra chosen items among them.
    std::vector<TPaintElement*>& GetItemsToFind() { return mItemsToFind; }
    const std::vector<TPaintElement*>& GetChosenItems() const { return mChosenItems; }
    TNotepad& GetNotepad() { return mNotepad; }
    const std::vector<std::unique_ptr<TPaintElement>>& GetScenery() const { return mScenery; }
    const std::vector<std::unique_ptr<TPaintElement>>& GetFindables() const { return mFindables; }
    // Drawn in order and clicked from the end.
    const std::vector<TPaintElement*>& GetElements() const { return mElements; }
    const std::vector<TPaintElement*>& GetTaken() const { return mTaken; }
    const Rect& GetArea() const { return mArea; }
    bool IsComplete() const { return mComplete; }
    bool IsStarted() const { return mStarted; }
    void SetStarted(bool started) { mStarted = started; }

private:
    void Load(bool loadImagesNow);
    TPaintElement* FindFindable(const std::string& elementName) const;

    std::string mName;
    TLevel* mLevel;
    std::vector<std::unique_ptr<TPaintElement>> mScenery;
    std::vector<std::unique_ptr<TPaintElement>> mFindables;
    int mItemsToFindCount = 100;
    std::string mHogItem;
    std::vector<TPaintElement*> mElements;
    std::vector<TPaintElement*> mTaken;
    bool mComplete = false;
    bool mStarted = false;
    Rect mArea;
    TNotepad mNotepad;
    std::vector<TPaintElement*> mItemsToFind;
    std::vector<TPaintElement*> mChosenItems;
    // The hidden element at the end of the element list: made once.
    std::unique_ptr<TPaintElement> mExtraHidden;
};

} // namespace Tandry
