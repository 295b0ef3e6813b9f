// A frame's recorded drawing calls as pixman composites them, for reference
// rows: each picture premultiplied (one picture per source image, shared by
// its plain composites; one without alpha made as such), a constant mask
// only for a fade, its operator, and its place (a turned one through its transform onto a square
// box about its centre, a matrix quad or a lens triangle through the affine
// map of its corners, a stretch scaled), the box cut to the recorded clip.
// Fills and lines are not in it.
#pragma once

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "graphics/context/GraphicsState.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/TriVertex.h"
#include "tests/graphics/context/RecordingImage.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace BenchGame {

// One recorded picture as pixman composites it.
struct PixmanStep {
    std::shared_ptr<DrawBench::PixmanPicture> picture;
    pixman_image_t* mask = nullptr;
    pixman_op_t op = PIXMAN_OP_OVER;
    int srcX = 0;
    int srcY = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class PixmanFrame {
public:
    explicit PixmanFrame(const std::vector<Tandry::SlotCall>& calls)
    {
        for (const Tandry::SlotCall& c : calls) {
            auto* source = dynamic_cast<Tandry::MemoryImage*>(c.src);
            if (source == nullptr || source->mWidth <= 0 || source->mHeight <= 0)
                continue;
            if (c.slot == Tandry::Slot::BltTrianglesTex) {
                for (const auto& triangle : c.triangles)
                    AddTriangle(c, *source, triangle);
                continue;
            }
            PixmanStep step = Start(c, *source);
            const int width = source->mWidth;
            const int height = source->mHeight;
            double angle = 0.0;
            float centreX = 0.0f;
            float centreY = 0.0f;
            switch (c.slot) {
            case Tandry::Slot::Blt:
                // The blit's source rectangle is what the clip left of it.
                step.srcX = c.srcRect.x;
                step.srcY = c.srcRect.y;
                step.x = c.x;
                step.y = c.y;
                step.width = c.srcRect.width;
                step.height = c.srcRect.height;
                mSteps.push_back(std::move(step));
                continue;
            case Tandry::Slot::BltF:
                centreX = c.fx + static_cast<float>(width) / 2.0f;
                centreY = c.fy + static_cast<float>(height) / 2.0f;
                break;
            case Tandry::Slot::BltRotated:
                angle = c.angle;
                centreX = c.fx + c.centerX;
                centreY = c.fy + c.centerY;
                break;
            case Tandry::Slot::BltMatrix:
                AddQuad(c, *source, std::move(step));
                continue;
            case Tandry::Slot::StretchBlt:
                AddStretch(c, *source, std::move(step));
                continue;
            default:
                continue;
            }
            int side = std::max(width, height);
            if (angle != 0.0) {
                side = static_cast<int>(std::ceil(std::hypot(width, height)));
                Own(step, *source);
                DrawBench::TurnAboutCentre(step.picture->Get(), std::max(width, height), side, angle);
            }
            step.width = angle != 0.0 ? side : width;
            step.height = angle != 0.0 ? side : height;
            step.x = static_cast<int>(centreX - static_cast<float>(step.width) / 2.0f);
            step.y = static_cast<int>(centreY - static_cast<float>(step.height) / 2.0f);
            if (c.hasClip)
                CutToClip(step, c.clip);
            mSteps.push_back(std::move(step));
        }
    }
    ~PixmanFrame()
    {
        for (PixmanStep& step : mSteps)
            if (step.mask != nullptr)
                pixman_image_unref(step.mask);
    }
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;

    size_t Count() const { return mSteps.size(); }

    void Draw(pixman_image_t* dest) const
    {
        for (const PixmanStep& step : mSteps)
            pixman_image_composite32(step.op, step.picture->Get(), step.mask, dest, step.srcX, step.srcY, 0, 0,
                                     step.x, step.y, step.width, step.height);
    }

private:
    // A step whose picture is shared by every plain composite of the source.
    PixmanStep Start(const Tandry::SlotCall& c, Tandry::MemoryImage& source)
    {
        PixmanStep step;
        std::shared_ptr<DrawBench::PixmanPicture>& shared = mShared[&source];
        if (shared == nullptr)
            shared = Copy(source);
        step.picture = shared;
        if (c.color.alpha < 255) {
            const auto level = static_cast<uint16_t>(std::clamp(c.color.alpha, 0, 255) * 0x101);
            const pixman_color_t grey{level, level, level, level};
            step.mask = pixman_image_create_solid_fill(&grey);
        }
        step.op = c.drawMode == Tandry::DRAWMODE_ADDITIVE ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
        return step;
    }

    // A picture of the step's own, for a transform that no other step takes.
    static void Own(PixmanStep& step, Tandry::MemoryImage& source) { step.picture = Copy(source); }

    // As a pixman user would make it: a picture without alpha as such, so
    // that OVER copies it, and a mask only for a fade.
    static std::shared_ptr<DrawBench::PixmanPicture> Copy(Tandry::MemoryImage& source)
    {
        DrawBench::Picture p{source.mWidth, source.mHeight, {}};
        p.px.assign(source.GetBits(), source.GetBits() + static_cast<size_t>(p.width) * p.height);
        const bool opaque = std::all_of(p.px.begin(), p.px.end(), [](uint32_t px) { return px >> 24 == 0xFF; });
        return std::make_shared<DrawBench::PixmanPicture>(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, p.width,
                                                          p.height, DrawBench::Premultiplied(p));
    }

    // The box limited to the clip; the source offset follows its top-left.
    static void CutToClip(PixmanStep& step, const Tandry::Rect& clip)
    {
        const int left = std::max(step.x, clip.x);
        const int top = std::max(step.y, clip.y);
        const int right = std::min(step.x + step.width, clip.x + clip.width);
        const int bottom = std::min(step.y + step.height, clip.y + clip.height);
        step.srcX += left - step.x;
        step.srcY += top - step.y;
        step.x = left;
        step.y = top;
        step.width = std::max(0, right - left);
        step.height = std::max(0, bottom - top);
    }

    // The quad the matrix makes of the source part about its centre, as the
    // rasteriser places it: an unturned, unscaled one as a plain composite at
    // its whole-pixel corner, any other through the affine map of its
    // corners, point-sampled unless the draw is linear.
    void AddQuad(const Tandry::SlotCall& c, Tandry::MemoryImage& source, PixmanStep step)
    {
        const auto& m = c.matrix.m;
        const double hw = c.srcRect.width / 2.0;
        const double hh = c.srcRect.height / 2.0;
        const auto corner = [&](double x, double y) {
            return std::array<double, 2>{m[0][0] * x + m[0][1] * y + m[0][2] + c.fx,
                                         m[1][0] * x + m[1][1] * y + m[1][2] + c.fy};
        };
        const auto topLeft = corner(-hw, -hh);
        const auto topRight = corner(hw, -hh);
        const auto bottomLeft = corner(-hw, hh);
        const auto bottomRight = corner(hw, hh);
        if (m[0][0] == 1.0f && m[1][1] == 1.0f && m[0][1] == 0.0f && m[1][0] == 0.0f) {
            step.srcX = c.srcRect.x;
            step.srcY = c.srcRect.y;
            step.x = static_cast<int>(std::lround(topLeft[0]));
            step.y = static_cast<int>(std::lround(topLeft[1]));
            step.width = c.srcRect.width;
            step.height = c.srcRect.height;
        } else {
            step.x = static_cast<int>(std::floor(std::min({topLeft[0], topRight[0], bottomLeft[0], bottomRight[0]})));
            step.y = static_cast<int>(std::floor(std::min({topLeft[1], topRight[1], bottomLeft[1], bottomRight[1]})));
            step.width = static_cast<int>(std::ceil(std::max({topLeft[0], topRight[0], bottomLeft[0], bottomRight[0]}))) -
                         step.x;
            step.height =
                static_cast<int>(std::ceil(std::max({topLeft[1], topRight[1], bottomLeft[1], bottomRight[1]}))) - step.y;
            Own(step, source);
            MapCorners(step, {topLeft[0], topLeft[1], c.srcRect.x + 0.0, c.srcRect.y + 0.0},
                       {topRight[0], topRight[1], c.srcRect.x + 2.0 * hw, c.srcRect.y + 0.0},
                       {bottomLeft[0], bottomLeft[1], c.srcRect.x + 0.0, c.srcRect.y + 2.0 * hh},
                       c.flag ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST);
        }
        if (c.hasClip)
            CutToClip(step, c.clip);
        mSteps.push_back(std::move(step));
    }

    // A stretch to the destination rectangle: at its own size a plain
    // composite of the part (the glyphs of text), else scaled bilinearly.
    void AddStretch(const Tandry::SlotCall& c, Tandry::MemoryImage& source, PixmanStep step)
    {
        step.x = c.rect.x;
        step.y = c.rect.y;
        step.width = c.rect.width;
        step.height = c.rect.height;
        if (c.rect.width == c.srcRect.width && c.rect.height == c.srcRect.height) {
            step.srcX = c.srcRect.x;
            step.srcY = c.srcRect.y;
        } else {
            const double x0 = c.rect.x, y0 = c.rect.y;
            const double x1 = c.rect.x + c.rect.width, y1 = c.rect.y + c.rect.height;
            Own(step, source);
            MapCorners(step, {x0, y0, c.srcRect.x + 0.0, c.srcRect.y + 0.0},
                       {x1, y0, c.srcRect.x + c.srcRect.width + 0.0, c.srcRect.y + 0.0},
                       {x0, y1, c.srcRect.x + 0.0, c.srcRect.y + c.srcRect.height + 0.0}, PIXMAN_FILTER_BILINEAR);
        }
        if (c.hasClip)
            CutToClip(step, c.clip);
        mSteps.push_back(std::move(step));
    }

    // Sets the step's transform to the affine map that takes three
    // destination points {x, y, u, v} to their source points, for the box
    // at the step's place (pixman adds the box's top-left itself).
    static void MapCorners(PixmanStep& step, std::array<double, 4> p0, std::array<double, 4> p1,
                           std::array<double, 4> p2, pixman_filter_t filter)
    {
        const double det = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
        if (det == 0.0) {
            step.width = 0;
            step.height = 0;
            return;
        }
        const double du1 = p1[2] - p0[2], du2 = p2[2] - p0[2];
        const double dv1 = p1[3] - p0[3], dv2 = p2[3] - p0[3];
        const double a = (du1 * (p2[1] - p0[1]) - du2 * (p1[1] - p0[1])) / det;
        const double b = (du2 * (p1[0] - p0[0]) - du1 * (p2[0] - p0[0])) / det;
        const double d = (dv1 * (p2[1] - p0[1]) - dv2 * (p1[1] - p0[1])) / det;
        const double e = (dv2 * (p1[0] - p0[0]) - dv1 * (p2[0] - p0[0])) / det;
        pixman_f_transform_t f{};
        f.m[0][0] = a;
        f.m[0][1] = b;
        f.m[0][2] = p0[2] - a * (p0[0] - step.x) - b * (p0[1] - step.y);
        f.m[1][0] = d;
        f.m[1][1] = e;
        f.m[1][2] = p0[3] - d * (p0[0] - step.x) - e * (p0[1] - step.y);
        f.m[2][2] = 1.0;
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &f);
        pixman_image_set_transform(step.picture->Get(), &fixed);
        pixman_image_set_filter(step.picture->Get(), filter, nullptr, 0);
    }

    // The triangle's bounding box, sampled through the affine map that takes
    // its corners to their texture coordinates.
    void AddTriangle(const Tandry::SlotCall& c, Tandry::MemoryImage& source, const std::array<Tandry::TriVertex, 3>& t)
    {
        PixmanStep step = Start(c, source);
        Own(step, source);
        const double w = source.mWidth;
        const double h = source.mHeight;
        const std::array<double, 4> p0{t[0].x + c.fx, t[0].y + c.fy, t[0].u * w, t[0].v * h};
        const std::array<double, 4> p1{t[1].x + c.fx, t[1].y + c.fy, t[1].u * w, t[1].v * h};
        const std::array<double, 4> p2{t[2].x + c.fx, t[2].y + c.fy, t[2].u * w, t[2].v * h};
        step.x = static_cast<int>(std::floor(std::min({p0[0], p1[0], p2[0]})));
        step.y = static_cast<int>(std::floor(std::min({p0[1], p1[1], p2[1]})));
        step.width = static_cast<int>(std::ceil(std::max({p0[0], p1[0], p2[0]}))) - step.x;
        step.height = static_cast<int>(std::ceil(std::max({p0[1], p1[1], p2[1]}))) - step.y;
        MapCorners(step, p0, p1, p2, PIXMAN_FILTER_BILINEAR);
        if (step.width == 0)
            return;
        if (c.hasClip)
            CutToClip(step, c.clip);
        mSteps.push_back(std::move(step));
    }

    std::vector<PixmanStep> mSteps;
    std::map<const Tandry::MemoryImage*, std::shared_ptr<DrawBench::PixmanPicture>> mShared;
};

} // namespace BenchGame
