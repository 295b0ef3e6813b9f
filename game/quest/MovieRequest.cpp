/*
 * Packs a movie request into one comma list (next scene, done group, return scene and an optional
 * item reference) and reads it back. Fields missing from the text keep their defaults, and an
 * empty item token leaves the item as constructed.
 */
#include "game/quest/MovieRequest.h"

#include "game/profiles/StringTokenizer.h"
#include "game/quest/QstItem.h"
#include "game/quest/SceneRefs.h"

namespace Tandry {

std::string MovieRequest::ToString() const
{
    std::string text = nextScene + "," + doneGroup + "," + returnScene;
    if (item != nullptr)
        text += "," + item->reference;
    return text;
}

MovieRequest MovieRequest::FromString(const std::string& text)
{
    MovieRequest request;
    StringTokenizer tokens(text, ',');
    tokens.Next(request.nextScene);
    tokens.Next(request.doneGroup);
    tokens.Next(request.returnScene);
    std::string itemRef;
    if (tokens.Next(itemRef) && !itemRef.empty())
        request.item = ResolveItemRef(itemRef);
    return request;
}

} // namespace Tandry
