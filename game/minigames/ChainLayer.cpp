/*
 * Simulates and draws a hanging chain. Each Simulate moves every segment's rest length towards its
 * target and moves every node by a Verlet step with gravity. It then relaxes the distances twice,
 * outwards from the fixed point. Next it fits the number of links to the free end's distance,
 * adding them through Lengthen or dropping them at the fixed point's end, and pins the last node
 * to the free end. DrawLayer hangs one link picture from each node's predecessor to the node,
 * cropping its top when the segment is shorter than a link.
 */
#include "game/minigames/ChainLayer.h"

#include "game/animation/MoveTowards.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstChainLayerData.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"
#include "graphics/types/Rect.h"
#include "graphics/types/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

// The step MoveTowards is given for segment lengths in each update.
constexpr float kLengthStep = 10.0f;
// Far more links than any screen shows: a free end further out than this
// (only absurd scene data puts a fixed point there) leaves the chain as it is
// instead of allocating without end.
constexpr float kMostLinks = 1000.0f;

// The unit vector of a direction in the angle form the chain uses: a point
// on the fixed point itself points straight down.
void Direction(float x, float y, float& dirX, float& dirY)
{
    // atan2 takes (x, y) here, so the angle is measured from the +y axis: (3, 4) gives (0.6, 0.8),
    // and (0, 0) gives (0, 1).
    const float angle = std::atan2(x, y);
    dirX = std::sin(angle);
    dirY = std::cos(angle);
}

// Moves two points towards (or apart to) the rest length r, each by its
// weight's share. Coinciding points have no direction to move along, and two
// pinned points cannot move: both are left for a later update.
void Constrain(float& ax, float& ay, float wa, float& bx, float& by, float wb, float r)
{
    const float vx = bx - ax;
    const float vy = by - ay;
    const float d = std::sqrt(vx * vx + vy * vy);
    const float weights = wa + wb;
    if (d == 0.0f || weights == 0.0f)
        return;
    // With d 12, r 10 and both weights 1, k = 2 / 24: each point moves a twelfth of the gap,
    // leaving them 10 apart.
    const float k = (d - r) / (weights * d);
    ax += vx * k * wa;
    ay += vy * k * wa;
    bx -= vx * k * wb;
    by -= vy * k * wb;
}

} // namespace

ChainLayer::ChainLayer(QstChainLayerData* layerData, float gravityForce, float link)
    : QstLayer(layerData), gravity(gravityForce), linkLength(link), chainData(layerData)
{
}

QstLayer* ChainLayer::Clone()
{
    return new ChainLayer(*this);
}

bool ChainLayer::HitTest(int, int)
{
    return false;
}

void ChainLayer::Relax()
{
    for (int pass = 0; pass < 2; ++pass) {
        float fixedX = 0.0f;
        float fixedY = 0.0f;
        // The fixed point acts as a weight-0 node at the origin, so only node 0 moves to keep the
        // first segment's length.
        Constrain(fixedX, fixedY, 0.0f, nodes[0].x, nodes[0].y, nodes[0].weight, segments[0].length);
        for (size_t i = 1; i < nodes.size(); ++i) {
            ChainNode& a = nodes[i - 1];
            ChainNode& b = nodes[i];
            Constrain(a.x, a.y, a.weight, b.x, b.y, b.weight, segments[i].length);
        }
    }
}

void ChainLayer::Lengthen(float endX, float endY, size_t count, float rem)
{
    if (nodes.empty()) {
        float dirX = 0.0f;
        float dirY = 0.0f;
        Direction(endX, endY, dirX, dirY);
        nodes.resize(count);
        segments.assign(count, ChainSegment{linkLength, linkLength});
        float px = endX;
        float py = endY;
        for (size_t i = count; i-- > 0;) {
            // The rope is built from the free end backwards at full link spacing: end (0, 25),
            // link 10 and count 3 put nodes at y 25, 15 and 5, and segment 0 takes the remainder,
            // 5.
            nodes[i] = ChainNode{px, py, px, py, 0.0f, 0.0f, 1.0f};
            px -= dirX * linkLength;
            py -= dirY * linkLength;
        }
        if (rem != 0.0f)
            segments[0] = ChainSegment{rem, rem};
        return;
    }
    const size_t added = count - nodes.size();
    const ChainNode first = nodes.front();
    const float distance = std::sqrt(first.x * first.x + first.y * first.y);
    // New links are squeezed into the distance the first node has: distance 15, one added link of
    // 10 and rem 0 give ratio 1.5.
    const float ratio = distance / (static_cast<float>(added) * linkLength + rem);
    float dirX = 0.0f;
    float dirY = 0.0f;
    Direction(first.x, first.y, dirX, dirY);
    const float stepX = dirX * linkLength * ratio;
    const float stepY = dirY * linkLength * ratio;
    // The old first segment now lies behind the new ones and heads for a full link.
    segments.front().targetLength = linkLength;
    float px = first.x;
    float py = first.y;
    for (size_t i = 0; i < added; ++i) {
        nodes.push_front(ChainNode{px, py, px, py, 0.0f, 0.0f, 1.0f});
        segments.push_front(ChainSegment{linkLength * ratio, linkLength});
        px -= stepX;
        py -= stepY;
    }
    if (rem != 0.0f)
        segments.front() = ChainSegment{ratio * rem, rem};
}

void ChainLayer::Simulate(float endX, float endY)
{
    // A pointer far out of any range would give no usable link count.
    if (!std::isfinite(endX) || !std::isfinite(endY) || !(linkLength > 0.0f))
        return;
    for (ChainSegment& segment : segments)
        MoveTowards(&segment.length, kLengthStep, segment.targetLength);
    for (ChainNode& node : nodes) {
        node.forceY += gravity;
        // Velocity is the last move, and weight scales the force, so a weight-0 node keeps only
        // its inertia. Gravity 50 at forceScale 0.01 adds 0.5.
        const float dx = (node.x - node.prevX) + node.weight * node.forceX * forceScale;
        const float dy = (node.y - node.prevY) + node.weight * node.forceY * forceScale;
        node.prevX = node.x;
        node.prevY = node.y;
        node.x += dx;
        node.y += dy;
        node.forceX = 0.0f;
        node.forceY = 0.0f;
    }
    // Relax indexes node and segment 0; with a single node, that node is the pinned end anyway.
    if (segments.size() > 1)
        Relax();

    float length = std::sqrt(endX * endX + endY * endY);
    // A free end nearer than one link is pushed out to one link along its direction: (0, 4) with
    // link 10 becomes (0, 10).
    if (length < linkLength) {
        float dirX = 0.0f;
        float dirY = 0.0f;
        Direction(endX, endY, dirX, dirY);
        endX = dirX * linkLength;
        endY = dirY * linkLength;
        length = linkLength;
    }
    const float whole = std::floor(length / linkLength);
    if (whole > kMostLinks)
        return;
    const float rem = length - whole * linkLength;
    // Length 25 at link 10 gives whole 2, rem 5 and count 3.
    const size_t count = static_cast<size_t>(whole) + (rem != 0.0f ? 1 : 0);

    if (count > nodes.size())
        Lengthen(endX, endY, count, rem);
    while (nodes.size() > count) {
        // Surplus links go at the fixed point's end, where Lengthen adds them.
        nodes.pop_front();
        segments.pop_front();
    }
    segments.front().targetLength = rem != 0.0f ? rem : linkLength;
    ChainNode& last = nodes.back();
    last.x = endX;
    last.y = endY;
    last.weight = 0.0f;
}

void ChainLayer::DrawLayer(Graphics* g, const Transform& placement, QstDistortion*)
{
    g->PushState();
    g->SetColorizeImages(true);
    g->MultiplyColor(chainData->color);
    Transform where = placement;
    where.RebuildMatrix();
    // Only the translation of the placement is used.
    const float originX = chainData->anchorX + where.matrix.m[0][2];
    const float originY = chainData->anchorY + where.matrix.m[1][2];
    const MinigameImage* link = chainData->linkImage;
    Image* image = link != nullptr ? link->image : nullptr;
    if (g->mColor.alpha > 0 && !nodes.empty() && image != nullptr) {
        const int h = image->mHeight;
        const float half = static_cast<float>(image->mWidth) * 0.5f;
        float prevX = originX;
        float prevY = originY;
        for (const ChainNode& node : nodes) {
            const float px = originX + node.x;
            const float py = originY + node.y;
            const float dx = prevX - px;
            const float dy = prevY - py;
            const float frac = std::min(std::sqrt(dx * dx + dy * dy) / linkLength, 1.0f);
            // A shorter segment crops the picture's top: height 20 and a segment of 5 with link 10
            // give cut 10, so the bottom 10 rows draw.
            const int cut = static_cast<int>((1.0f - frac) * static_cast<float>(h));
            const Rect source(0, cut, image->mWidth, h - cut);
            g->DrawImageRotated(image, prevX - half, prevY, half, 0.0f, &source,
                                static_cast<double>(std::atan2(dx, dy)) + std::numbers::pi);
            prevX = px;
            prevY = py;
        }
    }
    g->PopState();
}

} // namespace Tandry
