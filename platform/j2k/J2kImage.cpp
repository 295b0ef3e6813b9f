/*
 * Opens a JPEG 2000 file or raw codestream through a caller's stream record, then decodes it once
 * into a buffer of 32-bit pixels. Open picks the decoder from the first bytes and lets
 * J2kLayoutRefusal judge the headers. It then seeks back to the start, wraps the file in an
 * OpenJPEG stream, creates the codec, and has ReadHeader read the header and bound the size.
 * Decode may run only after a successful Open, and only once. OpenJPEG's errors and warnings are
 * gathered through CollectMessage into one text that replaces the generic error strings.
 */
#include "platform/j2k/J2kImage.h"

#include "platform/j2k/J2kLayout.h"
#include "platform/j2k/J2kPixelPacker.h"

#include <cstring>

namespace Platform {
namespace {

constexpr unsigned char kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
constexpr unsigned char kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                             0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};

// Which decoder the first bytes call for; false for neither.
bool DetectFormat(const J2kStreamRecord& record, void* file, OPJ_CODEC_FORMAT& format)
{
    // Reads up to twelve bytes, over short reads, so a file too short for the JP2 signature can
    // still match the shorter codestream start.
    unsigned char start[12] = {};
    size_t have = 0;
    while (have < sizeof(start)) {
        size_t got = record.read(start + have, sizeof(start) - have, file);
        if (got == 0)
            break;
        have += got;
    }
    if (have >= sizeof(kJp2Signature) && std::memcmp(start, kJp2Signature, sizeof(kJp2Signature)) == 0)
        format = OPJ_CODEC_JP2;
    else if (have >= sizeof(kCodestreamStart)
             && std::memcmp(start, kCodestreamStart, sizeof(kCodestreamStart)) == 0)
        format = OPJ_CODEC_J2K;
    else
        return false;
    return true;
}

} // namespace

J2kImage::J2kImage(const J2kStreamRecord& record, void* file, uint64_t length)
    : mStream(record, file, length)
{
}

J2kImage::~J2kImage()
{
    if (mImage != nullptr)
        opj_image_destroy(mImage);
    if (mCodec != nullptr)
        opj_destroy_codec(mCodec);
}

std::unique_ptr<J2kImage> J2kImage::Open(const J2kStreamRecord& record, void* file, uint64_t length,
                                         std::string& error)
{
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (!DetectFormat(record, file, format)) {
        error = "not a JPEG 2000 codestream or JP2 file";
        return nullptr;
    }
    if (error = J2kLayoutRefusal(record, file, length, format == OPJ_CODEC_JP2); !error.empty())
        return nullptr;
    // The layout check has read and sought through the headers, so the position must be reset
    // before the decoder reads from byte 0.
    if (record.seek(file, 0) != 0) {
        error = "cannot seek back to the start of the file";
        return nullptr;
    }
    std::unique_ptr<J2kImage> image(new J2kImage(record, file, length));
    if (image->mStream.Get() == nullptr) {
        error = "cannot create the input stream";
        return nullptr;
    }
    image->mCodec = opj_create_decompress(format);
    if (image->mCodec == nullptr) {
        error = "cannot create the decoder";
        return nullptr;
    }
    if (!image->ReadHeader(error))
        return nullptr;
    return image;
}

bool J2kImage::ReadHeader(std::string& error)
{
    // The handlers receive this image, so messages land in mMessages; the destructor frees the
    // codec, so the image outlives the handlers' use.
    opj_set_error_handler(mCodec, &J2kImage::CollectMessage, this);
    opj_set_warning_handler(mCodec, &J2kImage::CollectMessage, this);
    opj_set_info_handler(mCodec, nullptr, nullptr);

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // Strict decoding makes a cut codestream an error instead of an image
    // whose missing code blocks silently stay empty.
    if (!opj_setup_decoder(mCodec, &parameters) || !opj_decoder_set_strict_mode(mCodec, OPJ_TRUE)) {
        error = Messages("cannot set up the decoder");
        return false;
    }
    if (!opj_read_header(mStream.Get(), mCodec, &mImage) || mImage == nullptr) {
        error = Messages("cannot read the header");
        return false;
    }
    // Casting each side to uint32_t before widening keeps the product from overflowing int. For
    // example, 8192 x 8192 gives 2^26 pixels, exactly the maximum. With four components that is
    // exactly the sample maximum; with five it is too large.
    uint64_t pixels = uint64_t{static_cast<uint32_t>(Width())} * static_cast<uint32_t>(Height());
    if (Width() <= 0 || Height() <= 0 || pixels > kJ2kMaxPixels
        || pixels * mImage->numcomps > kJ2kMaxSamples) {
        error = "image too large or empty";
        return false;
    }
    return true;
}

int J2kImage::Width() const
{
    return static_cast<int>(mImage->x1 - mImage->x0);
}

int J2kImage::Height() const
{
    return static_cast<int>(mImage->y1 - mImage->y0);
}

int J2kImage::Components() const
{
    return static_cast<int>(mImage->numcomps);
}

int J2kImage::Precision() const
{
    return mImage->numcomps > 0 ? static_cast<int>(mImage->comps[0].prec) : 0;
}

bool J2kImage::Decode(uint32_t* pixels, std::string& error)
{
    if (mDecoded) {
        error = "image was decoded already";
        return false;
    }
    // Set before decoding, so a failed decode is not retried on a stream that has already been
    // consumed.
    mDecoded = true;
    if (!opj_decode(mCodec, mStream.Get(), mImage) || !opj_end_decompress(mCodec, mStream.Get())) {
        error = Messages("decoding failed");
        return false;
    }
    return PackJ2kPixels(*mImage, pixels, error);
}

std::string J2kImage::Messages(const char* fallback) const
{
    // The fallback is used only when OpenJPEG reported nothing.
    return mMessages.empty() ? std::string(fallback) : mMessages;
}

void J2kImage::CollectMessage(const char* message, void* self)
{
    auto* image = static_cast<J2kImage*>(self);
    // A damaged file can make OpenJPEG complain for every packet; the first lines say enough.
    if (image->mMessages.size() > 1000)
        return;
    std::string text = message != nullptr ? message : "";
    // Trailing line breaks are dropped so that joined messages read as one line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        return;
    if (!image->mMessages.empty())
        image->mMessages += "; ";
    image->mMessages += text;
}

} // namespace Platform
