/*
 * Implements the items-to-find panel. Records come from AddRecord or from the profile through
 * LoadState; the first few are shown and their elements activated in the picture, then every
 * record is placed in shuffled columns of the panel area. CountDown lowers a shown record's count,
 * and when Draw meets a record at 0 it starts the strike animation, whose end starts the dimming,
 * whose end broadcasts the faded code that makes the panel run ShowFirstRecords again. Layout and
 * title settings are cached per run in ReadOnce values that ResetNotepadLines clears.
 */
#include "game/hog/TNotepad.h"

#include "game/animation/FloatTrLine.h"
#include "game/animation/ProcessList.h"
#include "game/app/GlobalResources.h"
#include "game/hog/HogMessageCodes.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/profiles/ProfileManager.h"
#include "resources/ini/GameIni.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Transform.h"
#include "graphics/image/Image.h"
#include "resources/ini/LangTable.h"
#include "resources/pak/FileUtils.h"
#include "util/CrtShuffle.h"
#include "util/ReadOnce.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace Tandry {

namespace {

constexpr char kNotepadKey[] = "Notepad";
constexpr char kGame[] = "Game";
// A colour written without alpha is opaque.
constexpr uint32_t kOpaque = 0xFF000000u;

ReadOnce<int> gNotepadLines;
ReadOnce<int> gNotepadTop;
ReadOnce<int> gItemsInColumn;
ReadOnce<std::wstring> gTitle;

constexpr float kStrikeSeconds = 0.5f;
constexpr float kFadeStep = 0.025f;
// Both animators run for kStrikeSeconds; the id tells the record's listener callbacks which one is
// reporting.
constexpr int kStrikeId = 1;
constexpr int kFadeId = 0;

// The five "|" parts of a language text; missing parts stay empty, and a
// "|" past the fifth belongs to the last part.
std::array<std::wstring, 5> FiveParts(const std::wstring& text)
{
    std::array<std::wstring, 5> parts;
    size_t part = 0;
    // For "key||s|s|w" the parts are "key", "", "s", "s", "w"; for "a|b|c|d|e|f" the last part is
    // "e|f".
    for (const wchar_t c : text) {
        if (c == L'|' && part + 1 < parts.size())
            ++part;
        else
            parts[part] += c;
    }
    return parts;
}

// The number word's ending for the item's gender letter; any other letter
// takes the first.
size_t GenderEnding(const std::wstring& letter)
{
    if (letter == L"w")
        return 2;
    if (letter == L"o")
        return 3;
    if (letter == L"n")
        return 4;
    return 1;
}

// The row offset of the panel: the second value of "NotepadLines".
int NotepadTop()
{
    return gNotepadTop.Get([] { return GetGameSettingInt("NotepadLines", kGame, 1, 0); });
}

// Below 1 the records would get no column; one each is the nearest sound
// reading.
int ItemsInColumn()
{
    return gItemsInColumn.Get([] { return std::max(1, GetGameSettingInt("NotepadItemsInCol", kGame, 0, 0)); });
}

// The decimal digits after any blanks, saturating; 0 when there are none. A
// sign is not a digit: a hand-edited negative count would never reach 0, and
// its record would keep the level from ever being complete.
int LeadingCount(const std::string& text)
{
    long long value = 0;
    // An empty or all-blank text gives npos, the loop does not run and the result is 0.
    const size_t start = text.find_first_not_of(" \t");
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            break;
        // value is at most INT_MAX before each step, so the long long cannot overflow; "  12x"
        // reads as 12.
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

// The picture's listed elements that carry the text: as many as a record
// of it can count.
long long ListedCarriers(const TPicture& picture, const std::wstring& itemText)
{
    const std::vector<TPaintElement*>& listed = picture.GetElements();
    return std::count_if(listed.begin(), listed.end(),
                         [&itemText](const TPaintElement* element) { return element->itemText == itemText; });
}

// A value below 0x1000000 has no alpha byte and is made opaque, so 0x00FF00 becomes 0xFF00FF00; a
// negative setting such as -1 already has high bits and stays 0xFFFFFFFF.
uint32_t PanelColour(int value)
{
    const auto colour = static_cast<uint32_t>(value);
    return colour < 0x1000000u ? colour | kOpaque : colour;
}

// How many records are shown: all of them below 2, where the setting would
// show none and no level could be won.
int NotepadLines()
{
    return gNotepadLines.Get([] { return GetGameSettingInt("NotepadLines", kGame, 0, 0); });
}

} // namespace

TNotepad::TRecord::TRecord(std::wstring text, int remaining, uint32_t textColour)
    : itemText(std::move(text))
    , count(remaining)
    , colour(textColour)
{
    // The display text is built here, so a record can be drawn as soon as it is added.
    UpdateText();
}

void TNotepad::TRecord::UpdateText()
{
    const std::array<std::wstring, 5> item = FiveParts(itemText);
    // With parts "key", "", "s", "s", "w": count 1 shows "key", count 3 shows the number word, a
    // space and "keys" from part 2, and count 7 takes part 3; the "w" picks ending 2 of the number
    // text.
    if (count <= 1) {
        displayText = item[0] + item[1];
        return;
    }
    // Looked up only where it is used, so counts 0 and 1 need no key.
    char key[24];
    // "Num_" and any int need at most 15 characters, so 24 bytes hold the key.
    std::snprintf(key, sizeof key, "Num_%d", count);
    const std::array<std::wstring, 5> number = FiveParts(GetLangString(key, GetLangTable(), L"Keys"));
    const std::wstring word = number[0] + number[GenderEnding(item[4])];
    displayText = word + L" " + item[0] + item[count <= 4 ? 2 : 3];
}

void TNotepad::TRecord::StartStrike()
{
    // done is set at once so Draw does not start a second strike on the next frame, and appearing
    // is cleared so the fade-in stops adding to fade.
    done = true;
    appearing = false;
    auto* animator = new FloatTrLine(0.0f, 1.0f, kStrikeSeconds, kStrikeId);
    animator->AddListener(this);
    AddProcess(animator);
}

void TNotepad::TRecord::StartFadeOut()
{
    auto* animator = new FloatTrLine(1.0f, 0.0f, kStrikeSeconds, kFadeId);
    animator->AddListener(this);
    AddProcess(animator);
}

void TNotepad::TRecord::OnValueChanged(FloatTransformer* /*transformer*/, float value, int id)
{
    if (id == kStrikeId)
        strike = value;
    else if (id == kFadeId)
        fade = 0.5f + value / 2.0f;
}

void TNotepad::TRecord::OnFinished(FloatTransformer* /*transformer*/, int id)
{
    if (id == kStrikeId) {
        strike = 1.0f;
        // The strike is pinned to full length before the dimming starts; the dimming's end is what
        // broadcasts the faded code.
        StartFadeOut();
    } else if (id == kFadeId) {
        BroadcastCode(this, kHogRecordFaded);
    }
}

TNotepad::TNotepad()
{
    mTextColour = PanelColour(GetGameSettingHex(kGame, "Notepad", 0));
    mStrikeColour = PanelColour(GetGameSettingHex(kGame, "", 0));
    const IniRect area = GetGameSettingRect("NotepadPosition", kGame, IniRect());
    mArea = Rect(area.x, area.y, area.width, area.height);
    Resize(mArea);
    Subscribe(this, kHogRecordFaded);
}

void TNotepad::Attach(TPicture* owner)
{
    mPicture = owner;
    // Attaching discards every record; AddRecord or LoadState fills the list again.
    mRecords.clear();
}

void TNotepad::AddRecord(const std::wstring& itemText, int count)
{
    TRecord* record = FindRecord(itemText);
    if (record != nullptr) {
        // Saved counts may each be INT_MAX; their sum must not overflow.
        const long long sum = static_cast<long long>(record->count) + count;
        record->count = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
        record->UpdateText();
    } else {
        // A std::list element keeps its address, so the pointer stays valid for the count-0 step
        // below.
        record = &mRecords.emplace_back(itemText, count, mTextColour);
    }
    // A record added with count 0 is given the state the strike and dimming would leave: done,
    // full strike, half fade and no fade-in.
    if (count == 0) {
        record->done = true;
        record->strike = 1.0f;
        record->fade = 0.5f;
        record->appearing = false;
    }
}

void TNotepad::ShowFirstRecords()
{
    const int lines = NotepadLines();
    int index = 1;
    for (TRecord& record : mRecords) {
        // index starts at 1, so NotepadLines 4 shows three records; below 2 there is no limit and
        // every record is shown.
        if (lines >= 2 && index >= lines)
            break;
        record.shown = true;
        // Each call walks from the first record, so records already shown are activated again.
        if (mPicture != nullptr)
            mPicture->ActivateItem(record.itemText);
        ++index;
    }
}

void TNotepad::ArrangeItems()
{
    const Font* font = FONT_CORBEL;
    // Without the font or any record nothing is moved, and records keep their previous x, y and
    // column width.
    if (font == nullptr || mRecords.empty())
        return;
    struct Measured {
        TRecord* record;
        int width;
    };
    std::vector<Measured> byWidth;
    for (TRecord& record : mRecords)
        byWidth.push_back({&record, font->StringWidth(record.displayText, 1.0f, 1.0f, 0.0f)});
    // stable_sort keeps list order among equal widths, so the narrowest records are grouped the
    // same way each time before the shuffles.
    std::stable_sort(byWidth.begin(), byWidth.end(),
                     [](const Measured& a, const Measured& b) { return a.width < b.width; });

    struct Column {
        std::vector<TRecord*> records;
        int width = 0;
    };
    const size_t perColumn = static_cast<size_t>(ItemsInColumn());
    std::vector<Column> columns;
    long long totalWidth = 0;
    // Runs of perColumn records form columns: 7 records at 3 per column give columns of 3, 3 and
    // 1, each as wide as its widest record.
    for (size_t i = 0; i < byWidth.size(); i += perColumn) {
        Column& column = columns.emplace_back();
        for (size_t j = i; j < byWidth.size() && j < i + perColumn; ++j) {
            column.records.push_back(byWidth[j].record);
            column.width = std::max(column.width, byWidth[j].width);
        }
        totalWidth += column.width;
    }
    const long long gaps = static_cast<long long>(columns.size()) - 1;
    // The leftover width is split between the columns: an area 600 wide with columns of 100, 150
    // and 50 gives gaps of (600 - 300) / 2 = 150; one column gets none, and columns wider than the
    // area give a negative gap.
    const int gap = gaps > 0 ? static_cast<int>((mArea.width - totalWidth) / gaps) : 0;

    // Shuffling after the widths are fixed changes only order: the rows inside each column and the
    // columns from left to right.
    for (Column& column : columns)
        CrtShuffle(column.records);
    CrtShuffle(columns);

    const long long top = static_cast<long long>(mArea.y) + NotepadTop();
    const int rowHeight = font->GetHeight();
    long long left = mArea.x;
    for (const Column& column : columns) {
        long long row = top;
        for (TRecord* record : column.records) {
            record->x = static_cast<int>(left);
            record->y = static_cast<int>(row);
            // Every record gets its column's width, the span DrawStrike centres the strike in.
            record->columnWidth = column.width;
            row += rowHeight;
        }
        left += static_cast<long long>(column.width) + gap;
    }
}

bool TNotepad::CountDown(const std::wstring& itemText)
{
    for (TRecord& record : mRecords) {
        // Only a shown record counts down; a found element of a record not shown returns false.
        if (record.itemText != itemText || !record.shown)
            continue;
        // A count already at 0 stays 0 but the call still returns true.
        if (record.count > 0) {
            --record.count;
            record.UpdateText();
        }
        return record.count == 0;
    }
    return false;
}

int TNotepad::CountOpen() const
{
    int open = 0;
    for (const TRecord& record : mRecords)
        open += record.count != 0 ? 1 : 0;
    return open;
}

void TNotepad::OnMessage(int code, TMessenger* /*sender*/, MessageParam* /*param*/)
{
    if (code == kHogRecordFaded)
        ShowFirstRecords();
}

void TNotepad::Draw(Graphics* g)
{
    if (disabled)
        return;
    Font* font = FONT_CORBEL;
    // The font and colour are set before the all-done check, so they are left on the graphics even
    // when nothing is drawn.
    g->SetFont(font);
    g->SetColor(Color(mTextColour));
    if (AllDone())
        return;
    // The title is looked up on first use and cached until ResetNotepadLines.
    const std::wstring& title = gTitle.Get([] { return GetLangString("NotepadTitle", GetLangTable(), L"Interface"); });
    g->DrawStringJustified(title, mArea.x, mArea.y, mArea.width, 0);

    for (TRecord& record : mRecords) {
        if (!record.shown)
            continue;
        if (record.appearing) {
            // kFadeStep is added per drawn frame, not per second: a fade from 0 reaches 1 after
            // about 40 frames.
            record.fade += kFadeStep;
            if (record.fade >= 1.0f) {
                record.fade = 1.0f;
                record.appearing = false;
            }
        }
        Color colour(record.colour);
        // Alpha combines fade and opacity: fade 0.5 with opacity 1 gives 127.
        colour.alpha = static_cast<int>(record.fade * 255.0f * record.opacity);
        g->SetColor(colour);
        g->DrawStringJustified(record.displayText, record.x, record.y, record.columnWidth, 0);
        // Open records stop here; a record at 0 starts its strike once, then gets its strike line
        // drawn on later frames.
        if (record.count != 0)
            continue;
        if (!record.done) {
            record.StartStrike();
            continue;
        }
        DrawStrike(g, record);
    }
}

void TNotepad::DrawStrike(Graphics* g, const TRecord& record) const
{
    Image* line = IMAGE_LINE;
    if (line == nullptr)
        return;
    const int textWidth = g->GetStringWidth(record.displayText);
    // The source takes the left strike share of the line image; the destination spans the same
    // share of the text width plus 5 pixels each side, centred in the column.
    const Rect source(0, 0, static_cast<int>(record.strike * static_cast<float>(line->mWidth)), line->mHeight);
    const Rect dest(record.x + (record.columnWidth - textWidth) / 2 - 5, record.y - 15,
                    static_cast<int>(record.strike * static_cast<float>(textWidth)) + 10, 20);
    // At strike 0 the source width is 0 and nothing is drawn, which also keeps the scale below
    // from dividing by zero.
    if (source.width <= 0 || source.height <= 0)
        return;
    Color colour(mStrikeColour);
    colour.alpha = static_cast<int>(record.fade * 255.0f);
    // The caller's colourise flag is put back after the draw.
    const bool colourised = g->mColorizeImages;
    g->SetColor(colour);
    g->SetColorizeImages(true);
    // A plain stretch leaves the colour out: the part is scaled onto the
    // rectangle through a matrix, whose drawing colours it.
    Transform stretch;
    stretch.Scale(static_cast<float>(dest.width) / static_cast<float>(source.width),
                  static_cast<float>(dest.height) / static_cast<float>(source.height));
    stretch.MakeMatrixMode();
    g->DrawImageTransformedPart(line, stretch, source, static_cast<float>(dest.x) + dest.width / 2.0f,
                                static_cast<float>(dest.y) + dest.height / 2.0f, true);
    g->SetColorizeImages(colourised);
}

void TNotepad::SaveState(const std::string& section) const
{
    std::string value;
    for (const TRecord& record : mRecords) {
        if (!value.empty())
            value += ',';
        char count[16];
        std::snprintf(count, sizeof count, "%d", record.count);
        // Each entry is the hex form of the text, "/" and the count; a record with count 2 ends in
        // "/2".
        value += WideStringToHex(record.itemText) + "/" + count;
    }
    GetProfileManager().GetValue(section, kNotepadKey).SetString(value);
}

void TNotepad::LoadState(const std::string& section)
{
    // Records are cleared first, and a repeated text in the list is merged by AddRecord into its
    // earlier record.
    mRecords.clear();
    StringTokenizer tokens = GetProfileManager().GetListReader(section, kNotepadKey);
    std::string token;
    while (tokens.Next(token)) {
        const size_t slash = token.find('/');
        if (slash == std::string::npos)
            continue;
        const std::wstring itemText = HexToWideString(token.substr(0, slash));
        const int count = LeadingCount(token.substr(slash + 1));
        // A count the picture cannot hold is no saved game's: it could never
        // reach 0, and its number word would be looked up (and, missing,
        // added to the language file) for any number the profile holds.
        const TRecord* present = FindRecord(itemText);
        // counted sums the record so far and this token: with two listed elements carrying a text,
        // tokens with counts 1 and then 2 keep the first and drop the second (1 + 2 > 2).
        const long long counted = (present != nullptr ? present->count : 0LL) + count;
        if (mPicture != nullptr && counted > ListedCarriers(*mPicture, itemText))
            continue;
        AddRecord(itemText, count);
    }
    // Shown flags are set before the layout, which places every record, shown or not.
    ShowFirstRecords();
    ArrangeItems();
}

TNotepad::TRecord* TNotepad::FindRecord(const std::wstring& itemText)
{
    for (TRecord& record : mRecords) {
        if (record.itemText == itemText)
            return &record;
    }
    return nullptr;
}

void TNotepad::SetRecordShown(size_t index, bool shown)
{
    if (index >= mRecords.size())
        return;
    // std::list has no indexing, so the iterator is advanced index steps from the front.
    std::next(mRecords.begin(), static_cast<std::ptrdiff_t>(index))->shown = shown;
}

int TNotepad::GetShownCount() const
{
    int shown = 0;
    for (const TRecord& record : mRecords)
        shown += record.shown ? 1 : 0;
    return shown;
}

void ResetNotepadLines()
{
    gNotepadLines.Reset();
    gNotepadTop.Reset();
    gItemsInColumn.Reset();
    gTitle.Reset();
}

} // namespace Tandry
