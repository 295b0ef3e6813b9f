/*
 * Loads a hidden-object picture from "data/hog/<name>/" into scenery and findable elements, and
 * rewrites pic.ini when its findable lines do not match the layer keys. BuildItemList picks the
 * findables to ask for, preferring item texts the profile has counted least, and records them in
 * the notepad; SaveState and LoadState keep that choice in the profile for each level. mElements
 * is the depth-sorted draw and click list: later entries are drawn over earlier ones and are
 * probed first by FindElementAt. TakeElement moves an element into mTaken and starts a line
 * animator whose values Draw uses to fly it out. Hint requests are served only after Start.
 */
#include "game/hog/TPicture.h"

#include "game/animation/FloatTrLine.h"
#include "game/animation/ProcessList.h"
#include "game/app/GameApp.h"
#include "game/hog/CurrListEntry.h"
#include "game/hog/HogMessageCodes.h"
#include "game/hog/MessageParam.h"
#include "game/hog/PickHintTarget.h"
#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TakenFlight.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "game/profiles/ProfileManager.h"
#include "platform/debug/DebugOutput.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/IniFile.h"
#include "resources/ini/LangTable.h"
#include "resources/pak/FileUtils.h"
#include "util/RandomGenerator.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace Tandry {

namespace {

constexpr char kHogFolder[] = "data/hog/";
constexpr char kTrashPrefix[] = "trash/";
// The prefix length without its terminating null, so compare() and the name split skip exactly the
// six characters of "trash/".
constexpr size_t kTrashPrefixLength = sizeof kTrashPrefix - 1;
// FindElementAt probes this many pixels around a click in each direction, so a click just beside a
// thin object still finds it.
constexpr int kProbeReach = 2;
constexpr float kTakenSeconds = 2.0f;

// A name that could lead the reads and the rewrite out of "data/hog/".
bool NamesAFolder(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

// The keys of the section named exactly so (the documents are lower case,
// so a name with capitals finds none).
std::vector<std::string> KeysOfSection(const IniFile& file, const std::string& section)
{
    std::vector<std::string> keys;
    for (const IniSection& candidate : file.GetSections()) {
        if (candidate.GetName() != section)
            continue;
        for (const IniKey& key : candidate.GetKeys())
            keys.push_back(key.GetName());
        // Only the first section of that name is read; a later section with the same name is
        // ignored.
        break;
    }
    return keys;
}

// True when one string starts with the other: "trash/cup" and "trash/cup/1" agree over 9
// characters, while "trash/cap" and "trash/cup/1" do not.
bool AgreeOverShorter(const std::string& a, const std::string& b)
{
    const size_t length = std::min(a.size(), b.size());
    return a.compare(0, length, b, 0, length) == 0;
}

// The key up to the first "/" after any "trash/" prefix: "trash/cup/2" gives "trash/cup" (the
// search starts at 6 and finds the slash at 9), "tree/1" gives "tree", and "lamp" stays "lamp".
// Keys that differ only after that slash are frames of one element.
std::string ElementNameOfKey(const std::string& key)
{
    const size_t from = key.compare(0, kTrashPrefixLength, kTrashPrefix) == 0 ? kTrashPrefixLength : 0;
    const size_t slash = key.find('/', from);
    return slash == std::string::npos ? key : key.substr(0, slash);
}

void SortByDepth(std::vector<TPaintElement*>& elements)
{
    // A stable sort, so elements of equal depth keep their layer-key or list order.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const TPaintElement* a, const TPaintElement* b) { return a->depth < b->depth; });
}

void SortByDepth(std::vector<std::unique_ptr<TPaintElement>>& elements)
{
    std::stable_sort(elements.begin(), elements.end(),
                     [](const std::unique_ptr<TPaintElement>& a, const std::unique_ptr<TPaintElement>& b) {
                         return a->depth < b->depth;
                     });
}

std::string Formatted(const char* format, double value)
{
    // Output longer than the buffer is cut off by snprintf; a value such as 1.5 with "%.2f" gives
    // "1.50".
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string PicLine(const TPaintElement& element)
{
    // The value of a findable's pic.ini line: item names joined by "/", then period, kind and
    // pause; itemNames {"cup","mug"}, period 1, kind 2 and pause 0.5 give "cup/mug,1.00,2,0.50".
    std::string names;
    for (const std::string& itemName : element.itemNames)
        names += (names.empty() ? "" : "/") + itemName;
    return names + "," + Formatted("%.2f", element.period) + "," + std::to_string(element.kind) + "," +
           Formatted("%.2f", element.pause);
}

// The text SaveTo writes reads back as the same document. A section name
// holding "]" does not: written as "[fz]]" it reads back as "fz", and its
// lines would join that section, the picture's own among them.
bool ReadsBackTheSame(const IniFile& file)
{
    const std::string text = file.FormatText();
    IniFile reread;
    reread.LoadText(text);
    return reread.FormatText() == text;
}

std::wstring ItemText(const std::string& itemName)
{
    return GetLangString(itemName, GetLangTable(), L"Keys");
}

std::string CurrentLanguage()
{
    // Empty when there is no app; SaveState stores this value and LoadState restores only when it
    // matches, so a list saved in one language is not restored under another.
    return gGameApp != nullptr ? gGameApp->GetLanguage() : std::string();
}

std::string UsedSection(const std::string& pictureName)
{
    // The profile section in which CountItemUse keeps, for this picture, how often each item text
    // (hex-encoded as the key) has been asked for.
    return "ispy_" + pictureName + "_used";
}

} // namespace

TPicture::TPicture(std::string pictureName, TLevel* owner, bool loadImagesNow)
    : mName(std::move(pictureName))
    , mLevel(owner)
{
    // With a name that fails the check nothing is loaded, and the picture has no scenery or
    // findables.
    if (NamesAFolder(mName))
        Load(loadImagesNow);
    // The setting holds two corners in the rect's four fields; they are normalised, so corners
    // (100, 50) and (20, 300) give Rect(20, 50, 80, 250).
    const IniRect corners = GetGameSettingRect("Picture", "Game", IniRect());
    const int x1 = corners.x;
    const int y1 = corners.y;
    const int x2 = corners.width;
    const int y2 = corners.height;
    const auto span = [](int a, int b) {
        // The difference is taken in long long and capped at INT_MAX, so extreme corners cannot
        // overflow int.
        const long long d = std::llabs(static_cast<long long>(a) - b);
        return d > INT_MAX ? INT_MAX : static_cast<int>(d);
    };
    mArea = Rect(std::min(x1, x2), std::min(y1, y2), span(x1, x2), span(y1, y2));
    Subscribe(this, kHogHintRequested);
}

TPicture::~TPicture() = default;

void TPicture::Load(bool loadImagesNow)
{
    const std::string folder = kHogFolder + mName + "/";
    IniFile layers;
    IniFile pic;
    layers.Load(folder + "layers.ini");
    pic.Load(folder + "pic.ini");
    const std::vector<std::string> layerKeys = KeysOfSection(layers, mName);
    std::vector<std::string> picKeys = KeysOfSection(pic, mName);

    bool rewrite = false;
    // Pic keys that agree with no layer key over the shorter length are dropped from the list and
    // force a rewrite; "trash/cup" survives next to layer key "trash/cup/1", while "trash/vase"
    // with no such layer key goes.
    std::erase_if(picKeys, [&](const std::string& picKey) {
        const bool stray = std::none_of(layerKeys.begin(), layerKeys.end(), [&](const std::string& layerKey) {
            return AgreeOverShorter(picKey, layerKey);
        });
        rewrite = rewrite || stray;
        return stray;
    });

    // The layers document is addressed by the picture's own name, the pic document by its
    // lower-case form, both here and in the rewrite.
    const std::string section = LowerCaseCopy(mName);
    layers.UseSection(mName);
    pic.UseSection(section);
    for (const std::string& key : layerKeys) {
        const std::string elementName = ElementNameOfKey(key);
        // Layer keys under "trash/" become findables and all other keys scenery; the first key of
        // an element name builds the element, and later keys with the same name reuse it.
        const bool findable = key.compare(0, kTrashPrefixLength, kTrashPrefix) == 0;
        auto& elements = findable ? mFindables : mScenery;
        const auto present = std::find_if(elements.begin(), elements.end(), [&](const auto& element) {
            return element->name == elementName;
        });
        const TPaintElement* element = present != elements.end() ? present->get() : nullptr;
        if (element == nullptr) {
            element = elements.emplace_back(
                std::make_unique<TPaintElement>(elementName, folder, layers, pic, loadImagesNow)).get();
            // The element's reads moved the documents' cursors, not their sections.
            layers.UseSection(mName);
            pic.UseSection(section);
        }
        // A findable with no surviving pic.ini line under its PicKey also forces a rewrite, so
        // that each findable gets a line.
        if (findable && std::find(picKeys.begin(), picKeys.end(), element->PicKey()) == picKeys.end())
            rewrite = true;
    }

    if (rewrite) {
        // Each findable's line is set from the values the element now holds; other lines already
        // in the section are left in place.
        IniSection& lines = pic.SelectSection(section);
        for (const std::unique_ptr<TPaintElement>& element : mFindables)
            lines.SetKey(element->PicKey(), PicLine(*element));
        // A failed write leaves the old file as it was; the picture plays on.
        // So does a file the write would change for the next load.
        if (ReadsBackTheSame(pic))
            pic.SaveTo(folder + "pic.ini");
        else
            Platform::OutputDebugText("Hidden-object picture \"" + mName +
                                      "\": pic.ini left as it is; written again it would not read back the same\n");
    }
    pic.SetModified(false);
    layers.SetModified(false);

    // The element lists are sorted by depth here so that BuildItemList and LoadState, which copy
    // from them, start from depth order.
    SortByDepth(mScenery);
    SortByDepth(mFindables);
}

void TPicture::OnMessage(int code, TMessenger* /*sender*/, MessageParam* /*param*/)
{
    if (code == kHogHintRequested && mStarted)
        ShowHint();
}

void TPicture::BuildItemList()
{
    // mElements restarts with the scenery; findables join it as their texts are chosen, and the
    // unchosen ones are added after.
    mElements.clear();
    for (const std::unique_ptr<TPaintElement>& element : mScenery)
        mElements.push_back(element.get());
    mTaken.clear();
    mItemsToFind.clear();
    mChosenItems.clear();
    // Texts of an earlier choice or a restored state would let an unasked
    // element answer a hint or a count.
    for (const std::unique_ptr<TPaintElement>& element : mFindables)
        element->itemText.clear();
    mNotepad.Attach(this);
    int wanted = mItemsToFindCount;

    // The texts each findable carries, and the findables of each text.
    std::map<const TPaintElement*, std::vector<std::wstring>> textsOf;
    std::map<std::wstring, std::vector<TPaintElement*>> candidates;
    // One findable may carry several item names, and one text may be carried by several findables,
    // each listed once; two findables both named "cup" give a single record with a count of 2.
    for (const std::unique_ptr<TPaintElement>& element : mFindables) {
        for (const std::string& itemName : element->itemNames) {
            const std::wstring text = ItemText(itemName);
            textsOf[element.get()].push_back(text);
            std::vector<TPaintElement*>& carriers = candidates[text];
            if (std::find(carriers.begin(), carriers.end(), element.get()) == carriers.end())
                carriers.push_back(element.get());
        }
    }

    // The hog item's text stays out of the usage draw; it is chosen first and costs one of the
    // wanted records when some findable carries it.
    const std::wstring hogText = mHogItem.empty() ? std::wstring() : ItemText(mHogItem);
    std::map<int, std::vector<std::wstring>> byUseCount;
    std::vector<std::wstring> entered;
    ProfileManager& profile = GetProfileManager();
    std::vector<std::string> usedKeys;
    profile.GetKeyNames(UsedSection(mName), usedKeys);
    // Texts are grouped by their profile use count, and texts never counted go into group 0. The
    // map is ordered, so begin() is the least-used group: counts {A: 3, B: 1} plus unused C give
    // {0: [C], 1: [B], 3: [A]}, and C is drawn first.
    for (const std::string& key : usedKeys) {
        const std::wstring text = HexToWideString(key);
        if (text == hogText)
            continue;
        byUseCount[profile.GetValue(UsedSection(mName), key).GetInt()].push_back(text);
        entered.push_back(text);
    }
    for (const auto& [text, carriers] : candidates) {
        if (text != hogText && std::find(entered.begin(), entered.end(), text) == entered.end())
            byUseCount[0].push_back(text);
    }

    std::vector<TPaintElement*> rest;
    for (const std::unique_ptr<TPaintElement>& element : mFindables)
        rest.push_back(element.get());

    // The record of a text: its carriers get the text and join the list, and
    // no other text they carry can be drawn any more.
    const auto choose = [&](const std::wstring& text) {
        // The carriers are copied because the loop below erases entries of candidates, the chosen
        // text's own entry among them.
        const std::vector<TPaintElement*> carriers = candidates[text];
        mNotepad.AddRecord(text, static_cast<int>(carriers.size()));
        for (TPaintElement* element : carriers) {
            element->itemText = text;
            mElements.push_back(element);
            mItemsToFind.push_back(element);
            // Taken out of the rest, so a chosen findable is not added to mElements a second time.
            std::erase(rest, element);
            for (const std::wstring& carried : textsOf[element])
                candidates.erase(carried);
        }
        candidates.erase(text);
    };

    if (!mHogItem.empty() && candidates.contains(hogText)) {
        --wanted;
        choose(hogText);
    }
    // The draw stops when wanted reaches zero or the groups run out, so fewer records than asked
    // come when too few texts remain.
    while (wanted != 0 && !byUseCount.empty()) {
        auto lowest = byUseCount.begin();
        std::vector<std::wstring>& group = lowest->second;
        // A random text is drawn from the least-used group and removed from it; when the group
        // empties, the next count's group becomes the lowest.
        const size_t index = static_cast<size_t>(CrtRand()) % group.size();
        const std::wstring text = group[index];
        group.erase(group.begin() + static_cast<std::ptrdiff_t>(index));
        if (group.empty())
            byUseCount.erase(lowest);
        // A text whose elements another record took, or that no element
        // carries, is dropped and another is drawn.
        if (!candidates.contains(text))
            continue;
        --wanted;
        choose(text);
    }
    mNotepad.ArrangeItems();

    // Unchosen findables are still drawn and clickable, but with the empty texts given them above.
    for (TPaintElement* element : rest)
        mElements.push_back(element);
    // The extra element is built once and reused on later rebuilds; being hidden, it is skipped by
    // Draw and ReplacedArea and is not clickable.
    if (mExtraHidden == nullptr) {
        mExtraHidden = std::make_unique<TPaintElement>();
        mExtraHidden->hidden = true;
    }
    mElements.push_back(mExtraHidden.get());

    // Everything starts inactive; ActivateItem turns on the elements of one text, and
    // FindElementAt prefers active hits over inactive ones.
    for (TPaintElement* element : mElements)
        element->SetInactive(true);
    mNotepad.ShowFirstRecords();
    for (TPaintElement* element : mElements)
        element->ResetToFirstFrame();
    SortByDepth(mElements);
    mComplete = false;
}

void TPicture::AddChosenItem(TPaintElement* item)
{
    // Null and already-listed items are ignored.
    if (item == nullptr || std::find(mChosenItems.begin(), mChosenItems.end(), item) != mChosenItems.end())
        return;
    // upper_bound inserts after items of equal depth, so the list stays depth-sorted and equal
    // depths keep the order they were added in.
    const auto at = std::upper_bound(mChosenItems.begin(), mChosenItems.end(), item,
                                     [](const TPaintElement* a, const TPaintElement* b) { return a->depth < b->depth; });
    mChosenItems.insert(at, item);
}

void TPicture::Start()
{
    // Set first, so that hint requests sent in answer to the start broadcast are already served.
    mStarted = true;
    MessageParam param(this);
    BroadcastMessage(this, kHogPictureStart, &param);
}

void TPicture::ShowHint()
{
    // The first element in depth order carrying the picked record's text gets the hint;
    // kHogHintShowing goes out before kHogShowHintOn, and no message is sent when nothing carries
    // the text.
    const TNotepad::TRecord* target = PickHintTarget(mNotepad);
    if (target == nullptr)
        return;
    for (TPaintElement* element : mElements) {
        if (element->itemText != target->itemText)
            continue;
        BroadcastCode(this, kHogHintShowing);
        MessageParam param(element);
        BroadcastMessage(this, kHogShowHintOn, &param);
        return;
    }
}

void TPicture::ActivateItem(const std::wstring& itemText)
{
    for (TPaintElement* element : mElements) {
        if (element->itemText == itemText)
            element->SetInactive(false);
    }
}

bool TPicture::CheckComplete()
{
    // The completion broadcast goes out once; BuildItemList clears mComplete for the next round.
    if (!mComplete && mNotepad.AllDone()) {
        mComplete = true;
        MessageParam param(this);
        BroadcastMessage(this, kHogPictureComplete, &param);
    }
    return mComplete;
}

void TPicture::CountItemUse(const std::wstring& itemText)
{
    ProfileManager& profile = GetProfileManager();
    const std::string section = UsedSection(mName);
    const std::string key = WideStringToHex(itemText);
    // A text's first use stores 1; later uses add one, and the count stays at INT_MAX once it gets
    // there.
    if (!profile.HasKey(section, key)) {
        profile.SetValue(section, key, "1");
        return;
    }
    const int used = profile.GetValue(section, key).GetInt();
    profile.SetValue(section, key, std::to_string(used < INT_MAX ? used + 1 : used));
}

void TPicture::SaveState(const std::string& levelName)
{
    ProfileManager& profile = GetProfileManager();
    const std::string section = levelName + "_" + mName;
    // The "<level>_<picture>" section is cleared first, so entries from an earlier save do not
    // remain.
    profile.RemoveSection(section);
    profile.SetValue(section, "lang", CurrentLanguage());
    std::string list;
    // Every element in draw order is saved with its name and text, scenery and the extra hidden
    // element included.
    for (const TPaintElement* element : mElements) {
        if (!list.empty())
            list += ',';
        list += CurrListEntry::Format(element->name, element->itemText);
    }
    profile.SetValue(section, "CurrList", list);
    mNotepad.SaveState(section);
}

void TPicture::LoadState(const std::string& levelName)
{
    ProfileManager& profile = GetProfileManager();
    const std::string section = levelName + "_" + mName;
    // Nothing is restored without a saved list or when the language has changed; the picture then
    // keeps its current list.
    if (!profile.HasKey(section, "CurrList") || profile.GetString(section, "lang") != CurrentLanguage())
        return;

    mElements.clear();
    for (const std::unique_ptr<TPaintElement>& element : mScenery)
        mElements.push_back(element.get());
    mTaken.clear();
    StringTokenizer entries = profile.GetListReader(section, "CurrList");
    std::string entry;
    while (entries.Next(entry)) {
        CurrListEntry parsed = CurrListEntry::Parse(entry);
        TPaintElement* element = FindFindable(parsed.name);
        // Names that match no findable (scenery, which is already listed) and names already
        // restored are skipped.
        if (element == nullptr || std::find(mElements.begin(), mElements.end(), element) != mElements.end())
            continue;
        mElements.push_back(element);
        if (parsed.itemText.has_value())
            element->itemText = std::move(*parsed.itemText);
    }
    SortByDepth(mElements);
    for (TPaintElement* element : mElements)
        element->SetInactive(true);
    mNotepad.LoadState(section);
    // The saved state is erased once it is read, so it is restored only once.
    EraseSavedState(levelName);
}

void TPicture::EraseSavedState(const std::string& levelName)
{
    GetProfileManager().RemoveSection(levelName + "_" + mName);
}

TPaintElement* TPicture::FindFindable(const std::string& elementName) const
{
    for (const std::unique_ptr<TPaintElement>& element : mFindables) {
        if (element->name == elementName)
            return element.get();
    }
    return nullptr;
}

TPaintElement* TPicture::FindElementAt(int clickX, int clickY) const
{
    // Click to picture coordinates; with the reach of 2, a click at picture point (10, 10) probes
    // (10, 10) and the eight points at (8..12, 8..12).
    const int px = clickX - mArea.x;
    const int py = clickY - mArea.y;
    const int r = kProbeReach;
    const Point probes[] = {{px, py},         {px, py - r},     {px, py + r},     {px - r, py},    {px + r, py},
                            {px - r, py - r}, {px - r, py + r}, {px + r, py - r}, {px + r, py + r}};
    TPaintElement* inactiveHit = nullptr;
    // Walks from the topmost element down. The first active hit wins; otherwise the lowest
    // inactive hit is returned, because each later inactive hit overwrites the earlier one.
    for (auto it = mElements.rbegin(); it != mElements.rend(); ++it) {
        TPaintElement* element = *it;
        if (!element->IsClickable())
            continue;
        if (!element->HitsAny(probes, std::size(probes)))
            continue;
        if (!element->inactive)
            return element;
        inactiveHit = element;
    }
    return inactiveHit;
}

void TPicture::TakeElement(TPaintElement* element)
{
    const auto listed = std::find(mElements.begin(), mElements.end(), element);
    // An element not in the draw list (taken already, or never listed) is left alone.
    if (listed == mElements.end())
        return;
    mElements.erase(listed);
    mTaken.push_back(element);
    // Animator id 0 runs from 0 to 1 over kTakenSeconds; with the element as listener, its
    // transformerValues[0] and transformerFinished[0] drive the flight in Draw.
    auto* animation = new FloatTrLine(0.0f, 1.0f, kTakenSeconds, 0);
    animation->AddListener(element);
    AddProcess(animation);
}

} // namespace Tandry

namespace Tandry {

Rect TPicture::ReplacedArea(const Graphics& g)
{
    // Only the first visible element with a sprite, the lowest in depth, is asked; it is painted
    // before all others, so what it replaces is what the picture replaces.
    for (TPaintElement* element : mElements) {
        if (!element->hidden && element->current != nullptr)
            return element->ReplacedArea(g, Point(mArea.x, mArea.y));
    }
    return Rect();
}

void TPicture::Draw(Graphics* g)
{
    const bool linearBlend = g->mLinearBlend;
    // Linear blending is turned off for the picture and the caller's setting is restored
    // afterwards; the clip rect is saved because element drawing may change it.
    g->SetLinearBlend(false);
    const Rect savedClip = g->mClipRect;
    const Point place(mArea.x, mArea.y);
    for (TPaintElement* element : mElements) {
        if (!element->hidden && element->current != nullptr)
            element->Draw(g, place, Color::White);
    }
    for (TPaintElement* element : mTaken) {
        // Taken elements are drawn over the rest until their animator finishes.
        if (element->current == nullptr || element->transformerFinished[0])
            continue;
        const float t = element->transformerValues[0];
        const MemoryImage* image = element->current->image;
        const TakenFlight flight = PlaceTakenElement(t, place, element->GetPosition(),
                                                     image != nullptr ? image->mWidth : 0,
                                                     image != nullptr ? image->mHeight : 0);
        element->scaleA = flight.scale;
        // The flight's alpha makes the colour other than opaque white, so this colour is used in
        // place of the element's own.
        element->Draw(g, flight.offset, Color(255, 255, 255, flight.alpha));
    }
    g->SetClipRect(savedClip);
    g->SetLinearBlend(linearBlend);
    // The notepad is drawn last, over the picture, after the clip and blend settings are restored.
    mNotepad.Draw(g);
}

} // namespace Tandry
