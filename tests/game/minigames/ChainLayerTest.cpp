// The chain's rope and its drawing, on a layer alone: the links the free
// end's distance asks for, their growth at the fixed point's end, a long
// random walk that must keep every node a number, and the link pictures
// drawn through a recording destination.
#include "game/minigames/ChainLayer.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstChainLayerData.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Transform.h"
#include "tests/graphics/context/RecordingImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace {

using Tandry::ChainLayer;
using Tandry::QstChainLayerData;

constexpr float kLink = 55.0f;

std::unique_ptr<ChainLayer> MakeChain(Tandry::MinigameImage* link = nullptr, float anchorX = 0.0f,
                                      float anchorY = 0.0f)
{
    auto* data = new QstChainLayerData();
    data->linkImage = link;
    data->anchorX = anchorX;
    data->anchorY = anchorY;
    return std::make_unique<ChainLayer>(data, 10.0f, kLink);
}

TEST(ChainLayerTest, WithinOneLinkTheChainIsOneLinkTowardsThePointer)
{
    struct Case {
        float endX;
        float endY;
        float nodeX;
        float nodeY;
    };
    const Case cases[] = {
        {30.0f, 40.0f, 33.0f, 44.0f},   // 50 away: stretched to 55 along (0.6, 0.8)
        {-3.0f, -4.0f, -33.0f, -44.0f}, // above and left of the fixed point
        {0.0f, 0.0f, 0.0f, 55.0f},      // on the fixed point: straight down
        {55.0f, 0.0f, 55.0f, 0.0f},     // exactly one link
    };
    for (const Case& c : cases) {
        auto chain = MakeChain();
        for (int update = 0; update < 3; ++update)
            chain->Simulate(c.endX, c.endY);
        ASSERT_EQ(chain->nodes.size(), 1u) << c.endX << ", " << c.endY;
        ASSERT_EQ(chain->segments.size(), 1u);
        EXPECT_NEAR(chain->nodes[0].x, c.nodeX, 1e-3f) << c.endX << ", " << c.endY;
        EXPECT_NEAR(chain->nodes[0].y, c.nodeY, 1e-3f) << c.endX << ", " << c.endY;
        EXPECT_EQ(chain->nodes[0].weight, 0.0f);
        EXPECT_EQ(chain->segments[0].targetLength, kLink);
    }
}

TEST(ChainLayerTest, TheLinkCountFollowsTheDistance)
{
    struct Case {
        float distance;
        size_t links;
        float firstLength;
    };
    const Case cases[] = {{110.0f, 2, kLink}, {111.0f, 3, 1.0f}, {164.0f, 3, 54.0f}, {165.0f, 3, kLink}};
    for (const Case& c : cases) {
        auto chain = MakeChain();
        chain->Simulate(0.0f, c.distance);
        ASSERT_EQ(chain->nodes.size(), c.links) << c.distance;
        ASSERT_EQ(chain->segments.size(), c.links);
        EXPECT_FLOAT_EQ(chain->segments[0].length, c.firstLength) << c.distance;
        EXPECT_FLOAT_EQ(chain->segments[0].targetLength, c.firstLength) << c.distance;
        for (size_t i = 1; i < c.links; ++i)
            EXPECT_EQ(chain->segments[i].length, kLink) << c.distance;
        // Placed from the free end back, one link apart.
        EXPECT_FLOAT_EQ(chain->nodes.back().y, c.distance);
        for (size_t i = 1; i < c.links; ++i)
            EXPECT_NEAR(chain->nodes[i].y - chain->nodes[i - 1].y, kLink, 1e-3f);
    }
}

TEST(ChainLayerTest, LinksAddedAtTheFixedEndStartShortAndGrowByTenEachUpdate)
{
    auto chain = MakeChain();
    chain->Simulate(0.0f, 50.0f);
    ASSERT_EQ(chain->nodes.size(), 1u);
    // Three links now: two new ones in front, each 55 * 55 / 110 long at first.
    chain->Simulate(0.0f, 165.0f);
    ASSERT_EQ(chain->nodes.size(), 3u);
    EXPECT_FLOAT_EQ(chain->segments[0].length, 27.5f);
    EXPECT_FLOAT_EQ(chain->segments[1].length, 27.5f);
    EXPECT_EQ(chain->segments[2].length, kLink);
    // The new nodes start on the old first node and one shortened step above it.
    EXPECT_NEAR(chain->nodes[1].y, 55.0f, 1e-3f);
    EXPECT_NEAR(chain->nodes[0].y, 27.5f, 1e-3f);
    EXPECT_EQ(chain->nodes[2].y, 165.0f);
    const float growth[] = {37.5f, 47.5f, 55.0f, 55.0f};
    for (float expected : growth) {
        chain->Simulate(0.0f, 165.0f);
        EXPECT_FLOAT_EQ(chain->segments[0].length, expected);
        EXPECT_FLOAT_EQ(chain->segments[1].length, expected);
    }
    // Coming back closer drops the links at the fixed point's end.
    chain->Simulate(0.0f, 60.0f);
    ASSERT_EQ(chain->nodes.size(), 2u);
    EXPECT_FLOAT_EQ(chain->segments[0].targetLength, 5.0f);
    EXPECT_EQ(chain->nodes.back().y, 60.0f);
}

TEST(ChainLayerTest, ALongRandomWalkLeavesEveryNodeANumber)
{
    auto chain = MakeChain();
    std::mt19937 random(77);
    std::uniform_real_distribution<float> step(-40.0f, 40.0f);
    std::uniform_int_distribution<int> jump(0, 50);
    float x = 0.0f;
    float y = 0.0f;
    for (int update = 0; update < 10000; ++update) {
        x = std::clamp(x + step(random), -700.0f, 700.0f);
        y = std::clamp(y + step(random), -500.0f, 700.0f);
        // Now and then straight back onto the fixed point, or far out.
        const int roll = jump(random);
        if (roll == 0) {
            x = 0.0f;
            y = 0.0f;
        } else if (roll == 1) {
            x = 650.0f;
            y = 600.0f;
        }
        chain->Simulate(x, y);
        for (const Tandry::ChainNode& node : chain->nodes)
            ASSERT_TRUE(std::isfinite(node.x) && std::isfinite(node.y) && std::isfinite(node.prevX) &&
                        std::isfinite(node.prevY))
                << "update " << update;
        const float distance = std::max(std::sqrt(x * x + y * y), kLink);
        ASSERT_EQ(chain->nodes.size(), static_cast<size_t>(std::ceil(distance / kLink))) << "update " << update;
    }
}

TEST(ChainLayerTest, ACopySharesTheDataAndCopiesTheRope)
{
    auto chain = MakeChain();
    chain->Simulate(0.0f, 120.0f);
    std::unique_ptr<Tandry::QstLayer> copy(chain->Clone());
    auto* rope = dynamic_cast<ChainLayer*>(copy.get());
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->data, chain->data);
    EXPECT_FALSE(rope->ownsData);
    ASSERT_EQ(rope->nodes.size(), chain->nodes.size());
    EXPECT_EQ(rope->nodes[0].y, chain->nodes[0].y);
    EXPECT_EQ(rope->linkLength, kLink);
    EXPECT_EQ(rope->gravity, 10.0f);
    rope->Simulate(0.0f, 300.0f);
    EXPECT_EQ(chain->nodes.size(), 3u);
    EXPECT_FALSE(chain->HitTest(0, 0));
}

class ChainDrawTest : public ::testing::Test {
protected:
    // Draws the chain at the placement into a fresh recording.
    const std::vector<Tandry::SlotCall>& Draw(ChainLayer& chain, const Tandry::Transform& placement)
    {
        destination.calls.clear();
        Tandry::Graphics g(&destination);
        chain.DrawLayer(&g, placement, nullptr);
        return destination.calls;
    }

    Tandry::RecordingImage destination{1024, 768};
    Tandry::RecordingImage picture{20, 55};
};

TEST_F(ChainDrawTest, EachLinkIsTheLowerPartOfThePictureTurnedFromThePreviousPoint)
{
    Tandry::MinigameImage link;
    link.image = &picture;
    auto chain = MakeChain(&link, 300.0f, 200.0f);
    // Straight down a whole link, then half a link to the right, then a
    // diagonal shorter than a link.
    chain->nodes = {Tandry::ChainNode{0.0f, 55.0f}, Tandry::ChainNode{27.5f, 55.0f},
                    Tandry::ChainNode{57.5f, 95.0f}};
    Tandry::Transform placement;
    placement.Translate(-100.0f, -50.0f);
    const std::vector<Tandry::SlotCall>& calls = Draw(*chain, placement);
    link.image = nullptr;
    ASSERT_EQ(calls.size(), 3u);
    for (const Tandry::SlotCall& call : calls) {
        EXPECT_EQ(call.slot, Tandry::Slot::BltRotated);
        EXPECT_EQ(call.src, &picture);
        EXPECT_FLOAT_EQ(call.centerX, 10.0f);
        EXPECT_EQ(call.centerY, 0.0f);
    }
    // The first hangs from the fixed point moved by the placement.
    EXPECT_FLOAT_EQ(calls[0].fx, 200.0f - 10.0f);
    EXPECT_FLOAT_EQ(calls[0].fy, 150.0f);
    EXPECT_EQ(calls[0].srcRect, Tandry::Rect(0, 0, 20, 55));
    EXPECT_NEAR(std::fmod(calls[0].angle, 2.0 * std::numbers::pi), 0.0, 1e-5);
    // Half a link: (int)(0.5 * 55) = 27 rows cut off the top.
    EXPECT_FLOAT_EQ(calls[1].fx, 200.0f - 10.0f);
    EXPECT_FLOAT_EQ(calls[1].fy, 205.0f);
    EXPECT_EQ(calls[1].srcRect, Tandry::Rect(0, 27, 20, 28));
    EXPECT_NEAR(calls[1].angle, std::atan2(-27.5, 0.0) + std::numbers::pi, 1e-5);
    // 50 of 55 long, from (27.5, 55) towards (57.5, 95).
    const int cut = static_cast<int>((1.0f - 50.0f / 55.0f) * 55.0f);
    EXPECT_EQ(calls[2].srcRect, Tandry::Rect(0, cut, 20, 55 - cut));
    EXPECT_NEAR(calls[2].angle, std::atan2(-30.0, -40.0) + std::numbers::pi, 1e-5);
}

TEST_F(ChainDrawTest, NothingIsDrawnWithoutAPictureOrWhenTransparent)
{
    Tandry::MinigameImage link;
    auto chain = MakeChain(&link);
    chain->Simulate(0.0f, 200.0f);
    EXPECT_TRUE(Draw(*chain, Tandry::Transform()).empty());
    auto orphan = MakeChain(nullptr);
    orphan->Simulate(0.0f, 200.0f);
    EXPECT_TRUE(Draw(*orphan, Tandry::Transform()).empty());
    link.image = &picture;
    chain->data->color = Tandry::Color(255, 255, 255, 0);
    EXPECT_TRUE(Draw(*chain, Tandry::Transform()).empty());
    chain->data->color = Tandry::Color(255, 255, 255, 128);
    EXPECT_EQ(Draw(*chain, Tandry::Transform()).size(), 4u);
}

} // namespace
