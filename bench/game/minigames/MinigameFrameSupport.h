// What the mini-game frame benchmarks share: a game of a type over a
// picture of round, partly translucent layers painted by a fake host, laid
// out and shown; one frame of it (update and drawing, its child widgets
// included) into a 1024 x 768 memory image; the same drawing-slot calls
// recorded once by a recording destination and replayed directly; and
// pixman compositing the recorded pictures at their places. Each game row
// first checks once that its frame has the replay's pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include "app/TandryAppBase.h"
#include "bench/BenchHash.h"
#include "bench/game/support/PixmanFrame.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/minigames/MinigameFactory.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/minigames/QstFieldLock15.h"
#include "game/minigames/QstFieldMusicBox.h"
#include "game/minigames/QstFieldSeif.h"
#include "game/minigames/QstFieldSpyGlass.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/context/GraphicsState.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Point.h"
#include "graphics/types/TriVertex.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/graphics/context/RecordingImage.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "util/Format.h"
#include "widgets/WidgetManager.h"

namespace MinigameBench {

using BenchGame::PixmanFrame;

inline constexpr int kFrameWidth = 1024;
inline constexpr int kFrameHeight = 768;

inline bool Quiet(void*, const std::string&, const TiXmlElement*)
{
    return false;
}

// A round, partly translucent picture of the given size.
inline std::vector<uint32_t> Disc(int side, uint32_t seed)
{
    std::vector<uint32_t> px(static_cast<size_t>(side) * side, 0);
    const int r = side / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int dx = x - r;
            const int dy = y - r;
            if (dx * dx + dy * dy <= r * r)
                px[static_cast<size_t>(y) * side + x] = 0xC0000000u | (Bench::Hash(seed + x * 7 + y) & 0xFFFFFFu);
        }
    return px;
}

// The mouse where the games that follow it read it, the widget manager's
// last position: an application object over a headless platform, whose
// manager stands at the point.
struct WindowMouse {
    explicit WindowMouse(const Tandry::Point& at)
    {
        Platform::InstallHeadlessPlatform();
        app = std::make_unique<Tandry::TandryAppBase>();
        app->mWidgetManager->mouseX = at.x;
        app->mWidgetManager->mouseY = at.y;
    }
    ~WindowMouse()
    {
        app.reset();
        Platform::ResetPlatform();
    }
    WindowMouse(const WindowMouse&) = delete;
    WindowMouse& operator=(const WindowMouse&) = delete;

    std::unique_ptr<Tandry::TandryAppBase> app;
};

// The game of the type over a picture of layers at their places, its
// pictures painted by the fake host, laid out and shown; with a point, the
// window's mouse stands there (the fake host made after the application,
// so that it paints the pictures).
struct OpenGame {
    OpenGame(const std::string& type, const std::vector<std::pair<std::string, std::array<int, 3>>>& layers,
             const Tandry::Point* mouseAt = nullptr)
        : mouse(mouseAt != nullptr ? std::make_unique<WindowMouse>(*mouseAt) : nullptr)
    {
        picture.folder = "data\\scenes\\bench\\";
        int depth = 0;
        for (const auto& [name, place] : layers) {
            Tandry::PsdLayerInfo record;
            record.name = name;
            record.x = static_cast<float>(place[0]);
            record.y = static_cast<float>(place[1]);
            record.depth = 100 * depth++;
            picture.layers.push_back(record);
            pictures[picture.folder + name] = Disc(place[2], static_cast<uint32_t>(depth * 977));
            sides[picture.folder + name] = place[2];
        }
        host.make = [this](const std::string& path, Tandry::DDImage& image) {
            const auto found = pictures.find(path);
            if (found == pictures.end())
                return false;
            image.SetBits(found->second.data(), sides[path], sides[path], true);
            return true;
        };
        TiXmlDocument document;
        document.Parse(("<Field name=\"g\" mask=\"g/\" type=\"" + type +
                        "\" combination=\"0123456789x\" range=\"30\" key1=\"k1\" key2=\"k2\" key3=\"k3\" key4=\"k4\""
                        " time_out=\"1000\" num_parts=\"12\"><OnWin/></Field>")
                           .c_str());
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &Quiet}, document.RootElement());
        game.reset(Tandry::CreateMinigameField(picture, element, &scene));
        game->Load(element, picture);
        game->LinkLayers(picture);
        game->LinkVisibleGroups();
        game->LoadImages();
        game->tutorDialog = false;
        game->Show();
        game->fade = 1.0f;
    }
    ~OpenGame()
    {
        game->FreeImages();
        game.reset();
    }
    OpenGame(const OpenGame&) = delete;
    OpenGame& operator=(const OpenGame&) = delete;

    std::unique_ptr<WindowMouse> mouse;
    Tandry::FakeWidgetHost host;
    std::map<std::string, std::vector<uint32_t>> pictures;
    std::map<std::string, int> sides;
    Tandry::QstScene scene{"bench"};
    Tandry::QstScenePicture picture;
    std::unique_ptr<Tandry::QstFieldMinigame> game;
};

// The state each frame starts from: every button glowing and the dial on
// its way; the lock mid-turn with its pins fading in and the hairpin
// shaking; the tile lock halfway through a turn with every key in and the
// cover half gone; the music box rolling with every pin set, lit, hovered
// and glowing and every beat flashing.
inline void SetFrameState(Tandry::QstFieldMinigame& game)
{
    if (auto* tiles = dynamic_cast<Tandry::QstFieldLock15*>(&game)) {
        tiles->animating = true;
        tiles->progress = 0.5f;
        tiles->coverAlpha = 0.5f;
        for (Tandry::Lock15Tile& tile : tiles->tiles) {
            tile.fromX = tile.toX - 50.0f;
            tile.fromY = tile.toY;
        }
        for (Tandry::Lock15Key& key : tiles->keys) {
            key.inserted = true;
            key.fromAngle = 0.0f;
            key.toAngle = -3.14159265f;
        }
        return;
    }
    if (auto* box = dynamic_cast<Tandry::QstFieldMusicBox*>(&game)) {
        box->playing = false;
        box->column = 2;
        box->playTimer = 0.5f;
        box->changeTimer = 0.25f;
        for (auto& drum : box->pins)
            for (auto& row : drum)
                for (Tandry::MusicPin& pin : row) {
                    pin.set = true;
                    pin.setAnim = 1.0f;
                    pin.hoverAnim = 0.5f;
                    pin.flash = 0.5f;
                    pin.correct = (pin.x + pin.y) % 2 == 0;
                }
        for (auto& strip : box->columns)
            for (size_t beat = 0; beat < strip.size(); ++beat) {
                strip[beat].flash = 0.5f;
                strip[beat].ok = beat % 2 == 0;
            }
        return;
    }
    if (auto* glass = dynamic_cast<Tandry::QstFieldSpyGlass*>(&game)) {
        glass->timeLeft = 100.0f;
        return;
    }
    if (auto* safe = dynamic_cast<Tandry::QstFieldSeif*>(&game)) {
        for (Tandry::SafeButton& button : safe->digitButtons) {
            button.pressed = true;
            button.glow = 0.6f;
        }
        safe->dialAngle = 0.5f;
        safe->turns.assign(1, 3.0f);
    } else if (auto* lock = dynamic_cast<Tandry::QstFieldDoorLock*>(&game)) {
        lock->turning = true;
        lock->wrongTime = 0.5f;
        lock->cylinderAngle = 1.0f;
        lock->lockAngle = 0.5f * Tandry::QstFieldDoorLock::kPinAngle;
        lock->lockTarget = 2.0f * Tandry::QstFieldDoorLock::kPinAngle;
        lock->hairpinAngle = 0.4f;
        lock->shake.offsetX = 1.0f;
        lock->shake.offsetY = -1.0f;
        lock->shake.timer = 0.03f;
    }
}

// The game's update and drawing at its place on the screen, then its child
// widgets (a jigsaw's groups) each translated to its place and clipped to
// itself, as the widget tree draws them.
inline void Frame(Tandry::QstFieldMinigame& game, Tandry::Image& destination)
{
    SetFrameState(game);
    game.UpdateField(0.01f);
    Tandry::Graphics g(&destination);
    g.Translate(game.x, game.y);
    game.Draw(&g);
    for (Tandry::Widget* child : game.children) {
        if (!child->visible)
            continue;
        Tandry::Graphics childGraphics(g);
        childGraphics.Translate(child->x, child->y);
        childGraphics.ClipRect(0, 0, child->width, child->height);
        child->Draw(&childGraphics);
    }
}

// Replays recorded calls onto the destination; false for a slot it does not replay.
inline bool Replay(const std::vector<Tandry::SlotCall>& calls, Tandry::Image& to)
{
    for (const Tandry::SlotCall& c : calls) {
        switch (c.slot) {
        case Tandry::Slot::Blt:
            to.Blt(c.src, c.x, c.y, c.srcRect, c.color, c.drawMode);
            break;
        case Tandry::Slot::BltF:
            to.BltF(c.src, c.fx, c.fy, c.srcRect, c.clip, c.color, c.drawMode);
            break;
        case Tandry::Slot::BltRotated:
            to.BltRotated(c.src, c.fx, c.fy, c.srcRect, c.clip, c.color, c.drawMode, c.angle, c.centerX, c.centerY);
            break;
        case Tandry::Slot::StretchBlt:
            to.StretchBlt(c.src, c.rect, c.srcRect, c.clip, c.color, c.drawMode, c.flag);
            break;
        case Tandry::Slot::BltMatrix:
            to.BltMatrix(c.src, c.fx, c.fy, c.matrix, c.clip, c.color, c.drawMode, c.srcRect, c.flag);
            break;
        case Tandry::Slot::BltTrianglesTex:
            for (const auto& recorded : c.triangles) {
                const Tandry::TriVertex triangle[1][3] = {{recorded[0], recorded[1], recorded[2]}};
                to.BltTrianglesTex(c.src, triangle, 1, c.clip, c.color, c.drawMode, c.fx, c.fy, c.flag);
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

inline std::unique_ptr<Tandry::MemoryImage> Canvas()
{
    auto canvas = std::make_unique<Tandry::MemoryImage>();
    const std::vector<uint32_t> blank(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF202020u);
    canvas->SetBits(blank.data(), kFrameWidth, kFrameHeight, true);
    return canvas;
}

inline std::vector<Tandry::SlotCall> Record(Tandry::QstFieldMinigame& game)
{
    Tandry::RecordingImage recorder(kFrameWidth, kFrameHeight);
    Frame(game, recorder);
    return recorder.calls;
}

template <std::unique_ptr<OpenGame> (*Make)()>
void BM_MinigameFrame_Game(benchmark::State& state)
{
    const std::unique_ptr<OpenGame> open = Make();
    auto canvas = Canvas();
    auto replayed = Canvas();
    if (!Replay(Record(*open->game), *replayed)) {
        state.SkipWithError("a slot the replay does not know");
        return;
    }
    Frame(*open->game, *canvas);
    if (std::memcmp(canvas->GetBits(), replayed->GetBits(), sizeof(uint32_t) * kFrameWidth * kFrameHeight) != 0) {
        state.SkipWithError("the frame differs from the replay");
        return;
    }
    for (auto _ : state) {
        Frame(*open->game, *canvas);
        benchmark::ClobberMemory();
    }
}

template <std::unique_ptr<OpenGame> (*Make)()>
void BM_MinigameFrame_Replay(benchmark::State& state)
{
    const std::unique_ptr<OpenGame> open = Make();
    const std::vector<Tandry::SlotCall> calls = Record(*open->game);
    auto canvas = Canvas();
    for (auto _ : state) {
        if (!Replay(calls, *canvas)) {
            state.SkipWithError("a slot the replay does not know");
            return;
        }
        benchmark::ClobberMemory();
    }
}

template <std::unique_ptr<OpenGame> (*Make)()>
void BM_MinigameFrame_Pixman(benchmark::State& state)
{
    const std::unique_ptr<OpenGame> open = Make();
    const PixmanFrame frame(Record(*open->game));
    DrawBench::PixmanPicture dest(PIXMAN_a8r8g8b8, kFrameWidth, kFrameHeight,
                                  std::vector<uint32_t>(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF202020u));
    for (auto _ : state) {
        frame.Draw(dest.Get());
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    state.counters["pictures"] = static_cast<double>(frame.Count());
}

} // namespace MinigameBench
