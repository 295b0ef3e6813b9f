// The application drawing and presenting frames through its own draw pass
// while a board changes at random: a recorded scene with pieces that move,
// appear and vanish over turned, stretched, float-placed and translucent still
// pictures, with a line or a line of text now and then; above it a widget
// that reports the area it changed; now and then a plain widget; the window
// moved as a player drags it; the display's cursor shown, moved and taken
// away. After every frame the window shows, bit for bit, what it shows when
// the same frame is drawn and presented whole. And after any event that may
// change what the window shows, the next frame is presented whole.
#include "DisplayAppFixture.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDInterface.h"
#include "graphics/image/MemoryImage.h"
#include "platform/ddraw/DDrawOp.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/headless/HeadlessPresenter.h"
#include "platform/window/InputEvent.h"
#include "platform/window/WindowMessages.h"
#include "widgets/SysFont.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::Rect;

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kFrames = 300;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using Random = std::mt19937;

int Between(Random& random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool OneIn(Random& random, int n)
{
    return Between(random, 1, n) == 1;
}

std::unique_ptr<Tandry::MemoryImage> Picture(int width, int height, uint32_t seed, uint32_t alpha)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (static_cast<uint32_t>((i + seed) * 2654435761u) & 0x00FFFFFFu) | alpha << 24;
    auto picture = std::make_unique<Tandry::MemoryImage>();
    picture->SetBits(pixels.data(), width, height, true);
    return picture;
}

// A square, a picture at a place between pixels, or a translucent picture.
struct Piece {
    float x = 0.0f;
    float y = 0.0f;
    int kind = 0;
};

// Pieces that move, appear and vanish.
class Pieces {
public:
    void Change(Random& random)
    {
        for (Piece& piece : mPieces) {
            if (OneIn(random, 3)) {
                piece.x += static_cast<float>(Between(random, -12, 12)) * 0.5f;
                piece.y += static_cast<float>(Between(random, -12, 12)) * 0.5f;
            }
        }
        if (!mPieces.empty() && OneIn(random, 12))
            mPieces.erase(mPieces.begin() + Between(random, 0, static_cast<int>(mPieces.size()) - 1));
        if (mPieces.size() < 6 && OneIn(random, 8)) {
            mPieces.push_back({static_cast<float>(Between(random, -10, kScreenWidth)),
                               static_cast<float>(Between(random, -10, kScreenHeight)), Between(random, 0, 2)});
        }
    }
    void Draw(Tandry::Graphics* g, Tandry::Image* picture) const
    {
        for (const Piece& piece : mPieces) {
            if (piece.kind == 0) {
                g->SetColor(Color(250, 240, 90));
                g->FillRect(static_cast<int>(piece.x), static_cast<int>(piece.y), 6, 6);
            } else if (piece.kind == 1) {
                g->DrawImageF(picture, piece.x, piece.y);
            } else {
                g->SetColorizeImages(true);
                g->SetColor(Color(255, 255, 255, 120));
                g->DrawImage(picture, static_cast<int>(piece.x), static_cast<int>(piece.y));
                g->SetColorizeImages(false);
            }
        }
    }
    // The box around every piece; empty for none.
    Rect Around(const Tandry::Image* picture) const
    {
        Rect around;
        for (const Piece& piece : mPieces) {
            const Rect box(static_cast<int>(piece.x) - 2, static_cast<int>(piece.y) - 2, picture->mWidth + 5,
                           picture->mHeight + 5);
            around = around.width > 0 ? Rect::Union(around, box) : box;
        }
        return around;
    }

private:
    std::vector<Piece> mPieces;
};

// The board: still pictures under the moving pieces, and a line or text at times.
class Scene : public Tandry::Widget {
public:
    Scene()
    {
        redrawsAroundChanges = true;
        still = Picture(30, 20, 7, 0xFF);
        translucent = Picture(26, 18, 11, 0x90);
        piece = Picture(9, 7, 3, 0xE0);
    }
    void Draw(Tandry::Graphics* g) override
    {
        g->SetColor(Color(30, 50, 70));
        g->FillRect(0, 0, width, height);
        g->DrawImageRotated(still.get(), 40.0f, 30.0f, 15.0f, 10.0f, nullptr, 0.35);
        g->DrawImageStretched(still.get(), Rect(120, 40, 24, 16), Rect(0, 0, 30, 20));
        g->DrawImageStretched(still.get(), Rect(200, 150, 45, 30), Rect(0, 0, 30, 20));
        g->DrawImageF(still.get(), 60.5f, 150.25f);
        g->DrawImage(translucent.get(), 250, 30);
        pieces.Draw(g, piece.get());
        if (line) {
            g->SetColor(Color(255, 255, 255, 96));
            g->DrawLine(10, 220, 300, 200);
        }
        if (text && font != nullptr) {
            g->SetFont(font);
            g->SetColor(Color(255, 255, 255, 160));
            g->DrawString(L"Moorglen by night", 150, 110);
        }
    }

    std::unique_ptr<Tandry::MemoryImage> still;
    std::unique_ptr<Tandry::MemoryImage> translucent;
    std::unique_ptr<Tandry::MemoryImage> piece;
    Pieces pieces;
    bool line = false;
    bool text = false;
    Tandry::Font* font = nullptr;
};

// Above the board: a turned picture and pieces of its own, and the box
// around where they were and are as the area it changed.
class Reporter : public Tandry::Widget {
public:
    Reporter()
    {
        redrawsAroundChanges = true;
        still = Picture(20, 14, 5, 0xFF);
        piece = Picture(7, 9, 13, 0xB0);
    }
    void Draw(Tandry::Graphics* g) override
    {
        g->DrawImageRotated(still.get(), 180.0f, 180.0f, 10.0f, 14.0f, nullptr, -0.5);
        pieces.Draw(g, piece.get());
        drawnAround = pieces.Around(piece.get());
        drawn = true;
    }
    bool GetChangedArea(Rect* area) override
    {
        if (!drawn)
            return false;
        const Rect now = pieces.Around(piece.get());
        *area = drawnAround.width > 0 && now.width > 0 ? Rect::Union(drawnAround, now)
                                                       : (now.width > 0 ? now : drawnAround);
        return true;
    }

    std::unique_ptr<Tandry::MemoryImage> still;
    std::unique_ptr<Tandry::MemoryImage> piece;
    Pieces pieces;
    Rect drawnAround;
    bool drawn = false;
};

// A widget the manager does not record: frames with it are drawn whole.
class Plain : public Tandry::Widget {
public:
    void Draw(Tandry::Graphics* g) override
    {
        g->SetColor(Color(200, 60, 60, 180));
        g->FillRect(0, 0, width, height);
    }
};

class FramesInPartsTest : public AppTest::DisplayAppFixture {
protected:
    void SetUp() override
    {
        DisplayAppFixture::SetUp();
        mPlatform->Windows().SetScreenSaverAnswers(600, false, std::nullopt);
        StoreDword("ScreenMode", 0);
        app = std::make_unique<AppTest::TestApp>();
        app->mWidth = kScreenWidth;
        app->mHeight = kScreenHeight;
        app->makeDisplay = true;
        app->Init();
        // The test application brings the display up without the display
        // set-up, which hands the manager the screen image.
        ASSERT_NE(app->mDDInterface, nullptr);
        app->mWidgetManager->drawImage = app->mDDInterface->mScreenImage;
    }
    void TearDown() override
    {
        if (app != nullptr && app->mDDInterface != nullptr)
            app->mDDInterface->SetCursorImage(nullptr);
        for (Tandry::Widget* widget : {static_cast<Tandry::Widget*>(&plain), static_cast<Tandry::Widget*>(&reporter),
                                       static_cast<Tandry::Widget*>(&scene)}) {
            if (widget->parent != nullptr)
                widget->parent->RemoveWidget(widget);
        }
        app.reset();
        DisplayAppFixture::TearDown();
    }
    Platform::HeadlessPresenter& Presenter()
    {
        return dynamic_cast<Platform::HeadlessPresenter&>(mPlatform->GetPresenter());
    }
    // The window's messages as the loop takes them.
    void Pump()
    {
        Platform::WindowSystem& windows = Platform::GetPlatform().GetWindows();
        Platform::WindowMessage message;
        while (windows.PeekMessage(message)) {
            windows.TranslateMessage(message);
            windows.DispatchMessage(message);
        }
        while (app->ProcessDeferredMessage()) {
        }
    }
    void MoveWindowBy(int dx, int dy)
    {
        Platform::WindowPlacement placement;
        ASSERT_TRUE(mPlatform->Windows().GetWindowPlacement(app->mMainWindow, placement));
        Platform::InputEvent moved;
        moved.kind = Platform::InputEventKind::Moved;
        moved.window = app->mMainWindow;
        moved.x = placement.normalPosition.left + dx;
        moved.y = placement.normalPosition.top + dy;
        mPlatform->Windows().Inject(moved);
    }
    static std::string FirstDifference(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& whole)
    {
        if (shown.size() != whole.size())
            return "windows of other sizes";
        for (size_t i = 0; i < whole.size(); ++i) {
            if (shown[i] != whole[i]) {
                return "at " + std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth) + ": " +
                       std::to_string(shown[i]) + " shown, " + std::to_string(whole[i]) + " whole";
            }
        }
        return {};
    }

    std::unique_ptr<AppTest::TestApp> app;
    Scene scene;
    Reporter reporter;
    Plain plain;
};

TEST_F(FramesInPartsTest, EveryFrameTheWindowShowsIsTheWholeFrame)
{
    Tandry::DDInterface& display = *app->mDDInterface;
    ASSERT_FALSE(display.mIs3D);
    Tandry::WidgetManager& manager = *app->mWidgetManager;
    Tandry::SysFont font(kFontFile, 14, false, false, false);
    scene.font = &font;
    scene.Resize(0, 0, kScreenWidth, kScreenHeight);
    reporter.Resize(0, 0, kScreenWidth, kScreenHeight);
    plain.Resize(90, 70, 40, 30);
    manager.AddWidget(&scene);
    manager.AddWidget(&reporter);
    const std::unique_ptr<Tandry::MemoryImage> cursor = Picture(24, 24, 17, 0xC0);

    Random random{20261215};
    int inParts = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        scene.pieces.Change(random);
        reporter.pieces.Change(random);
        // A line, text and the plain widget come now and then for a few frames.
        if (OneIn(random, scene.line ? 3 : 25))
            scene.line = !scene.line;
        if (OneIn(random, scene.text ? 3 : 25))
            scene.text = !scene.text;
        if (OneIn(random, plain.parent != nullptr ? 3 : 30)) {
            if (plain.parent == nullptr)
                manager.AddWidget(&plain);
            else
                manager.RemoveWidget(&plain);
        }
        if (OneIn(random, 12))
            MoveWindowBy(Between(random, -9, 9), Between(random, -9, 9));
        if (OneIn(random, 10)) {
            // As the application's cursor choice does.
            if (display.SetCursorImage(display.mCursorImage == nullptr ? cursor.get() : nullptr))
                app->mForceRedraw = true;
        }
        if (OneIn(random, 3)) {
            display.mCursorX = Between(random, -20, kScreenWidth + 20);
            display.mCursorY = Between(random, -20, kScreenHeight + 20);
        }
        scene.MarkDirty();
        reporter.MarkDirty();
        Pump();
        Platform::DDrawRuntime::Get().ClearCallLog();
        app->DrawDirtyStuff();
        const std::vector<uint32_t> shown = Presenter().GetLastFrame().pixels;
        // A frame presented in parts lists them in the clipper.
        for (const Platform::DDrawCall& call : Platform::DDrawRuntime::Get().GetCallLog()) {
            if (call.op == Platform::DDrawOp::SetClipList) {
                ++inParts;
                break;
            }
        }

        // The same frame whole, the cursor where the window last got it: a
        // frame with nothing drawn is not presented, and the cursor's move
        // waits for the next.
        manager.MarkAllDirty();
        manager.DrawScreen();
        std::vector<Rect> parts;
        manager.TakeDrawnParts(&parts);
        const int cursorX = display.mCursorX;
        const int cursorY = display.mCursorY;
        display.mCursorX = display.mCursorDrawnX.load();
        display.mCursorY = display.mCursorDrawnY.load();
        ASSERT_TRUE(display.Redraw(nullptr));
        display.mCursorX = cursorX;
        display.mCursorY = cursorY;
        ASSERT_EQ(FirstDifference(shown, Presenter().GetLastFrame().pixels), "") << "frame " << frame;
    }
    // Most frames were presented in parts: the comparison was not of whole frames.
    EXPECT_GT(inParts, kFrames / 2);
}

// A window moved, uncovered, sized, given the focus back or on a changed
// desktop may show something other than the last frame: the next frame is
// presented whole, even one the manager drew in a small part.
TEST_F(FramesInPartsTest, AWindowEventHasTheNextFramePresentedWhole)
{
    const struct {
        const char* what;
        uint32_t message;
        uintptr_t wParam;
    } events[] = {
        {"moved", Platform::WM_MOVE, 0},
        {"uncovered", Platform::WM_PAINT, 0},
        {"sized", Platform::WM_SIZE, Platform::SIZE_RESTORED},
        {"the focus back", Platform::WM_ACTIVATEAPP, 1},
        {"the desktop changed", Platform::WM_DISPLAYCHANGE, 32},
    };
    Tandry::DDInterface& display = *app->mDDInterface;
    Platform::WindowSystem& windows = Platform::GetPlatform().GetWindows();
    bool green = true;
    for (const auto& event : events) {
        SCOPED_TRACE(event.what);
        green = !green;
        ASSERT_TRUE(display.Redraw(nullptr));
        const uint32_t before = Presenter().GetWindowPixel(203, 153);
        // What only a whole frame shows.
        Tandry::Graphics g(display.mScreenImage);
        g.SetColor(green ? Color(10, 200, 30) : Color(200, 10, 130));
        g.FillRect(200, 150, 8, 8);
        windows.SendMessage(app->mMainWindow, event.message, event.wParam, 0);
        ASSERT_TRUE(display.RedrawParts({Rect(5, 5, 4, 4)}));
        const uint32_t shown = Presenter().GetWindowPixel(203, 153);
        ASSERT_TRUE(display.Redraw(nullptr));
        ASSERT_NE(Presenter().GetWindowPixel(203, 153), before);
        EXPECT_EQ(shown, Presenter().GetWindowPixel(203, 153));
        Pump();
    }
}

} // namespace
