// The start of a hidden-object level from the quest: the request is filled
// from the action that starts it, and the level's board shown; with the
// game setting [Game] "SkipHOG" 1 the level counts as won at once instead.
#pragma once

#include <string>
#include <vector>

namespace Tandry {

class QstActionContext;

// context: the action's, whose scene starts the level and takes the win.
// ownerName: the owner item as that scene finds it (a plain name or a full
// reference); empty for none.
void StartHiddenObjectGame(QstActionContext* context, const std::vector<std::string>& items,
                           const std::string& levelName, const std::string& ownerName, const std::string& winGroup,
                           const std::string& hogItem, bool noToPool);

// Forgets the "SkipHOG" value read on the first start; for tests.
void ResetSkipHog();

} // namespace Tandry
