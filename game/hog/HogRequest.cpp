/*
 * Converts a hog request to and from a comma-joined line. ToString writes the fields in a fixed
 * order, and FromString reads them back in the same order, resolving the owner reference to an
 * item.
 */
#include "game/hog/HogRequest.h"

#include "game/profiles/StringTokenizer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/scene/SceneRefs.h"

#include <algorithm>

namespace Tandry {

std::string HogRequest::ToString() const
{
    std::string text = returnScene + "," + winGroup + ",";
    if (ownerItem != nullptr)
        text += ownerItem->reference;
    text += noToPool ? ",1," : ",0,";
    text += hogItem + "," + std::to_string(items.size());
    for (const std::string& item : items)
        text += "," + item;
    return text;
}

void HogRequest::FromString(const std::string& text)
{
    StringTokenizer tokens(text, ',');
    tokens.Next(returnScene);
    tokens.Next(winGroup);
    std::string owner;
    if (tokens.Next(owner) && !owner.empty())
        ownerItem = ResolveItemRef(owner);
    int flag = 0;
    tokens.NextInt(flag);
    noToPool = flag == 1;
    tokens.Next(hogItem);
    int count = 0;
    tokens.NextInt(count);
    std::vector<std::string> rest;
    std::string token;
    while (tokens.Next(token))
        rest.push_back(token);
    // With a count of 5 and only two tokens left, two items are kept; a count of -3 keeps none.
    const size_t kept = std::min(rest.size(), static_cast<size_t>(std::max(count, 0)));
    items.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(kept));
}

} // namespace Tandry
