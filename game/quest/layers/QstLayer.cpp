/*
 * Keeps the state that every layer kind shares: position, visibility and a fade. The target alpha
 * is 1 when the data is shown and enabled and the layer is visible, and 0 otherwise. Update moves
 * the alpha towards it at the data's fade rate, or jumps there when the data's snap flag has just
 * turned on. SetVisible changes the target and may load the data's resources.
 */
#include "game/quest/layers/QstLayer.h"

#include "game/editor/BorderProp.h"
#include "game/editor/EditorColors.h"
#include "game/editor/LabeledProp.h"
#include "game/editor/NumProp.h"
#include "game/editor/TextProp.h"
#include "game/quest/layers/QstLayerData.h"

#include <cmath>

namespace Tandry {

QstLayer::QstLayer(QstLayerData* layerData) : data(layerData)
{
    // The qualified call runs the base version, which is all a constructor can reach anyway.
    QstLayer::SyncAlpha();
}

QstLayer::QstLayer(const QstLayer& other) : data(other.data), ownsData(false)
{
    QstLayer::SyncAlpha();
}

QstLayer::~QstLayer()
{
    // Clones leave ownsData false, so only the loader's layer deletes the shared data.
    if (ownsData)
        delete data;
}

void QstLayer::BuildProperties(PropertyBase* panel, std::wstring&)
{
    panel->AddChild(new LabeledProp(L"X", new NumProp<float, 0>(&x), false));
    panel->AddChild(new LabeledProp(L"Y", new NumProp<float, 0>(&y), false));
    auto* heading = new TextProp(L"");
    heading->justification = 0;
    panel->AddChild(new BorderProp(heading, kEditorGrey, Color(0, 0, 0, 0)));
    // The data may rename the caption. The heading, already added above the data's rows, takes the
    // final text.
    std::wstring dataCaption = L"Layer data";
    data->BuildProperties(panel, dataCaption);
    heading->SetText(dataCaption);
}

void QstLayer::Update(float dt)
{
    const float target = TargetAlpha();
    // Only a change of the flag counts. Turning snap on jumps once; turning it off lets later
    // changes fade.
    if (data->snap != snapSeen) {
        snapSeen = data->snap;
        if (snapSeen)
            alpha = target;
    }
    if (alpha == target)
        return;
    // With a rate of 2 and dt of 0.1, the step is 0.2, taking alpha from 0.5 to 0.7. From 0.9
    // towards 1, the step overshoots, so alpha lands exactly on 1.
    const float step = data->fadeRate * dt;
    // An infinite rate switches at once, also over an update of 0 s, where
    // the product would be NaN.
    if (std::isinf(data->fadeRate) || step > std::fabs(alpha - target))
        alpha = target;
    else
        alpha += alpha < target ? step : -step;
}

void QstLayer::SyncAlpha()
{
    snapSeen = data->snap;
    alpha = TargetAlpha();
}

bool QstLayer::InRect(int px, int py)
{
    const float fx = static_cast<float>(px);
    const float fy = static_cast<float>(py);
    // Both edges count: a point at x = width is inside.
    return fx >= 0.0f && fx <= data->width && fy >= 0.0f && fy <= data->height;
}

bool QstLayer::HitTest(int px, int py)
{
    return InRect(px, py);
}

void QstLayer::SetVisible(bool isVisible, bool snap)
{
    visible = isVisible;
    // Only a layer that is actually shown loads data marked to load on show.
    if (IsShown() && data->loadOnShow)
        data->EnsureLoaded();
    if (snap)
        alpha = TargetAlpha();
}

bool QstLayer::IsShown() const
{
    return data->shown && data->enabled && visible;
}

} // namespace Tandry
