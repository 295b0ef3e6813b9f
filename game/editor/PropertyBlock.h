// A block of a property panel under a grey header with a caption; a click
// with any button on the header collapses or expands it. The colour editor
// and the layer list are blocks.
#pragma once

#include "game/editor/PropertyBase.h"

#include <string>

namespace Tandry {

class Font;

class PropertyBlock : public PropertyBase {
public:
    // narrow: the block spans its parent's width but 2 pixels on each side.
    PropertyBlock(const std::wstring& captionText, bool startCollapsed, bool isNarrow);
    ~PropertyBlock() override = default;

    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    // Only the header takes the mouse.
    bool HitTestPoint(int localX, int localY) override;
    // Hidden while the block is collapsed.
    void AddChild(PropertyBase* child) override;
    void Place(int newX, int newY, int newWidth) override;
    // The header alone while collapsed.
    void UpdateHeight() override;
    void AdjustMargins(int& left, int& right) override;

    // Expanding shows every child, one hidden for another reason too.
    virtual void SetCollapsed(bool isCollapsed);

    int captionLeftInset = 20;
    int captionTopInset = 6;
    int captionRightInset = 5;
    int captionBottomInset = 6;
    int headerHeight = 0;
    std::wstring caption;
    bool collapsed;
    // The gap between the header and the first child.
    int contentTop;
    Font* font;
    bool narrow;
};

} // namespace Tandry
