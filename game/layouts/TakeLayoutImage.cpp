/*
 * Hides the found entry from its layout's Draw and returns its picture pointer, which stays null
 * until the picture is loaded.
 */
#include "game/layouts/TakeLayoutImage.h"

#include "game/layouts/GuiLayout.h"

namespace Tandry {

DDImage* TakeLayoutImage(GuiLayout* layout, const std::string& name)
{
    GuiLayoutEntry* entry = layout != nullptr ? layout->FindEntry(name) : nullptr;
    if (entry == nullptr)
        return nullptr;
    entry->drawFlag = false;
    return entry->image;
}

} // namespace Tandry
