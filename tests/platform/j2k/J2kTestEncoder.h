// Pictures written in memory by OpenJPEG's encoder for the codec's tests:
// lossless, so every decoded sample must equal J2kTestSample at its place.
// Only the codec's tests include it; they link OpenJPEG for it.
#pragma once

#include <openjpeg.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace J2kTest {

struct EncoderSettings {
    bool jp2 = false;
    int width = 24;
    int height = 16;
    int components = 3;
    int tileWidth = 0; // 0: the picture is one tile
    int tileHeight = 0;
    int layers = 1;
    int resolutions = 6;
    int precinct = 0; // width of every resolution's precincts; 0: one precinct a resolution
    int precinctHeight = 0; // 0: as wide as high
    int codeBlockWidth = 64;
    int codeBlockHeight = 64;
    bool changePerResolution = false; // one progression change for each resolution
};

// A gradient through all eight bits with a scatter in the lowest three: every
// sample is checked, and the encoder, which works bit-plane by bit-plane,
// writes the large pictures in a fraction of the time that noise costs it.
inline uint8_t J2kTestSample(int x, int y, int component)
{
    return static_cast<uint8_t>(x + 2 * y + 85 * component + ((x * 7 ^ y * 13) & 7));
}

// What the encoder writes, in memory.
struct J2kEncodedBytes {
    std::vector<uint8_t> bytes;
    size_t at = 0;

    static OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T count, void* self)
    {
        auto* out = static_cast<J2kEncodedBytes*>(self);
        if (out->bytes.size() < out->at + count)
            out->bytes.resize(out->at + count);
        std::memcpy(out->bytes.data() + out->at, buffer, count);
        out->at += count;
        return count;
    }
    static OPJ_OFF_T Skip(OPJ_OFF_T count, void* self)
    {
        auto* out = static_cast<J2kEncodedBytes*>(self);
        out->at = static_cast<size_t>(static_cast<OPJ_OFF_T>(out->at) + count);
        out->bytes.resize(std::max(out->bytes.size(), out->at));
        return count;
    }
    static OPJ_BOOL Seek(OPJ_OFF_T offset, void* self)
    {
        auto* out = static_cast<J2kEncodedBytes*>(self);
        out->at = static_cast<size_t>(offset);
        out->bytes.resize(std::max(out->bytes.size(), out->at));
        return OPJ_TRUE;
    }
};

inline void IgnoreEncoderMessage(const char*, void*) {}

struct J2kImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct J2kCodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct J2kStreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

inline std::unique_ptr<opj_image_t, J2kImageDeleter> MakeEncoderImage(const EncoderSettings& s)
{
    std::vector<opj_image_cmptparm_t> parts(static_cast<size_t>(s.components));
    for (opj_image_cmptparm_t& part : parts) {
        part = {};
        part.dx = part.dy = 1;
        part.w = static_cast<OPJ_UINT32>(s.width);
        part.h = static_cast<OPJ_UINT32>(s.height);
        part.prec = 8;
    }
    std::unique_ptr<opj_image_t, J2kImageDeleter> image(opj_image_create(
        static_cast<OPJ_UINT32>(s.components), parts.data(), s.components >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY));
    if (image == nullptr)
        return image;
    image->x1 = static_cast<OPJ_UINT32>(s.width);
    image->y1 = static_cast<OPJ_UINT32>(s.height);
    for (int c = 0; c < s.components; ++c) {
        OPJ_INT32* data = image->comps[c].data;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                data[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] =
                    J2kTestSample(x, y, c);
    }
    return image;
}

inline void SetEncoderParameters(const EncoderSettings& s, opj_cparameters_t& p)
{
    opj_set_default_encoder_parameters(&p);
    // Every layer lossless: the first holds everything and the others empty
    // packets, which the decoder walks all the same. Layers of set rates
    // would cost the encoder a search of seconds.
    p.tcp_numlayers = s.layers;
    std::fill_n(p.tcp_rates, s.layers, 0.0f);
    p.cp_disto_alloc = 1;
    p.numresolution = s.resolutions;
    p.irreversible = 0;
    p.tcp_mct = s.components >= 3 ? 1 : 0;
    p.cblockw_init = s.codeBlockWidth;
    p.cblockh_init = s.codeBlockHeight;
    if (s.tileWidth > 0) {
        p.tile_size_on = OPJ_TRUE;
        p.cp_tdx = s.tileWidth;
        p.cp_tdy = s.tileHeight;
    }
    if (s.precinct > 0) {
        p.csty |= 1;
        p.res_spec = s.resolutions;
        std::fill_n(p.prcw_init, s.resolutions, s.precinct);
        std::fill_n(p.prch_init, s.resolutions, s.precinctHeight > 0 ? s.precinctHeight : s.precinct);
    }
    if (s.changePerResolution) {
        p.numpocs = static_cast<OPJ_UINT32>(s.resolutions);
        for (int r = 0; r < s.resolutions; ++r) {
            opj_poc_t& change = p.POC[r];
            change.tile = 1; // counted from 1
            change.resno0 = static_cast<OPJ_UINT32>(r);
            change.resno1 = static_cast<OPJ_UINT32>(r + 1);
            change.compno0 = 0;
            change.compno1 = static_cast<OPJ_UINT32>(s.components);
            change.layno1 = static_cast<OPJ_UINT32>(s.layers);
            change.prg1 = OPJ_LRCP;
        }
    }
}

// The file, or empty when the encoder refused the settings.
inline std::vector<uint8_t> EncodeLossless(const EncoderSettings& settings)
{
    const std::unique_ptr<opj_image_t, J2kImageDeleter> image = MakeEncoderImage(settings);
    const std::unique_ptr<opj_codec_t, J2kCodecDeleter> codec(
        opj_create_compress(settings.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    const std::unique_ptr<opj_stream_t, J2kStreamDeleter> stream(opj_stream_create(64 * 1024, OPJ_FALSE));
    if (image == nullptr || codec == nullptr || stream == nullptr)
        return {};
    opj_set_error_handler(codec.get(), &IgnoreEncoderMessage, nullptr);
    opj_set_warning_handler(codec.get(), &IgnoreEncoderMessage, nullptr);
    opj_set_info_handler(codec.get(), &IgnoreEncoderMessage, nullptr);
    J2kEncodedBytes out;
    opj_stream_set_user_data(stream.get(), &out, nullptr);
    opj_stream_set_write_function(stream.get(), &J2kEncodedBytes::Write);
    opj_stream_set_skip_function(stream.get(), &J2kEncodedBytes::Skip);
    opj_stream_set_seek_function(stream.get(), &J2kEncodedBytes::Seek);
    opj_cparameters_t parameters;
    SetEncoderParameters(settings, parameters);
    if (!opj_setup_encoder(codec.get(), &parameters, image.get())
        || !opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get())
        || !opj_end_compress(codec.get(), stream.get()))
        return {};
    return out.bytes;
}

} // namespace J2kTest
