// An animation of a close-up field: plays its data's frames forward, once or
// looping, from the first frame whenever its alpha is synchronised.
#pragma once

#include "game/quest/layers/QstLayer.h"

namespace Tandry {

class QstAnimLayerData;
struct QstAnimFrame;

class QstAnimLayer : public QstLayer {
public:
    // Owns the data.
    explicit QstAnimLayer(QstAnimLayerData* data);

    QstLayer* Clone() override;
    // The fade, then the frame for the elapsed time.
    void Update(float dt) override;
    void DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion) override;
    // Restarts the animation; the alpha stays.
    void SyncAlpha() override;
    bool HitTest(int x, int y) override;

    QstAnimLayerData* animData = nullptr;
    // One of the data's frames; none until the first update or restart.
    const QstAnimFrame* current = nullptr;
    float elapsed = 0.0f;
    bool finished = false;

protected:
    // Starts without a frame, like a new layer.
    QstAnimLayer(const QstAnimLayer& other);
};

} // namespace Tandry
