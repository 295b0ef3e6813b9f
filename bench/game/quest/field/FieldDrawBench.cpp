// One software frame of close-up fields at 1024 x 768, drawn by the fields'
// Draw and DrawOverlay, beside the same drawing calls made directly (goal:
// within 1.1 times): the main field (an opaque full-screen layer and 40
// translucent 200 x 200 ones) and a 600 x 500 popup at fade 0.5 with its
// frame, both buttons and two exit labels. pixman compositing the same
// pictures with OVER through a constant mask is reported beside, and the
// memcpy of the frame is BM_LayerDraw_FrameMemcpy of the same program. The
// field row first checks once that it draws the pixels of its direct row.
// The exit labels' texts are not drawn: no font is bound here.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/quest/field/QstExitLabel.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/field/QstFrameImage.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Transform.h"

namespace {

using namespace DrawBench;

// Pixels in one frame, as a 64-bit product; the check in BM_FieldDraw_Fields compares four bytes
// for each of them, and every row passes it to CountPixels.
constexpr int64_t kFrame = int64_t{kWidth} * kHeight;
constexpr int kSpriteSide = 200;
constexpr int kSprites = 40;
constexpr int kPopupWidth = 600;
constexpr int kPopupHeight = 500;
// Top and bottom inset of the popup's frame, so the frame's cells span 500 − 2 × 24 = 452 rows,
// starting 24 below the popup's top.
constexpr int kInset = 24;

// The caller owns the returned image: FieldScene keeps the frame, plate and button images in
// unique_ptrs, while layer images go into the layer data built by NewLayer.
Tandry::DDImage* NewImage(const Picture& p)
{
    auto* image = new Tandry::DDImage();
    image->SetBits(p.px.data(), p.width, p.height, true);
    return image;
}

// Builds the chain the field draws through: layer data marked loaded with the picture's size, an
// image layer placed at x, y and made visible, and a field layer wrapping it, which the caller
// pushes into a field's layers.
Tandry::QstFieldLayer* NewLayer(const Picture& p, float x, float y)
{
    auto* data = new Tandry::QstImageLayerData();
    data->image = NewImage(p);
    data->width = static_cast<float>(p.width);
    data->height = static_cast<float>(p.height);
    data->loaded = true;
    auto* layer = new Tandry::QstImageLayer(data);
    layer->x = x;
    layer->y = y;
    layer->SetVisible(true, true);
    return new Tandry::QstFieldLayer(layer);
}

// A ring of even width, transparent inside, as the sample's frame is.
Picture Ring(int side, int band)
{
    // Every pixel within band of any edge gets one colour and the rest stays zero; for side 96 and
    // band 6, columns and rows 0–5 and 90–95 are set.
    Picture p{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, 0)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (x < band || y < band || x >= side - band || y >= side - band)
                p.px[static_cast<size_t>(y) * side + x] = 0xFFB8903Cu;
    return p;
}

// Both fields and everything they draw; pictures owned here or by the layers.
struct FieldScene {
    FieldScene()
        : backdrop(Backdrop()), sprite(Discs(kSpriteSide, kSpriteSide, 80, 200)), ring(Ring(96, 6)),
          plate(Discs(240, 48, 20, 48)), button(Discs(200, 36, 16, 36)), scene("bench")
    {
        // The main field holds the backdrop first and then 40 sprites, so it paints them in that
        // order.
        main = std::make_unique<Tandry::QstField>(&scene, nullptr);
        main->layers.push_back(NewLayer(backdrop, 0.0f, 0.0f));
        // Taking each hash modulo (kWidth − 200) and (kHeight − 200) keeps every 200-pixel sprite
        // wholly inside the frame; BM_FieldDraw_PixmanOverMask derives its corners with the same
        // hashes so both rows place the sprites alike.
        for (uint32_t i = 0; i < kSprites; ++i)
            main->layers.push_back(NewLayer(sprite, static_cast<float>(Hash(i * 2 + 1) % (kWidth - kSpriteSide)),
                                            static_cast<float>(Hash(i * 2 + 2) % (kHeight - kSpriteSide))));
        main->Resize(0, 0, kWidth, kHeight);
        main->frameDrawn = false;
        main->closeEnabled = false;
        main->fade = 1.0f;
        main->Show();

        popup = std::make_unique<Tandry::QstField>(&scene, nullptr);
        popup->layers.push_back(NewLayer(sprite, 150.0f, 125.0f));
        popup->layers.push_back(NewLayer(sprite, 250.0f, 175.0f));
        // The field only stores a raw pointer to the frame image, so the image stays owned by
        // frameImage for as long as the popup lives.
        frameImage.reset(NewImage(ring));
        popup->frameImage = frameImage.get();
        popup->topInset = kInset;
        popup->bottomInset = kInset;
        plateImage.reset(NewImage(plate));
        buttonImage.reset(NewImage(button));
        // Each button gets a 240 × 48 plate and one button picture for all three states at offset
        // 20, 6; DrawDirect draws the same two images at those offsets.
        for (Tandry::QstFieldButton* b : popup->buttons) {
            b->width = 240;
            b->height = 48;
            b->plate = {plateImage.get(), 0, 0};
            b->inactive = {buttonImage.get(), 20, 6};
            b->active = {buttonImage.get(), 20, 6};
            b->down = {buttonImage.get(), 20, 6};
        }
        popup->skipShown = true;
        // Centres the popup: (1024 − 600) / 2 = 212 and (768 − 500) / 2 = 134, the same corner the
        // pixman row composites at.
        popup->Resize(212, 134, kPopupWidth, kPopupHeight);
        popup->Show();
        // A fade of 0.5, matched in DrawDirect by SetPopInEffect(0.5, ...) and in the pixman row
        // by the half mask.
        popup->fade = 0.5f;

        // Two exits with their pictures, one hovered half-way.
        item = std::make_unique<Tandry::QstItem>(nullptr, "door");
        for (int i = 0; i < 2; ++i) {
            states.push_back(std::make_unique<Tandry::QstItemState>(item.get()));
            Tandry::QstFieldLayer* shown = NewLayer(sprite, 120.0f + 260.0f * static_cast<float>(i), 200.0f);
            // The image layer is handed to the exit and cleared in the wrapper before the wrapper
            // is deleted, so only the exit refers to it afterwards.
            auto* exit = new Tandry::QstFieldItemLayer(shown->layer, states.back().get());
            shown->layer = nullptr;
            delete shown;
            exits.emplace_back(exit);
            states.back()->exitLayer = exit;
            Tandry::QstExitLabel label;
            label.state = states.back().get();
            label.text = L"Cellar";
            label.alpha = 1.0f;
            // Hovers of 0 and 0.5, the same values DrawDirect uses to work out each exit's scale.
            label.hover = 0.5f * static_cast<float>(i);
            popup->exitLabels.labels.push_back(label);
        }
    }
    ~FieldScene()
    {
        // Members are destroyed in reverse order, so popup outlives states and exits; its labels,
        // which point at those states, are emptied first.
        popup->exitLabels.labels.clear();
    }

    void DrawFields(Tandry::Graphics& g)
    {
        // Main, then popup, each on its own copy of g so one field's translation never reaches the
        // other; Draw comes before DrawOverlay.
        for (Tandry::QstField* field : {main.get(), popup.get()}) {
            Tandry::Graphics copy(g);
            copy.Translate(field->x, field->y);
            field->Draw(&copy);
            field->DrawOverlay(&copy);
        }
    }

    // The calls the fields come down to.
    void DrawDirect(Tandry::Graphics& g)
    {
        {
            Tandry::Graphics copy(g);
            // Pop-in at 1.0 and scale 1 about the current origin reproduce the main field's state;
            // the colour this leaves is saved and set again before each layer.
            copy.SetPopInEffect(1.0f, kWidth, kHeight);
            copy.SetScale(1.0f, 1.0f, copy.mScaleOrigX, copy.mScaleOrigY);
            const Tandry::Color white = copy.mColor;
            for (Tandry::QstFieldLayer* layer : main->layers) {
                copy.SetColor(white);
                Tandry::QstImageLayer* image = static_cast<Tandry::QstImageLayer*>(layer->layer);
                copy.DrawImageF(image->imageData->image, image->x, image->y);
            }
        }
        Tandry::Graphics copy(g);
        copy.Translate(popup->x, popup->y);
        // Fade 0.5 over the popup's size; the colour it leaves is reused for every popup draw
        // below.
        copy.SetPopInEffect(0.5f, kPopupWidth, kPopupHeight);
        copy.SetScale(1.0f, 1.0f, copy.mScaleOrigX, copy.mScaleOrigY);
        const Tandry::Color grey = copy.mColor;
        for (Tandry::QstFieldLayer* layer : popup->layers) {
            Tandry::QstImageLayer* image = static_cast<Tandry::QstImageLayer*>(layer->layer);
            copy.SetColor(grey);
            copy.DrawImageF(image->imageData->image, image->x, image->y);
        }
        // The frame's cells are drawn with the clip set to the full frame size rather than to the
        // popup.
        copy.mClipRect = Tandry::Rect(0, 0, kWidth, kHeight);
        // Splits the 96 × 96 ring into cells and places them around the popup's box from y 24,
        // height 452; each cell is drawn as part of the frame image.
        Tandry::PlaceBoxCells(copy, Tandry::Rect(0, kInset, kPopupWidth, kPopupHeight - 2 * kInset),
                              Tandry::Rect(0, 0, 96, 96), false,
                              [this](Tandry::Graphics& band, int x, int y, const Tandry::Rect& src) {
                                  band.DrawImagePart(frameImage.get(), x, y, src);
                              });
        for (Tandry::QstFieldButton* b : popup->buttons) {
            copy.SetColor(grey);
            copy.DrawImage(plateImage.get(), b->x, b->y);
            copy.DrawImage(buttonImage.get(), b->x + 20, b->y + 6);
        }
        for (size_t i = 0; i < exits.size(); ++i) {
            const auto& exit = exits[i];
            const float hover = 0.5f * static_cast<float>(i);
            // Hover 0 gives sin 0 = 0, so 1 + 0.2 × 0.5 = 1.1; hover 0.5 gives sin(π/4) ≈ 0.707,
            // so 1 + 0.2 × 0.854 ≈ 1.171.
            const float scale = 1.0f + 0.2f * (0.5f + 0.5f * std::sin(hover * std::numbers::pi_v<float> * 0.5f));
            Tandry::Transform placement;
            placement.Scale(scale, scale);
            // Scaling comes first, then the move to the layer's place plus 100, half the sprite's
            // side.
            placement.Translate(exit->layer->x + 100.0f, exit->layer->y + 100.0f);
            copy.SetColor(grey);
            exit->layer->DrawLayer(&copy, placement, nullptr);
        }
    }

    Picture backdrop;
    Picture sprite;
    Picture ring;
    Picture plate;
    Picture button;
    Tandry::QstScene scene;
    std::unique_ptr<Tandry::QstField> main;
    std::unique_ptr<Tandry::QstField> popup;
    std::unique_ptr<Tandry::DDImage> frameImage;
    std::unique_ptr<Tandry::DDImage> plateImage;
    std::unique_ptr<Tandry::DDImage> buttonImage;
    std::unique_ptr<Tandry::QstItem> item;
    std::vector<std::unique_ptr<Tandry::QstItemState>> states;
    std::vector<std::unique_ptr<Tandry::QstFieldItemLayer>> exits;
};

void BM_FieldDraw_Fields(benchmark::State& state)
{
    FieldScene scene;
    auto screen = MakeImage(Backdrop());
    auto direct = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    scene.DrawFields(g);
    scene.DrawDirect(d);
    // One untimed frame of each is compared byte for byte; the run aborts rather than timing
    // fields that draw something else.
    if (std::memcmp(screen->GetBits(), direct->GetBits(), static_cast<size_t>(kFrame) * 4) != 0)
        std::abort(); // the fields would not be drawing what the direct row draws
    // Frames are drawn again over the previous one without clearing the screen, as in the direct
    // row.
    for (auto _ : state) {
        scene.DrawFields(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, kFrame);
}

void BM_FieldDraw_FieldsDirectCalls(benchmark::State& state)
{
    FieldScene scene;
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        scene.DrawDirect(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, kFrame);
}

void BM_FieldDraw_PixmanOverMask(benchmark::State& state)
{
    FieldScene scene;
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    // Sources are premultiplied because pixman's a8r8g8b8 format holds premultiplied pixels; dest
    // starts from the backdrop as given.
    PixmanPicture backdrop(PIXMAN_a8r8g8b8, kWidth, kHeight, Premultiplied(scene.backdrop));
    PixmanPicture sprite(PIXMAN_a8r8g8b8, kSpriteSide, kSpriteSide, Premultiplied(scene.sprite));
    PixmanPicture ring(PIXMAN_a8r8g8b8, 96, 96, Premultiplied(scene.ring));
    PixmanPicture plate(PIXMAN_a8r8g8b8, 240, 48, Premultiplied(scene.plate));
    const pixman_color_t opaque{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // A solid mask with alpha 0x7F7F, close to half, standing in for the popup's 0.5 fade; full is
    // an opaque white mask.
    const pixman_color_t half{0x8000, 0x8000, 0x8000, 0x7F7F};
    pixman_image_t* full = pixman_image_create_solid_fill(&opaque);
    pixman_image_t* faded = pixman_image_create_solid_fill(&half);
    std::vector<SDL_Point> corners;
    for (uint32_t i = 0; i < kSprites; ++i)
        corners.push_back({static_cast<int>(Hash(i * 2 + 1) % (kWidth - kSpriteSide)),
                           static_cast<int>(Hash(i * 2 + 2) % (kHeight - kSpriteSide))});
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, backdrop.Get(), full, dest.Get(), 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        for (const SDL_Point& c : corners)
            pixman_image_composite32(PIXMAN_OP_OVER, sprite.Get(), full, dest.Get(), 0, 0, 0, 0, c.x, c.y,
                                     kSpriteSide, kSpriteSide);
        // The popup: two layers, the frame's border as tiles, two plates and
        // the two exit pictures.
        for (int i = 0; i < 4; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, sprite.Get(), faded, dest.Get(), 0, 0, 0, 0,
                                     362 + 100 * i, 259 + 50 * (i % 2), kSpriteSide, kSpriteSide);
        // Top and bottom borders as 32 × 32 tiles: sources (32, 0) and (32, 64) are the ring's
        // middle edge cells, placed at y 158 = 134 + 24 and y 578.
        for (int x = 0; x < kPopupWidth; x += 32) {
            pixman_image_composite32(PIXMAN_OP_OVER, ring.Get(), faded, dest.Get(), 32, 0, 0, 0, 212 + x,
                                     158, 32, 32);
            pixman_image_composite32(PIXMAN_OP_OVER, ring.Get(), faded, dest.Get(), 32, 64, 0, 0, 212 + x,
                                     578, 32, 32);
        }
        // Left and right borders over the 452 inner rows: sources (0, 32) and (64, 32), at x 212
        // and x 780 = 212 + 600 − 32.
        for (int y = 0; y < kPopupHeight - 2 * kInset; y += 32) {
            pixman_image_composite32(PIXMAN_OP_OVER, ring.Get(), faded, dest.Get(), 0, 32, 0, 0, 212, 158 + y,
                                     32, 32);
            pixman_image_composite32(PIXMAN_OP_OVER, ring.Get(), faded, dest.Get(), 64, 32, 0, 0, 780, 158 + y,
                                     32, 32);
        }
        // Plates centred across the popup at x 392 = 212 + (600 − 240) / 2, at its top (134) and
        // at 586 = 134 + 500 − 48.
        for (int y : {134, 586})
            pixman_image_composite32(PIXMAN_OP_OVER, plate.Get(), faded, dest.Get(), 0, 0, 0, 0, 392, y, 240, 48);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    // Both solid masks are released only after the timed loop, which uses them on every iteration.
    pixman_image_unref(full);
    pixman_image_unref(faded);
    CountPixels(state, kFrame);
}

} // namespace

// Registered in the order field row, direct row, pixman row, so the results are listed that way.
BENCHMARK(BM_FieldDraw_Fields);
BENCHMARK(BM_FieldDraw_FieldsDirectCalls);
BENCHMARK(BM_FieldDraw_PixmanOverMask);
