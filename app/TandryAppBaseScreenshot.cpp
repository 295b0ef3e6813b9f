// F11: the draw surface's pixels as the next numbered PNG in "_screenshots".
#include "app/TandryAppBase.h"

#include "app/ScreenshotNumber.h"
#include "app/UserDataDir.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "platform/debug/DebugOutput.h"
#include "resources/images/ImageWriters.h"
#include "resources/pak/FileUtils.h"
#include "util/CritSectLock.h"
#include "util/StringUtils.h"

#include <climits>
#include <string>

namespace Tandry {

void TandryAppBase::TakeScreenshot()
{
    if (mDDInterface == nullptr || mDDInterface->mDrawSurface == nullptr)
        return;
    std::string dir = WideToNarrow(GetUserDataDir()) + "_screenshots";
    CreateDirectories(dir);
    dir += "/";
    const int highest = FindHighestScreenshotNumber(dir);
    if (highest == INT_MAX) {
        // One more would wrap to a negative number and a name that never counts.
        Platform::OutputDebugText("No screenshot taken: " + dir + "image" + std::to_string(highest) +
                                  ".png holds the highest number there is\n");
        return;
    }
    const std::string path = dir + "image" + std::to_string(highest + 1) + ".png";

    DDInterface& display = *mDDInterface;
    DDImage image(&display);
    const uint32_t* bits = nullptr;
    {
        // Held while the display's field is empty, so that no other thread
        // sees the display without its draw surface.
        CritSectLock lock(display.mCritSect);
        Platform::IDirectDrawSurface* surface = display.mDrawSurface;
        display.mDrawSurface = nullptr;
        image.AdoptSurface(surface);
        bits = image.GetBits();
        image.ReleaseSurface();
        display.mDrawSurface = surface;
    }
    if (bits == nullptr)
        return;
    SavePngToFile(path, {image.mWidth, image.mHeight, bits});
    ResetUpdateTiming();
}

} // namespace Tandry
