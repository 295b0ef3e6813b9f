// The game's main road run headless, exactly as the program runs it: RunGame
// on the headless back end in a copy of the built game folder, with the data
// and settings folders in a scratch folder. Virtual time moves only through
// the loop's own sleeps (10 ms per update); the test watches every move of
// the clock, reads the window's pixels at times computed from "logo\\logo.ini"
// inside stable phases, and injects the clicks a player would make.
#include "audio/MusicInterface.h"
#include "game/app/GameApp.h"
#include "game/boards/BaseBoard.h"
#include "game/boards/MainMenu.h"
#include "game/boards/ProfileScreen.h"
#include "game/sound/MusicPlaylist.h"
#include "graphics/display/DDInterface.h"
#include "graphics/types/Rect.h"
#include "particles/Particle.h"
#include "particles/ParticleParams.h"
#include "particles/Particles.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/InputEvent.h"
#include "platform/window/WindowMessages.h"
#include "resources/images/ImageLib.h"
#include "resources/images/ImageWriters.h"
#include "tests/game/support/GameRoad.h"
#include "tests/support/BuildPaths.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Frame = Platform::HeadlessPresenter::Frame;

// The pointer rests on the last pixel; the cursor picture is drawn from there
// down and right, so the checks leave this corner out.
constexpr int kCornerSize = 64;

bool InCorner(uint32_t x, uint32_t y)
{
    return x >= 1024 - kCornerSize && y >= 768 - kCornerSize;
}

// "name=x y ..." lines of a layout's "layers.ini": the places of its entries.
std::map<std::string, std::pair<int, int>> ReadPlaces(const fs::path& file)
{
    std::map<std::string, std::pair<int, int>> places;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line[0] == '[')
            continue;
        std::istringstream values(line.substr(equals + 1));
        int x = 0;
        int y = 0;
        values >> x >> y;
        places[Tandry::LowerCaseCopy(line.substr(0, equals))] = {x, y};
    }
    return places;
}

// The key's value in "logo\\logo.ini", read as plain text.
std::string LogoValue(const fs::path& game, const std::string& key)
{
    std::ifstream in(game / "logo" / "logo.ini");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (Tandry::LowerCaseCopy(line.substr(0, key.size() + 1)) == Tandry::LowerCaseCopy(key) + "=")
            return line.substr(key.size() + 1);
    }
    return {};
}

std::unique_ptr<Tandry::ImageLib::Image> Picture(const fs::path& file)
{
    return Tandry::ImageLib::ReadPng(file.string());
}

// A button of the main menu: its place and its idle picture.
using MenuButton = std::pair<std::pair<int, int>, std::unique_ptr<Tandry::ImageLib::Image>>;

// The menu's buttons from play to exit, as its layout places them; none
// when an entry or picture is missing.
std::vector<MenuButton> MenuButtons(const fs::path& menu)
{
    const auto places = ReadPlaces(menu / "layers.ini");
    std::vector<MenuButton> buttons;
    for (const char* button : {"play", "here", "options", "credits", "exit"}) {
        const std::string entry = std::string("buttons/") + button + "_in";
        auto picture = Picture(menu / (entry + ".png"));
        if (!places.count(entry) || picture == nullptr)
            return {};
        buttons.emplace_back(places.at(entry), std::move(picture));
    }
    return buttons;
}

// The smallest rectangle holding every button.
Tandry::Rect ColumnAround(const std::vector<MenuButton>& buttons)
{
    int left = 1024;
    int top = 768;
    int right = 0;
    int bottom = 0;
    for (const auto& [place, picture] : buttons) {
        left = std::min(left, place.first);
        top = std::min(top, place.second);
        right = std::max(right, place.first + picture->width);
        bottom = std::max(bottom, place.second + picture->height);
    }
    return Tandry::Rect(left, top, right - left, bottom - top);
}

// A picture of straight alpha a laid over an opaque pixel, as the display's
// blending stage does it: each channel (d * (255 - a) + s * a) / 255 rounded
// to the nearest; the result stays opaque.
uint32_t Over(uint32_t d, uint32_t s)
{
    const uint32_t a = s >> 24;
    uint32_t out = 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t dc = (d >> shift) & 0xFF;
        const uint32_t sc = (s >> shift) & 0xFF;
        out |= ((dc * (255 - a) + sc * a + 127) / 255) << shift;
    }
    return out;
}

// Pixels of the frame that differ from the picture, outside the corner and
// outside rows [skipTop, skipBottom).
int CountDifferences(const Frame& frame, const Tandry::ImageLib::Image& picture, int skipTop = -1, int skipBottom = -1)
{
    if (frame.width != static_cast<uint32_t>(picture.width) || frame.height != static_cast<uint32_t>(picture.height))
        return -2;
    int differing = 0;
    for (uint32_t y = 0; y < frame.height; ++y) {
        if (static_cast<int>(y) >= skipTop && static_cast<int>(y) < skipBottom)
            continue;
        for (uint32_t x = 0; x < frame.width; ++x)
            if (!InCorner(x, y) && frame.At(x, y) != (picture.bits[y * picture.width + x] | 0xFF000000))
                ++differing;
    }
    return differing;
}

bool IsWholeWindow(const Frame& frame)
{
    return frame.width == 1024 && frame.height == 768;
}

// The brightest channel of the frame outside the corner; 255 for a frame
// that does not cover the window.
uint32_t Brightest(const Frame& frame)
{
    if (!IsWholeWindow(frame))
        return 255;
    uint32_t brightest = 0;
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x)
            if (!InCorner(x, y)) {
                const uint32_t p = frame.At(x, y);
                brightest = std::max({brightest, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
            }
    return brightest;
}

// Frames are presented at the display's 60 Hz while the veil moves every
// 10 ms update, so the frame nearest the end of a fade lies up to 1/60 s
// away from it: a veil of at least 1 - (1/60) / FadeTime, which leaves a
// channel of at most this much.
uint32_t NearBlack(double fade)
{
    return static_cast<uint32_t>(std::ceil(255.0 * (1.0 / 60.0) / fade));
}

using ShellTest::Click;
using ShellTest::CurrentBoardName;
using ShellTest::Inject;

class MainRoadTest : public ShellTest::GameRoadTest {
protected:
    MainRoadTest()
    {
        mRoad.onPlatformEnd = [this](Platform::HeadlessPlatform& platform) {
            Platform::RegistryKey key;
            uint32_t type = 0;
            uint8_t data[4] = {};
            uint32_t length = sizeof data;
            ambientStored = platform.GetRegistry().OpenKey("SOFTWARE\\Hollowmere\\Moorglen", key) &&
                            platform.GetRegistry().QueryValue(key, "AmbientVolume", &type, data, &length) &&
                            type == Platform::REG_DWORD;
        };
    }

    // Read from the registry as the platform goes away.
    bool ambientStored = false;
};

TEST_F(MainRoadTest, TheGameShowsItsLogosAndReachesTheMainMenu)
{
    MakeProfile(L"Tester");
    const fs::path& game = mRoad.game;

    // The studio mark, not skippable, then the title, skippable: both
    // fade in and out over "FadeTime"; the title shows for "ShowTime".
    const double fade = std::atof(LogoValue(game, "FadeTime").c_str());
    const double titleShow = std::atof(LogoValue(game, "ShowTime").c_str());
    const std::string list = LogoValue(game, "LogoList");
    const size_t comma = list.find(',');
    ASSERT_NE(comma, std::string::npos) << list;
    const std::string studio = list.substr(0, comma);
    const std::string title = list.substr(comma + 1);
    const double studioShow = std::atof(studio.substr(studio.rfind(':') + 1).c_str());
    ASSERT_GT(fade, 0.0);
    ASSERT_GT(studioShow, 0.0);
    auto pictureOf = [&](const std::string& entry) {
        std::string name = entry.substr(0, entry.find(':'));
        std::replace(name.begin(), name.end(), '\\', '/');
        return Picture(game / (name + ".png"));
    };
    const auto studioPicture = pictureOf(studio);
    const auto titlePicture = pictureOf(title);
    ASSERT_NE(studioPicture, nullptr);
    ASSERT_NE(titlePicture, nullptr);

    // Times in ms after the first presented frame, each in the middle of a
    // stable phase, a few updates clear of its ends.
    const auto ms = [](double seconds) { return static_cast<uint32_t>(std::lround(seconds * 1000.0)); };
    const uint32_t studioShows = ms(fade + studioShow / 2);
    const uint32_t studioGone = ms(2 * fade + studioShow);
    const uint32_t titleShows = ms(3 * fade + studioShow + titleShow / 2);
    const uint32_t clickAt = titleShows + 100;
    constexpr uint32_t kGiveUpAt = 60000;

    // The menu's free region: the whole column of its buttons, which the
    // menu's particle effects and light spots keep clear of.
    const fs::path menu = game / "data" / "gui" / "main_menu";
    const std::vector<MenuButton> buttons = MenuButtons(menu);
    ASSERT_EQ(buttons.size(), 5u);
    const Tandry::Rect column = ColumnAround(buttons);
    const auto back = Picture(menu / "_back.png");
    const auto back2 = Picture(menu / "_back2.png");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back2, nullptr);

    // What the test saw, filled in while the game runs.
    uint32_t firstPresent = 0;
    bool started = false;
    int studioDifferences = -1;
    uint32_t darkestAfterStudio = 255;
    int titleDifferences = -1;
    int captionPixels = 0;
    int captionLeft = 1024;
    int captionRight = -1;
    bool clicked = false;
    uint32_t darkestAfterClick = 255;
    uint32_t menuSince = 0;
    bool menuChecked = false;
    int columnDifferences = -1;
    int namePixels = 0;
    bool menuMusic = false;
    bool exitClicked = false;
    bool yesClicked = false;
    bool gaveUp = false;

    Platform::HeadlessClock* clock = nullptr;
    mRoad.onAdvance = [&] {
        Platform::HeadlessPlatform& platform = *mRoad.platform;
        clock = &platform.Clock();
        if (platform.Presenter().GetPresentCount() == 0)
            return;
        const uint32_t now = clock->GetTickCount();
        if (!started) {
            started = true;
            firstPresent = now;
            Inject(Platform::InputEventKind::MouseMotion, 1023, 767);
        }
        const uint32_t t = now - firstPresent;
        // Once Yes has begun the shutdown, the loop waits for the cursor
        // thread by sleeping on this clock: a busy machine can leave that
        // thread unscheduled while many virtual seconds pass, so the give-up
        // counts only time before the shutdown.
        const bool shuttingDown = Tandry::gGameApp != nullptr && Tandry::gGameApp->mShutdown;
        if (t >= kGiveUpAt && !gaveUp && !shuttingDown) {
            gaveUp = true;
            Inject(Platform::InputEventKind::Quit, 0, 0);
            return;
        }
        if (studioDifferences < 0 && t >= studioShows)
            studioDifferences = CountDifferences(platform.Presenter().GetLastFrame(), *studioPicture);
        if (t + 100 >= studioGone && t <= studioGone + 100)
            darkestAfterStudio = std::min(darkestAfterStudio, Brightest(platform.Presenter().GetLastFrame()));
        if (titleDifferences < 0 && t >= titleShows) {
            const Frame frame = platform.Presenter().GetLastFrame();
            titleDifferences = CountDifferences(frame, *titlePicture, 700, 768);
            for (uint32_t y = 700; titleDifferences >= 0 && y < 768; ++y)
                for (uint32_t x = 0; x < 1024; ++x) {
                    const uint32_t p = frame.At(x, y);
                    if (InCorner(x, y) || p == (titlePicture->bits[y * 1024 + x] | 0xFF000000))
                        continue;
                    ++captionPixels;
                    captionLeft = std::min(captionLeft, static_cast<int>(x));
                    captionRight = std::max(captionRight, static_cast<int>(x));
                }
        }
        if (!clicked && t >= clickAt) {
            clicked = true;
            Click(1023, 767);
        }
        if (clicked && menuSince == 0)
            darkestAfterClick = std::min(darkestAfterClick, Brightest(platform.Presenter().GetLastFrame()));
        if (menuSince == 0 && CurrentBoardName() == "Menu")
            menuSince = t;
        if (menuSince != 0 && !menuChecked && t >= menuSince + 2000) {
            menuChecked = true;
            const Frame frame = platform.Presenter().GetLastFrame();
            columnDifferences = IsWholeWindow(frame) ? 0 : -2;
            for (int y = column.y; columnDifferences >= 0 && y < column.y + column.height; ++y)
                for (int x = column.x; x < column.x + column.width; ++x) {
                    uint32_t expected = back->bits[y * back->width + x] | 0xFF000000;
                    expected = Over(expected, back2->bits[y * back2->width + x]);
                    for (const auto& [place, picture] : buttons) {
                        const int px = x - place.first;
                        const int py = y - place.second;
                        if (px >= 0 && py >= 0 && px < picture->width && py < picture->height)
                            expected = Over(expected, picture->bits[py * picture->width + px]);
                    }
                    if (frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != expected) {
                        ++columnDifferences;
                    }
                }
            for (const uint32_t p : frame.pixels)
                if (p == 0xFFFFF398)
                    ++namePixels;
            const fs::path shots = BuildPaths::Screenshots();
            fs::create_directories(shots);
            Tandry::SavePngToFile((shots / "main-menu-headless.png").string(),
                                  {static_cast<int>(frame.width), static_cast<int>(frame.height), frame.pixels.data()});
            std::ofstream((shots / "main-menu-free-region.txt").string())
                << column.x << ' ' << column.y << ' ' << column.width << ' ' << column.height << '\n';
            Tandry::MusicPlaylist* playlist = Tandry::gGameApp->mMusicPlaylist;
            Tandry::MusicInterface* music = Tandry::gGameApp->mMusicInterface;
            menuMusic = playlist != nullptr && music != nullptr &&
                        Tandry::LowerCaseCopy(playlist->GetCurrentKey()) == "menu" &&
                        playlist->GetCurrentMusicId() >= 0 && music->IsTrackPlaying(playlist->GetCurrentMusicId());
        }
        if (menuChecked && !exitClicked && t >= menuSince + 2100) {
            exitClicked = true;
            const auto& [x, y] = buttons.back().first;
            Click(x + buttons.back().second->width / 2, y + buttons.back().second->height / 2);
        }
        if (exitClicked && !yesClicked && t >= menuSince + 3000) {
            yesClicked = true;
            const auto exitPlaces = ReadPlaces(game / "data" / "gui" / "exit" / "layers.ini");
            const auto yes = Picture(game / "data" / "gui" / "exit" / "buttons" / "yes" / "yes_in.png");
            const auto [x, y] = exitPlaces.at("buttons/yes/yes_in");
            Click(x + (yes ? yes->width / 2 : 10), y + (yes ? yes->height / 2 : 10));
        }
    };

    EXPECT_EQ(Run(), 0);
    mRoad.onAdvance = nullptr;

    ASSERT_TRUE(started) << "no frame was presented";
    EXPECT_EQ(studioDifferences, 0) << "the studio picture, with no caption";
    EXPECT_LE(darkestAfterStudio, NearBlack(fade)) << "black once the studio picture has faded out";
    EXPECT_EQ(titleDifferences, 0) << "the title picture outside the caption's rows";
    EXPECT_GT(captionPixels, 0) << "the skip caption";
    EXPECT_NEAR((captionLeft + captionRight) / 2.0, 512.0, 2.0) << "the caption is centred";
    EXPECT_LE(darkestAfterClick, NearBlack(fade)) << "the fade through black after the click";
    ASSERT_TRUE(menuChecked) << "the main menu was not reached";
    EXPECT_EQ(columnDifferences, 0) << "the button column against its pictures over _back";
    EXPECT_GT(namePixels, 0) << "the player's name in its colour";
    EXPECT_TRUE(menuMusic) << "the Menu playlist's track plays";
    EXPECT_TRUE(yesClicked);
    EXPECT_FALSE(gaveUp) << "the loop did not end on Yes";

    // The profile store's settings (UTF-16) name the player; the registry
    // holds the ambient volume.
    std::string settingsText;
    for (const auto& entry : fs::recursive_directory_iterator(mRoad.xdg / "data"))
        if (entry.path().filename() == "settings.ini") {
            const std::string bytes = TestSupport::ReadFile(entry.path());
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                settingsText += bytes[i];
        }
    EXPECT_NE(settingsText.find("Tester"), std::string::npos) << "settings.ini names the player";
    EXPECT_TRUE(ambientStored) << "AmbientVolume in the registry";
}

// The sample menu's effects, run far longer than the road test looks, keep
// every particle off the button column, and still show on the screen: the
// steady ones at their points, the passing streaks from the corners of their
// start area. A particle covers at most its cel's half diagonal × its size
// around its point, one pixel more for the filtered edge.
TEST(MainMenuEffects, KeepClearOfTheButtonColumnAndStillShow)
{
    const fs::path game = GameDataTest::BuiltGameFolder();
    const std::vector<MenuButton> buttons = MenuButtons(game / "data" / "gui" / "main_menu");
    ASSERT_EQ(buttons.size(), 5u);
    const Tandry::Rect column = ColumnAround(buttons);
    // "IMAGE_PARTS": four cels across, two down.
    const auto sheet = Picture(game / "data" / "images" / "parts.png");
    ASSERT_NE(sheet, nullptr);
    const double reach = std::hypot(sheet->width / 4.0, sheet->height / 2.0) / 2.0;

    struct Case {
        const char* name;
        float x;
        float y;
        bool passing;
    };
    const Case cases[] = {
        {"1_Sky", 900, 120, false},     {"12_lght_l", 330, 230, false}, {"hg_house_2", 710, 285, false},
        {"lightarrow", 0, 30, true},    {"lightarrow", 1024, 30, true}, {"lightarrow", 0, 200, true},
        {"lightarrow", 1024, 200, true}, {"lightarrow", 512, 200, true},
    };
    // The menu advances its effects by this much at each of its updates.
    constexpr float kStep = 0.005f;
    std::map<std::string, int> shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const std::string bytes = TestSupport::ReadFile(game / "data" / "particles" / c.name);
        Tandry::ParticleParams params;
        ASSERT_TRUE(Tandry::ParticleParams::FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                      params));
        int touching = 0;
        // A passing streak runs until it burns out, twenty times over; a
        // steady effect runs for two minutes of its own time.
        const int runs = c.passing ? 20 : 1;
        for (int run = 0; run < runs; ++run) {
            Tandry::Particles effect(params, nullptr);
            const float point[2] = {c.x, c.y};
            effect.StartAt(point);
            for (int update = 0; update < 24000 && !effect.IsFinished(); ++update) {
                effect.Update(kStep);
                for (const Tandry::Particle* p = effect.FirstParticle(); p != nullptr; p = p->next) {
                    const double r = reach * std::fabs(p->size) + 1.0;
                    const double nearX = std::clamp<double>(p->x, column.x, column.x + column.width);
                    const double nearY = std::clamp<double>(p->y, column.y, column.y + column.height);
                    if (std::hypot(p->x - nearX, p->y - nearY) <= r)
                        ++touching;
                    if (p->x >= 0 && p->x < 1024 && p->y >= 0 && p->y < 768 && p->alpha > 0.05f)
                        ++shown[c.name];
                }
            }
        }
        EXPECT_EQ(touching, 0) << "particle positions over or next to the buttons";
    }
    for (const char* name : {"1_Sky", "12_lght_l", "hg_house_2", "lightarrow"})
        EXPECT_GT(shown[name], 1000) << name << " shows";
}

// Without a profile the menu opens the profile screen, hidden, once, as it
// is shown.
TEST_F(MainRoadTest, WithoutAProfileTheMenuOpensTheProfileScreenOnce)
{
    uint32_t menuSince = 0;
    bool quit = false;
    // Each screen that came while none was there, and whether it came hidden.
    std::vector<bool> openedHidden;
    const Tandry::ProfileScreen* seen = nullptr;
    mRoad.onAdvance = [&] {
        Platform::HeadlessPlatform& platform = *mRoad.platform;
        const uint32_t now = platform.Clock().GetTickCount();
        if (menuSince == 0 && CurrentBoardName() == "Menu") {
            menuSince = now;
        }
        const Tandry::ProfileScreen* screen = nullptr;
        if (auto* menu = dynamic_cast<Tandry::MainMenu*>(ShellTest::CurrentBoard()))
            for (Tandry::Widget* child : menu->children)
                if (auto* found = dynamic_cast<Tandry::ProfileScreen*>(child))
                    screen = found;
        if (screen != nullptr && screen != seen)
            openedHidden.push_back(screen->hidden);
        seen = screen;
        if (!quit && ((menuSince != 0 && now >= menuSince + 1000) || now >= 120000)) {
            quit = true;
            Inject(Platform::InputEventKind::Quit, 0, 0);
        }
    };
    EXPECT_EQ(Run(), 0);
    mRoad.onAdvance = nullptr;
    ASSERT_NE(menuSince, 0u) << "the main menu was not reached";
    EXPECT_EQ(openedHidden, std::vector<bool>{true});
}

// The menu's frame on each drawing path, kept for the window test, which
// compares a window on each path with the frame of the same path: a road
// whose game folder holds the program (the stand-in's driver file, as an
// installed game does) passes the capability test and draws with the 3D
// stand-in; without it the test warns and the display stays on the 2D path.
class MenuFramePathTest : public MainRoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuFramePathTest, TheMenuFrameOfEachPathIsKeptForTheWindowTest)
{
    const bool threeD = GetParam();
    MakeProfile(L"Tester");
    SkipLogos();
    const fs::path program = mRoad.game / "moorglen";
    if (!threeD)
        fs::remove(program);
    else if (!fs::exists(program))
        std::ofstream(program) << "the program\n";

    uint32_t menuSince = 0;
    bool saved = false;
    bool quit = false;
    bool drewIn3D = false;
    mRoad.onAdvance = [&] {
        Platform::HeadlessPlatform& platform = *mRoad.platform;
        if (platform.Presenter().GetPresentCount() == 0)
            return;
        const uint32_t now = platform.Clock().GetTickCount();
        if (menuSince == 0 && CurrentBoardName() == "Menu")
            menuSince = now;
        if (menuSince != 0 && !saved && now >= menuSince + 2000) {
            saved = true;
            drewIn3D = Tandry::gGameApp->mDDInterface != nullptr && Tandry::gGameApp->mDDInterface->mIs3D;
            const Frame frame = platform.Presenter().GetLastFrame();
            const fs::path shots = BuildPaths::Screenshots();
            fs::create_directories(shots);
            Tandry::SavePngToFile((shots / (threeD ? "main-menu-headless-3d.png" : "main-menu-headless-2d.png")).string(),
                                  {static_cast<int>(frame.width), static_cast<int>(frame.height), frame.pixels.data()});
        }
        if (!quit && (saved || now >= 120000)) {
            quit = true;
            Inject(Platform::InputEventKind::Quit, 0, 0);
        }
    };
    EXPECT_EQ(Run(), 0);
    mRoad.onAdvance = nullptr;
    ASSERT_TRUE(saved) << "the main menu was not reached";
    EXPECT_EQ(drewIn3D, threeD);
}

INSTANTIATE_TEST_SUITE_P(Paths, MenuFramePathTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& path) { return path.param ? "Direct3D" : "TwoD"; });

} // namespace
