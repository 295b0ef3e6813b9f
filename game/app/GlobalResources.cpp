/*
 * Defines the global font and image pointers, all null at first, and fills them from a resource
 * manager through two tables that pair each global's address with its id. Binding ends by pointing
 * the particle engine at IMAGE_PARTS, and the reset clears that sheet along with every global, so
 * the two calls bracket the time the particles may draw. The reset names each global by hand, so a
 * new global needs a table entry here, a declaration in the header and a line in the reset.
 */
#include "game/app/GlobalResources.h"

#include "particles/Particles.h"
#include "resources/manager/ResourceManager.h"
#include "resources/manager/ResourceManagerException.h"

#include <utility>

namespace Tandry {

// Constant-initialised to null, so code that runs before binding sees null.
Font* FONT_BUTTON = nullptr;
Font* FONT_CORBEL = nullptr;
Font* FONT_DEFAULT = nullptr;
Font* FONT_HEAD = nullptr;
Font* FONT_TEXT = nullptr;
Font* FONT_TEXT_BOLD = nullptr;

Image* IMAGE_BUTTON_CROSS = nullptr;
Image* IMAGE_BUTTON_SKIP = nullptr;
Image* IMAGE_BUTTON_SKIP_OVER = nullptr;
Image* IMAGE_CURSOR_AIM = nullptr;
Image* IMAGE_CURSOR_AIM_HIT = nullptr;
Image* IMAGE_CURSOR_AIM_MISS = nullptr;
Image* IMAGE_CURSOR_ARROW = nullptr;
Image* IMAGE_CURSOR_ARROW_RED = nullptr;
Image* IMAGE_CURSOR_DOOR = nullptr;
Image* IMAGE_CURSOR_HAND = nullptr;
Image* IMAGE_CURSOR_HAND2 = nullptr;
Image* IMAGE_CURSOR_ITEM = nullptr;
Image* IMAGE_CURSOR_MAGNIFIER = nullptr;
Image* IMAGE_DARK_BACK = nullptr;
Image* IMAGE_FIELD_BORDER = nullptr;
Image* IMAGE_HINT = nullptr;
Image* IMAGE_HINT_CIRCLE = nullptr;
Image* IMAGE_HINT_RECH = nullptr;
Image* IMAGE_LINE = nullptr;
Image* IMAGE_LOOP = nullptr;
Image* IMAGE_PARTS = nullptr;

bool BindGlobalResources(ResourceManager& resources)
{
    // The loop writes through each address, so the id string is the only link between a global and
    // its resource.
    const std::pair<Font**, const char*> fonts[] = {
        {&FONT_BUTTON, "FONT_BUTTON"}, {&FONT_CORBEL, "FONT_CORBEL"}, {&FONT_DEFAULT, "FONT_DEFAULT"},
        {&FONT_HEAD, "FONT_HEAD"},     {&FONT_TEXT, "FONT_TEXT"},     {&FONT_TEXT_BOLD, "FONT_TEXT_BOLD"},
    };
    // The manager gives a wrapper for each image; the loop stores only the pointer its GetImage
    // returns.
    const std::pair<Image**, const char*> images[] = {
        {&IMAGE_BUTTON_CROSS, "IMAGE_BUTTON_CROSS"},
        {&IMAGE_BUTTON_SKIP, "IMAGE_BUTTON_SKIP"},
        {&IMAGE_BUTTON_SKIP_OVER, "IMAGE_BUTTON_SKIP_OVER"},
        {&IMAGE_CURSOR_AIM, "IMAGE_CURSOR_AIM"},
        {&IMAGE_CURSOR_AIM_HIT, "IMAGE_CURSOR_AIM_HIT"},
        {&IMAGE_CURSOR_AIM_MISS, "IMAGE_CURSOR_AIM_MISS"},
        {&IMAGE_CURSOR_ARROW, "IMAGE_CURSOR_ARROW"},
        {&IMAGE_CURSOR_ARROW_RED, "IMAGE_CURSOR_ARROW_RED"},
        {&IMAGE_CURSOR_DOOR, "IMAGE_CURSOR_DOOR"},
        {&IMAGE_CURSOR_HAND, "IMAGE_CURSOR_HAND"},
        {&IMAGE_CURSOR_HAND2, "IMAGE_CURSOR_HAND2"},
        {&IMAGE_CURSOR_ITEM, "IMAGE_CURSOR_ITEM"},
        {&IMAGE_CURSOR_MAGNIFIER, "IMAGE_CURSOR_MAGNIFIER"},
        {&IMAGE_DARK_BACK, "IMAGE_DARK_BACK"},
        {&IMAGE_FIELD_BORDER, "IMAGE_FIELD_BORDER"},
        {&IMAGE_HINT, "IMAGE_HINT"},
        {&IMAGE_HINT_CIRCLE, "IMAGE_HINT_CIRCLE"},
        {&IMAGE_HINT_RECH, "IMAGE_HINT_RECH"},
        {&IMAGE_LINE, "IMAGE_LINE"},
        {&IMAGE_LOOP, "IMAGE_LOOP"},
        {&IMAGE_PARTS, "IMAGE_PARTS"},
    };
    // The Throw getters throw ResourceManagerException for an id they lack. One try around both
    // loops means the first missing id stops all binding after it.
    try {
        for (const auto& [global, id] : fonts)
            *global = resources.GetFontThrow(id);
        for (const auto& [global, id] : images)
            *global = resources.GetImageThrow(id).GetImage();
    } catch (const ResourceManagerException&) {
        // The particle sheet is left as it was, because the return comes before SetSheet.
        return false;
    }
    // Reached only when every font and image was found, so the sheet is never set from a partial
    // binding.
    Particles::SetSheet(IMAGE_PARTS);
    return true;
}

void ResetGlobalResources()
{
    // A global left out here would keep a pointer into a manager that may already be gone.
    FONT_BUTTON = nullptr;
    FONT_CORBEL = nullptr;
    FONT_DEFAULT = nullptr;
    FONT_HEAD = nullptr;
    FONT_TEXT = nullptr;
    FONT_TEXT_BOLD = nullptr;
    IMAGE_BUTTON_CROSS = nullptr;
    IMAGE_BUTTON_SKIP = nullptr;
    IMAGE_BUTTON_SKIP_OVER = nullptr;
    IMAGE_CURSOR_AIM = nullptr;
    IMAGE_CURSOR_AIM_HIT = nullptr;
    IMAGE_CURSOR_AIM_MISS = nullptr;
    IMAGE_CURSOR_ARROW = nullptr;
    IMAGE_CURSOR_ARROW_RED = nullptr;
    IMAGE_CURSOR_DOOR = nullptr;
    IMAGE_CURSOR_HAND = nullptr;
    IMAGE_CURSOR_HAND2 = nullptr;
    IMAGE_CURSOR_ITEM = nullptr;
    IMAGE_CURSOR_MAGNIFIER = nullptr;
    IMAGE_DARK_BACK = nullptr;
    IMAGE_FIELD_BORDER = nullptr;
    IMAGE_HINT = nullptr;
    IMAGE_HINT_CIRCLE = nullptr;
    IMAGE_HINT_RECH = nullptr;
    IMAGE_LINE = nullptr;
    IMAGE_LOOP = nullptr;
    IMAGE_PARTS = nullptr;
    // Clears the sheet that binding set, so the particles stop drawing from the released image.
    Particles::SetSheet(nullptr);
}

} // namespace Tandry
