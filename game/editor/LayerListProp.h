// The property block "Layers" that shows a scene's picture layers as a tree:
// each "/" of a layer's name opens a group row that the triangle opens and
// closes, siblings sorted by the order the layers were given with. The rows
// scroll in a viewport 300 pixels high beside a scroll bar; the mouse greys
// the layer under it and a click selects a layer row. The image layers'
// panels fill one from the editor's current scene.
#pragma once

#include "game/editor/LayerListPropRoutines/GroupListener.h"
#include "game/editor/LayerListPropRoutines/LayerListener.h"
#include "game/editor/PropertyBlock.h"
#include "widgets/BoundCall.h"
#include "widgets/ScrollListener.h"

#include <set>
#include <string>

namespace Tandry {

class ScrollbarWidget;

namespace LayerListPropRoutines {
class Elem;
class PropertyListBack;
} // namespace LayerListPropRoutines

class LayerListProp : public PropertyBlock,
                      public LayerListPropRoutines::LayerListener,
                      public LayerListPropRoutines::GroupListener,
                      public ScrollListener {
public:
    using Call = BoundCall<void()>;

    // The calls are kept and never made.
    LayerListProp(const Call& first, const Call& second, const Call& third);
    // The tree's widget, the viewport, the scroll bar, then the rows.
    ~LayerListProp() override;

    // Before the list is placed. An order the list already holds adds no row.
    void AddLayer(const std::wstring& name, int order);
    // Lays the tree out at that width and sets the scroll range.
    void RefreshTree(int newWidth);
    void Place(int newX, int newY, int newWidth) override;
    // Null clears.
    void SetSelected(LayerListPropRoutines::Elem* element);
    void SetHovered(LayerListPropRoutines::Elem* element);

    void OnLayerClicked(LayerListPropRoutines::Layer* layer) override;
    void OnLayerHovered(LayerListPropRoutines::Layer* layer) override;
    void OnGroupClicked(LayerListPropRoutines::Group* group) override;
    void OnGroupHovered(LayerListPropRoutines::Group* group) override;
    void OnGroupExpanded(LayerListPropRoutines::Group* group, bool expanded) override;
    // The tree's widget moves up by the position.
    void ScrollPosition(int id, double position) override;

    static constexpr int kViewportHeight = 300;
    static constexpr int kScrollbarWidth = 20;

    LayerListPropRoutines::Group* root;
    LayerListPropRoutines::Elem* hovered = nullptr;
    LayerListPropRoutines::Elem* selected = nullptr;
    Widget* viewport;
    LayerListPropRoutines::PropertyListBack* back;
    ScrollbarWidget* scrollbar;
    Call firstCall;
    Call secondCall;
    Call thirdCall;

private:
    // Every order given a row: one row per order in the whole list.
    std::set<int> mOrders;
};

} // namespace Tandry
