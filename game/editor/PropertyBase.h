// The base of every property widget of the scene editor's panels: a widget
// that stacks its child properties from top to bottom and lays them out again,
// from the changed one down, when one changes height or visibility. A
// property owns its child properties; the root of a panel is placed by
// whoever made it and has no listener.
#pragma once

#include "game/editor/PropertyListener.h"
#include "widgets/Widget.h"

#include <vector>

namespace Tandry {

class PropertyBase : public Widget, public PropertyListener {
public:
    // Tells the property's NotifyChanged when it goes out of scope with the
    // property's height changed.
    class HeightGuard {
    public:
        explicit HeightGuard(PropertyBase* property) : mProperty(property), mHeight(property->height) {}
        ~HeightGuard()
        {
            if (mProperty->height != mHeight)
                mProperty->NotifyChanged();
        }
        HeightGuard(const HeightGuard&) = delete;
        HeightGuard& operator=(const HeightGuard&) = delete;

    private:
        PropertyBase* mProperty;
        int mHeight;
    };

    explicit PropertyBase(PropertyListener* propertyListener = nullptr);
    // Removes and deletes the child properties, in order.
    ~PropertyBase() override;

    void SetVisible(bool isVisible) override;

    virtual void AttachTo(PropertyBase* owner);
    // Placed at once below the last child when this property is placed.
    virtual void AddChild(PropertyBase* child);
    // Places the children from `from` (all of them when null) and recomputes
    // the height; a `from` that is not a child places nothing.
    virtual void LayoutFrom(PropertyBase* from);
    virtual void Place(int newX, int newY, int newWidth);
    // Stored without a redraw.
    virtual void UpdateHeight();
    // Asked before placing this property, with the parent's margins.
    virtual void AdjustMargins(int& left, int& right);

    void OnChildChanged(PropertyBase* child) override;

    void SetMargins(int left, int top, int right, int bottom);
    // Tells the listener, once this property is placed.
    void NotifyChanged();
    // Below its predecessor; a hidden predecessor takes no room and no gap.
    static void PlaceChild(PropertyBase* owner, PropertyBase* previous, PropertyBase* child);

    int spacing = 15;
    int leftMargin = 10;
    int topMargin = 10;
    int rightMargin = 10;
    int bottomMargin = 10;
    std::vector<PropertyBase*> children;
    PropertyListener* listener;
    bool placed = false;
};

} // namespace Tandry
