/*
 * Loads layer pictures through the widget host, and can record their size in the layer data. Also
 * writes a picture's pixels as a PNG icon under the pool items folder.
 */
#include "game/quest/layers/QstLayerPicture.h"

#include "game/quest/layers/QstLayerData.h"
#include "graphics/display/DDImage.h"
#include "resources/images/ImageWriters.h"
#include "resources/pak/FileUtils.h"
#include "widgets/WidgetHost.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tandry {

DDImage* LoadLayerPicture(const std::string& path)
{
    WidgetHost* host = GetWidgetHost();
    return host != nullptr ? host->LoadImageFile(path, true) : nullptr;
}

DDImage* LoadSizedLayerPicture(QstLayerData& data, const std::string& path)
{
    DDImage* picture = LoadLayerPicture(path);
    // Without a picture the size is reset to 0 rather than kept, so an unreadable file leaves a 0
    // x 0 layer.
    data.width = picture != nullptr ? static_cast<float>(picture->mWidth) : 0.0f;
    data.height = picture != nullptr ? static_cast<float>(picture->mHeight) : 0.0f;
    return picture;
}

std::string WritePoolIcon(MemoryImage& picture, const std::string& path, int& width, int& height)
{
    const std::string iconPath = "data\\PoolItems\\" + path + ".png";
    const uint32_t* bits = picture.GetBits();
    // The pixel count is taken in size_t, so width times height does not overflow int.
    const std::vector<uint32_t> copy(bits, bits + static_cast<size_t>(picture.mWidth) * picture.mHeight);
    // For a path of "a/b" the last separator is the '/', so the folders made are
    // "data\PoolItems\a".
    const size_t slash = iconPath.find_last_of("\\/");
    CreateDirectories(iconPath.substr(0, slash));
    SavePngToFile(iconPath, {picture.mWidth, picture.mHeight, copy.data()});
    width = picture.mWidth;
    height = picture.mHeight;
    return iconPath;
}

} // namespace Tandry
