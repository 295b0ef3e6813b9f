// The hidden-object request's reader on any text, as a resumed profile hands
// it over: the item count never reads past the tokens there are, and what it
// reads writes back to a text that reads the same request. An owner
// reference loads its scene through the scene controller: a small copy of
// the sample's lamphouse is there to be found.
#include "game/hog/HogRequest.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/game/quest/scene/FuzzLamphouse.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool SameRequest(const Tandry::HogRequest& a, const Tandry::HogRequest& b)
{
    return a.returnScene == b.returnScene && a.winGroup == b.winGroup && a.ownerItem == b.ownerItem &&
           a.items == b.items && a.noToPool == b.noToPool && a.hogItem == b.hogItem;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstalledFuzzPlatform().ForgetRecords();
    FuzzScratchFolder scratch;
    if (!FuzzQuest::AddLamphousePack())
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Tandry::HogRequest request;
    request.FromString(text);
    // One item per token at most: the text's commas bound the list.
    size_t commas = 0;
    for (const char c : text)
        commas += c == ',' ? 1 : 0;
    FuzzCheck(request.items.size() + 5 <= commas || request.items.empty());
    const std::string written = request.ToString();
    Tandry::HogRequest read;
    read.FromString(written);
    FuzzCheck(SameRequest(read, request));
    FuzzCheck(read.ToString() == written);
    FuzzQuest::ForgetScenes();
    return 0;
}
