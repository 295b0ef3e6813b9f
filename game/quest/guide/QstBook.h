// The open diary of a cluster of scenes: two pages at a time of the records
// the player has collected, their texts from the language table, over a
// dimming DarkBack. It pops in and out with the shared panel animation, is
// leafed with its arrows, and writes the spread it shows back into the
// cluster's notebook when it goes, so it reopens there.
#pragma once

#include "game/controls/PopInPanel.h"
#include "game/quest/guide/QstBookPage.h"
#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tandry {

class DDImage;
class Font;

class QstBook : public PopInPanel {
public:
    enum ButtonId { kCloseId = 0, kLeftId = 1, kRightId = 2 };

    // Reads the cluster's notebook (clearing its new flag) and the shared
    // notebook layout.
    QstBook(const std::string& clusterName, DarkBack* backdrop);
    // The spread goes back into the cluster's notebook.
    ~QstBook() override;

    void StartClose() { Close(); }
    void OnButtonClick(int id, int button) override;
    using ButtonListener::OnButtonClick;
    void Draw(Graphics* g) override;

    // The last valid spread: 0 for two pages or fewer.
    int LastSpread() const;
    // The spread that shows page number page (counted from 1): 0 for the
    // first two, and at most the largest even int.
    static int SpreadShowing(int64_t page);
    // Where the head of the page on that side (0 left, 1 right) starts, on
    // its baseline, in the font given.
    Point HeadSpot(int side, const std::wstring& head, Font* font) const;
    // Where the number of page p (0-based) starts, on its baseline.
    Point NumberSpot(int page, Font* font) const;

    std::string cluster;
    std::string look;
    std::vector<QstBookPage> pages;
    int spread = 0;

    DDImage* frameImage = nullptr;
    DDImage* backImage = nullptr;
    Point backAt;
    // "pages/1/1", "pages/2/1", "pages/1/2", "pages/2/2".
    std::array<DDImage*, 4> pageImages{};
    std::array<Point, 4> pageAt{};
    std::array<Rect, 2> dateRects{};
    std::array<Rect, 2> textRects{};
    std::array<Rect, 2> numberRects{};

private:
    // An arrow shows only where it can leaf: one at either end would be a
    // click that does nothing.
    void ShowArrows();
    // An entry's picture and its position relative to the book.
    DDImage* TakePicture(const std::string& name, Point* at);
    Rect RelativeRect(const std::string& name);
    void BuildPages(const std::vector<int>& recordNumbers);
    void DrawPage(Graphics* g, int page);
    // Which of the four page pictures page p uses.
    static int PageImageIndex(int page);

    Point mOrigin;
};

} // namespace Tandry
