/*
 * Turns a vertex buffer into pixels. ReadVertex decodes each vertex through a layout from
 * D3DVertexLayout::Of, and Draw groups the vertices into points, segments or triangles by
 * primitive type. Triangles are culled by winding, rasterised into spans over one attribute plane,
 * and have each sampler's filter chosen from the texel area one pixel covers. A specialised
 * kernel, picked once at construction, draws the spans when present; otherwise a per-pixel loop
 * steps the attributes. Every written pixel goes through WritePixel, and Touch grows mChanged to
 * cover it.
 */
#include "platform/d3d/D3DPrimitiveDrawer.h"

#include "platform/d3d/D3DConstants.h"
#include "platform/d3d/D3DRectUnion.h"

#include <cmath>
#include <cstring>

namespace Platform {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

float ReadFloat(const uint8_t* bytes)
{
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint32_t ReadWord(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Byte i of the colour, lowest first, lands in attributes[first + i]: 0x80FF0000 gives 0, 0, 255,
// 128.
void SetColour(std::array<double, kD3DAttributes>& attributes, int first, uint32_t colour)
{
    for (int i = 0; i < 4; ++i)
        attributes[first + i] = double((colour >> (8 * i)) & 0xFF);
}

// The attributes a pixel of the draw reads: the diffuse colour always, the
// specular one when the pipeline adds it, the coordinates when a stage samples.
uint32_t AttributesOf(const D3DPixelPipeline& pipeline, const std::vector<std::optional<D3DTextureSampler>>& samplers)
{
    uint32_t attributes = kD3DDiffuseAttributes;
    if (pipeline.UsesSpecular())
        attributes |= kD3DSpecularAttributes;
    // One present sampler is enough to add the coordinates, since all stages read the same u and
    // v.
    for (const std::optional<D3DTextureSampler>& sampler : samplers)
        if (sampler)
            attributes |= kD3DTextureAttributes;
    return attributes;
}

} // namespace

D3DVertexLayout D3DVertexLayout::Of(uint32_t vertexFormat)
{
    D3DVertexLayout layout;
    constexpr uint32_t known = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
    // A format with bits outside these four, or without XYZRHW, gets the layout as
    // default-constructed.
    if ((vertexFormat & ~known) != 0 || (vertexFormat & D3DFVF_XYZRHW) == 0)
        return layout;
    // Offsets grow in the order diffuse, specular, texture: diffuse with TEX1 gives diffuse 16,
    // texture 20, stride 28.
    uint32_t offset = 16; // x, y, z, rhw
    if (vertexFormat & D3DFVF_DIFFUSE) {
        layout.diffuse = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (vertexFormat & D3DFVF_SPECULAR) {
        layout.specular = static_cast<int32_t>(offset);
        offset += 4;
    }
    if (vertexFormat & D3DFVF_TEX1) {
        layout.texture = static_cast<int32_t>(offset);
        offset += 8;
    }
    layout.stride = offset;
    return layout;
}

D3DPrimitiveDrawer::D3DPrimitiveDrawer(const D3DRenderTarget& target, const D3DPixelPipeline& pipeline,
                                       std::vector<std::optional<D3DTextureSampler>> samplers, uint32_t cullMode,
                                       bool specialised, bool wideLanes)
    : mTarget(target),
      mPipeline(pipeline),
      mSamplers(std::move(samplers)),
      mCullMode(cullMode),
      mAttributes(AttributesOf(pipeline, mSamplers)),
      mRasterizer(target.viewport, mAttributes)
{
    // Without this, mKernel stays unset and DrawTriangle takes its own per-pixel loop.
    if (specialised)
        mKernel = D3DSpanKernel::Choose(mTarget, mPipeline, mSamplers, wideLanes);
}

D3DRasterVertex D3DPrimitiveDrawer::ReadVertex(const D3DVertexLayout& layout, const uint8_t* vertices,
                                               uint32_t index) const
{
    // The index is widened before multiplying, so index times stride cannot wrap in 32 bits.
    const uint8_t* vertex = vertices + size_t{index} * layout.stride;
    D3DRasterVertex v;
    v.x = ReadFloat(vertex);
    v.y = ReadFloat(vertex + 4);
    // Every caller sends rhw 1, so there is no perspective to correct.
    SetColour(v.attributes, 0, layout.diffuse >= 0 ? ReadWord(vertex + layout.diffuse) : kOpaqueWhite);
    if (mAttributes & kD3DSpecularAttributes)
        SetColour(v.attributes, kD3DSpecular, layout.specular >= 0 ? ReadWord(vertex + layout.specular) : 0u);
    // Coordinates need both a texture offset in the layout and a sampler in the draw.
    if (layout.texture >= 0 && (mAttributes & kD3DTextureAttributes)) {
        v.attributes[kD3DTexU] = ReadFloat(vertex + layout.texture);
        v.attributes[kD3DTexV] = ReadFloat(vertex + layout.texture + 4);
    }
    return v;
}

void D3DPrimitiveDrawer::Draw(uint32_t type, const D3DVertexLayout& layout, const uint8_t* vertices, uint32_t count)
{
    const auto at = [&](uint32_t index) { return ReadVertex(layout, vertices, index); };
    switch (type) {
    case D3DPT_POINTLIST:
        for (uint32_t i = 0; i < count; ++i)
            DrawPoint(at(i));
        break;
    case D3DPT_LINELIST:
        // Vertices go in pairs; an odd last vertex is ignored.
        for (uint32_t i = 0; i + 1 < count; i += 2)
            DrawSegment(at(i), at(i + 1));
        break;
    case D3DPT_LINESTRIP:
        for (uint32_t i = 0; i + 1 < count; ++i)
            DrawSegment(at(i), at(i + 1));
        break;
    case D3DPT_TRIANGLELIST:
        for (uint32_t i = 0; i + 2 < count; i += 3)
            DrawTriangle(at(i), at(i + 1), at(i + 2));
        break;
    case D3DPT_TRIANGLESTRIP:
        // The swap on odd i gives every triangle of the strip the same winding, so the cull test
        // treats them alike.
        for (uint32_t i = 0; i + 2 < count; ++i) {
            // Every second triangle of a strip runs the other way round.
            if (i % 2 == 0)
                DrawTriangle(at(i), at(i + 1), at(i + 2));
            else
                DrawTriangle(at(i + 1), at(i), at(i + 2));
        }
        break;
    case D3DPT_TRIANGLEFAN: {
        // Read once and shared by every triangle; with count 0 the loop never runs.
        const D3DRasterVertex centre = count > 0 ? at(0) : D3DRasterVertex{};
        for (uint32_t i = 1; i + 1 < count; ++i)
            DrawTriangle(centre, at(i), at(i + 1));
        break;
    }
    default: break;
    }
}

void D3DPrimitiveDrawer::DrawTriangle(const D3DRasterVertex& a, const D3DRasterVertex& b, const D3DRasterVertex& c)
{
    // Positive: clockwise on the screen.
    const double winding = D3DRasterizer::Winding(a, b, c);
    // A zero winding, a degenerate triangle, is always dropped whatever the cull mode.
    if (winding == 0.0 || (mCullMode == D3DCULL_CW && winding > 0.0) || (mCullMode == D3DCULL_CCW && winding < 0.0))
        return;
    mSpans.clear();
    // The drawer's own plane: a new one per triangle would be cleared first.
    D3DAttributePlane& plane = mPlane;
    RECT bounds;
    if (!mRasterizer.Triangle(a, b, c, mSpans, plane, bounds))
        return;
    for (std::optional<D3DTextureSampler>& sampler : mSamplers) {
        if (!sampler)
            continue;
        // Texels per pixel: the area one pixel covers in the texture.
        const double w = sampler->Width();
        const double h = sampler->Height();
        // The determinant of the plane's texel steps: u stepping 2 texels per pixel across and v
        // stepping 2 down gives 4, so the filter is told the texture shrinks.
        const double texels = std::fabs(plane.dx[kD3DTexU] * w * plane.dy[kD3DTexV] * h -
                                        plane.dy[kD3DTexU] * w * plane.dx[kD3DTexV] * h);
        sampler->ChooseFilter(texels > 1.0);
    }
    // The whole bounding rectangle is marked before drawing, on both the kernel path and the loop.
    Touch(bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (mKernel) {
        mKernel->Draw(mSpans, plane);
        return;
    }
    std::array<double, kD3DAttributes> attributes;
    for (const D3DSpan& span : mSpans) {
        // Attributes are evaluated exactly at each span's left pixel, then advanced by plane.dx
        // one pixel at a time.
        const double dy = double(span.y) - plane.originY;
        const double dx = double(span.left) - plane.originX;
        for (int k = 0; k < kD3DAttributes; ++k)
            attributes[k] = plane.base[k] + plane.dx[k] * dx + plane.dy[k] * dy;
        for (int32_t x = span.left; x < span.right; ++x) {
            WritePixel(x, span.y, attributes);
            for (int k = 0; k < kD3DAttributes; ++k)
                attributes[k] += plane.dx[k];
        }
    }
}

void D3DPrimitiveDrawer::DrawSegment(const D3DRasterVertex& a, const D3DRasterVertex& b)
{
    mLinePixels.clear();
    mRasterizer.Segment(a, b, mLinePixels);
    // Segments and points never count as shrinking, so each sampler gets false.
    for (std::optional<D3DTextureSampler>& sampler : mSamplers)
        if (sampler)
            sampler->ChooseFilter(false);
    std::array<double, kD3DAttributes> attributes;
    for (const D3DLinePixel& pixel : mLinePixels) {
        for (int k = 0; k < kD3DAttributes; ++k)
            attributes[k] = a.attributes[k] + pixel.t * (b.attributes[k] - a.attributes[k]);
        WritePixel(pixel.x, pixel.y, attributes);
        Touch(pixel.x, pixel.y, pixel.x + 1, pixel.y + 1);
    }
}

void D3DPrimitiveDrawer::DrawPoint(const D3DRasterVertex& a)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!mRasterizer.Point(a, x, y))
        return;
    for (std::optional<D3DTextureSampler>& sampler : mSamplers)
        if (sampler)
            sampler->ChooseFilter(false);
    WritePixel(x, y, a.attributes);
    Touch(x, y, x + 1, y + 1);
}

void D3DPrimitiveDrawer::WritePixel(int32_t x, int32_t y, const std::array<double, kD3DAttributes>& attributes)
{
    // Holds one texel per sampler, so mSamplers must not outnumber kStages.
    uint32_t textures[D3DPixelPipeline::kStages];
    for (size_t s = 0; s < mSamplers.size(); ++s)
        textures[s] = mSamplers[s] ? mSamplers[s]->Sample(attributes[kD3DTexU], attributes[kD3DTexV]) : kOpaqueWhite;
    const uint32_t specular = mPipeline.UsesSpecular() ? D3DColourOf(attributes, kD3DSpecular) : 0u;
    const uint32_t colour = mPipeline.Shade(D3DColourOf(attributes, 0), specular, textures);
    // Address in 64-bit arithmetic: y rows of pitch bytes plus x pixels of the layout's size.
    uint8_t* pixel = mTarget.pixels + int64_t{y} * mTarget.pitch + int64_t{x} * mTarget.layout.Bytes();
    uint32_t result = colour;
    // Only a blending pipeline reads the target: the stored pixel is decoded to a 32-bit colour,
    // blended, then encoded back.
    if (mPipeline.Blends())
        result = mPipeline.Blend(colour, mTarget.layout.Decode(mTarget.layout.Load(pixel)));
    mTarget.layout.Store(pixel, mTarget.layout.Encode(result));
}

void D3DPrimitiveDrawer::Touch(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Right and bottom are exclusive, so a single pixel at (x, y) is touched as x .. x + 1, y .. y
    // + 1.
    mChanged = D3DRectUnion(mChanged, RECT{left, top, right, bottom});
}

} // namespace Platform
