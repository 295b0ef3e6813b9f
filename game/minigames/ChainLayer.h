// A chain that hangs from a fixed point to a free end: a rope of nodes moved
// by a Verlet step under gravity and held at their links' lengths, drawn as
// one link picture per segment. Links are added and removed at the fixed
// point's end as the free end moves away or comes closer; new links start
// short and grow a little each update. Node positions are relative to the
// fixed point. Never hit by the mouse.
#pragma once

#include "game/minigames/ChainNode.h"
#include "game/minigames/ChainSegment.h"
#include "game/quest/layers/QstLayer.h"

#include <cstddef>
#include <deque>

namespace Tandry {

class QstChainLayerData;

class ChainLayer : public QstLayer {
public:
    // Owns the data.
    ChainLayer(QstChainLayerData* layerData, float gravityForce, float link);

    // The same data, not owned, with copies of the rope.
    QstLayer* Clone() override;
    void DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion) override;
    bool HitTest(int x, int y) override;
    // The chain has no editor rows of its own, not even the base position.
    void BuildProperties(PropertyBase*, std::wstring&) override {}

    // One update of the rope with the free end at (endX, endY) from the
    // fixed point. Lengths change per update, not per second.
    void Simulate(float endX, float endY);

    float gravity;
    std::deque<ChainNode> nodes;
    // Segment i joins node i - 1 (the fixed point for 0) to node i.
    std::deque<ChainSegment> segments;
    float forceScale = 0.01f;
    float linkLength;

private:
    ChainLayer(const ChainLayer& other) = default;

    void Relax();
    // Adds count - nodes links at the fixed point's end (rem: the length
    // the link there ends up with, 0 for a full one).
    void Lengthen(float endX, float endY, size_t count, float rem);

    QstChainLayerData* chainData;
};

} // namespace Tandry
