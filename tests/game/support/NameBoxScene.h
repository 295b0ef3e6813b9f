// The profile screen's name box over the idle main menu, as the game shows
// it at a first start, on a started game's own widget manager and screen
// image (the 2D path): the menu on the sample data with the global particles
// and a pulsing cursor widget, the profile screen and its backdrop faded in
// over it, and the box added as the application adds it. Each frame is one
// update and the draw of what it changed, as the game's loop runs them.
// Shared by the tests that compare its frames and the benchmark that times
// them against the menu alone.
#pragma once

#include "game/app/GameApp.h"
#include "game/boards/MainMenu.h"
#include "game/boards/ProfileScreen.h"
#include "game/boards/ShowProfileScreen.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/CursorWidget.h"
#include "graphics/display/DDInterface.h"
#include "graphics/image/MemoryImage.h"
#include "particles/cGlobalParticles.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ShellTest {

// A form of the box as the profile screen shows it.
struct NameBoxForm {
    const char* name;
    const char* okKey;
    const char* cancelKey;
    const char* textKey;
    bool editsName;
    bool twoButtons;
    // The first start's box stands over the screen's empty frame.
    bool screenHidden;
};

inline constexpr NameBoxForm kFirstStartBox{
    "FirstStart", "ProfDlgCreateOk", "ProfDlgCreateCancel", "ProfDlgCreateText", true, false, true};

class NameBoxScene {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // The backdrop's fade and the screen's pop-in take 34 updates.
    static constexpr int kFadeUpdates = 40;

    // The game must be started with its resources bound.
    explicit NameBoxScene(Tandry::GameApp& started) : game(started), manager(*started.mWidgetManager) {}
    ~NameBoxScene() { Close(); }
    NameBoxScene(const NameBoxScene&) = delete;
    NameBoxScene& operator=(const NameBoxScene&) = delete;

    // The menu, seeded, with the pointer in a corner; with a profile screen,
    // faded in over it. An empty text, or what is missing.
    std::string OpenMenu(uint32_t seed, bool withScreen, bool screenHidden)
    {
        if (game.mDDInterface == nullptr || manager.drawImage == nullptr)
            return "the game has no display";
        // Only the 2D path draws in part; a full build's game folder makes
        // the headless start choose 3D.
        if (game.mDDInterface->mIs3D)
            game.Set3DAcceleration(false, true);
        if (game.mDDInterface->mIs3D)
            return "the display stayed on the 3D path";

        Tandry::CrtSeed(seed);
        menu = std::make_unique<Tandry::MainMenu>(false);
        menu->Resize(0, 0, kWidth, kHeight);
        menu->LoadResources();
        manager.AddWidget(menu.get());
        menu->OnLoaded();
        if (menu->skyEffect == nullptr)
            return "the menu's effects come from the sample data";
        menu->SetPlayerName(L"Tess");
        global = &Tandry::cGlobalParticles::Instance();
        global->Resize(0, 0, kWidth, kHeight);
        manager.AddWidget(global);

        const std::vector<uint32_t> cursorPixels(24 * 24, 0xC0FFE080u);
        cursorPicture.SetBits(cursorPixels.data(), 24, 24, true);
        cursor = std::make_unique<Tandry::CursorWidget>();
        cursor->image = &cursorPicture;
        cursor->pulse = true;
        cursor->maxScale = 1.4f;
        manager.cursorWidget = cursor.get();
        cursor->manager = &manager;
        manager.MouseMove(kWidth - 2, kHeight - 2);
        // The player's window is the active one: the box's field blinks.
        manager.WindowGotFocus();
        if (!withScreen)
            return "";

        Tandry::ShowProfileScreen(menu.get(), screenHidden);
        for (Tandry::Widget* child : menu->children) {
            if (auto* found = dynamic_cast<Tandry::ProfileScreen*>(child))
                screen = found;
        }
        if (screen == nullptr)
            return "the profile screen did not open";
        // The box is up: the screen's one look at the list has been taken.
        screen->appeared = true;
        for (int update = 0; update < kFadeUpdates; ++update)
            Frame();
        return "";
    }
    void OpenBox(const NameBoxForm& form)
    {
        box = new Tandry::TPsdEditDialog(form.okKey, form.cancelKey, form.textKey, form.editsName ? &name : nullptr,
                                         form.twoButtons);
        game.AddDialog(box);
    }
    void Close()
    {
        manager.cursorWidget = nullptr;
        if (box != nullptr)
            game.CloseDialog(box);
        box = nullptr;
        game.ProcessDeferredDeletes();
        if (global != nullptr && global->parent != nullptr)
            manager.RemoveWidget(global);
        global = nullptr;
        if (menu != nullptr && menu->parent != nullptr)
            manager.RemoveWidget(menu.get());
        menu.reset();
        screen = nullptr;
        cursor.reset();
    }

    // One update and the draw of what it changed: the parts drawn, or one
    // part of the whole screen when it was drawn whole.
    std::vector<Tandry::Rect> Frame()
    {
        manager.UpdateFrame();
        manager.DrawScreen();
        std::vector<Tandry::Rect> parts;
        if (!manager.TakeDrawnParts(&parts))
            parts = {Whole()};
        return parts;
    }
    static Tandry::Rect Whole() { return Tandry::Rect(0, 0, kWidth, kHeight); }
    static int64_t Area(const std::vector<Tandry::Rect>& parts)
    {
        int64_t area = 0;
        for (const Tandry::Rect& part : parts)
            area += int64_t{part.width} * part.height;
        return area;
    }

    Tandry::GameApp& game;
    Tandry::WidgetManager& manager;
    // Made once the generator is seeded: the menu draws its first delay.
    std::unique_ptr<Tandry::MainMenu> menu;
    Tandry::ProfileScreen* screen = nullptr;
    Tandry::TPsdEditDialog* box = nullptr;
    Tandry::cGlobalParticles* global = nullptr;
    std::unique_ptr<Tandry::CursorWidget> cursor;
    Tandry::MemoryImage cursorPicture;
    std::wstring name = L"Traveller";
};

} // namespace ShellTest
