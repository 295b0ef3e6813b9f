/*
 * Builds, places, draws and hit-tests one slot of the profile screen. The constructor takes the
 * slot's two pictures and its text placeholder from the layout, sizes the widget to the union of
 * both pictures and keeps each picture's offset within it. Animate moves the slot by scaling its
 * stored centre about the screen's centre, while Draw scales the picture and text about the slot's
 * own middle. A click on a named, unselected slot goes back to the owning screen through
 * SelectName.
 */
#include "game/boards/TProfileItem.h"

#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/boards/ProfileScreen.h"
#include "game/layouts/GuiLayout.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsState.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/LangTable.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Tandry {

namespace {

// A slot's picture takes clicks where it is more than faintly drawn.
constexpr uint32_t kHitAlpha = 10;
// Multiplied into the slot's colour for the additive hover pass.
constexpr Color kHoverColor{255, 255, 255, 64};
// Multiplied into an unselected slot's text colour, dimming it below the selected slot's.
constexpr Color kUnselectedTextColor{204, 204, 204, 255};
// The name's box inside the slot: left, top, and what width and height lose.
constexpr int kTextLeft = 38;
constexpr int kTextTop = 15;
constexpr int kTextWidthLoss = 70;
constexpr int kTextHeightLoss = 40;

// The entry's picture and where it stands; nothing for a missing entry.
DDImage* EntryPicture(GuiLayout* layout, const std::string& name, Rect* rect)
{
    GuiLayoutEntry* entry = layout->FindEntry(name);
    *rect = layout->GetEntryRect(name, true);
    return entry != nullptr ? entry->image : nullptr;
}

// Floor, as the slot places itself at whole pixels.
int WholePixel(double value)
{
    const double floored = std::floor(value);
    // Values past the int range saturate instead of being cast.
    if (floored <= -2147483648.0)
        return INT32_MIN;
    if (floored >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(floored);
}

} // namespace

TProfileItem::TProfileItem(ProfileScreen* owner, GuiLayout* layout, int index) : mOwner(owner)
{
    hasTransparencies = true;
    // index 0 gives "profiles/profile1/".
    const std::string prefix = "profiles/profile" + std::to_string(index + 1) + "/";
    Rect inactiveRect;
    Rect activeRect;
    inactiveImage = EntryPicture(layout, prefix + "profile_in", &inactiveRect);
    activeImage = EntryPicture(layout, prefix + "profile_ac", &activeRect);
    textPlaceholder = layout->GetEntryRect("placeholders/profile" + std::to_string(index + 1), true);
    // Example: inactive at (100,50) and active at (96,48) give a union at (96,48), so
    // inactivePosition is (4,2) and activePosition is (0,0).
    const Rect rect = Rect::Union(inactiveRect, activeRect);
    inactivePosition = Point(inactiveRect.x - rect.x, inactiveRect.y - rect.y);
    activePosition = Point(activeRect.x - rect.x, activeRect.y - rect.y);
    Widget::Resize(rect);
}

void TProfileItem::Resize(int newX, int newY, int newWidth, int newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    // The centre is kept in the parent's coordinates; for example, x 100 and width 40 give 120.
    center = Point(x + width / 2, y + height / 2);
}

void TProfileItem::Animate(float newScale, const Color& newColor, int centerX, int centerY)
{
    scale = newScale;
    color = newColor;
    // Example: scale 0.5, center.x 300, centerX 400 and width 40 give 0.5*(-100)+400-20 = 330, so
    // the slot's middle sits at 350, halfway toward the screen's centre.
    const double placeX = static_cast<double>(newScale) * (center.x - centerX) + centerX - width / 2;
    const double placeY = static_cast<double>(newScale) * (center.y - centerY) + centerY - height / 2;
    // Written directly: Resize would move the centre the next step scales.
    x = WholePixel(placeX);
    y = WholePixel(placeY);
}

Rect TProfileItem::TextRect() const
{
    // Example: a 200 by 80 slot writes its name in a 130 by 40 box at (38,15).
    return Rect(kTextLeft, kTextTop, width - kTextWidthLoss, height - kTextHeightLoss);
}

Color TProfileItem::TextColor() const
{
    const Color text = Color::Multiply(color, UiLightColor);
    // The selected text keeps the light colour scaled by the slot colour; unselected text is
    // multiplied again by the grey.
    return selected ? text : Color::Multiply(text, kUnselectedTextColor);
}

void TProfileItem::Draw(Graphics* g)
{
    g->PushState();
    // Scaling about the slot's middle in translated coordinates shrinks the picture in place,
    // while Animate moves the slot itself.
    g->SetScale(scale, scale, g->mTransX + static_cast<float>(width) * 0.5f,
                g->mTransY + static_cast<float>(height) * 0.5f);
    DDImage* picture = selected ? activeImage : inactiveImage;
    const Point& at = selected ? activePosition : inactivePosition;
    if (picture != nullptr) {
        g->SetColorizeImages(true);
        g->SetColor(color);
        g->DrawImage(picture, at.x, at.y);
        // Only a named slot under the mouse gets the second, additive pass.
        if (isOver && !name.empty()) {
            g->SetDrawMode(DRAWMODE_ADDITIVE);
            g->SetColor(Color::Multiply(color, kHoverColor));
            g->DrawImage(picture, at.x, at.y);
            g->SetDrawMode(DRAWMODE_NORMAL);
        }
        g->SetColorizeImages(false);
    }
    // The empty-slot text is looked up on the first draw and kept afterwards.
    if (!mEmptyTextRead) {
        mEmptyText = GetLangString("EmptyProfileText", GetLangTable(), L"Interface");
        mEmptyTextRead = true;
    }
    g->SetFont(FONT_TEXT_BOLD);
    g->SetColor(TextColor());
    g->DrawStringWrapped(name.empty() ? mEmptyText : name, TextRect(), -1, -1);
    g->PopState();
}

void TProfileItem::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    // Empty slots and the slot already selected ignore clicks.
    if (name.empty() || selected)
        return;
    mOwner->SelectName(name);
}

void TProfileItem::MouseEnter()
{
    Widget::MouseEnter();
    // Only named slots sound on hover; every slot marks itself dirty so that the hover pass is
    // redrawn.
    if (!name.empty())
        PlayUiSound(1);
    MarkDirty();
}

void TProfileItem::MouseLeave()
{
    Widget::MouseLeave();
    MarkDirty();
}

bool TProfileItem::HitTestPoint(int localX, int localY)
{
    // Without an inactive picture the slot takes no clicks, even while selected and drawn with the
    // active one.
    if (inactiveImage == nullptr)
        return false;
    // The point is moved into the inactive picture's own coordinates, so only that picture's alpha
    // decides a hit.
    const uint32_t pixel = inactiveImage->GetPixel(localX - inactivePosition.x, localY - inactivePosition.y);
    return (pixel >> 24) > kHitAlpha;
}

} // namespace Tandry
