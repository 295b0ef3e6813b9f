// What a file of the file layer holds, read to its end and closed: the tests
// and fuzz targets that compare which file opened compare these bytes.
#pragma once

#include "resources/pak/PakFile.h"

#include <cstddef>
#include <string>

namespace TestSupport {

// "<none>" when nothing opened, so a missing file differs from an empty one.
inline std::string ReadAndClose(Tandry::PakFileHandle* file)
{
    if (file == nullptr)
        return "<none>";
    std::string bytes;
    char buffer[64];
    size_t got = 0;
    while ((got = Tandry::PakRead(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    Tandry::PakClose(file);
    return bytes;
}

} // namespace TestSupport
