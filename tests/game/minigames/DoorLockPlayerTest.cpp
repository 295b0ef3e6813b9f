// The study's door lock, on its own pictures, played by models of a player.
// One does what the tutor text says and reads everything from the drawn
// field: it waits for the red arrow to stand still, finds it by its colour,
// puts the pointer on it, waits for the hairpin to swing round, clicks and
// waits for the turn. It opens the lock in four turns for every draw of the
// pin positions. One that clicks at random angles seldom does. And the
// hairpin's picture points at the pointer: its far end, the tip, lies towards
// the pointer, and what lies behind the pivot is a short grip.
#include "game/minigames/DoorLockJudge.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "graphics/types/Rect.h"
#include "resources/ini/LangTable.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldDoorLock;
using Tandry::Rect;

constexpr double kPi = std::numbers::pi;
constexpr float kDt = 0.01f;
// How far from the pivot the models put the pointer: at the arrow's tip.
constexpr double kReach = 135.0;

// Parts of the field the models look at, placed relative to the hairpin's
// pivot. The square the arrow and the hairpin turn in:
constexpr Rect kAround{-160, -160, 320, 320};
// where the arrow's head is while pins are still to be set, above the pivot:
constexpr Rect kAbove{-150, -150, 300, 110};

struct Direction {
    // Clockwise from straight up, as the screen shows it.
    double angle = 0.0;
    double x = 0.0;
    double y = 0.0;
};

Direction Towards(double x, double y)
{
    const double length = std::hypot(x, y);
    return {std::atan2(x, -y), x / length, y / length};
}

// Where the red of the arrow's head lies, seen from the pivot; none when no
// red shows.
std::optional<Direction> FindArrow(const std::vector<uint32_t>& pixels, const Rect& view)
{
    double sumX = 0.0;
    double sumY = 0.0;
    int count = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * view.width + x];
            const int red = (pixel >> 16) & 0xFF;
            const int green = (pixel >> 8) & 0xFF;
            const int blue = pixel & 0xFF;
            if (red >= 100 && 2 * red >= 5 * green && 2 * red >= 5 * blue) {
                sumX += view.x + x + 0.5;
                sumY += view.y + y + 0.5;
                ++count;
            }
        }
    if (count < 20)
        return std::nullopt;
    return Towards(sumX / count, sumY / count);
}

class DoorLockPlayerTest : public MinigameFixture {
protected:
    // The study's lock opened as its field, faded in, without its tutor
    // dialog in front.
    QstFieldDoorLock* OpenStudyLock()
    {
        QstFieldDoorLock* lock = OpenWithoutTutor<QstFieldDoorLock>("study", "lock");
        if (lock == nullptr || lock->hairpin == nullptr)
            return nullptr;
        // The middle of the hairpin's place, which is the cylinder's middle
        // on the screen, in the field's coordinates.
        pivotX = static_cast<int>(lock->hairpin->x) + lock->hairpin->HalfWidth() - lock->x;
        pivotY = static_cast<int>(lock->hairpin->y) + lock->hairpin->HalfHeight() - lock->y;
        return lock;
    }
    // The part of the field as drawn.
    std::vector<uint32_t> Look(QstFieldDoorLock& lock, const Rect& view) const
    {
        Tandry::MemoryImage image;
        image.Create(view.width, view.height);
        Tandry::Graphics g(&image);
        g.Translate(-(pivotX + view.x), -(pivotY + view.y));
        lock.Draw(&g);
        const uint32_t* bits = image.GetBits();
        return std::vector<uint32_t>(bits, bits + static_cast<size_t>(view.width) * view.height);
    }
    // The pointer moved to the point kReach from the pivot in the direction,
    // given in the screen's angle.
    void PointAt(QstFieldDoorLock& lock, double angle, int& x, int& y) const
    {
        x = pivotX + static_cast<int>(std::lround(kReach * std::sin(angle)));
        y = pivotY - static_cast<int>(std::lround(kReach * std::cos(angle)));
        lock.MouseMove(x, y);
    }
    static void Click(QstFieldDoorLock& lock, int x, int y)
    {
        lock.MouseDown(x, y, 1, 1);
        lock.MouseUp(x, y, 1, 1);
    }
    // The lock's own updates, without the rest of the loop: the models
    // play hundreds of locks.
    static void Wait(QstFieldDoorLock& lock, double seconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
            lock.UpdateField(kDt);
    }
    static void WaitForTheTurn(QstFieldDoorLock& lock)
    {
        for (int i = 0; i < 1000 && lock.turning; ++i)
            lock.UpdateField(kDt);
    }
    // A fresh lock with the draw put in.
    static void Fresh(QstFieldDoorLock& lock, const std::vector<int>& draw)
    {
        lock.opened = false;
        lock.Reset();
        lock.pinPositions = draw;
    }

    int pivotX = 0;
    int pivotY = 0;
};

// Every draw of four pin positions, 0 to 3 each.
std::vector<std::vector<int>> EveryDraw()
{
    std::vector<std::vector<int>> draws;
    for (int code = 0; code < 256; ++code)
        draws.push_back({code & 3, (code >> 2) & 3, (code >> 4) & 3, (code >> 6) & 3});
    return draws;
}

TEST_F(DoorLockPlayerTest, TheTutorTextNamesTheArrowAndTheTolerance)
{
    const std::wstring text = Tandry::GetLangString("door_lock", Tandry::GetLangTable(), L"Tutor");
    EXPECT_NE(text.find(L"red arrow"), std::wstring::npos) << "where to aim";
    EXPECT_NE(text.find(L"ten degrees"), std::wstring::npos) << "how close";
    EXPECT_NEAR(Tandry::DoorLockJudge::kTolerance, 10.0 * kPi / 180.0, 1e-6);
}

TEST_F(DoorLockPlayerTest, APlayerWhoAimsAtTheArrowOpensTheLockInFourTurnsForEveryDraw)
{
    QstFieldDoorLock* lock = OpenStudyLock();
    ASSERT_NE(lock, nullptr);
    for (const std::vector<int>& draw : EveryDraw()) {
        SCOPED_TRACE(testing::Message() << "pins " << draw[0] << draw[1] << draw[2] << draw[3]);
        Fresh(*lock, draw);
        int turns = 0;
        while (!lock->opened && turns < 8) {
            // The arrow stands still: two looks a tenth of a second apart
            // agree.
            std::optional<Direction> arrow = FindArrow(Look(*lock, kAbove), kAbove);
            for (int looks = 0; looks < 20; ++looks) {
                Wait(*lock, 0.1);
                const std::optional<Direction> again = FindArrow(Look(*lock, kAbove), kAbove);
                ASSERT_TRUE(arrow.has_value() && again.has_value()) << "no red arrow on the screen";
                const bool still = std::fabs(again->angle - arrow->angle) < 0.002;
                arrow = again;
                if (still)
                    break;
            }
            int x = 0;
            int y = 0;
            PointAt(*lock, arrow->angle, x, y);
            Wait(*lock, 0.4);
            Click(*lock, x, y);
            ++turns;
            ASSERT_TRUE(lock->turning) << "the click turned the lock";
            WaitForTheTurn(*lock);
            EXPECT_EQ(lock->step, turns) << "turn " << turns << " aimed at " << arrow->angle;
            // The arrow moving on by a pin takes about 0.7 s.
            Wait(*lock, 0.8);
        }
        EXPECT_TRUE(lock->opened);
        EXPECT_EQ(turns, 4);
        if (HasFailure())
            return;
    }
}

TEST_F(DoorLockPlayerTest, APlayerWhoClicksAtRandomAnglesSeldomOpensTheLockInFourTurns)
{
    QstFieldDoorLock* lock = OpenStudyLock();
    ASSERT_NE(lock, nullptr);
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<double> angles(-kPi / 2.0, kPi / 2.0);
    int opened = 0;
    int rightTurns = 0;
    const std::vector<std::vector<int>> draws = EveryDraw();
    for (const std::vector<int>& draw : draws) {
        Fresh(*lock, draw);
        for (int turn = 0; turn < 4; ++turn) {
            int x = 0;
            int y = 0;
            PointAt(*lock, angles(random), x, y);
            Wait(*lock, 0.4);
            const int before = lock->step;
            Click(*lock, x, y);
            WaitForTheTurn(*lock);
            rightTurns += lock->step > before ? 1 : 0;
        }
        opened += lock->opened ? 1 : 0;
    }
    // A random aim lands within ten degrees of the arrow about one time in
    // nine; four in a row, about once in 6561 tries.
    EXPECT_LE(opened, 2) << "of " << draws.size();
    const int clicks = 4 * static_cast<int>(draws.size());
    EXPECT_GT(rightTurns, 0) << "a lucky turn now and then";
    EXPECT_LT(rightTurns, clicks / 4) << "of " << clicks;
}

TEST_F(DoorLockPlayerTest, TheHairpinsTipPointsAtThePointer)
{
    QstFieldDoorLock* lock = OpenStudyLock();
    ASSERT_NE(lock, nullptr);
    // Pointers around the upper half, as field points relative to the pivot.
    const int pointers[][2] = {{0, -150}, {150, -150}, {-150, -60}, {60, -150}, {-100, -100}, {150, -5}, {-150, -5}};
    for (const auto& pointer : pointers) {
        SCOPED_TRACE(testing::Message() << "pointer " << pointer[0] << "," << pointer[1]);
        lock->MouseMove(pivotX + pointer[0], pivotY + pointer[1]);
        Wait(*lock, 0.4);
        // The hairpin's pixels: those that change when its picture is
        // swapped for a clear one of the same size.
        const std::vector<uint32_t> with = Look(*lock, kAround);
        Tandry::Image* picture = lock->hairpin->image;
        Tandry::MemoryImage clear;
        clear.Create(picture->mWidth, picture->mHeight);
        lock->hairpin->image = &clear;
        const std::vector<uint32_t> without = Look(*lock, kAround);
        lock->hairpin->image = picture;
        const Direction towards = Towards(pointer[0], pointer[1]);
        double tipReach = 0.0;
        Direction tip;
        double behindReach = 0.0;
        for (int y = 0; y < kAround.height; ++y)
            for (int x = 0; x < kAround.width; ++x) {
                const size_t at = static_cast<size_t>(y) * kAround.width + x;
                if (with[at] == without[at])
                    continue;
                const double dx = kAround.x + x + 0.5;
                const double dy = kAround.y + y + 0.5;
                const double reach = std::hypot(dx, dy);
                if (reach > tipReach) {
                    tipReach = reach;
                    tip = Towards(dx, dy);
                }
                if (dx * towards.x + dy * towards.y < 0.0)
                    behindReach = std::max(behindReach, reach);
            }
        EXPECT_GT(tipReach, 60.0);
        EXPECT_NEAR(tip.angle, towards.angle, 4.0 * kPi / 180.0) << "the tip towards the pointer";
        EXPECT_LT(behindReach, tipReach * 2.0 / 3.0) << "only a short grip behind the pivot";
    }
}

} // namespace
