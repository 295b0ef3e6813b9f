// Records of drawing, compared frame to frame: what changed between two
// drawings is found operation by operation, an operation born or gone in the
// middle leaves the others matched, a picture whose pixels changed counts as
// changed, what cannot be bounded or was left out of the record makes the
// whole drawn again, and a part that cuts an operation a clip does not cut
// exactly grows over it. Over random pictures and clips, the operations taken
// as exact draw inside any clip exactly what they draw unclipped.
#include "graphics/image/DrawRecord.h"
#include "graphics/image/DrawRecordImage.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::DrawRecord;
using Tandry::DrawRecordImage;
using Tandry::Rect;

// Side of the square screen every recording is made at.
constexpr int kScreen = 200;

class DrawRecordTest : public TandryTest::SoftwareDrawTest {
protected:
    // The DrawRecordImage exists only while draw runs and writes into record, which is returned on
    // its own. Passing the picture that is the screen lets the image see a copy that reads from
    // the screen.
    DrawRecord Record(const std::function<void(Tandry::Image&)>& draw, const Tandry::Image* screen = nullptr)
    {
        DrawRecord record;
        DrawRecordImage where(kScreen, kScreen, &record, screen);
        draw(where);
        return record;
    }

    // Two drawings, and the parts that changed from the first to the second.
    struct Change {
        std::string what;
        // The earlier drawing, recorded first and passed to ChangedSince as the record compared
        // against.
        std::function<void(Tandry::Image&)> last;
        std::function<void(Tandry::Image&)> now;
        // Expected parts, in exactly the order ChangedSince returns them.
        std::vector<Rect> parts;
    };
    // Each change is recorded from scratch. ChangedSince must succeed and give exactly these
    // parts, in this order; redrawn is the area the caller draws again anyway, and an empty Rect
    // means there is none.
    void ExpectChanges(const std::vector<Change>& changes, const Rect& redrawn)
    {
        for (const Change& change : changes) {
            const DrawRecord last = Record(change.last);
            const DrawRecord now = Record(change.now);
            std::vector<Rect> parts;
            ASSERT_TRUE(now.ChangedSince(last, redrawn, &parts)) << change.what;
            EXPECT_EQ(parts, change.parts) << change.what;
        }
    }

    // a and b are separate images with the same size and pixels, which
    // APictureIsKnownByItsSerialAndItsChanges relies on; c is half-alpha white and is drawn with
    // mode 1.
    std::unique_ptr<Tandry::MemoryImage> a = Filled(10, 10, 0xFF336699u);
    std::unique_ptr<Tandry::MemoryImage> b = Filled(10, 10, 0xFF336699u);
    std::unique_ptr<Tandry::MemoryImage> c = Filled(20, 5, 0x80FFFFFFu);
    // The clip handed to every BltF over the whole screen.
    const Rect all{0, 0, kScreen, kScreen};
};

TEST_F(DrawRecordTest, OnlyWhatChangedBetweenTwoDrawingsIsAPart)
{
    // Builds one drawing: the background fill, a at aX, b at a float place and c if asked, and a
    // final half-alpha copy of a. The flags are captured by value so each returned drawing keeps
    // its own.
    const auto scene = [&](int aX, bool withB, bool withC) {
        return [&, aX, withB, withC](Tandry::Image& dest) {
            dest.FillRect(Rect(0, 0, kScreen, kScreen), Color(10, 20, 30), 0);
            dest.Blt(a.get(), aX, 5, Rect(0, 0, 10, 10), Color::White, 0);
            if (withB)
                dest.BltF(b.get(), 50.5f, 60.0f, Rect(0, 0, 10, 10), all, Color::White, 0);
            if (withC)
                dest.Blt(c.get(), 100, 100, Rect(0, 0, 20, 5), Color::White, 1);
            dest.Blt(a.get(), 150, 150, Rect(0, 0, 10, 10), Color(255, 255, 255, 128), 0);
        };
    };
    // Moving a gives its new place and then its old place. b at 50.5,60 grows by 2 on each side: x
    // from 50 minus 2 to 61 plus 2 is 48 to 63, width 15, and y from 58 to 72 is height 14. The
    // fill and the last copy match in every case.
    ExpectChanges({
        {"the same drawing", scene(5, true, true), scene(5, true, true), {}},
        {"a picture moved", scene(5, true, true), scene(9, true, true), {Rect(9, 5, 10, 10), Rect(5, 5, 10, 10)}},
        // The float place grows by the margin a float edge may sample.
        {"one born in the middle", scene(5, false, true), scene(5, true, true), {Rect(48, 58, 15, 14)}},
        {"one gone from the middle", scene(5, true, true), scene(5, true, false), {Rect(100, 100, 20, 5)}},
        {"one born, another gone", scene(5, false, true), scene(5, true, false),
         {Rect(48, 58, 15, 14), Rect(100, 100, 20, 5)}},
    }, Rect());
}

// An area the caller draws again in any case: operations that reach nothing
// outside it may change, come, go or swap places; one that reaches past it
// is compared as ever.
TEST_F(DrawRecordTest, OperationsInsideAnAreaDrawnAgainAreNotCompared)
{
    // Every change below is judged against this 40 by 40 corner.
    const Rect redrawn(0, 0, 40, 40);
    // a lies at x 5 or 9, which ends by x 19, and c at x 10, which ends by 29, so both stay inside
    // the corner; c at x 25 reaches to 44, past its edge at 40.
    const auto scene = [&](int aX, int cX, bool swapped) {
        return [&, aX, cX, swapped](Tandry::Image& dest) {
            dest.FillRect(Rect(0, 0, kScreen, kScreen), Color(10, 20, 30), 0);
            const auto first = [&] { dest.Blt(a.get(), aX, 5, Rect(0, 0, 10, 10), Color::White, 0); };
            const auto second = [&] { dest.Blt(c.get(), cX, 20, Rect(0, 0, 20, 5), Color::White, 1); };
            if (swapped) {
                second();
                first();
            } else {
                first();
                second();
            }
            dest.Blt(b.get(), 150, 150, Rect(0, 0, 10, 10), Color::White, 0);
        };
    };
    // Only c's place at x 25, which reaches past the edge, becomes a part; its other place at x 10
    // lies inside the redrawn area and adds none, whichever way it moved.
    ExpectChanges({
        {"one moved inside", scene(5, 10, false), scene(9, 10, false), {}},
        {"two swapped inside", scene(5, 10, false), scene(5, 10, true), {}},
        {"one moved out across the edge", scene(5, 10, false), scene(5, 25, false),
         {Rect(25, 20, 20, 5)}},
        {"one moved in across the edge", scene(5, 25, false), scene(5, 10, false), {Rect(25, 20, 20, 5)}},
    }, redrawn);
}

TEST_F(DrawRecordTest, APictureIsKnownByItsSerialAndItsChanges)
{
    // Each call makes a drawing that copies the given picture to 20,30, so records differ only in
    // which picture was drawn.
    const auto draw = [](Tandry::MemoryImage* picture) {
        return [picture](Tandry::Image& dest) { dest.Blt(picture, 20, 30, Rect(0, 0, 10, 10), Color::White, 0); };
    };
    const DrawRecord first = Record(draw(a.get()));
    std::vector<Rect> parts;
    // The same picture, unchanged, at the same place: the comparison succeeds with no parts.
    ASSERT_TRUE(Record(draw(a.get())).ChangedSince(first, &parts));
    EXPECT_TRUE(parts.empty());
    // Another picture with the same pixels and size is still another.
    ASSERT_TRUE(Record(draw(b.get())).ChangedSince(first, &parts));
    // With another picture the place counts as both gone and come, so the same rect appears twice.
    EXPECT_EQ(parts, (std::vector<Rect>{Rect(20, 30, 10, 10), Rect(20, 30, 10, 10)}));
    // Emptied so the size checked below depends only on the next comparison.
    parts.clear();
    // The same object keeps its identity, but a pixel written directly and reported with
    // MarkBitsChanged still makes the copy count as changed: two parts again.
    a->GetBits()[0] = 0xFFFFFFFFu;
    a->MarkBitsChanged();
    ASSERT_TRUE(Record(draw(a.get())).ChangedSince(first, &parts));
    EXPECT_EQ(parts.size(), 2u);
}

TEST_F(DrawRecordTest, WhatCannotBeComparedHasTheWholeDrawnAgain)
{
    // One plain copy that every comparison in this test uses, alone or with more drawn after it.
    const auto plain = [&](Tandry::Image& dest) { dest.Blt(a.get(), 0, 0, Rect(0, 0, 10, 10), Color::White, 0); };
    const DrawRecord good = Record(plain);
    std::vector<Rect> parts;
    // A default-constructed record was never drawn into, so nothing can be compared with it.
    EXPECT_FALSE(good.ChangedSince(DrawRecord(), &parts)) << "a record never made";
    DrawRecord incomplete = Record(plain);
    incomplete.MarkIncomplete();
    EXPECT_FALSE(good.ChangedSince(incomplete, &parts)) << "something drawn outside the record";
    // Incomplete on either side of the comparison gives the same refusal.
    EXPECT_FALSE(incomplete.ChangedSince(good, &parts));
    const DrawRecord line = Record([&](Tandry::Image& dest) {
        plain(dest);
        dest.DrawLine(0, 0, 50, 50, Color::White, 0);
    });
    EXPECT_FALSE(line.ChangedSince(line, &parts)) << "a line, even unchanged, has no bounds";
    // b is both the picture copied and the screen, so the record holds a copy that reads the
    // screen onto itself.
    const DrawRecord readsScreen = Record([&](Tandry::Image& dest) { dest.Blt(b.get(), 0, 0, Rect(0, 0, 10, 10),
                                                                              Color::White, 0); },
                                          b.get());
    EXPECT_FALSE(readsScreen.ChangedSince(readsScreen, &parts)) << "a copy of the screen onto itself";
    // parts was never cleared since its declaration, so none of the refused comparisons left a
    // part behind.
    EXPECT_TRUE(parts.empty());
}

TEST_F(DrawRecordTest, APartThatCutsAnOperationAClipDoesNotCutExactlyGrowsOverIt)
{
    // Four operations: an integer copy, a float copy at a whole place, one at 70.25, and the same
    // copy lower down whose own clip ends at y 152.
    const DrawRecord record = Record([&](Tandry::Image& dest) {
        dest.Blt(a.get(), 10, 10, Rect(0, 0, 10, 10), Color::White, 0);
        dest.BltF(b.get(), 40.0f, 10.0f, Rect(0, 0, 10, 10), all, Color::White, 0);
        dest.BltF(b.get(), 70.25f, 10.0f, Rect(0, 0, 10, 10), all, Color::White, 0);
        dest.BltF(b.get(), 70.25f, 150.0f, Rect(0, 0, 10, 10), Rect(0, 0, kScreen, 152), Color::White, 0);
    });
    struct Case {
        std::string what;
        Rect part;
        Rect grown;
    };
    // The copy at 70.25,10 grows from x 70 minus 2 to 81 plus 2, which is 68 to 83 (width 15), and
    // from y 8 to 22 (height 14); a part cutting it becomes that rect. A part that already holds
    // all of it stays as it is. The lower copy is grown only to its clip, so y 148 to 152 gives
    // height 4.
    const std::vector<Case> cases = {
        {"a copy cut", Rect(15, 15, 20, 20), Rect(15, 15, 20, 20)},
        {"a float copy at a whole place cut", Rect(45, 15, 10, 10), Rect(45, 15, 10, 10)},
        {"a float copy at a part place cut", Rect(75, 15, 3, 3), Rect(68, 8, 15, 14)},
        {"a float copy at a part place inside", Rect(60, 0, 40, 40), Rect(60, 0, 40, 40)},
        {"only what its own clip lets it draw", Rect(72, 149, 2, 2), Rect(68, 148, 15, 4)},
    };
    for (const Case& test : cases) {
        // TakeInWhole works on the vector in place, so it starts as the single part and is
        // compared afterwards.
        std::vector<Rect> parts{test.part};
        record.TakeInWhole(&parts);
        EXPECT_EQ(parts, std::vector<Rect>{test.grown}) << test.what;
    }
}

TEST_F(DrawRecordTest, OperationsTakenAsExactDrawInsideAnyClipWhatTheyDrawUnclipped)
{
    // A fixed seed, so a failing round number repeats with the same picture and clip.
    std::mt19937 random{20261214};
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    constexpr int kSize = 64;
    for (int round = 0; round < 400; ++round) {
        // The width, 1 to 30, is drawn once and fixed into the size; it is then recovered by
        // dividing by the height of 30.
        std::vector<uint32_t> pixels(static_cast<size_t>(between(1, 30)) * 30);
        const int width = static_cast<int>(pixels.size()) / 30;
        for (uint32_t& p : pixels)
            p = static_cast<uint32_t>(between(0, 0x7FFFFFFF)) * 2u + static_cast<uint32_t>(between(0, 1));
        auto picture = Image(width, 30, pixels);
        const Color color(between(0, 255), between(0, 255), between(0, 255), between(1, 255));
        const int mode = between(0, 1);
        // Places from -10 leave the picture partly off the top or left edge.
        const int x = between(-10, kSize - 10);
        const int y = between(-10, kSize - 10);
        // The clip may run past the 64 by 64 screen; only its part on the screen is used and
        // compared.
        const Rect clip(between(0, kSize - 1), between(0, kSize - 1), between(1, kSize), between(1, kSize));
        const Rect inside = Rect::Intersection(clip, Rect(0, 0, kSize, kSize));
        // Each operation as the drawing context sends it: the float copy with
        // its clip, the others clipped before they arrive.
        const std::vector<std::pair<std::string, std::function<void(Tandry::Image&, const Rect&)>>> operations = {
            {"float copy at a whole place",
             [&](Tandry::Image& dest, const Rect& within) {
                 // Only the float copy gets the clip itself; its place is a whole number, which
                 // the record takes as exact.
                 dest.BltF(picture.get(), static_cast<float>(x), static_cast<float>(y), Rect(0, 0, width, 30), within,
                           color, mode);
             }},
            {"copy",
             [&](Tandry::Image& dest, const Rect& within) {
                 // Clipped before it is drawn: the source rect moves by as much as the placed rect
                 // did, so at x = -3 with a clip from 0 the copy starts at screen x 0 and source x
                 // 3.
                 const Rect placed = Rect::Intersection(Rect(x, y, width, 30), within);
                 if (placed.width > 0 && placed.height > 0)
                     dest.Blt(picture.get(), placed.x, placed.y, Rect(placed.x - x, placed.y - y, placed.width,
                                                                     placed.height), color, mode);
             }},
            {"fill",
             [&](Tandry::Image& dest, const Rect& within) {
                 // The same placed rect as the copy, filled instead of copied.
                 const Rect placed = Rect::Intersection(Rect(x, y, width, 30), within);
                 if (placed.width > 0 && placed.height > 0)
                     dest.FillRect(placed, color, mode);
             }},
        };
        // Each operation draws once with the whole screen as clip and once with the random clip,
        // on grounds that start the same.
        for (const auto& [what, operation] : operations) {
            auto whole = Filled(kSize, kSize, 0xFF405060u);
            auto clipped = Filled(kSize, kSize, 0xFF405060u);
            operation(*whole, Rect(0, 0, kSize, kSize));
            operation(*clipped, inside);
            // Only pixels inside the clip are compared, since the clipped drawing leaves
            // everything outside it untouched.
            for (int py = inside.y; py < inside.y + inside.height; ++py) {
                for (int px = inside.x; px < inside.x + inside.width; ++px)
                    ASSERT_EQ(At(*clipped, px, py), At(*whole, px, py))
                        << what << ", round " << round << ", at " << px << "," << py;
            }
        }
    }
}

} // namespace
