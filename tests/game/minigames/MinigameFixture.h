// What the mini-game tests share: the started sample game on a copy of the
// built game folder (the real scene, fields, tutorial and language table),
// fixture scenes written into that copy with solid pictures at chosen
// places, the scene test host in the widget manager, the loop run one update
// (0.01 s of scene time) at a time, and the UI sound bank recording every
// play with its flags, volume and pan.
#pragma once

#include "app/SoundManagerStub.h"
#include "audio/SoundBank.h"
#include "audio/SoundInstance.h"
#include "game/layouts/SharedLayouts.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/scene/QstScene.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Point.h"
#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/InputEvent.h"
#include "resources/images/ImageWriters.h"
#include "resources/ini/IniDocument.h"
#include "tests/game/quest/scene/SceneHost.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "tests/support/BuildPaths.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace MinigameTest {

// One play of the bank: the bank name (files are named after it) and how
// it was played.
struct SoundPlay {
    std::string name;
    bool looping = false;
    bool autoRelease = false;
    double volume = 0.0;
    int pan = -1;
};

class PlayRecordingSoundManager : public AppTest::SoundManagerStub {
public:
    int LoadSoundFile(const std::string& path) override
    {
        files.push_back(path);
        return static_cast<int>(files.size()) - 1;
    }
    Tandry::SoundInstance* NewSoundInstance(int id) override
    {
        if (id < 0 || id >= static_cast<int>(files.size()))
            return nullptr;
        instances.push_back(std::make_unique<Instance>(this, files[static_cast<size_t>(id)]));
        return instances.back().get();
    }

    std::vector<std::string> files;
    std::vector<SoundPlay> plays;

private:
    class Instance : public Tandry::SoundInstance {
    public:
        Instance(PlayRecordingSoundManager* manager, const std::string& file) : mManager(manager)
        {
            const std::string folder = "data\\sound\\";
            mPlay.name = file.compare(0, folder.size(), folder) == 0 ? file.substr(folder.size()) : file;
        }
        void Discard() override {}
        void SetDefaultVolume(double) override {}
        void SetDefaultPan(int) override {}
        void ShiftPitch(double) override {}
        void SetPlayVolume(double volume) override { mPlay.volume = volume; }
        void SetPlayPan(int pan) override { mPlay.pan = pan; }
        bool Play(bool looping, bool autoRelease) override
        {
            mPlay.looping = looping;
            mPlay.autoRelease = autoRelease;
            mManager->plays.push_back(mPlay);
            return true;
        }
        void Stop() override {}
        bool IsPlaying() override { return false; }
        bool IsDiscarded() override { return false; }
        double GetPlayVolume() override { return mPlay.volume; }

    private:
        PlayRecordingSoundManager* mManager;
        SoundPlay mPlay;
    };
    std::vector<std::unique_ptr<Instance>> instances;
};

// The squared distance between two colours' red, green and blue.
inline int ColourDistance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (const int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// One picture layer of a fixture scene: a solid rectangle of one colour.
struct FixtureLayer {
    std::string name;
    int x = 0;
    int y = 0;
    int layer = 0;
    int width = 0;
    int height = 0;
    uint32_t argb = 0xFF808080u;
};

class MinigameFixture : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        Tandry::ResetUiSoundBank();
        Tandry::GetUiSoundBank().SetSoundManager(&sounds);
        Tandry::NarrowIniDocument::Load("res\\sounds.ini", Tandry::GetUiSoundBank().document);
        // The frame with its close and skip buttons.
        Tandry::LoadSharedLayouts();
    }
    void TearDown() override
    {
        CloseHost();
        Tandry::FreeSharedLayouts();
        Tandry::ResetUiSoundBank();
        SampleSceneFixture::TearDown();
    }

    // "data/scenes/<name>.xml" and its picture folder in the game copy.
    void WriteScene(const std::string& sceneName, const std::string& xml, const std::vector<FixtureLayer>& layers)
    {
        const std::filesystem::path folderPath = folder.Path() / "data" / "scenes" / sceneName;
        std::filesystem::create_directories(folderPath);
        TestSupport::WriteFile(folder.Path() / "data" / "scenes" / (sceneName + ".xml"), xml);
        std::string ini = "[layers]\n";
        for (const FixtureLayer& layer : layers) {
            ini += layer.name + "=" + std::to_string(layer.x) + " " + std::to_string(layer.y) + " 0 0 0 0 " +
                   std::to_string(layer.layer) + "\n";
            const std::filesystem::path file = folderPath / (layer.name + ".png");
            std::filesystem::create_directories(file.parent_path());
            const std::vector<uint32_t> pixels(static_cast<size_t>(layer.width) * layer.height, layer.argb);
            ASSERT_TRUE(Tandry::SavePngToFile(file.string(), {layer.width, layer.height, pixels.data()}));
        }
        TestSupport::WriteFile(folderPath / "layers.ini", ini);
    }

    // The scene "gamehall": a plain "main", and the three games over it,
    // each of whose wins shows a bubble of its own. The desk's attributes
    // and the safe's combination are the test's.
    //
    // - "desk" (buro): a 300 x 300 back at (100, 100), the plate 100 x 100 at
    //   (200, 200), buttons 1 to 4 (40 x 40) at (110, 110), (350, 110),
    //   (110, 350) and (350, 350).
    // - "safe": a 300 x 300 back at (100, 100), the dial 40 x 40 centred on
    //   (250, 250), buttons (20 x 20) centred 80 from it at the angles of
    //   kSafeDegrees, clockwise from straight up: digit 1 right of it, 2
    //   below, 3 left.
    // - "lock" (door_lock): a 300 x 300 back at (100, 100), the cylinder
    //   100 x 100 and the hairpin 20 x 100 both centred on (250, 250), the
    //   arrow 20 x 80 at (240, 180), pins 10 x 30 at (200 + 20 i, 120).
    static constexpr int kSafeDegrees[10] = {0, 90, 180, 270, 40, 130, 220, 310, 150, 330};
    static float SafeButtonX(int digit);
    static float SafeButtonY(int digit);
    void WriteGameHall(const std::string& deskAttributes = "", const std::string& combination = "1234",
                       const std::string& tutorial = "", const std::string& sceneName = "gamehall")
    {
        const std::string xml =
            "<Scene ambient_sounds=\"study\">\n"
            "  <Field name=\"main\" mask=\"main/\"/>\n"
            "  <Field name=\"desk\" mask=\"desk/\" type=\"buro\" " + deskAttributes + ">\n"
            "    <OnWin><MsgBubble text=\"desk_won\"/></OnWin>\n"
            "  </Field>\n"
            "  <Field name=\"safe\" mask=\"safe/\" type=\"safe\" combination=\"" + combination + "\">\n"
            "    <OnWin><MsgBubble text=\"safe_won\"/></OnWin>\n"
            "  </Field>\n"
            "  <Field name=\"lock\" mask=\"lock/\" type=\"door_lock\">\n"
            "    <OnWin><MsgBubble text=\"lock_won\"/></OnWin>\n"
            "  </Field>\n" + tutorial +
            "</Scene>\n";
        std::vector<FixtureLayer> layers = {
            {"main/back", 0, 0, 0, 1024, 768, 0xFF303030u},
            {"desk/bg", 100, 100, 10, 300, 300, 0xFF604020u},
            {"desk/round/round", 200, 200, 11, 100, 100, 0xFFC0A060u},
            {"safe/bg", 100, 100, 20, 300, 300, 0xFF505860u},
            {"safe/r", 230, 230, 22, 40, 40, 0xFF8090A0u},
            {"lock/bg", 100, 100, 30, 300, 300, 0xFF806020u},
            {"lock/round", 200, 200, 31, 100, 100, 0xFFC0A040u},
            {"lock/arrow", 240, 180, 33, 20, 80, 0xFF802010u},
            {"lock/hairpin", 240, 200, 34, 20, 100, 0xFF606468u},
        };
        const int corners[4][2] = {{110, 110}, {350, 110}, {110, 350}, {350, 350}};
        for (int number = 1; number <= 4; ++number) {
            const int* corner = corners[number - 1];
            layers.push_back({"desk/round/0" + std::to_string(number) + "_ac", corner[0], corner[1], 12, 40, 40,
                              0xFFF0C860u});
            layers.push_back({"desk/round/0" + std::to_string(number) + "_put", corner[0], corner[1], 12, 40, 40,
                              0xFF5A4220u});
            layers.push_back({"lock/0" + std::to_string(number), 200 + 20 * (number - 1), 120, 32, 10, 30,
                              0xFFE8D080u});
        }
        for (int digit = 0; digit < 10; ++digit)
            layers.push_back({"safe/0" + std::to_string(digit) + "_ac", static_cast<int>(SafeButtonX(digit)) - 10,
                              static_cast<int>(SafeButtonY(digit)) - 10, 21, 20, 20, 0xFFE0C86Au});
        WriteScene(sceneName, xml, layers);
    }

    void OpenHost(const std::string& sceneName)
    {
        CloseHost();
        Controller().SetCurrentName(sceneName);
        host = std::make_unique<QuestTest::SceneHost>();
        started.Game().mWidgetManager->AddWidget(host.get());
    }
    void CloseHost()
    {
        if (host != nullptr)
            started.Game().mWidgetManager->RemoveWidget(host.get());
        host.reset();
    }

    // Every scene dropped unsaved, so that the next host loads its scene
    // afresh, restored from the profile.
    void ForgetScenes()
    {
        CloseHost();
        Tandry::ResetQstGameControllerScene();
        ShellTest::ResetSceneCounters();
    }

    // The field opened as a popup over "main", as AddPopupField opens it.
    template <typename Game>
    Game* OpenGame(const std::string& fieldName)
    {
        return dynamic_cast<Game*>(host->scene->OpenField(fieldName, true));
    }
    // The scene on the host and its game opened without the tutor dialog in
    // front (input goes through the manager, which the dialog would take),
    // faded in, with the sounds so far forgotten; null when the field is
    // not that game.
    template <typename Game>
    Game* OpenWithoutTutor(const std::string& sceneName, const std::string& fieldName)
    {
        OpenHost(sceneName);
        auto* game = dynamic_cast<Game*>(host->scene->FindField(fieldName));
        if (game == nullptr)
            return nullptr;
        game->tutorDialog = false;
        OpenGame<Game>(fieldName);
        Run(40);
        Played();
        return game;
    }

    // Loop updates: the scene advances 0.01 s in each. Widgets handed to the
    // deferred deletion go after it, also those handed over by the test's
    // own calls between updates (the loop keeps those for an outer step).
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i) {
            started.Game().RunUntilUpdated();
            started.Game().ProcessDeferredDeletes();
        }
    }

    // The field drawn alone on black, in its own coordinates, as its Draw
    // draws it.
    static void DrawField(Tandry::QstField& field, Tandry::MemoryImage& canvas)
    {
        const std::vector<uint32_t> black(static_cast<size_t>(field.width) * field.height, 0xFF000000u);
        canvas.SetBits(black.data(), field.width, field.height, true);
        Tandry::Graphics g(&canvas);
        field.Draw(&g);
    }

    // A point of the scene picture in the field's own coordinates.
    static int FieldX(const Tandry::QstField& field, float sceneX) { return static_cast<int>(sceneX) - field.x; }
    static int FieldY(const Tandry::QstField& field, float sceneY) { return static_cast<int>(sceneY) - field.y; }
    // A press and release at a scene point, with the mouse moved there first.
    static void ClickAt(Tandry::QstField& field, float sceneX, float sceneY)
    {
        field.MouseMove(FieldX(field, sceneX), FieldY(field, sceneY));
        field.MouseDown(FieldX(field, sceneX), FieldY(field, sceneY), 1, 1);
        field.MouseUp(FieldX(field, sceneX), FieldY(field, sceneY), 1, 1);
    }

    // A point of the field on the skip button's visible pixels.
    static Tandry::Point SkipPoint(Tandry::QstField& field)
    {
        const Tandry::QstFieldButton& skip = *field.buttons[1];
        for (int py = skip.y; py < skip.y + skip.height; ++py)
            for (int px = skip.x; px < skip.x + skip.width; ++px)
                if (skip.InactiveHit(px, py))
                    return {px, py};
        return {-1, -1};
    }
    // A click on the skip button, as the player makes it.
    static void ClickSkip(Tandry::QstField& field)
    {
        const Tandry::Point point = SkipPoint(field);
        field.MouseMove(point.x, point.y);
        field.MouseDown(point.x, point.y, 1, 1);
        field.MouseUp(point.x, point.y, 1, 1);
    }

    // The host's screen drawn as the widget tree draws it.
    void DrawHost(Tandry::MemoryImage& screen)
    {
        screen.Create(1024, 768);
        Tandry::Graphics g(&screen);
        Tandry::WidgetFlagState flags;
        flags.flags = Tandry::WIDGETFLAGS_DRAW | Tandry::WIDGETFLAGS_CLIP;
        host->DrawAll(&flags, &g);
    }
    // The host's screen drawn as the widget tree draws it, saved for review
    // as "<layout review>/minigames/<file name>".
    void SaveReview(const std::string& fileName)
    {
        Tandry::MemoryImage screen;
        DrawHost(screen);
        const std::filesystem::path review = std::filesystem::path(BuildPaths::LayoutReview()) / "minigames";
        std::filesystem::create_directories(review);
        EXPECT_TRUE(Tandry::SavePngToFile((review / fileName).string(), {1024, 768, screen.GetBits()}));
    }

    // A reporter for elements the test reads itself: nothing is reported.
    static bool QuietReport(void*, const std::string&, const TiXmlElement*) { return false; }

    static Platform::HeadlessWindowSystem& Windows()
    {
        return dynamic_cast<Platform::HeadlessPlatform&>(Platform::GetPlatform()).Windows();
    }
    // The pointer moved there through the window system, as the player's
    // hand moves it, and taken by one loop update.
    void PointerTo(int screenX, int screenY)
    {
        Platform::InputEvent event;
        event.kind = Platform::InputEventKind::MouseMotion;
        event.x = screenX;
        event.y = screenY;
        Windows().Inject(event);
        Run(1);
    }

    // The bank names played since the last call.
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const SoundPlay& play : sounds.plays)
            names.push_back(play.name);
        sounds.plays.clear();
        return names;
    }

    PlayRecordingSoundManager sounds;
    std::unique_ptr<QuestTest::SceneHost> host;
};

inline float MinigameFixture::SafeButtonX(int digit)
{
    return std::round(250.0f + 80.0f * std::sin(static_cast<float>(kSafeDegrees[digit]) * 3.14159265f / 180.0f));
}

inline float MinigameFixture::SafeButtonY(int digit)
{
    return std::round(250.0f - 80.0f * std::cos(static_cast<float>(kSafeDegrees[digit]) * 3.14159265f / 180.0f));
}

} // namespace MinigameTest
