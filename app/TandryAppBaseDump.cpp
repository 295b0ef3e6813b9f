// Shift+F11: every image in memory as a PNG with a JPEG thumbnail, and the
// page "imagelist.html" listing them largest first, into "_dump".
#include "app/TandryAppBase.h"

#include "app/ImageDumpPage.h"
#include "app/ImageDumpSizes.h"
#include "app/ImageDumpThumbnail.h"
#include "app/UserDataDir.h"
#include "graphics/image/MemoryImage.h"
#include "platform/Platform.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/SafeWrite.h"
#include "platform/time/LocalDateTime.h"
#include "resources/images/ImageWriters.h"
#include "resources/pak/FileUtils.h"
#include "util/CritSectLock.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Tandry {

namespace {

constexpr uint32_t kMakeFolderRetryMs = 100;

struct DumpEntry {
    MemoryImage* image;
    ImageDumpSizes sizes;
};

// The image's picture and its thumbnail, read from a copy so that the image
// keeps every form it has. An image without pixels gets neither, and so does
// a surface image whose surface cannot be read (software access refused, as
// for a screen in video memory, or a failed lock): there is no picture to copy.
void WriteImageFiles(MemoryImage& image, const std::string& folder, int number)
{
    if (image.mWidth <= 0 || image.mHeight <= 0)
        return;
    // The copy would read the picture the same way, without looking at the answer.
    const bool hadBits = image.mBits != nullptr;
    if (!hadBits && image.mColorIndices == nullptr && image.GetBits() == nullptr)
        return;
    MemoryImage copy(image);
    if (!hadBits)
        image.mBits.reset();
    const uint32_t* bits = copy.GetBits();
    const std::vector<uint32_t> thumbnail = MakeImageDumpThumbnail(bits, copy.mWidth, copy.mHeight);
    if (thumbnail.empty())
        return;
    SaveJpegToFile(folder + ImageDumpPage::ThumbnailFileName(number),
                   {kImageDumpThumbnailSize, kImageDumpThumbnailSize, thumbnail.data()});
    SavePngToFile(folder + ImageDumpPage::ImageFileName(number), {copy.mWidth, copy.mHeight, bits});
}

} // namespace

void TandryAppBase::DumpImages()
{
    const std::string dir = WideToNarrow(GetUserDataDir()) + "_dump";
    DeleteFolderTree(dir);
    Platform::Clock& clock = Platform::GetPlatform().GetClock();
    // A call that succeeds may race a removal still under way; the folder is
    // there once a call fails.
    while (Platform::MakeFolder(dir))
        clock.Sleep(kMakeFolderRetryMs);
    const std::string folder = dir + "\\";

    // Images die on the loading thread too: it waits until the files are written.
    CritSectLock lock(GetDisplayLock());
    std::vector<DumpEntry> entries;
    entries.reserve(mMemoryImages.size());
    ImageDumpSizes sums;
    for (MemoryImage* image : mMemoryImages) {
        entries.push_back({image, ImageDumpSizes::Measure(*image)});
        sums += entries.back().sizes;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const DumpEntry& a, const DumpEntry& b) {
        return a.sizes.Total() > b.sizes.Total();
    });

    ImageDumpPage page(Platform::FormatAsctime(clock.GetLocalTime()), sums.Total());
    int number = 0;
    for (const DumpEntry& entry : entries) {
        page.AddRow(number, *entry.image, entry.sizes);
        WriteImageFiles(*entry.image, folder, number);
        ++number;
    }
    const std::string text = page.Finish(sums);
    Platform::SafeWrite::WriteBytes(folder + "imagelist.html", text.data(), text.size());
}

} // namespace Tandry
