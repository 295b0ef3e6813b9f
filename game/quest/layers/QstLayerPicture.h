// The pictures of layer data: read through the application's image loading
// (with commit), and written as inventory icons under "data\PoolItems\".
#pragma once

#include <string>

namespace Tandry {

class DDImage;
class MemoryImage;
class QstLayerData;

// "<folder><name>" read through the widget host; null without a host or
// for a picture that cannot be read.
DDImage* LoadLayerPicture(const std::string& path);
// The same, the data taking the picture's size (0 x 0 without one).
DDImage* LoadSizedLayerPicture(QstLayerData& data, const std::string& path);

// Writes the picture as "data\PoolItems\" + path + ".png", making every
// missing folder, and answers that path; width and height receive the
// picture's size. A failed write is not reported.
std::string WritePoolIcon(MemoryImage& picture, const std::string& path, int& width, int& height);

} // namespace Tandry
