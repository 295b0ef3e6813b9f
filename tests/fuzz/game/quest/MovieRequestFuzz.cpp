// The movie request's reader on any text, as a resumed profile hands it over:
// what it reads writes back to a text that reads the same request.
#include "game/quest/MovieRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Tandry::MovieRequest request = Tandry::MovieRequest::FromString(text);
    const std::string written = request.ToString();
    if (!(Tandry::MovieRequest::FromString(written) == request))
        std::abort();
    if (request.ToString() != written)
        std::abort();
    return 0;
}
