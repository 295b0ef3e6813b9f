// The movie request's reader on any text, as a resumed profile hands it over:
// what it reads writes back to a text that reads the same request. An item
// reference loads its scene through the scene controller: a small copy of the
// sample's lamphouse is there to be found.
#include "game/quest/scene/MovieRequest.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/game/quest/scene/FuzzLamphouse.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstalledFuzzPlatform().ForgetRecords();
    FuzzScratchFolder scratch;
    if (!FuzzQuest::AddLamphousePack())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Tandry::MovieRequest request = Tandry::MovieRequest::FromString(text);
    const std::string written = request.ToString();
    FuzzCheck(Tandry::MovieRequest::FromString(written) == request);
    FuzzCheck(request.ToString() == written);
    FuzzQuest::ForgetScenes();
    return 0;
}
