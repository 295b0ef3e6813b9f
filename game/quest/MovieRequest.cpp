#include "game/quest/MovieRequest.h"

#include "game/profiles/StringTokenizer.h"
#include "game/quest/SceneRefs.h"

namespace Tandry {

std::string MovieRequest::ToString() const
{
    std::string text = nextScene + "," + doneGroup + "," + returnScene;
    // TODO: with an item, append "," and its full reference ("<scene>:<item>")
    // once the items of a scene exist; until then no request holds one.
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
