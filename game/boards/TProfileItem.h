// One of the profile screen's five slots: a picture that lights up when its
// profile is the selected one, with the profile's name (or the empty-slot
// text) word-wrapped over it. It grows in with the screen about the screen's
// centre, and a click on a named slot selects its profile.
#pragma once

#include "graphics/types/Color.h"
#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"
#include "widgets/ButtonListener.h"
#include "widgets/EditListener.h"
#include "widgets/Widget.h"

#include <string>

namespace Tandry {

class DDImage;
class GuiLayout;
class ProfileScreen;

class TProfileItem : public Widget, public EditListener, public ButtonListener {
public:
    // index 0..4 picks "profiles/profile<index + 1>/" and its placeholder.
    TProfileItem(ProfileScreen* owner, GuiLayout* layout, int index);

    // Scaled about its own centre, in its colour: the active picture when
    // selected, else the inactive one; a named slot under the mouse gets the
    // same picture again, added at a quarter; then the text.
    void Draw(Graphics* g) override;
    // A named slot that is not yet selected becomes the screen's selection.
    using Widget::MouseDown;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // Where the inactive picture is not (nearly) transparent.
    bool HitTestPoint(int localX, int localY) override;
    using Widget::Resize;
    // Also keeps the centre that Animate scales about the screen's.
    void Resize(int newX, int newY, int newWidth, int newHeight) override;

    // The slot's scale and colour for the screen's appearance; its place is
    // the centre scaled about (centerX, centerY), at whole pixels.
    void Animate(float newScale, const Color& newColor, int centerX, int centerY);

    // Where the name is written, in the slot's own coordinates.
    Rect TextRect() const;
    // The name's colour for the slot's colour and selection.
    Color TextColor() const;

    std::wstring name;
    bool selected = false;
    float scale = 1.0f;
    Color color{255, 255, 255, 255};
    Point center;
    // Relative to the slot.
    Point inactivePosition;
    Point activePosition;
    // Not owned: the layout's pictures.
    DDImage* inactiveImage = nullptr;
    DDImage* activeImage = nullptr;
    Rect textPlaceholder;

private:
    ProfileScreen* mOwner;
    // "EmptyProfileText", read on first use.
    std::wstring mEmptyText;
    bool mEmptyTextRead = false;
};

} // namespace Tandry
