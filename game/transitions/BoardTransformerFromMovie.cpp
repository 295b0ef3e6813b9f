/*
 * Reuses the to_movie fade by passing the two [Game] keys to its protected constructor in reverse
 * order.
 */
#include "game/transitions/BoardTransformerFromMovie.h"

namespace Tandry {

BoardTransformerFromMovie::BoardTransformerFromMovie()
    : BoardTransformerToMovie("MovieFadeOutTime", "MovieFadeInTime")
{
}

} // namespace Tandry
