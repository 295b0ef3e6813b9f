// One row of the layer list's tree, a group or a layer, with its rectangle in
// the tree's coordinates and the order that sorts it among its siblings. Rows
// are as high as the font FONT_CORBEL; mouse tests are half-open.
#pragma once

#include "graphics/types/Color.h"

namespace Tandry {
class Graphics;
}

namespace Tandry::LayerListPropRoutines {

class ElemListener;
class Group;

class Elem {
public:
    Elem(Group* parentGroup, ElemListener* rowListener, int sortOrder);
    Elem(const Elem&) = delete;
    Elem& operator=(const Elem&) = delete;
    virtual ~Elem() = default;

    // Stores the place, then the height is what Arrange answers.
    virtual void Place(int newX, int newY, int newWidth);
    // The row's total height, children included.
    virtual int Arrange() = 0;
    virtual void Draw(Graphics* g) = 0;
    // The layer row under the point, or null.
    virtual Elem* ElementAt(int pointX, int pointY) = 0;
    // True when handled.
    virtual bool MouseDown(int pointX, int pointY, int button, int clickCount) = 0;
    virtual bool MouseMove(int pointX, int pointY) = 0;

    // x <= px < x + width and y <= py < y + height.
    bool Contains(int pointX, int pointY) const;

    // Null only for the root.
    Group* parent;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // A group's order is the order at which its run starts.
    int order;
    Color textColor = Color::Black;
    bool selected = false;
    bool hovered = false;
    ElemListener* elemListener;
};

// The height of one row: FONT_CORBEL's, 0 without the font.
int RowHeight();

} // namespace Tandry::LayerListPropRoutines
