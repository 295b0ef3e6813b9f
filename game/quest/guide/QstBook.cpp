/*
 * A pop-in notebook for one cluster of the player's records. The constructor reads the player's
 * notebook entry for the cluster, taking its saved spread and record numbers and clearing its
 * new-record flag. It then takes pictures and rectangles from the layout relative to the frame's
 * corner and builds pages from the language table. Each draw shows the two pages of the current
 * spread; the arrow buttons step the spread by two, and the destructor writes the spread back to
 * the profile.
 */
#include "game/quest/guide/QstBook.h"

#include "game/app/GlobalResources.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/ScaleButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/LangTable.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Tandry {

namespace {

const Color kBookInkColor(43, 14, 0, 255);

GuiLayout* NotebookLayoutCopy()
{
    // Each book works on its own layout: a clone of the shared notebook layout, or one newly read.
    GuiLayout* shared = GetGameControllerCommon().notebookLayout;
    // Without the shared one (a test, or a start-up that failed) the book
    // reads its own.
    return shared != nullptr ? shared->Clone() : new GuiLayout("data/gui/notebook/", true);
}

NotebookEntry* FindNotebookEntry(const std::string& cluster)
{
    auto& notebooks = GetGameControllerCommon().GetPlayerInfo().notebooks;
    const auto found = notebooks.find(cluster);
    return found != notebooks.end() ? &found->second : nullptr;
}

std::string BookKey(const char* format, int number)
{
    return FormatString(format, number);
}

int BookBaseline(const Rect& rect, const Font* font)
{
    const int ascent = font != nullptr ? font->GetAscent() : 0;
    const int descent = font != nullptr ? font->GetDescent() : 0;
    // The baseline is the rectangle top plus half of ascent plus height minus descent; with y 100,
    // height 30, ascent 20 and descent 6 it is 122. Without a font it is the vertical middle.
    return rect.y + static_cast<int>((static_cast<float>(ascent) + static_cast<float>(rect.height) -
                                      static_cast<float>(descent)) *
                                     0.5f);
}

} // namespace

QstBook::QstBook(const std::string& clusterName, DarkBack* panelBackdrop)
    : PopInPanel(NotebookLayoutCopy(), panelBackdrop), cluster(clusterName)
{
    std::vector<int> recordNumbers;
    if (NotebookEntry* entry = FindNotebookEntry(cluster); entry != nullptr) {
        spread = entry->spread;
        // Opening the book clears the cluster's new-record flag.
        entry->newRecord = false;
        for (const NotebookRecord& record : entry->records)
            recordNumbers.push_back(std::atoi(record.name.c_str()));
    }
    // The boat cluster uses book_old pictures and texts, every other cluster book_new.
    look = cluster == "boat" ? "book_old" : "book_new";

    const Rect frame = Layout()->GetEntryRect("frame", false);
    // The frame's corner becomes the origin; every picture, rectangle and button below is kept
    // relative to it.
    mOrigin = Point(frame.x, frame.y);
    Resize(frame);
    frameImage = TakePicture("frame", nullptr);
    backImage = TakePicture(look + "/_back", &backAt);
    // The order of these names matches PageImageIndex: indices 0 and 1 are left pages of the first
    // and second design, 2 and 3 the right ones.
    const char* pageNames[4] = {"/pages/1/1", "/pages/2/1", "/pages/1/2", "/pages/2/2"};
    for (size_t index = 0; index < pageImages.size(); ++index)
        pageImages[index] = TakePicture(look + pageNames[index], &pageAt[index]);
    dateRects = {RelativeRect("date_left"), RelativeRect("date_right")};
    textRects = {RelativeRect("text_left"), RelativeRect("text_right")};
    numberRects = {RelativeRect("number_left"), RelativeRect("number_right")};

    const struct {
        int id;
        const char* normal;
        const char* over;
        const char* label;
    } buttons[] = {
        {kCloseId, "buttons/close/close_in", "buttons/close/close_ac", "close"},
        {kLeftId, "buttons/arrow_left/arrow_left_in", "buttons/arrow_left/arrow_left_ac", ""},
        {kRightId, "buttons/arrow_right/arrow_right_in", "buttons/arrow_right/arrow_right_ac", ""},
    };
    for (const auto& entry : buttons) {
        ScaleButton* button =
            CreateColoredScaleButtonEx(Layout(), this, entry.id, entry.normal, entry.over, entry.label, kBookInkColor);
        // Buttons come from the layout in layout coordinates and are moved, centre too, into the
        // panel's coordinates.
        button->Move(button->x - mOrigin.x, button->y - mOrigin.y);
        button->center = Point(button->center.x - mOrigin.x, button->center.y - mOrigin.y);
        AddButton(button);
    }
    BuildPages(recordNumbers);
    // A damaged or stale profile value: the nearest spread the book has.
    spread = std::clamp(spread, 0, LastSpread());
    // Spreads start on even pages, so an odd value falls back one page: 5 becomes 4.
    spread -= spread % 2;
    ShowArrows();
    zOrder = 100;
    ApplyPopIn(0.0f);
}

QstBook::~QstBook()
{
    // Looked up again: the player data may have been reloaded meanwhile.
    if (NotebookEntry* entry = FindNotebookEntry(cluster); entry != nullptr)
        entry->spread = spread;
}

DDImage* QstBook::TakePicture(const std::string& name, Point* at)
{
    // A missing entry gives null and leaves *at unwritten.
    GuiLayoutEntry* entry = Layout()->FindEntry(name);
    if (entry == nullptr)
        return nullptr;
    if (at != nullptr)
        *at = Point(entry->x - mOrigin.x, entry->y - mOrigin.y);
    return entry->image;
}

Rect QstBook::RelativeRect(const std::string& name)
{
    Rect rect = Layout()->GetEntryRect(name, false);
    // When the entry is missing, the rectangle GetEntryRect gave is returned unshifted.
    if (Layout()->FindEntry(name) == nullptr)
        return rect;
    rect.x -= mOrigin.x;
    rect.y -= mOrigin.y;
    return rect;
}

void QstBook::BuildPages(const std::vector<int>& recordNumbers)
{
    WideIniDocument& table = GetLangTable();
    const std::wstring section = WidenString(look);
    for (const int number : recordNumbers) {
        // A record can run over several pages: its key rec%02d, then rec%02d_1, _2 and so on. It
        // stops at the first missing key or at kMaxPages parts; with rec03 and rec03_1 present but
        // rec03_2 absent, record 3 fills 2 pages.
        for (int part = 0;; ++part) {
            // The side comes from the count of pages so far, so a record can begin on either side.
            const int side = static_cast<int>(pages.size() % 2);
            QstBookPage page;
            page.textRect = textRects[static_cast<size_t>(side)];
            const std::string key = BookKey("rec%02d", number);
            if (part == 0) {
                // Only the first page of a record gets a head and a picture.
                page.head = GetLangString(BookKey("head%02d", number), table, section);
                page.text = GetLangString(key, table, section);
                // Layout positions are for the left page; a right page moves
                // them by the offset between the two text rectangles.
                const int shiftX = page.textRect.x - textRects[0].x;
                const int shiftY = page.textRect.y - textRects[0].y;
                Point at;
                if (DDImage* picture = TakePicture(look + BookKey("/records/note_%02d", number), &at)) {
                    page.picture = picture;
                    page.pictureX = at.x + shiftX;
                    page.pictureY = at.y + shiftY;
                    if (Layout()->FindEntry(look + BookKey("/records/note_%02d_text", number)) != nullptr) {
                        Rect box = RelativeRect(look + BookKey("/records/note_%02d_text", number));
                        page.textRect = Rect(box.x + shiftX, box.y + shiftY, box.width, box.height);
                    } else {
                        const int bottom = page.textRect.y + page.textRect.height;
                        // Without its own text box, the text starts 10 pixels below the picture
                        // and keeps its old bottom. A text rect at y 50, height 300, below a
                        // picture at y 60 that is 100 high, becomes y 170, height 180; a negative
                        // height becomes 0.
                        page.textRect.y = page.pictureY + picture->mHeight + 10;
                        page.textRect.height = std::max(bottom - page.textRect.y, 0);
                    }
                }
            } else {
                page.text = GetLangString(key + BookKey("_%d", part), table, section);
            }
            pages.push_back(std::move(page));
            if (part + 1 >= NotebookRecord::kMaxPages ||
                !table.HasKey(section, WidenString(key + BookKey("_%d", part + 1))))
                break;
        }
    }
}

int QstBook::LastSpread() const
{
    return SpreadShowing(static_cast<int64_t>(pages.size()));
}

int QstBook::SpreadShowing(int64_t page)
{
    // Up to 3 pages fit the first spread. Otherwise the spread starts at the last page's index
    // rounded down to even: 4 pages give spread 2, 5 pages give 4. The cap, one below the int
    // maximum, is itself even.
    if (page <= 2)
        return 0;
    // The left page of a spread has an even index, the page's own index or the one before.
    const int64_t spread = page - 1 - (page - 1) % 2;
    return static_cast<int>(std::min<int64_t>(spread, std::numeric_limits<int>::max() - 1));
}

void QstBook::OnButtonClick(int id, int)
{
    switch (id) {
    case kCloseId:
        StartClose();
        break;
    case kLeftId:
        // Since spreads are even, spread 2 also goes back to 0; it never goes below 0.
        spread = spread >= 3 ? spread - 2 : 0;
        break;
    case kRightId:
        // With 2 pages or fewer there is only the first spread; otherwise the spread is capped at
        // the last one.
        if (pages.size() > 2)
            spread = std::min(spread + 2, LastSpread());
        break;
    default:
        break;
    }
    // The arrows are refreshed after every button, close included.
    ShowArrows();
}

void QstBook::ShowArrows()
{
    for (ScaleButton* button : Buttons()) {
        // The left arrow hides on the first spread, the right arrow on the last.
        if (button->id == kLeftId)
            button->SetVisible(spread > 0);
        else if (button->id == kRightId)
            button->SetVisible(spread < LastSpread());
    }
}

int QstBook::PageImageIndex(int page)
{
    // The design alternates every two pages: pages 0 and 1 use design 0, pages 2 and 3 design 1,
    // pages 4 and 5 design 0 again; page 3 gives index 2 + 1 = 3.
    const int design = (page & 2) == 0 ? 0 : 1;
    return page % 2 == 0 ? design : 2 + design;
}

Point QstBook::HeadSpot(int side, const std::wstring& head, Font* font) const
{
    const Rect& rect = dateRects[static_cast<size_t>(side)];
    const int headWidth = font != nullptr ? font->StringWidth(head, 1.0f, 1.0f, 0.0f) : 0;
    // The head is centred in the date rectangle; a head wider than the rectangle starts left of it
    // and is cut by the clip in DrawPage.
    return Point(rect.x + static_cast<int>(static_cast<float>(rect.width - headWidth) * 0.5f), BookBaseline(rect, font));
}

Point QstBook::NumberSpot(int page, Font* font) const
{
    const bool left = page % 2 == 0;
    const Rect& rect = numberRects[left ? 0 : 1];
    // The left page's number aligns left and the right page's number aligns right; the number
    // shown is the index plus 1.
    if (left)
        return Point(rect.x, BookBaseline(rect, font));
    const int numberWidth = font != nullptr ? font->StringWidth(FormatWString(L"%d", page + 1), 1.0f, 1.0f, 0.0f) : 0;
    return Point(rect.x + rect.width - numberWidth, BookBaseline(rect, font));
}

void QstBook::DrawPage(Graphics* g, int page)
{
    const int side = page % 2;
    // A page past the content, such as the right page of the last spread when the page count is
    // odd, still gets its number drawn.
    if (page >= 0 && page < static_cast<int>(pages.size())) {
        const QstBookPage& content = pages[static_cast<size_t>(page)];
        g->PushState();
        g->SetFont(FONT_TEXT_BOLD);
        g->MultiplyColor(kBookInkColor);
        if (!content.head.empty()) {
            const Rect& date = dateRects[static_cast<size_t>(side)];
            const Point at = HeadSpot(side, content.head, FONT_TEXT_BOLD);
            g->PushState();
            g->ClipRect(date.x, date.y, date.width, date.height);
            g->DrawString(content.head, at.x, at.y);
            g->PopState();
        }
        if (content.picture != nullptr)
            g->DrawImage(content.picture, content.pictureX, content.pictureY);
        g->SetFont(FONT_TEXT);
        g->ClipRect(content.textRect.x, content.textRect.y, content.textRect.width, content.textRect.height);
        // The clip to the text rectangle lasts until the PopState below.
        g->DrawStringWrapped(content.text, content.textRect, -1, -1);
        g->PopState();
    }
    g->PushState();
    g->SetFont(FONT_TEXT_BOLD);
    g->MultiplyColor(kBookInkColor);
    const Point at = NumberSpot(page, FONT_TEXT_BOLD);
    g->DrawString(FormatWString(L"%d", page + 1), at.x, at.y);
    g->PopState();
}

void QstBook::Draw(Graphics* g)
{
    g->SetPopInEffect(alpha, width, height);
    if (backImage != nullptr)
        g->DrawImage(backImage, backAt.x, backAt.y);
    for (int page = spread; page <= spread + 1; ++page) {
        const size_t design = static_cast<size_t>(PageImageIndex(page));
        if (pageImages[design] != nullptr)
            g->DrawImage(pageImages[design], pageAt[design].x, pageAt[design].y);
        Point at;
        // Each page can have its own decoration, looked up by page number on every draw; without
        // one nothing is drawn.
        if (DDImage* decoration = TakePicture(look + BookKey("/trash/%d", page + 1), &at))
            g->DrawImage(decoration, at.x, at.y);
    }
    for (int page = spread; page <= spread + 1; ++page)
        DrawPage(g, page);
    // The frame is drawn last, over the pages, at the panel's corner.
    if (frameImage != nullptr)
        g->DrawImage(frameImage, 0, 0);
}

} // namespace Tandry
