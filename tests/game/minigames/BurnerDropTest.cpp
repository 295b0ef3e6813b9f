// The sample burner's parts dropped on the real workshop, as the player
// drops them: each part released clear of the device, above it or beside
// it, flies home; released on the device, it fits. A part is tried against
// the rectangle of the device's picture, so that picture must not reach
// beyond the device it shows.
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstFieldGorelka.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Tandry::Point;
using Tandry::QstFieldGorelka;
using Tandry::Rect;
using Part = QstFieldGorelka::Part;

// How far apart, in pixels, the part's drawn pixels and the device's lie
// when the part is released clear of the device: more than any part's own
// picture reaches beyond what it draws.
constexpr int kClear = 20;

// Where a picture record draws pixels (alpha above 0), offset by its
// truncated place; empty without a picture.
Rect DrawnBox(const Tandry::MinigameImage& record)
{
    auto* pixels = dynamic_cast<Tandry::MemoryImage*>(record.image);
    if (pixels == nullptr)
        return {};
    Rect box;
    bool any = false;
    for (int y = 0; y < pixels->mHeight; ++y)
        for (int x = 0; x < pixels->mWidth; ++x) {
            if ((pixels->GetPixel(x, y) >> 24) == 0)
                continue;
            const Rect pixel(Tandry::TruncToInt(record.x) + x, Tandry::TruncToInt(record.y) + y, 1, 1);
            box = any ? Rect::Union(box, pixel) : pixel;
            any = true;
        }
    return box;
}

struct Side {
    const char* name;
    // Which way the part lies from the device.
    int dx;
    int dy;
};

class BurnerDropTest : public MinigameTest::MinigameFixture {
protected:
    // A point of the screen where the manager hands a press to the part.
    Point GripOf(Part& part)
    {
        Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
        const Point at = part.GetAbsPos();
        for (int py = 1; py < part.height; py += 2)
            for (int px = 1; px < part.width; px += 2)
                if (manager.GetWidgetAt(at.x + px, at.y + py, nullptr, nullptr) == &part)
                    return {at.x + px, at.y + py};
        return {-1, -1};
    }
    // The part taken by a pixel of its own and released with its corner at
    // the field point; whether it got there.
    bool DropAt(Part& part, Point place)
    {
        Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
        const Point from = GripOf(part);
        if (from.x < 0)
            return false;
        const Point to{from.x + place.x - part.x, from.y + place.y - part.y};
        manager.MouseMove(from.x, from.y);
        manager.MouseDown(from.x, from.y, 1);
        manager.MouseMove(to.x, to.y);
        const bool reached = part.x == place.x && part.y == place.y;
        manager.MouseUp(to.x, to.y, 1);
        return reached;
    }
    void UntilHome(Part& part)
    {
        for (int update = 0; update < 300 && part.returning; ++update)
            Run(1);
    }
};

TEST_F(BurnerDropTest, APartReleasedClearOfTheDeviceFliesHomeAndOnTheDeviceFits)
{
    QstFieldGorelka* burner = OpenWithoutTutor<QstFieldGorelka>("workshop", "burner");
    ASSERT_NE(burner, nullptr);
    ASSERT_EQ(burner->stages.size(), burner->parts.size() + 1);
    const Side sides[] = {{"above", 0, -1}, {"left of it", -1, 0}, {"right of it", 1, 0}};
    for (Part* part : burner->parts) {
        SCOPED_TRACE("part " + std::to_string(part->index));
        ASSERT_EQ(part->index, burner->currentStage + 1);
        const Rect device = DrawnBox(*burner->stages[static_cast<size_t>(burner->currentStage)].image);
        ASSERT_GT(device.width, 0);
        // The part's drawn pixels, in its own coordinates.
        Rect drawn = DrawnBox(*part->main);
        drawn = Rect::Union(drawn, DrawnBox(*part->shadow));
        for (const Side& side : sides) {
            SCOPED_TRACE(side.name);
            // The drawn box kClear away from the device's on that side and
            // centred on it across.
            Point corner{device.x + (device.width - drawn.width) / 2 - drawn.x,
                         device.y + (device.height - drawn.height) / 2 - drawn.y};
            if (side.dx < 0)
                corner.x = device.x - kClear - drawn.width - drawn.x;
            if (side.dx > 0)
                corner.x = device.x + device.width + kClear - drawn.x;
            if (side.dy < 0)
                corner.y = device.y - kClear - drawn.height - drawn.y;
            ASSERT_TRUE(DropAt(*part, corner)) << "the tray holds the part there";
            EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "wrong_item"}));
            EXPECT_TRUE(part->returning);
            UntilHome(*part);
        }
        // On the device's middle it fits.
        ASSERT_TRUE(DropAt(*part, {device.x + (device.width - drawn.width) / 2 - drawn.x,
                                   device.y + (device.height - drawn.height) / 2 - drawn.y}));
        EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "right_item"}));
        ASSERT_EQ(burner->currentStage, part->index);
        Run(110);
    }
    EXPECT_TRUE(burner->won);
}

} // namespace
