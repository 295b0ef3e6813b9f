/*
 * Turns a movie request into comma-separated text and back, and starts it on a movie board. For
 * example, nextScene "hall", doneGroup "after", groupScene "yard" and no item give
 * "hall,after,yard". Start writes this text into the profile each time it runs.
 */
#include "game/quest/scene/MovieRequest.h"

#include "game/app/StartPlace.h"
#include "game/boards/Movie.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/StringTokenizer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/SceneRefs.h"

namespace Tandry {

std::string MovieRequest::ToString() const
{
    std::string text = nextScene + "," + doneGroup + "," + groupScene;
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
    tokens.Next(request.groupScene);
    std::string itemRef;
    // An empty or missing fourth piece leaves item null, as does a reference that resolves to
    // nothing.
    if (tokens.Next(itemRef) && !itemRef.empty())
        request.item = ResolveItemRef(itemRef);
    return request;
}

void MovieRequest::Start(Movie& board) const
{
    board.request = *this;
    GetProfileManager().SetValue("Main", "LastScene", MovieKindName() + ":" + board.MovieName() + "," + ToString());
    // Cleared first, so a reused board keeps no old music when the next scene is empty or is not
    // found.
    board.musicKey.clear();
    if (nextScene.empty())
        return;
    if (QstScene* scene = GetQstGameControllerScene().GetSceneByName(nextScene))
        board.musicKey = scene->GetClusterName();
}

} // namespace Tandry
