#include "game/quest/QstActionToMovie.h"

#include "game/quest/QstActionContext.h"
#include "game/quest/QstItem.h"

namespace Tandry {

void QstActionToMovie::Start()
{
    context->PlayMovie(data->movieName, owner != nullptr ? owner->reference : std::string(), data->doneGroup.Name(),
                       data->nextScene);
    done = true;
}

} // namespace Tandry
