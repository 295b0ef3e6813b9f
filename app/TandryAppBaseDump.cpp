#include "app/TandryAppBase.h"

namespace Tandry {

void TandryAppBase::DumpImages()
{
    // TODO: write every image in memory, its thumbnail and "imagelist.html" into "_dump".
}

} // namespace Tandry
