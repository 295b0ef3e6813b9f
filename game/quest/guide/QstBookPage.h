// One page of the open diary: a record's text (its head only on the
// record's first page), the rectangle it wraps into and the record's
// picture on its first page.
#pragma once

#include "graphics/types/Rect.h"

#include <string>

namespace Tandry {

class DDImage;

struct QstBookPage {
    std::wstring head;
    std::wstring text;
    Rect textRect;
    // Not owned: the notebook layout's.
    DDImage* picture = nullptr;
    int pictureX = 0;
    int pictureY = 0;
};

} // namespace Tandry
