// One update and draw of the open chain game with its chain out across the
// field (fifteen links from the fixed point to the free end), in software
// into a 1024 x 768 memory image at the field's place, through the frame,
// recording and replay helpers the other mini-game benchmarks share, beside the same drawing-slot calls
// recorded once by a recording destination and replayed directly onto the
// image (goal: within 1.1 times, so the rope's simulation and the game add
// no per-frame work of note). The game row first checks once that its frame
// has the replay's pixels. Beside them, pixman compositing the same link
// pictures, each cut and turned about its joint by pixman's bilinear affine
// transform, with OVER.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <tinyxml.h>

#include "bench/game/minigames/MinigameFrameSupport.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/minigames/ChainLayer.h"
#include "game/minigames/MinigameFactory.h"
#include "game/minigames/QstFieldChain.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "tests/graphics/context/RecordingImage.h"
#include "tests/widgets/FakeWidgetHost.h"

namespace {

using MinigameBench::Canvas;
using MinigameBench::Frame;
using MinigameBench::kFrameHeight;
using MinigameBench::kFrameWidth;
using MinigameBench::Record;
using MinigameBench::Replay;

constexpr int kLinkWidth = 18;
constexpr int kLinkHeight = 56;
constexpr int kBackWidth = 600;
constexpr int kBackHeight = 450;

// An oval ring of a link with soft edges, its joint at the top.
std::vector<uint32_t> LinkPicture()
{
    std::vector<uint32_t> px(static_cast<size_t>(kLinkWidth) * kLinkHeight, 0);
    for (int y = 0; y < kLinkHeight; ++y)
        for (int x = 0; x < kLinkWidth; ++x) {
            const double dx = (x + 0.5 - kLinkWidth / 2.0) / (kLinkWidth / 2.0);
            const double dy = (y + 0.5 - kLinkHeight / 2.0) / (kLinkHeight / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r > 0.55 && r <= 1.0)
                px[static_cast<size_t>(y) * kLinkWidth + x] = (r > 0.92 ? 0x80000000u : 0xFF000000u) | 0xB0A898u;
        }
    return px;
}

std::vector<uint32_t> BackPicture()
{
    std::vector<uint32_t> px(static_cast<size_t>(kBackWidth) * kBackHeight);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) >> 8 & 0x3F3F3Fu);
    return px;
}

// The rope field over a back at (212, 159), its chain out from (680, 420)
// to the pointer, which outside a game window stands at the scene's origin:
// fifteen links. Laid out, shown and settled.
struct OpenRope {
    OpenRope()
    {
        picture.folder = "data\\scenes\\bench\\";
        Tandry::PsdLayerInfo back;
        back.name = "g/bg";
        back.x = 212.0f;
        back.y = 159.0f;
        back.depth = 10;
        picture.layers.push_back(back);
        Tandry::PsdLayerInfo link;
        link.name = "inventory_items/cep_zveno";
        link.depth = 50;
        picture.layers.push_back(link);
        host.make = [this](const std::string& path, Tandry::DDImage& image) {
            if (path == picture.folder + "g/bg")
                image.SetBits(backPixels.data(), kBackWidth, kBackHeight, true);
            else if (path == picture.folder + "inventory_items/cep_zveno")
                image.SetBits(linkPixels.data(), kLinkWidth, kLinkHeight, true);
            else
                return false;
            return true;
        };
        TiXmlDocument document;
        document.Parse("<Field name=\"g\" mask=\"g/\" type=\"chain\" chain_item_name=\"hook\" "
                       "chain_item_state=\"normal\" insert_chain_after=\"g/bg\" target_item1=\"ring\" "
                       "chain_pos1=\"680,420\"><OnWin/></Field>");
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &MinigameBench::Quiet}, document.RootElement());
        game.reset(dynamic_cast<Tandry::QstFieldChain*>(Tandry::CreateMinigameField(picture, element, &scene)));
        game->Load(element, picture);
        game->LinkLayers(picture);
        game->LinkVisibleGroups();
        game->LoadImages();
        game->Show();
        game->fade = 1.0f;
        game->chainActive = true;
        game->targets[0].holder->SetVisible(true, true);
        for (int update = 0; update < 200; ++update)
            game->UpdateField(0.01f);
    }
    ~OpenRope()
    {
        game->FreeImages();
        game.reset();
    }

    std::vector<uint32_t> backPixels = BackPicture();
    std::vector<uint32_t> linkPixels = LinkPicture();
    Tandry::FakeWidgetHost host;
    Tandry::QstScene scene{"bench"};
    Tandry::QstScenePicture picture;
    std::unique_ptr<Tandry::QstFieldChain> game;
};

void BM_ChainFrame_Game(benchmark::State& state)
{
    const OpenRope open;
    auto canvas = Canvas();
    auto replayed = Canvas();
    // The rope swings on (nothing damps it): the checked frame starts from
    // the same rope as the recorded one.
    Tandry::ChainLayer& rope = *open.game->targets[0].layer;
    const auto nodes = rope.nodes;
    const auto segments = rope.segments;
    if (!Replay(Record(*open.game), *replayed)) {
        state.SkipWithError("a slot the replay does not know");
        return;
    }
    rope.nodes = nodes;
    rope.segments = segments;
    Frame(*open.game, *canvas);
    if (std::memcmp(canvas->GetBits(), replayed->GetBits(), sizeof(uint32_t) * kFrameWidth * kFrameHeight) != 0) {
        state.SkipWithError("the frame differs from the replay");
        return;
    }
    for (auto _ : state) {
        Frame(*open.game, *canvas);
        benchmark::ClobberMemory();
    }
    state.counters["links"] = static_cast<double>(open.game->targets[0].layer->nodes.size());
}

void BM_ChainFrame_Replay(benchmark::State& state)
{
    const OpenRope open;
    const std::vector<Tandry::SlotCall> calls = Record(*open.game);
    auto canvas = Canvas();
    for (auto _ : state) {
        if (!Replay(calls, *canvas)) {
            state.SkipWithError("a slot the replay does not know");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.counters["calls"] = static_cast<double>(calls.size());
}

// The link's rows below the cut, turned by the recorded angle about the
// joint, composited over their turned bounding box.
struct PixmanLink {
    pixman_image_t* source = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

void BM_ChainFrame_Pixman(benchmark::State& state)
{
    const OpenRope open;
    const std::vector<Tandry::SlotCall> calls = Record(*open.game);
    std::vector<uint32_t> link = DrawBench::Premultiplied(DrawBench::Picture{kLinkWidth, kLinkHeight, LinkPicture()});
    std::vector<uint32_t> back = DrawBench::Premultiplied(DrawBench::Picture{kBackWidth, kBackHeight, BackPicture()});
    std::vector<PixmanLink> steps;
    pixman_image_t* backImage =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kBackWidth, kBackHeight, back.data(), kBackWidth * 4);
    int backX = 0;
    int backY = 0;
    for (const Tandry::SlotCall& c : calls) {
        if (c.slot != Tandry::Slot::BltRotated) {
            backX = c.slot == Tandry::Slot::BltF ? static_cast<int>(c.fx) : c.x;
            backY = c.slot == Tandry::Slot::BltF ? static_cast<int>(c.fy) : c.y;
            continue;
        }
        const int rows = c.srcRect.height;
        PixmanLink step;
        step.source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kLinkWidth, rows,
                                               link.data() + static_cast<size_t>(c.srcRect.y) * kLinkWidth,
                                               kLinkWidth * 4);
        const double cosine = std::cos(c.angle);
        const double sine = std::sin(c.angle);
        const double pivotX = c.fx + c.centerX;
        const double pivotY = c.fy + c.centerY;
        double left = pivotX;
        double right = pivotX;
        double top = pivotY;
        double bottom = pivotY;
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{double(kLinkWidth), 0.0},
                                   std::pair{0.0, double(rows)}, std::pair{double(kLinkWidth), double(rows)}}) {
            const double du = u - c.centerX;
            const double dv = v - c.centerY;
            const double px = pivotX + du * cosine - dv * sine;
            const double py = pivotY + du * sine + dv * cosine;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
        step.x = static_cast<int>(std::floor(left));
        step.y = static_cast<int>(std::floor(top));
        step.width = static_cast<int>(std::ceil(right)) - step.x;
        step.height = static_cast<int>(std::ceil(bottom)) - step.y;
        // Destination box pixel -> source pixel: back to the pivot, turned
        // back, onto the joint.
        pixman_f_transform_t f;
        pixman_f_transform_init_translate(&f, step.x - pivotX, step.y - pivotY);
        pixman_f_transform_rotate(&f, nullptr, cosine, -sine);
        pixman_f_transform_translate(&f, nullptr, c.centerX, c.centerY);
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(step.source, &t);
        pixman_image_set_filter(step.source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        steps.push_back(step);
    }
    DrawBench::PixmanPicture dest(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight,
                                  std::vector<uint32_t>(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF202020u));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, backImage, nullptr, dest.Get(), 0, 0, 0, 0, backX, backY,
                                 kBackWidth, kBackHeight);
        for (const PixmanLink& step : steps)
            pixman_image_composite32(PIXMAN_OP_OVER, step.source, nullptr, dest.Get(), 0, 0, 0, 0, step.x, step.y,
                                     step.width, step.height);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    for (PixmanLink& step : steps)
        pixman_image_unref(step.source);
    pixman_image_unref(backImage);
    state.counters["links"] = static_cast<double>(steps.size());
}

BENCHMARK(BM_ChainFrame_Game)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainFrame_Replay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainFrame_Pixman)->Unit(benchmark::kMicrosecond);

} // namespace
