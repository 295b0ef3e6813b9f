// The developer's video statistics (F8): 3D mode, images, sounds, video
// memory and the texture memory by format.
#include "app/TandryAppBase.h"

#include "audio/SoundManager.h"
#include "graphics/display/D3DTester.h"
#include "graphics/display/DDInterface.h"
#include "graphics/display/TextureData.h"
#include "graphics/image/MemoryImage.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawInterfaces.h"
#include "util/CritSectLock.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

namespace Tandry {

namespace {

// Counts and bytes of texture memory per format; the bytes are 64-bit because they sum many
// images.
struct FormatUse {
    int count = 0;
    int64_t bytes = 0;
};

// Kilobytes as grouped text; sums of many images are 64-bit.
std::string GroupedKb(int64_t bytes)
{
    // Whole kilobytes, truncated: 1536 bytes show as 1.
    return WideToNarrow(FormatGroupedInt(bytes / 1024));
}

const char* TesterVerdict(const D3DTester* tester)
{
    // "Recommended" only for a pass without a warning; a missing tester gives "Unsupported".
    if (tester != nullptr && tester->PassedWithoutWarning())
        return "Recommended";
    if (tester != nullptr && tester->Passed())
        return "Supported";
    return "Unsupported";
}

} // namespace

void TandryAppBase::ShowVideoStats()
{
    uint32_t total = 0;
    uint32_t free = 0;
    if (mDDInterface != nullptr && mDDInterface->mDD7 != nullptr) {
        Platform::DDSCAPS2 caps;
        caps.dwCaps = Platform::DDSCAPS_VIDEOMEMORY;
        // A negative result is a failure, so both figures show 0.
        if (mDDInterface->mDD7->GetAvailableVidMem(&caps, &total, &free) < 0) {
            total = 0;
            free = 0;
        }
    }

    int64_t textureTotal = 0;
    std::map<int, FormatUse> byFormat;
    size_t imageCount = 0;
    {
        // The image list is walked under the display lock.
        CritSectLock lock(GetDisplayLock());
        imageCount = mMemoryImages.size();
        for (const MemoryImage* image : mMemoryImages) {
            const TextureData* texture = image->mTextureData;
            // Images without texture data count in Num Images but add no texture memory.
            if (texture == nullptr)
                continue;
            textureTotal += texture->mTexMemSize;
            FormatUse& use = byFormat[texture->mFormat];
            ++use.count;
            use.bytes += texture->mTexMemSize;
        }
    }

    const bool is3D = mDDInterface != nullptr && mDDInterface->mIs3D;
    const D3DTester* tester = mDDInterface != nullptr ? mDDInterface->mD3DTester : nullptr;
    std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n", is3D ? "On" : "Off",
                                    TesterVerdict(tester));
    // Clamped to INT_MAX to fit %d.
    text += FormatString("Num Images: %d\r\n", static_cast<int>(std::min<size_t>(imageCount, INT_MAX)));
    text += FormatString("Num Sounds: %d\r\n", mSoundManager != nullptr ? mSoundManager->CountLoadedSounds() : 0);
    // The used figure is total minus free, both in KB.
    text += FormatString("Video Memory: %s/%s KB\r\n", GroupedKb(total - free).c_str(), GroupedKb(total).c_str());
    text += FormatString("Texture Memory: %s KB\r\n", GroupedKb(textureTotal).c_str());
    // Every listed format gets a line, even an unused one ("0 - 0 KB"). A format missing from the
    // list adds only to the texture total.
    for (const int code : kTextureFormatCodes) {
        const auto found = byFormat.find(code);
        const FormatUse use = found != byFormat.end() ? found->second : FormatUse();
        text += FormatString("%s: %d - %s KB\r\n", TextureFormatName(code), use.count, GroupedKb(use.bytes).c_str());
    }
    ShowMessageBoxA(text, "Video Stats", 0);
}

} // namespace Tandry
