// One software frame of the open diary at full pop-in over the sample's
// "lamphouse" into a 1024 x 768 memory image: the moor's notebook holding
// records 1 and 2, so the spread shows two text pages with their heads,
// record 1's picture, the page numbers and the book's three buttons. The
// book's own DrawAll is timed beside the same Graphics calls made directly
// (goal: within 1.1 times), with pixman compositing the same pictures with
// OVER through a constant mask beside (no text: pixman draws none). The
// frame's goal is the project's 2 ms, measured whole (scene, dark back and
// book) in its own row. The book row first checks once that it draws the
// pixels of the direct row.
#include "bench/game/support/SampleScenes.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/app/GlobalResources.h"
#include "game/controls/DarkBack.h"
#include "game/controls/ScaleButton.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Transform.h"
#include "util/Format.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace DrawBench;

// Ink multiplied into the heads and page numbers drawn by hand; any difference from what the book
// draws fails the pixel check in BM_DiaryFrame_Book.
const Tandry::Color kInk(43, 14, 0, 255);

// Centres text vertically in the rect, with the baseline at rect.y plus half of (ascent + height -
// descent), truncated toward zero. For example, rect.y 100, height 40, ascent 20 and descent 6
// give 100 + (20 + 40 - 6) * 0.5 = 127.
int Baseline(const Tandry::Rect& rect, Tandry::Font* font)
{
    return rect.y + static_cast<int>((static_cast<float>(font->GetAscent()) + static_cast<float>(rect.height) -
                                      static_cast<float>(font->GetDescent())) *
                                     0.5f);
}

// The lamphouse drawn once as the ground, and the diary opened over it.
struct OpenDiary {
    // Each step runs only if the one before it worked. An early return leaves ready false, so
    // every row skips through Skipped instead of drawing a half-built diary.
    OpenDiary()
    {
        if (!rig.Ready())
            return;
        scene = BenchGame::SampleScenes::Scene("lamphouse");
        if (scene == nullptr)
            return;
        scene->LoadImages();
        // The scene is sized to the whole frame before its single draw into the ground.
        scene->Resize(0, 0, kWidth, kHeight);
        ground = Backdrop();
        auto image = MakeImage(ground);
        // The same flags serve every DrawAll in this file: the scene, the dark back and the book.
        flags.flags = Tandry::WIDGETFLAGS_DRAW | Tandry::WIDGETFLAGS_CLIP;
        {
            Tandry::Graphics g(image.get());
            scene->DrawAll(&flags, &g);
        }
        // Copies the rendered scene back into ground, at 4 bytes per pixel, so every row starts
        // from the scene drawn once rather than redrawing it.
        std::memcpy(ground.px.data(), image->GetBits(), ground.px.size() * 4);

        // The book's content comes from this notebook entry. Two records and spread 0 are set
        // before the book is constructed.
        Tandry::NotebookEntry& moor = Tandry::GetGameControllerCommon().GetPlayerInfo().notebooks["moor"];
        moor.records = {{"1", 1}, {"2", 2}};
        moor.spread = 0;
        back = std::make_unique<Tandry::DarkBack>(nullptr, 0);
        // The back starts at its target level rather than fading in from its starting level.
        back->level = back->target;
        // The book gets the back's raw pointer, so the back must outlive the book; the destructor
        // keeps that order.
        book = std::make_unique<Tandry::QstBook>("moor", back.get());
        // The manager's updates: the book and its buttons, which settle
        // unhovered.
        for (int update = 0; update < 100; ++update) {
            // Runs the book's pop-in and the buttons' settling. The ready check below tests the
            // outcome rather than trusting that 100 updates are enough.
            book->Update();
            for (Tandry::ScaleButton* button : book->Buttons())
                button->Update();
        }
        // These are exactly what DrawDirect and the pixman row index: two text pages, a picture on
        // page 0 and three buttons. An alpha of 1 matches the pop-in of 1.0 used by hand.
        ready = book->alpha == 1.0f && book->pages.size() == 3 && book->pages[0].picture != nullptr &&
                !book->pages[1].head.empty() && book->Buttons().size() == 3;
        // DrawButton draws only the resting look, so any hover or press state would break the
        // pixel match.
        for (const Tandry::ScaleButton* button : book->Buttons())
            ready = ready && button->overAlpha == 0.0 && !button->isOver && !button->isDown;
    }
    ~OpenDiary()
    {
        // Releases the book before the back it was given.
        book.reset();
        back.reset();
    }
    void DrawBook(Tandry::Graphics& g)
    {
        // Drawing goes through a copy, so the translation does not pile up on the caller's
        // Graphics across loop iterations.
        Tandry::Graphics at(g);
        at.Translate(book->x, book->y);
        book->DrawAll(&flags, &at);
    }
    // What the book's draw and its buttons' draws call, made by hand.
    void DrawDirect(Tandry::Graphics& g)
    {
        Tandry::QstBook& b = *book;
        Tandry::Graphics at(g);
        at.Translate(b.x, b.y);
        // Clips to the book's size only when its clip flag is set.
        if (b.clip)
            at.ClipRect(0, 0, b.width, b.height);
        at.PushState();
        // A full pop-in over the book's size, matching the book's alpha of 1.
        at.SetPopInEffect(1.0f, b.width, b.height);
        at.DrawImage(b.backImage, b.backAt.x, b.backAt.y);
        // Only pictures 0 and 2 of pageImages are drawn.
        at.DrawImage(b.pageImages[0], b.pageAt[0].x, b.pageAt[0].y);
        at.DrawImage(b.pageImages[2], b.pageAt[2].x, b.pageAt[2].y);
        for (int page = 0; page < 2; ++page) {
            const Tandry::QstBookPage& content = b.pages[static_cast<size_t>(page)];
            const Tandry::Rect& date = b.dateRects[static_cast<size_t>(page)];
            at.PushState();
            at.SetFont(Tandry::FONT_TEXT_BOLD);
            at.MultiplyColor(kInk);
            // The head is centred in the date rect, measured in bold at scale 1. For example,
            // date.x 50, width 200 and a head 120 wide give x = 50 + 40 = 90.
            const int headWidth = Tandry::FONT_TEXT_BOLD->StringWidth(content.head, 1.0f, 1.0f, 0.0f);
            at.PushState();
            // The clip sits inside its own push and pop, so it bounds the head only and not the
            // picture or the text.
            at.ClipRect(date.x, date.y, date.width, date.height);
            at.DrawString(content.head, date.x + static_cast<int>(static_cast<float>(date.width - headWidth) * 0.5f),
                          Baseline(date, Tandry::FONT_TEXT_BOLD));
            at.PopState();
            if (content.picture != nullptr)
                at.DrawImage(content.picture, content.pictureX, content.pictureY);
            at.SetFont(Tandry::FONT_TEXT);
            // Clips the wrapped text to its rect. The PopState below undoes this clip along with
            // the font and the ink.
            at.ClipRect(content.textRect.x, content.textRect.y, content.textRect.width, content.textRect.height);
            at.DrawStringWrapped(content.text, content.textRect, -1, -1);
            at.PopState();

            // The spread's pages are numbered 1 and 2.
            const std::wstring number = Tandry::FormatWString(L"%d", page + 1);
            const Tandry::Rect& box = b.numberRects[static_cast<size_t>(page)];
            // The left number starts at the box's left edge, and the right one is right-aligned.
            // For example, box.x 900, width 60 and a number 14 wide give 946.
            const int numberX = page == 0 ? box.x
                                          : box.x + box.width -
                                                Tandry::FONT_TEXT_BOLD->StringWidth(number, 1.0f, 1.0f, 0.0f);
            at.PushState();
            at.SetFont(Tandry::FONT_TEXT_BOLD);
            at.MultiplyColor(kInk);
            at.DrawString(number, numberX, Baseline(box, Tandry::FONT_TEXT_BOLD));
            at.PopState();
        }
        // The frame goes over both pages, still under the pop-in. The buttons are drawn after the
        // PopState, outside it.
        at.DrawImage(b.frameImage, 0, 0);
        at.PopState();
        for (Tandry::ScaleButton* button : b.Buttons())
            DrawButton(at, *button);
    }
    // A button at rest: its picture scaled about its centre, tinted, and
    // its label on the baseline; then, with a highlight colour, both again
    // added in that colour.
    static void DrawButton(const Tandry::Graphics& parent, Tandry::ScaleButton& button)
    {
        Tandry::Graphics g(parent);
        g.Translate(button.x, button.y);
        g.PushState();
        // Scales about the button's centre in screen coordinates: the current translation plus
        // half the button's size.
        g.SetScale(button.scale, button.scale, g.mTransX + static_cast<float>(button.width) * 0.5f,
                   g.mTransY + static_cast<float>(button.height) * 0.5f);
        // Replaces the book's clip with the whole frame for the button.
        g.mClipRect = Tandry::Rect(0, 0, kWidth, kHeight);
        g.SetDrawMode(Tandry::DRAWMODE_NORMAL);
        DrawButtonLook(g, button);
        // The additive second pass runs only when the highlight colour is not opaque black.
        if (button.highlightColor != Tandry::Color(0, 0, 0, 255)) {
            g.SetDrawMode(Tandry::DRAWMODE_ADDITIVE);
            g.SetColorizeImages(true);
            g.SetColor(button.highlightColor);
            DrawButtonLook(g, button);
            g.SetDrawMode(Tandry::DRAWMODE_NORMAL);
            g.SetColorizeImages(false);
        }
        g.PopState();
    }
    static void DrawButtonLook(Tandry::Graphics& g, Tandry::ScaleButton& button)
    {
        Tandry::Image* image = button.buttonImage;
        g.PushState();
        // Outside a colorized pass, the picture starts from white, so the tint alone sets its
        // colour. In the additive pass, the highlight colour set by DrawButton is kept and then
        // multiplied by the tint.
        if (!g.mColorizeImages)
            g.SetColor(Tandry::Color(255, 255, 255, 255));
        g.SetColorizeImages(true);
        g.SetColor(Tandry::Color::Multiply(button.tint, g.mColor));
        Tandry::Transform transform;
        // Puts the picture's centre at normalOffset plus half the image size plus the sub-pixel
        // offset. For example, offset (4, 2), a 64 x 32 image and a sub-pixel offset of (0.5, 0)
        // give (36.5, 18).
        transform.Translate(static_cast<float>(button.normalOffset.x) + static_cast<float>(image->mWidth) * 0.5f +
                                button.subPixelOffset.x,
                            static_cast<float>(button.normalOffset.y) + static_cast<float>(image->mHeight) * 0.5f +
                                button.subPixelOffset.y);
        // The scale is applied by hand about the origin and is skipped at 1.
        if (g.mScaleX != 1.0f || g.mScaleY != 1.0f) {
            // The scale origin minus the translation gives the origin in button coordinates. Per
            // DrawButton this is (width / 2, height / 2).
            const float originX = g.mScaleOrigX - g.mTransX;
            const float originY = g.mScaleOrigY - g.mTransY;
            transform.Translate(-originX, -originY);
            transform.Scale(g.mScaleX, g.mScaleY);
            transform.Translate(originX, originY);
        }
        g.DrawImageTransformedPart(image, transform, Tandry::Rect(0, 0, image->mWidth, image->mHeight), 0.0f, 0.0f,
                                   false);
        // Restores the colour and colorize state before the label is drawn.
        g.PopState();
        if (button.font == nullptr)
            return;
        g.SetFont(button.font);
        // The label is centred with integer division. For example, width 100 and a label 37 wide
        // give 31.
        const int labelX = (button.width - button.font->StringWidth(button.label, 1.0f, 1.0f, 0.0f)) / 2;
        const int ascent = button.font->GetAscent();
        // For example, height 40 and ascent 18 give (40 + 18 - 3 - 1) / 2 = 27.
        const int labelY = (button.height + ascent - ascent / 6 - 1) / 2;
        // The label colour is multiplied by the button's tint, then drawn left- and
        // baseline-aligned within the current clip.
        button.font->DrawString(&g, labelX, labelY, button.label,
                                Tandry::Color::Multiply(button.GetColor(Tandry::ButtonWidget::kLabelColor), button.tint),
                                g.mClipRect, 1.0f, 1.0f, 0.0f, Tandry::kAlignLeft, Tandry::kAlignBaseline);
    }

    BenchGame::SampleScenes rig;
    Tandry::QstScene* scene = nullptr;
    Picture ground;
    std::unique_ptr<Tandry::DarkBack> back;
    std::unique_ptr<Tandry::QstBook> book;
    Tandry::WidgetFlagState flags{};
    bool ready = false;
};

// Marks the row as skipped with a message and returns true when the diary did not open, so the
// caller returns before timing.
bool Skipped(benchmark::State& state, const OpenDiary& diary)
{
    if (diary.ready)
        return false;
    state.SkipWithError("the diary did not open over the lamphouse");
    return true;
}

void BM_DiaryFrame_Book(benchmark::State& state)
{
    OpenDiary diary;
    if (Skipped(state, diary))
        return;
    // The book row and the direct row start from the same ground, so any byte difference comes
    // from the drawing.
    auto screen = MakeImage(diary.ground);
    auto direct = MakeImage(diary.ground);
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    // One draw each on the two images, then a whole-frame compare. A mismatch aborts the run.
    diary.DrawBook(g);
    diary.DrawDirect(d);
    if (std::memcmp(screen->GetBits(), direct->GetBits(), size_t{kWidth} * kHeight * 4) != 0)
        std::abort(); // the book would not be drawing what the direct row draws
    // Each iteration draws over the previous frame; the ground is not restored inside the loop.
    for (auto _ : state) {
        diary.DrawBook(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

void BM_DiaryFrame_BookDirectGraphics(benchmark::State& state)
{
    OpenDiary diary;
    if (Skipped(state, diary))
        return;
    auto screen = MakeImage(diary.ground);
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        diary.DrawDirect(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

// The whole frame the player sees: the scene, the dark back faded in and
// the book over them.
void BM_DiaryFrame_WholeFrame(benchmark::State& state)
{
    OpenDiary diary;
    if (Skipped(state, diary))
        return;
    // The scene is redrawn every iteration, so the starting backdrop is overwritten.
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        // The order is the one the player sees: scene, dark back, then book.
        diary.scene->DrawAll(&diary.flags, &g);
        diary.back->DrawAll(&diary.flags, &g);
        diary.DrawBook(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

// The book's pictures (back, both pages, record picture, frame, the three
// button pictures) at their places, premultiplied.
void BM_DiaryFrame_PixmanOverMask(benchmark::State& state)
{
    OpenDiary diary;
    if (Skipped(state, diary))
        return;
    Tandry::QstBook& b = *diary.book;
    struct Placed {
        std::unique_ptr<PixmanPicture> picture;
        int x;
        int y;
        int width;
        int height;
    };
    std::vector<Placed> placed;
    // Only MemoryImage pictures are placed; any other kind is skipped, and the "pictures" counter
    // reports how many made it. The pixels are copied and premultiplied for pixman.
    const auto add = [&](Tandry::Image* image, int x, int y) {
        auto* bits = dynamic_cast<Tandry::MemoryImage*>(image);
        if (bits == nullptr)
            return;
        Picture p{bits->mWidth, bits->mHeight,
                  std::vector<uint32_t>(bits->GetBits(), bits->GetBits() + size_t(bits->mWidth) * bits->mHeight)};
        // Offsets each picture by the book's position, as DrawBook's translation does.
        placed.push_back({std::make_unique<PixmanPicture>(PIXMAN_a8r8g8b8, p.width, p.height, Premultiplied(p)),
                          b.x + x, b.y + y, p.width, p.height});
    };
    add(b.backImage, b.backAt.x, b.backAt.y);
    add(b.pageImages[0], b.pageAt[0].x, b.pageAt[0].y);
    add(b.pageImages[2], b.pageAt[2].x, b.pageAt[2].y);
    add(b.pages[0].picture, b.pages[0].pictureX, b.pages[0].pictureY);
    add(b.frameImage, 0, 0);
    for (Tandry::ScaleButton* button : b.Buttons())
        add(button->buttonImage, button->x + button->normalOffset.x, button->y + button->normalOffset.y);
    // A constant full-alpha mask, so the OVER goes through the masked path.
    const pixman_color_t opaque{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    pixman_image_t* mask = pixman_image_create_solid_fill(&opaque);
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, diary.ground.px);
    for (auto _ : state) {
        for (const Placed& p : placed)
            pixman_image_composite32(PIXMAN_OP_OVER, p.picture->Get(), mask, dest.Get(), 0, 0, 0, 0, p.x, p.y,
                                     p.width, p.height);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    pixman_image_unref(mask);
    state.counters["pictures"] = static_cast<double>(placed.size());
    CountPixels(state, int64_t{kWidth} * kHeight);
}

} // namespace

BENCHMARK(BM_DiaryFrame_Book)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiaryFrame_BookDirectGraphics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiaryFrame_PixmanOverMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiaryFrame_WholeFrame)->Unit(benchmark::kMillisecond);
