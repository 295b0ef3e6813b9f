#include "app/TandryAppBase.h"

namespace Tandry {

void TandryAppBase::TakeScreenshot()
{
    // TODO: save the draw surface's pixels as the next numbered "_screenshots/image%d.png".
}

} // namespace Tandry
