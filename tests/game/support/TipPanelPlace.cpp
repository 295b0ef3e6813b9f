/*
 * Checks where a tutorial box's panel stands and where its text falls. First the panel's rectangle
 * (the box's position plus backAt, sized by the back image) is held inside the screen margin. Then
 * the darkest opaque pixel is found in the outer sixth of the back image from the top, the left
 * and the right. Next the box is drawn twice, with its text and with it cleared, and every pixel
 * that differs counts as ink. The ink's top, left and right bounds must stay the inner margin
 * clear of those lines.
 */
#include "tests/game/support/TipPanelPlace.h"

#include "game/quest/guide/QstTutorialBox.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace ShellTest {

namespace {

// Sum of the red, green and blue bytes with alpha ignored, from 0 for black to 765 for white. It
// is used only to rank pixels against each other.
uint32_t Brightness(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
}

// The darkest opaque pixel along the first `length` steps from (x, y) by
// (dx, dy): the panel's inner line, inside its bright brass rim.
int InnerLine(Tandry::DDImage& back, int x, int y, int dx, int dy, int length)
{
    // best stays -1 when no fully opaque pixel is met, for example when every pixel has alpha
    // 0x80. Because the test is strict, the first of equally dark pixels wins, which is the one
    // nearest the edge.
    int best = -1;
    uint32_t darkest = UINT32_MAX;
    for (int step = 0; step < length; ++step) {
        const uint32_t pixel = back.GetPixel(x + dx * step, y + dy * step);
        if ((pixel >> 24) == 0xFF && Brightness(pixel) < darkest) {
            darkest = Brightness(pixel);
            best = step;
        }
    }
    return best;
}

// The image is the box's own size and the pixels come back row by row, so index y * width + x is
// the same pixel in both draws compared below.
std::vector<uint32_t> Drawn(Tandry::QstTutorialBox& box)
{
    Tandry::MemoryImage target;
    target.Create(box.width, box.height);
    Tandry::Graphics g(&target);
    box.Draw(&g);
    return std::vector<uint32_t>(target.GetBits(), target.GetBits() + size_t(box.width) * size_t(box.height));
}

} // namespace

// The box's x and y are taken as screen coordinates. The ink bounds are shifted by backAt so they
// share the back image's coordinates with the inner line.
void ExpectTipPanelPlaced(Tandry::QstTutorialBox& box, int screenWidth, int screenHeight)
{
    SCOPED_TRACE(box.textId);
    ASSERT_NE(box.backImage, nullptr);
    Tandry::DDImage& back = *box.backImage;
    const Tandry::Rect panel(box.x + box.backAt.x, box.y + box.backAt.y, back.mWidth, back.mHeight);
    EXPECT_GE(panel.x, kTipPanelScreenMargin) << "the panel's left edge";
    EXPECT_GE(panel.y, kTipPanelScreenMargin) << "the panel's top edge";
    EXPECT_LE(panel.x + panel.width, screenWidth - kTipPanelScreenMargin) << "the panel's right edge";
    EXPECT_LE(panel.y + panel.height, screenHeight - kTipPanelScreenMargin) << "the panel's bottom edge";

    // The inner line, in the panel's own coordinates, found in its outer sixth.
    const int top = InnerLine(back, back.mWidth / 2, 0, 0, 1, back.mHeight / 6);
    // left is a step count from column 0, so it is already a column. top, likewise, is already a
    // row.
    const int left = InnerLine(back, 0, back.mHeight / 2, 1, 0, back.mWidth / 6);
    // The scan runs leftward from the last column, so its step count is turned back into a column:
    // a width of 300 and step 5 give column 294.
    const int right = back.mWidth - 1 - InnerLine(back, back.mWidth - 1, back.mHeight / 2, -1, 0, back.mWidth / 6);
    // A result of 0 or -1 means no inner line was found inside the rim, and the ink checks would
    // mean nothing. ASSERT ends the function here.
    ASSERT_GT(top, 0);
    ASSERT_GT(left, 0);

    // The text's ink: what drawing the box with its text adds.
    box.alpha = 1.0f;
    const std::vector<uint32_t> with = Drawn(box);
    // The text is saved, cleared for the second draw and put back, so the box keeps its text after
    // the check.
    const std::wstring text = box.text;
    box.text.clear();
    const std::vector<uint32_t> without = Drawn(box);
    box.text = text;
    // These are sentinels. inkRight still at -1 after the scan means no pixel differed, and the
    // assertion below reports it.
    int inkLeft = INT_MAX;
    int inkTop = INT_MAX;
    int inkRight = -1;
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            if (with[size_t(y) * size_t(box.width) + size_t(x)] != without[size_t(y) * size_t(box.width) + size_t(x)]) {
                // x and y are box coordinates, and subtracting backAt makes them panel
                // coordinates. Example: with backAt.x 20, ink at box column 50 is panel column 30.
                inkLeft = std::min(inkLeft, x - box.backAt.x);
                inkTop = std::min(inkTop, y - box.backAt.y);
                inkRight = std::max(inkRight, x - box.backAt.x);
            }
    ASSERT_GE(inkRight, 0) << "the text drew nothing";
    // Only the top and both sides are checked. The bottom is left open for the close button.
    EXPECT_GE(inkTop, top + kTipTextInnerMargin) << "the first line touches the inner line at row " << top;
    EXPECT_GE(inkLeft, left + kTipTextInnerMargin) << "the text touches the inner line at column " << left;
    EXPECT_LE(inkRight, right - kTipTextInnerMargin) << "the text touches the inner line at column " << right;
}

} // namespace ShellTest
