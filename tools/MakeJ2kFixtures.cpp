// Writes the small JPEG 2000 files the image tests decode: lossless
// codestreams and JP2 files, in one tile or a few, whose samples follow
// J2kFixtureSample, so a test can recompute every pixel. Run: make_j2k_fixtures <folder>.
#include <openjpeg.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// 24 × 16 splits into 12 × 8 components at subsampling 2, into 3 × 2 tiles of 8 × 8, and into 2 ×
// 4 tiles of 16 × 4.
constexpr int kWidth = 24;
constexpr int kHeight = 16;

// The tests hold the same formula: scattered values, so a lossless round
// trip is actually checked.
uint32_t J2kFixtureSample(int x, int y, int component, int precision)
{
    // The unsigned multiply wraps modulo 2^32, scattering neighbouring positions; (x * y) % 17
    // adds a term that no sum of x and y alone gives.
    uint32_t v = static_cast<uint32_t>(x * 37 + y * 101 + component * 59 + (x * y) % 17) * 2654435761u;
    // The low 8 bits are dropped and precision bits kept: 0 to 255 at precision 8, 0 to 4095 at
    // 12. The precision must stay below 32 for the mask.
    return (v >> 8) & ((1u << precision) - 1);
}

// One output file: its container, its component layout, and an optional tile grid.
struct Fixture {
    const char* name;
    OPJ_CODEC_FORMAT format;
    int components;
    int precision;
    OPJ_COLOR_SPACE colorSpace;
    int subsampling; // of the second and third components
    int tileWidth = 0; // 0: the picture is one tile
    int tileHeight = 0;
};

bool Write(const std::string& folder, const Fixture& f)
{
    std::vector<opj_image_cmptparm_t> parts(static_cast<size_t>(f.components));
    for (int c = 0; c < f.components; ++c) {
        opj_image_cmptparm_t& part = parts[static_cast<size_t>(c)];
        part = {};
        // Only the first component is full size; the second and third are subsampled both ways by
        // the same factor.
        part.dx = part.dy = c == 0 ? 1 : static_cast<OPJ_UINT32>(f.subsampling);
        // Rounds up, so a component still covers the last column: 24 at dx 2 gives 12, and 25
        // would give 13.
        part.w = (kWidth + part.dx - 1) / part.dx;
        part.h = (kHeight + part.dy - 1) / part.dy;
        part.prec = static_cast<OPJ_UINT32>(f.precision);
        part.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(f.components), parts.data(), f.colorSpace);
    // Without an image there is nothing to encode or destroy, so the fixture simply fails.
    if (image == nullptr)
        return false;
    // The image area is the full 24 × 16 grid; subsampled components cover it at their own reduced
    // size.
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = kWidth;
    image->y1 = kHeight;
    for (int c = 0; c < f.components; ++c) {
        opj_image_comp_t& comp = image->comps[c];
        // Samples are computed at component coordinates, so a subsampled component's pixel (x, y)
        // uses its own x and y, not the full-size ones.
        for (OPJ_UINT32 y = 0; y < comp.h; ++y)
            for (OPJ_UINT32 x = 0; x < comp.w; ++x)
                comp.data[y * comp.w + x] = static_cast<OPJ_INT32>(
                    J2kFixtureSample(static_cast<int>(x), static_cast<int>(y), c, f.precision));
    }

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // One quality layer with rate 0 and the reversible wavelet (irreversible 0) keeps the encoding
    // lossless.
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // lossless
    parameters.cp_disto_alloc = 1;
    parameters.numresolution = 3;
    parameters.irreversible = 0;
    // The colour transform is used only when there are three components of equal size; subsampled
    // ones are stored as they are.
    parameters.tcp_mct = f.components >= 3 && f.subsampling == 1 ? 1 : 0;
    if (f.tileWidth > 0) {
        parameters.tile_size_on = OPJ_TRUE;
        parameters.cp_tdx = f.tileWidth;
        parameters.cp_tdy = f.tileHeight;
    }

    const std::string path = folder + "/" + f.name;
    opj_codec_t* codec = opj_create_compress(f.format);
    // OPJ_FALSE opens the file for writing.
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    // Each step runs only if the one before succeeded.
    bool ok = codec != nullptr && stream != nullptr && opj_setup_encoder(codec, &parameters, image)
              && opj_start_compress(codec, image, stream) && opj_encode(codec, stream)
              && opj_end_compress(codec, stream);
    // The stream, codec and image are freed whether or not encoding succeeded.
    if (stream != nullptr)
        opj_stream_destroy(stream);
    if (codec != nullptr)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit status 2 for a wrong command line, 1 when any file could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // jp2inside.j2k holds a JP2 file under a .j2k name.
    const Fixture fixtures[] = {
        {"rgb.j2k", OPJ_CODEC_J2K, 3, 8, OPJ_CLRSPC_SRGB, 1},
        {"rgb.jp2", OPJ_CODEC_JP2, 3, 8, OPJ_CLRSPC_SRGB, 1},
        {"grey.j2k", OPJ_CODEC_J2K, 1, 8, OPJ_CLRSPC_GRAY, 1},
        {"grey.jp2", OPJ_CODEC_JP2, 1, 8, OPJ_CLRSPC_GRAY, 1},
        {"rgb12.j2k", OPJ_CODEC_J2K, 3, 12, OPJ_CLRSPC_SRGB, 1},
        {"rgb12.jp2", OPJ_CODEC_JP2, 3, 12, OPJ_CLRSPC_SRGB, 1},
        {"jp2inside.j2k", OPJ_CODEC_JP2, 3, 8, OPJ_CLRSPC_SRGB, 1},
        {"subsampled.j2k", OPJ_CODEC_J2K, 3, 8, OPJ_CLRSPC_SRGB, 2},
        {"sycc.jp2", OPJ_CODEC_JP2, 3, 8, OPJ_CLRSPC_SYCC, 1},
        {"tiled.j2k", OPJ_CODEC_J2K, 3, 8, OPJ_CLRSPC_SRGB, 1, 8, 8},
        {"tiled.jp2", OPJ_CODEC_JP2, 1, 8, OPJ_CLRSPC_GRAY, 1, 16, 4},
    };
    int failures = 0;
    // A failed file does not stop the rest from being written.
    for (const Fixture& f : fixtures) {
        if (!Write(argv[1], f)) {
            std::fprintf(stderr, "could not write %s\n", f.name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
