/*
 * Builds the main menu from the "data\gui\main_menu\" layout and steps it once per update.
 * OnLoaded makes the layout buttons, the optional logo button, the light spots from "fx/" entries
 * and the particle effects. UpdateBoard advances effects, arrows and spots by fixed amounts. Draw
 * paints back, sky, spots, second back, steady effects, layout and name in that order. Each Draw
 * records where the moving parts landed and everything else it drew from, so GetChangedArea can
 * limit the redraw to the moving parts' old and new boxes; OnButtonClick dispatches the buttons.
 */
#include "game/boards/MainMenu.h"

#include "game/animation/MoveTowards.h"
#include "game/app/GameApp.h"
#include "game/app/GlobalResources.h"
#include "game/app/InternetShortcut.h"
#include "game/app/SceneService.h"
#include "game/app/ShowBoards.h"
#include "game/app/StartPlace.h"
#include "game/boards/ExitScreen.h"
#include "game/boards/Options.h"
#include "game/boards/ShowProfileScreen.h"
#include "game/controls/DarkBack.h"
#include "game/controls/GameButtonFactories.h"
#include "game/controls/TGameButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/Scenario.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "particles/CreateParticles.h"
#include "particles/ParticlesCommon.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "util/RandomGenerator.h"
#include "widgets/BoundCall.h"
#include "widgets/DrawnExtent.h"

#include <algorithm>

namespace Tandry {

namespace {

// The menu's own fixed steps per update of 10 ms.
constexpr float kEffectStep = 0.005f;
constexpr float kArrowStep = 0.01f;
constexpr int kModalZOrder = 30;
constexpr double kNameAngle = 0.2617994;
constexpr uint32_t kNameColor = 0xFFFFF398u;
constexpr float kFooterScale = 0.8f;

// Gives StartPlace the game's ways to begin: a scene's start action through the scene service,
// playing a scene, a hidden-object board or a movie.
StartTargets GameStartTargets()
{
    StartTargets targets;
    targets.runStartAction = [](const std::string& sceneName) {
        // Without a quest engine no scene has the group.
        SceneService* service = GetSceneService();
        return service != nullptr && service->RunStartAction(sceneName);
    };
    targets.playScene = [](const std::string& sceneName) { GetScenario().Play(sceneName); };
    targets.hiddenObject = ShowHiddenObject;
    targets.movie = ShowMovie;
    return targets;
}

} // namespace

// The first arrow comes after 1 to 3 seconds; at 0.01 per update that is 100 to 300 updates.
MainMenu::MainMenu(bool openProfilesAtStart)
    : BaseBoard(false), makeEffect(CreateParticles), arrowDelay(RandomFloat(1.0f, 3.0f)),
      openProfiles(openProfilesAtStart), mLayout(std::make_unique<GuiLayout>("data\\gui\\main_menu\\", false))
{
    // Its picture is drawn from what it holds: the manager compares its
    // records, with the box around its moving pieces as the one part.
    redrawsAroundChanges = true;
}

MainMenu::~MainMenu()
{
    // The panel's close call would reach a menu half gone.
    if (optionsPanel != nullptr)
        optionsPanel->closeCall = BoundCall<void()>();
    // The buttons and any open panel go before the pictures they draw.
    RemoveAllWidgets(true, false);
}

std::string MainMenu::GetName()
{
    return "Menu";
}

void MainMenu::LoadResources()
{
    mLayout->LoadImages();
}

void MainMenu::OnLoaded()
{
    AddMenuButton(kPlayId, "play_in", "play_ac", "play_dn");
    AddMenuButton(kProfilesId, "here_in", "here_ac", "here_dn");
    AddMenuButton(kOptionsId, "Options_in", "Options_ac", "Options_dn");
    AddMenuButton(kCreditsId, "Credits_in", "Credits_ac", "Credits_dn");
    AddMenuButton(kExitId, "exit_in", "exit_ac", "exit_dn");

    nameRect = mLayout->GetEntryRect("buttons/player_name", true);
    playerName = GetProfileManager().GetCurrentName();

    // Both backgrounds are taken out of the layout's own drawing because Draw paints them itself,
    // with the sky and light spots between them.
    mBackEntry = mLayout->FindEntry("_back");
    mBack2Entry = mLayout->FindEntry("_back2");
    if (mBackEntry != nullptr)
        mBackEntry->drawFlag = false;
    if (mBack2Entry != nullptr)
        mBack2Entry->drawFlag = false;

    // The last number is how far each looping effect is advanced before its first frame: 60 for
    // the sky, 5 for the others.
    skyEffect = StartEffect("1_Sky", 900.0f, 120.0f, 60.0f);
    // A missing effect is kept as null, so the steady-effect loops check every element.
    steadyEffects.push_back(StartEffect("12_lght_l", 330.0f, 230.0f, 5.0f));
    steadyEffects.push_back(StartEffect("hg_house_2", 710.0f, 285.0f, 5.0f));

    // Every entry whose name starts with "fx/" becomes a light spot; hidden from the layout, it is
    // drawn only by DrawLightSpots at the spot's alpha.
    for (const std::unique_ptr<GuiLayoutEntry>& entry : mLayout->Entries()) {
        if (entry->name.compare(0, 3, "fx/") != 0)
            continue;
        entry->drawFlag = false;
        lightSpots.emplace_back(entry.get());
    }

    footer = GetLangString("MainMenuCopyright", GetLangTable(), L"Interface");
    AddLogoButton();
    // Last, since the name's position depends on nameRect read above.
    SetPlayerName(playerName);
}

void MainMenu::AddMenuButton(int id, const std::string& idleName, const std::string& overName,
                             const std::string& pressedName)
{
    TGameButton* button =
        CreateGameButton(mLayout.get(), id, "buttons/" + idleName, "buttons/" + overName, this, std::wstring());
    // The pressed entry is optional; downOffset keeps it where the layout put it, e.g. pressed at
    // (105, 210) over a button at (100, 200) gives (5, 10).
    if (GuiLayoutEntry* pressed = mLayout->FindEntry("buttons/" + pressedName);
        pressed != nullptr && pressed->image != nullptr) {
        button->downImage = pressed->image;
        button->downOffset = Point(pressed->x - button->x, pressed->y - button->y);
        // The button shows it while pressed; the layout would show it always.
        pressed->drawFlag = false;
    }
    buttons.push_back(button);
    AddWidget(button);
}

void MainMenu::AddLogoButton()
{
    if (gApplication == nullptr)
        return;
    mLogoActive.reset(gApplication->LoadImageFile("fsdata\\logo_a", true));
    mLogoIdle.reset(gApplication->LoadImageFile("fsdata\\logo_na", true));
    // Both pictures or neither: with either missing, no logo button is made and logoButton stays
    // null.
    if (mLogoActive == nullptr || mLogoIdle == nullptr) {
        mLogoActive.reset();
        mLogoIdle.reset();
        return;
    }
    logoButton = new TGameButton(kLogoId, this);
    logoButton->SetImagesAt(mLogoIdle.get(), Point(), mLogoActive.get(), Point());
    // 30 pixels in from the top-right corner: a 1024-wide board and a 200-wide logo put it at x
    // 794.
    logoButton->Move(width - mLogoActive->mWidth - 30, 30);
    AddWidget(logoButton);
}

std::unique_ptr<ParticlesCommon> MainMenu::StartEffect(const std::string& name, float atX, float atY, float seconds)
{
    std::unique_ptr<ParticlesCommon> effect(makeEffect ? makeEffect(name) : nullptr);
    if (effect == nullptr)
        return effect;
    effect->SetLooping(true);
    const float point[2] = {atX, atY};
    effect->StartAt(point);
    effect->SeekTime(seconds);
    return effect;
}

void MainMenu::SetPlayerName(const std::wstring& name)
{
    // The new picture may land where the old one was freed.
    mDrawnMoving = DrawnExtent();
    // The old picture is dropped first, so any early return leaves no name drawn.
    playerName = name;
    nameImage.reset();
    Font* font = FONT_TEXT_BOLD;
    if (font == nullptr)
        return;
    const int nameWidth = font->StringWidth(name, 1.0f, 1.0f, 0.0f);
    const int nameHeight = font->GetHeight();
    if (nameWidth <= 0 || nameHeight <= 0)
        return;
    // A letter's ink may reach past its advance on either side (the tail of
    // a y, the hook of a J): the picture leaves room for it, or a name's
    // first or last letter is cut.
    const int room = nameHeight / 2;
    // The picture is centered on nameRect.x with nameRect.y as the baseline: a name 100 wide in a
    // font 20 high gives room 10, a 120 by 20 picture, a left edge at nameRect.x - 60 and the text
    // starting 10 in.
    namePosition = Point(nameRect.x - nameWidth / 2 - room, nameRect.y - font->GetAscent());
    nameImage = std::make_unique<DDImage>();
    nameImage->Create(nameWidth + 2 * room, nameHeight);
    Graphics g(nameImage.get());
    g.SetFont(font);
    // Rendered in white so that Draw can colorize it to kNameColor.
    g.SetColor(Color::White);
    g.DrawString(name, room, font->GetAscent());
}

void MainMenu::OnShown()
{
    // Only marks the request; UpdateBoard opens the screen on the next update and clears the flag
    // before the call, so it opens once.
    if (openProfiles)
        openProfilesPending = true;
}

void MainMenu::UpdateBoard(float /*dt*/)
{
    if (openProfilesPending) {
        openProfilesPending = false;
        ShowProfileScreen(this, true);
    }
    // dt is unused: every step here is a fixed amount per update.
    UpdateEffects();
    UpdateArrows();
    for (MenuLightSpot& spot : lightSpots)
        spot.Update();
}

void MainMenu::UpdateEffects()
{
    if (skyEffect != nullptr)
        skyEffect->Update(kEffectStep);
    for (auto it = passingEffects.begin(); it != passingEffects.end();) {
        (*it)->Update(kEffectStep);
        if ((*it)->IsFinished())
            it = passingEffects.erase(it);
        else
            ++it;
    }
    for (const std::unique_ptr<ParticlesCommon>& effect : steadyEffects) {
        if (effect != nullptr)
            effect->Update(kEffectStep);
    }
}

void MainMenu::UpdateArrows()
{
    if (!MoveTowards(&arrowDelay, kArrowStep, 0.0f))
        return;
    // The delay restarts before the effect is made, so a failed "lightarrow" just waits for the
    // next turn; the start point is random in a fixed band, 0 to 1024 across and 30 to 200 down.
    arrowDelay = RandomFloat(1.0f, 3.0f);
    const float point[2] = {RandomFloat(0.0f, 1024.0f), RandomFloat(30.0f, 200.0f)};
    std::unique_ptr<ParticlesCommon> arrow(makeEffect ? makeEffect("lightarrow") : nullptr);
    if (arrow == nullptr)
        return;
    arrow->StartAt(point);
    passingEffects.push_back(std::move(arrow));
}

void MainMenu::DrawSky(Graphics* g)
{
    if (skyEffect != nullptr)
        skyEffect->Draw(g);
    for (const std::unique_ptr<ParticlesCommon>& effect : passingEffects)
        effect->Draw(g);
}

void MainMenu::DrawLightSpots(Graphics* g)
{
    g->SetColorizeImages(true);
    for (const MenuLightSpot& spot : lightSpots) {
        // Dark spots are skipped; the others are tinted white at their alpha.
        if (spot.alpha == 0.0f)
            continue;
        g->SetColor(Color::White.WithAlpha(spot.alpha));
        mLayout->DrawEntry(spot.entry, g, Point());
    }
    g->SetColorizeImages(false);
}

void MainMenu::DrawSteadyEffects(Graphics* g)
{
    for (const std::unique_ptr<ParticlesCommon>& effect : steadyEffects) {
        if (effect != nullptr)
            effect->Draw(g);
    }
}

void MainMenu::Draw(Graphics* g)
{
    // The order is fixed: the second background covers the sky and spots, and the layout and the
    // name lie over everything.
    mLayout->DrawEntry(mBackEntry, g, Point());
    DrawSky(g);
    DrawLightSpots(g);
    mLayout->DrawEntry(mBack2Entry, g, Point());
    DrawSteadyEffects(g);
    mLayout->Draw(g);

    if (nameImage != nullptr && nameImage->mWidth > 0) {
        g->SetColorizeImages(true);
        g->SetColor(Color(kNameColor));
        g->DrawImageRotated(nameImage.get(), static_cast<float>(namePosition.x), static_cast<float>(namePosition.y),
                            static_cast<float>(nameImage->mWidth) / 2.0f, static_cast<float>(nameImage->mHeight),
                            nullptr, kNameAngle);
        g->SetColorizeImages(false);
    }

    // Recorded after drawing, so GetChangedArea compares the next frame against what this one
    // drew.
    mDrawnMoving = MovingExtent();
    mDrawnStill = StillInputs();
}

DrawnExtent MainMenu::MovingExtent()
{
    return MeasureDrawing(width, height, [this](Graphics* g) {
        DrawSky(g);
        DrawLightSpots(g);
        DrawSteadyEffects(g);
    });
}

std::vector<intptr_t> MainMenu::StillInputs() const
{
    // Pointers and a hash stand for the images and the footer, so a new picture at a freed address
    // would compare equal. The child pointers catch panels being added or removed: opening the
    // options adds two children and forces a full redraw.
    std::vector<intptr_t> inputs = {width, height, namePosition.x, namePosition.y,
                                    reinterpret_cast<intptr_t>(nameImage.get()),
                                    static_cast<intptr_t>(std::hash<std::wstring>()(footer))};
    for (const std::unique_ptr<GuiLayoutEntry>& entry : mLayout->Entries()) {
        inputs.insert(inputs.end(), {entry->x, entry->y, entry->dx, entry->dy, entry->drawFlag, entry->mirrored,
                                     reinterpret_cast<intptr_t>(entry->image), entry->drawCallback != nullptr});
    }
    for (const Widget* child : children)
        inputs.push_back(reinterpret_cast<intptr_t>(child));
    return inputs;
}

bool MainMenu::GetChangedArea(Rect* area)
{
    // False means the area cannot be narrowed: before the first Draw, after a name change, with a
    // dirty child, with any draw callback, or when the still inputs differ.
    if (!mDrawnMoving.bounded)
        return false;
    for (const Widget* child : children) {
        if (child->dirty)
            return false;
    }
    for (const std::unique_ptr<GuiLayoutEntry>& entry : mLayout->Entries()) {
        // A callback may draw anything, differently each time.
        if (entry->drawCallback != nullptr)
            return false;
    }
    if (StillInputs() != mDrawnStill)
        return false;
    // Otherwise the area covers where the moving parts were last drawn and where they land now.
    return ChangedBetween(mDrawnMoving, MovingExtent(), area);
}

void MainMenu::DrawOverlay(Graphics* g)
{
    Font* font = FONT_DEFAULT;
    if (font == nullptr || footer.empty())
        return;
    const int textWidth = font->StringWidth(footer, kFooterScale, kFooterScale, 0.0f);
    // Centered at 0.8 scale on a baseline 0.8 font heights above the bottom: a 1024 by 768 board,
    // text 400 wide and a font 25 high give x 312, y 748.
    const int footerX = (width - textWidth) / 2;
    const int footerY = static_cast<int>(static_cast<float>(height) - kFooterScale * static_cast<float>(font->GetHeight()));
    font->DrawString(g, footerX, footerY, footer, Color::White, g->mClipRect, kFooterScale, kFooterScale, 0.0f,
                     kAlignLeft, kAlignBaseline);
}

void MainMenu::OnButtonClick(int id)
{
    switch (id) {
    case kPlayId:
        Play();
        break;
    case kProfilesId:
        ShowProfileScreen(this, false);
        break;
    case kOptionsId:
        OpenOptions();
        break;
    case kCreditsId:
        ShowCredits();
        break;
    case kExitId:
        OpenExitScreen();
        break;
    case kLogoId:
        OpenWebsite();
        break;
    default:
        break;
    }
}

void MainMenu::OpenExitScreen()
{
    auto* backdrop = new DarkBack(nullptr, 0);
    auto* panel = new ExitScreen(backdrop);
    // A click on the backdrop closes the panel; both sit at z-order 30 above the menu.
    backdrop->clickCall = BoundCall<void()>(static_cast<PopInPanel*>(panel), &PopInPanel::Close);
    backdrop->zOrder = kModalZOrder;
    panel->zOrder = kModalZOrder;
    AddWidget(backdrop);
    AddWidget(panel);
}

void MainMenu::OpenWebsite()
{
    const std::string url = ReadInternetShortcut("website.url");
    if (!url.empty() && gApplication != nullptr)
        gApplication->LaunchBrowser(url, false);
}

void MainMenu::OpenOptions()
{
    GameControllerCommon* controllers = FindGameControllerCommon();
    auto* backdrop = new DarkBack(nullptr, 0);
    // Without the controller data the panel gets a null layout.
    auto* panel = new Options(controllers != nullptr ? controllers->optionsLayout : nullptr, backdrop);
    // optionsPanel lets the destructor detach this close call; OnOptionsClosed clears it when the
    // panel closes.
    panel->closeCall = BoundCall<void()>(this, &MainMenu::OnOptionsClosed);
    backdrop->clickCall = BoundCall<void()>(static_cast<PopInPanel*>(panel), &PopInPanel::Close);
    backdrop->zOrder = kModalZOrder;
    panel->zOrder = kModalZOrder;
    optionsPanel = panel;
    AddWidget(backdrop);
    AddWidget(panel);
}

void MainMenu::OnOptionsClosed()
{
    optionsPanel = nullptr;
}

void MainMenu::Play()
{
    // Once the game is complete, Play shows the final movie instead of resuming.
    if (GetGameControllerCommon().GetPlayerInfo().gameComplete) {
        ShowMovie("final", "");
        return;
    }
    ProfileManager& profiles = GetProfileManager();
    std::string text;
    bool newGame = false;
    // A saved "LastScene" resumes as it stands; otherwise a new game starts at game.ini's
    // StartScene, "hold" by default, prefixed with the scene kind and a colon.
    if (profiles.HasKey("Main", "LastScene")) {
        text = profiles.GetString("Main", "LastScene");
    } else {
        text = SceneKindName() + ":" + gGameIni.GetString("StartScene", "Game", "hold");
        newGame = true;
    }
    // The text is parsed into a start place and started through GameStartTargets.
    StartPlace::Parse(text).Start(newGame, GameStartTargets());
}

} // namespace Tandry
