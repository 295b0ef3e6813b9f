#include "platform/music/StreamDecoder.h"

#include "platform/debug/DebugOutput.h"
#include "platform/dsound/DSoundTypes.h"
#include "platform/music/Mp3StreamDecoder.h"
#include "platform/music/OggStreamDecoder.h"
#include "platform/music/WavStreamDecoder.h"

#include <string>

namespace Platform {

std::unique_ptr<StreamDecoder> OpenStreamDecoder(const uint8_t* bytes, size_t size)
{
    std::unique_ptr<StreamDecoder> decoder;
    const char* kind = "a WAV";
    WavData wav;
    if (ReadWav(bytes, size, wav)) {
        decoder = std::make_unique<WavStreamDecoder>(wav);
    } else if ((decoder = OggStreamDecoder::Open(bytes, size)) != nullptr) {
        kind = "an Ogg";
    } else {
        decoder = Mp3StreamDecoder::Open(bytes, size);
        kind = "an MP3";
    }
    // A stream plays at the rates a sound buffer takes, as a stream's own
    // frequency does. Far above them, every output frame would skip
    // thousands of the file's frames, and the stream decodes ahead of its
    // voice what the next block will read.
    if (decoder == nullptr || (decoder->Rate() >= DSBFREQUENCY_MIN && decoder->Rate() <= DSBFREQUENCY_MAX))
        return decoder;
    OutputDebugText(std::string("Music: refused ") + kind + " file that declares " +
                    std::to_string(decoder->Rate()) + " samples per second; streams play at " +
                    std::to_string(DSBFREQUENCY_MIN) + " to " + std::to_string(DSBFREQUENCY_MAX) + "\n");
    return nullptr;
}

} // namespace Platform
