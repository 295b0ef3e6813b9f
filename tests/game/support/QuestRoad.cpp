/*
 * Lets scripted road tests find the running game's boards, scenes, items, panels and widgets,
 * choose points to click on them, record what a player would see, and script the quest's early
 * stretches. Every lookup goes through the global game and the current board and returns null or
 * empty when the thing is absent, so the conditions built on them stay false instead of failing.
 * Point finders and conditions are callables that are evaluated only when ScriptedInput reaches
 * their step. RoadWatch is sampled repeatedly and keeps a line only when a channel changes. The
 * script functions chain When, ClickAt, MoveTo and Run in order, and each action waits for the
 * state it needs.
 */
#include "tests/game/support/QuestRoad.h"

#include "game/app/GameApp.h"
#include "game/boards/AboutScreen.h"
#include "game/boards/BaseBoard.h"
#include "game/boards/ExitScreen.h"
#include "game/boards/MainMenu.h"
#include "game/boards/Movie.h"
#include "game/boards/ProfileScreen.h"
#include "game/boards/TProfileItem.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/HintWidget.h"
#include "game/controls/MessageBubble.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/HintState.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstBookButton.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/controls/ScaleButton.h"
#include "particles/Particles.h"
#include "particles/ParticlesWidget.h"
#include "game/transitions/BoardTransformerFade.h"
#include "game/transitions/BoardTransformerFadeIn.h"
#include "game/transitions/BoardTransformerFromMovie.h"
#include "game/transitions/BoardTransformerPager.h"
#include "game/transitions/BoardTransformerSlide.h"
#include "game/transitions/BoardTransformerToMovie.h"
#include "platform/window/VirtualKeys.h"
#include "resources/images/ImageWriters.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "tests/support/BuildPaths.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace ShellTest {

namespace {

// The global application object, which is null when there is no game.
Tandry::GameApp* Game()
{
    return Tandry::gGameApp;
}

// A missing game counts as switching, as do a board change under way and a held board, so every
// ready check below stays false until the board has settled.
bool Switching()
{
    return Game() == nullptr || Game()->IsSwitching() || Game()->mHeldBoard != nullptr;
}

std::string TransitionName(const Tandry::BoardTransformer* transition)
{
    if (transition == nullptr)
        return {};
    // The movie's way out is a kind of its way in: asked first.
    if (dynamic_cast<const Tandry::BoardTransformerFromMovie*>(transition) != nullptr)
        return "from_movie";
    // The checks run in order, and the first cast that succeeds names the transformer, so a type
    // that matches several of these classes gets the earliest name. This is why FadeIn is asked
    // before Fade.
    if (dynamic_cast<const Tandry::BoardTransformerToMovie*>(transition) != nullptr)
        return "to_movie";
    if (dynamic_cast<const Tandry::BoardTransformerPager*>(transition) != nullptr)
        return "page";
    if (dynamic_cast<const Tandry::BoardTransformerSlide*>(transition) != nullptr)
        return "slide";
    if (dynamic_cast<const Tandry::BoardTransformerFadeIn*>(transition) != nullptr)
        return "fade_in";
    if (dynamic_cast<const Tandry::BoardTransformerFade*>(transition) != nullptr)
        return "fade";
    // A transformer of any other type is logged as "other", while a null one gives an empty name
    // that RoadWatch does not log.
    return "other";
}

std::string BoardLine(Tandry::BaseBoard* board)
{
    if (board == nullptr)
        return {};
    if (auto* movie = dynamic_cast<Tandry::Movie*>(board))
        return "board Movie " + movie->MovieName();
    if (dynamic_cast<Tandry::AboutScreen*>(board) != nullptr)
        return "board Credits";
    std::string line = "board " + board->GetName();
    // A board that hosts a scene is named with the scene's name added, so a board named Game
    // holding the scene study gives "board Game study".
    if (Tandry::QstScene* scene = RoadScene())
        return line + " " + scene->name;
    // A game board is named by its scene, once it has one.
    return line == "board Game" || line == "board " ? std::string() : line;
}

// The layer of the hosted scene's fields with this name.
Tandry::QstLayer* LayerOf(const std::string& layerName)
{
    // Searches the layers of every field in the order GetFields gives them and returns the first
    // layer whose data has the name asked for.
    Tandry::QstScene* scene = RoadScene();
    if (scene == nullptr)
        return nullptr;
    for (const auto& [fieldName, field] : scene->GetFields())
        for (Tandry::QstFieldLayer* fieldLayer : field->layers)
            if (fieldLayer->layer->data->GetName() == layerName)
                return fieldLayer->layer;
    return nullptr;
}

// Returned as a callable so that the scene is looked up again each time a point is sought, rather
// than fixed when the script is built.
std::function<Tandry::QstScene*()> SceneFinder()
{
    return [] { return RoadScene(); };
}

std::function<Tandry::QstPoolData*()> PoolFinder()
{
    return [] { return RoadPool(); };
}

Tandry::QstTutorial* Tutorial()
{
    Tandry::QstScene* scene = RoadScene();
    return scene != nullptr ? scene->GetTutorial() : nullptr;
}

// The tutorial waits on the step of this kind, its box shown.
ScriptedInput::Condition TutorialAt(Tandry::QstTutorialStepKind kind)
{
    // True only while a tutorial exists and is not over, its current step has this kind and its
    // box is on screen.
    return [kind] {
        Tandry::QstTutorial* tutorial = Tutorial();
        return tutorial != nullptr && !tutorial->IsOver() && tutorial->StepAt(tutorial->stepIndex).kind == kind &&
               tutorial->GetShownBox() != nullptr;
    };
}

Tandry::QstBook* OpenBook()
{
    return BoardChild<Tandry::QstBook>();
}

// A point on the open diary's button of this id.
ScriptedInput::PointFinder BookButton(const std::string& name, int id)
{
    // The id is used as an index into Buttons(). An index out of range, or no open book, leaves
    // the finder with no point.
    return WidgetHit(name, [id] {
        Tandry::QstBook* book = OpenBook();
        const auto index = static_cast<size_t>(id);
        return book != nullptr && book->Buttons().size() > index ? static_cast<Tandry::Widget*>(book->Buttons()[index])
                                                                 : nullptr;
    });
}

// The name dialog the profile screen opens, while it is registered.
bool NameDialogOpen()
{
    // Looks only at dialog slot 0 of the game.
    return Game() != nullptr && ScriptedInput::DialogAs<Tandry::TPsdEditDialog>(*Game(), 0) != nullptr;
}

Tandry::Widget* MenuButton(size_t id)
{
    auto* menu = dynamic_cast<Tandry::MainMenu*>(CurrentBoard());
    // The id indexes the main menu's buttons, and the result is null when the current board is not
    // the main menu.
    return menu != nullptr && menu->buttons.size() > id ? static_cast<Tandry::Widget*>(menu->buttons[id]) : nullptr;
}

} // namespace

Tandry::QstScene* RoadScene()
{
    return BoardChild<Tandry::QstScene>();
}

Tandry::MessageBubble* RoadBubble()
{
    Tandry::MessageBubble* shown = BoardChild<Tandry::MessageBubble>();
    // A bubble is reported only while it has text and a fade above zero, so an empty or fully
    // faded bubble reads as none.
    return shown != nullptr && !shown->text.empty() && shown->fade > 0 ? shown : nullptr;
}

Tandry::QstScene* RoadSceneNamed(const std::string& sceneName)
{
    Tandry::QstScene* scene = RoadScene();
    return scene != nullptr && scene->name == sceneName ? scene : nullptr;
}

Tandry::QstPoolData* RoadPool()
{
    Tandry::QstScene* scene = RoadScene();
    return scene != nullptr ? scene->GetPool() : nullptr;
}

Tandry::HintWidget* RoadHint()
{
    return BoardChild<Tandry::HintWidget>();
}

Tandry::QstBookButton* RoadBookButton()
{
    return BoardChild<Tandry::QstBookButton>();
}

Tandry::Movie* RoadMovie()
{
    return dynamic_cast<Tandry::Movie*>(CurrentBoard());
}

Tandry::Movie* RoadMovieNamed(const std::string& movieName)
{
    Tandry::Movie* movie = RoadMovie();
    return movie != nullptr && movie->MovieName() == movieName ? movie : nullptr;
}

std::string RoadStateOf(const std::string& itemName)
{
    Tandry::QstScene* scene = RoadScene();
    Tandry::QstItem* item = scene != nullptr ? scene->FindItem(itemName) : nullptr;
    // Gives an empty string when there is no scene, no item of that name, or no current state.
    return item != nullptr && item->currentState != nullptr ? item->currentState->name : std::string();
}

float RoadLayerAlpha(const std::string& layerName)
{
    Tandry::QstLayer* layer = LayerOf(layerName);
    // -1 stands for a missing layer, so any check that waits for an alpha of 1.0f stays false.
    return layer != nullptr ? layer->alpha : -1.0f;
}

bool RoadTopFieldIs(const std::string& fieldName)
{
    Tandry::QstScene* scene = RoadScene();
    Tandry::QstField* top = scene != nullptr ? scene->GetTopField() : nullptr;
    return top != nullptr && top->name == fieldName;
}

bool MenuReady()
{
    return !Switching() && dynamic_cast<Tandry::MainMenu*>(CurrentBoard()) != nullptr;
}

bool CreditsReady()
{
    return !Switching() && dynamic_cast<Tandry::AboutScreen*>(CurrentBoard()) != nullptr;
}

bool SceneReady(const std::string& sceneName)
{
    return !Switching() && RoadSceneNamed(sceneName) != nullptr;
}

bool SceneSequenceRunning()
{
    // True while the scene controller exists and still has actions running.
    Tandry::QstGameControllerScene* scenes = Tandry::FindQstGameControllerScene();
    return scenes != nullptr && scenes->HasRunningActions();
}

ScriptedInput::PointFinder TopFieldClose()
{
    return TopFieldClose([] { return RoadScene(); });
}

ScriptedInput::PointFinder TopFieldClose(std::function<Tandry::QstScene*()> sceneFinder)
{
    // Only the first button with kCloseId is tried. If none of its pixels hits, the finder fails
    // without looking at any other close button.
    return {"the close button of the top field", [sceneFinder](int& x, int& y) {
                Tandry::QstScene* scene = sceneFinder();
                Tandry::QstField* field = scene != nullptr ? scene->GetTopField() : nullptr;
                if (field == nullptr)
                    return false;
                for (const Tandry::QstFieldButton* button : field->buttons) {
                    if (button == nullptr || button->id != Tandry::QstFieldButton::kCloseId)
                        continue;
                    // The visible pixel nearest the button's centre.
                    const int cx = button->x + button->width / 2;
                    const int cy = button->y + button->height / 2;
                    int best = -1;
                    for (int py = button->y; py < button->y + button->height; ++py)
                        for (int px = button->x; px < button->x + button->width; ++px) {
                            // Pixels are in field coordinates, and InactiveHit decides which of
                            // them belong to the button's picture.
                            if (!button->InactiveHit(px, py))
                                continue;
                            const int distance = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                            // Keeps the hit pixel with the smallest squared distance to the
                            // centre. For a 30×30 button at (10,20), the centre is (25,35), and a
                            // hit there wins with distance 0.
                            if (best < 0 || distance < best) {
                                best = distance;
                                // The field's position is added to turn the pixel into a screen
                                // point.
                                x = field->x + px;
                                y = field->y + py;
                            }
                        }
                    return best >= 0;
                }
                return false;
            }};
}

ScriptedInput::PointFinder SceneLayerPixel(const std::string& layerName)
{
    return ScriptedInput::SceneLayerPixel(SceneFinder(), layerName);
}

ScriptedInput::PointFinder WidgetHit(const std::string& name, std::function<Tandry::Widget*()> widget)
{
    // Searches in square rings around the widget's centre, working in local coordinates, and stops
    // at the first point that HitTestPoint accepts. For a 40×20 widget, the centre is (20,10) and
    // r runs from 0 to 20, and ring 1 is the eight neighbours of the centre, read row by row from
    // the top left. Points outside the widget are skipped.
    return {name, [widget](int& x, int& y) {
                Tandry::Widget* found = widget();
                if (found == nullptr)
                    return false;
                // From the centre outwards, the first point the widget takes.
                const int cx = found->width / 2;
                const int cy = found->height / 2;
                for (int r = 0; r <= std::max(found->width, found->height) / 2; ++r)
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx) {
                            if (std::max(std::abs(dx), std::abs(dy)) != r)
                                continue;
                            const int px = cx + dx;
                            const int py = cy + dy;
                            if (px < 0 || py < 0 || px >= found->width || py >= found->height)
                                continue;
                            if (found->HitTestPoint(px, py)) {
                                // GetAbsPos turns the local point into a screen point.
                                const Tandry::Point at = found->GetAbsPos();
                                x = at.x + px;
                                y = at.y + py;
                                return true;
                            }
                        }
                return false;
            }};
}

void RoadWatch::Note(std::string& last, const std::string& now)
{
    // Only changes are logged. Returning to empty resets last without adding a line, so the same
    // text showing again later is logged again.
    if (now == last)
        return;
    last = now;
    if (!now.empty())
        mLines.push_back(now);
}

void RoadWatch::Sample()
{
    if (Game() == nullptr)
        return;
    // Four channels (board, transition, subtitle and bubble) are compared separately, each against
    // its own last value.
    Note(mBoard, BoardLine(CurrentBoard()));
    const std::string transition = TransitionName(Game()->mTransformer);
    Note(mTransition, transition.empty() ? std::string() : "transition " + transition);
    std::string subtitle;
    if (Tandry::Movie* movie = RoadMovie(); movie != nullptr && !movie->subtitleText.empty())
        subtitle = "subtitle " + movie->MovieName() + " " + std::to_string(movie->subtitleNumber);
    Note(mSubtitle, subtitle);
    const Tandry::MessageBubble* shown = RoadBubble();
    Note(mBubble, shown != nullptr ? "bubble " + Tandry::WideToNarrow(shown->text) : std::string());
}

// An empty from starts at the first line, and a from that is not found gives nothing. The result
// runs up to, but not including, the first to after from, or to the end if there is none. With
// lines a,b,c,d, Between("b","d") gives b,c.
std::vector<std::string> RoadWatch::Between(const std::string& from, const std::string& to) const
{
    auto begin = from.empty() ? mLines.begin() : std::find(mLines.begin(), mLines.end(), from);
    if (begin == mLines.end())
        return {};
    auto end = std::find(begin + 1, mLines.end(), to);
    return {begin, end};
}

std::vector<std::string> RoadWatch::Starting(const std::string& prefix) const
{
    std::vector<std::string> lines;
    // Keeps the order in which the lines were logged.
    for (const std::string& line : mLines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

// Checks that expected appears as a subsequence, so equal entries need separate occurrences. With
// lines a,x,b, the list a,b passes and b,a fails.
bool RoadWatch::InOrder(const std::vector<std::string>& expected) const
{
    auto at = mLines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, mLines.end(), line);
        if (at == mLines.end())
            return false;
        ++at;
    }
    return true;
}

void CreatePlayer(ScriptedInput& in, const std::string& name)
{
    // A name holds at most ten characters: ten backspaces empty the field
    // whatever the proposal was.
    in.When(NameDialogOpen);
    for (int erased = 0; erased < 10; ++erased)
        in.PressKey(Platform::VK_BACK);
    // Waits until the menu is back with no name dialog and no profile screen left on it.
    in.Type(name).PressKey(Platform::VK_RETURN).When([] {
        return MenuReady() && !NameDialogOpen() && BoardChild<Tandry::ProfileScreen>() == nullptr;
    });
}

void ChooseTraveller(ScriptedInput& in, const std::wstring& name)
{
    const auto screen = []() -> Tandry::ProfileScreen* { return BoardChild<Tandry::ProfileScreen>(); };
    // Requires the screen to have appeared, so that no click lands while it is still coming in.
    const auto screenReady = [screen] {
        Tandry::ProfileScreen* shown = screen();
        return MenuReady() && shown != nullptr && shown->appeared && !NameDialogOpen();
    };
    in.When(MenuReady)
        .ClickAt(WidgetHit("the Profiles button", [] { return MenuButton(Tandry::MainMenu::kProfilesId); }))
        .When(screenReady)
        .ClickAt(WidgetHit("the traveller's slot", [screen, name]() -> Tandry::Widget* {
            // Picks the slot whose name matches. With no such slot the finder has no point, and
            // the click waits for one.
            if (Tandry::ProfileScreen* shown = screen())
                for (Tandry::TProfileItem* slot : shown->Slots())
                    if (slot->name == name)
                        return slot;
            return nullptr;
        }))
        .When(screenReady)
        .ClickEntryOf<Tandry::ProfileScreen>(screen, "buttons/close/close_in")
        .When([screen] { return MenuReady() && screen() == nullptr && !NameDialogOpen(); });
}

void PressPlay(ScriptedInput& in)
{
    in.When(MenuReady).ClickAt(WidgetHit("the Play button", [] { return MenuButton(Tandry::MainMenu::kPlayId); }));
}

bool ExitScreenReady()
{
    auto* panel = BoardChild<Tandry::ExitScreen>();
    // Waits until the screen is fully faded in and has a Yes button, so indexing it in the next
    // step stays in range.
    return panel != nullptr && panel->alpha >= 1.0f && panel->Buttons().size() > Tandry::ExitScreen::kYesId;
}

void LeaveByTheExitScreen(ScriptedInput& in)
{
    in.When(MenuReady)
        .ClickAt(WidgetHit("the Exit button", [] { return MenuButton(Tandry::MainMenu::kExitId); }))
        .When(ExitScreenReady)
        .ClickAt(WidgetHit("the exit screen's Yes", [] {
            auto* panel = BoardChild<Tandry::ExitScreen>();
            return panel != nullptr ? static_cast<Tandry::Widget*>(panel->Buttons()[Tandry::ExitScreen::kYesId])
                                    : nullptr;
        }));
}

void SkipMovie(ScriptedInput& in, const std::string& movieName)
{
    // Escape is pressed only once the named movie is the settled current board.
    in.When([movieName] { return !Switching() && RoadMovieNamed(movieName) != nullptr; })
        .PressKey(Platform::VK_ESCAPE);
}

void PlayLamphouse(ScriptedInput& in, QuestSeen& seen)
{
    using Kind = Tandry::QstTutorialStepKind;
    // The first box shows once the board has come in.
    in.When([] { return SceneReady("lamphouse") && TutorialAt(Kind::Click)(); })
        .Run([&seen] {
            seen.tutorialBoxAtStart = true;
            // The HUD counts as present only when the hint, the book button and the bar all exist.
            seen.hudAtStart = RoadHint() != nullptr && RoadBookButton() != nullptr && RoadPool() != nullptr;
        })
        .ClickAt(ScriptedInput::SceneLayer(SceneFinder(), "main/dresser"))
        .When([] { return RoadTopFieldIs("dresser") && RoadScene()->GetTopField()->fade == 1.0f; })
        .ClickAt(ScriptedInput::SceneLayer(SceneFinder(), "dresser/latch"))
        .When([] { return RoadStateOf("key") == "normal" && RoadLayerAlpha("dresser/key") == 1.0f; })
        .ClickAt(ScriptedInput::SceneLayer(SceneFinder(), "dresser/key"))
        // The key has flown into the bar; the close button has come back.
        .When([] {
            Tandry::QstPoolData* pool = RoadPool();
            Tandry::QstItem* key = RoadScene()->FindItem("key");
            // The key must be in the bar and the tutorial must be asking for the close click
            // before the field is closed.
            return pool != nullptr && pool->HasItem(key) && TutorialAt(Kind::CloseClick)();
        })
        .ClickAt(TopFieldClose())
        .When([] { return RoadTopFieldIs("main") && TutorialAt(Kind::GetDrag)(); })
        // The hidden bar shows its top rows: the mouse there raises it.
        .MoveTo({"the inventory bar", [](int& x, int& y) {
                     Tandry::QstPoolData* pool = RoadPool();
                     if (pool == nullptr)
                         return false;
                     x = pool->GetOriginX() + 350;
                     y = pool->GetOriginY() + 105;
                     return true;
                 }})
        .When([] { return RoadPool()->GetHidePhase() == 0.0f; })
        .ClickAt(ScriptedInput::PoolSlot(PoolFinder(), 0))
        .When([] { return RoadPool()->GetDraggedItem() == RoadScene()->FindItem("key"); })
        .MoveTo(ScriptedInput::SceneLayer(SceneFinder(), "main/door_shut"))
        .ClickAt(ScriptedInput::SceneLayer(SceneFinder(), "main/door_shut"))
        .When([] { return RoadStateOf("door") == "open" && TutorialAt(Kind::BookClick)(); })
        .Run([&seen] {
            // Progress is read right after the door opens, before the book is touched.
            seen.progressAfterDoor = Tandry::GetGameControllerCommon().GetPlayerInfo().progress;
            Tandry::QstBookButton* book = RoadBookButton();
            seen.bookPulsingAfterDoor = book != nullptr && book->isNew;
        })
        .ClickAt(WidgetHit("the book button", [] { return static_cast<Tandry::Widget*>(RoadBookButton()); }))
        .When([] { return OpenBook() != nullptr; })
        .Run([&seen] { seen.bookOpened = true; })
        .When([] {
            Tandry::QstBook* book = OpenBook();
            return book != nullptr && book->Buttons().size() > Tandry::QstBook::kCloseId;
        })
        .ClickAt(BookButton("the book's close button", Tandry::QstBook::kCloseId))
        .When([] { return OpenBook() == nullptr; })
        .Run([&seen] {
            Tandry::QstTutorial* tutorial = Tutorial();
            // A scene without a tutorial counts as a finished tutorial.
            seen.tutorialOverAfterBook = tutorial == nullptr || tutorial->IsOver();
        });
}

void ReadTheDiary(ScriptedInput& in, std::vector<std::string>& heads)
{
    // More turns than the sample's diary has spreads; a turn at either end
    // changes nothing.
    constexpr int kTurns = 8;
    // The heads of each spread seen, by its left page.
    auto spreads = std::make_shared<std::map<int, std::vector<std::string>>>();
    const auto read = [spreads] {
        Tandry::QstBook* book = OpenBook();
        if (book == nullptr)
            return;
        // The spread's list is cleared first, so a turn that stays on the same spread does not add
        // its heads twice.
        std::vector<std::string>& seen = (*spreads)[book->spread];
        seen.clear();
        // Reads the two pages of the spread, skipping a page past the end and a page with an empty
        // head.
        for (int page = book->spread; page <= book->spread + 1; ++page)
            if (page < static_cast<int>(book->pages.size()) && !book->pages[static_cast<size_t>(page)].head.empty())
                seen.push_back(Tandry::WideToNarrow(book->pages[static_cast<size_t>(page)].head));
    };
    in.When([] {
          Tandry::QstScene* scene = RoadScene();
          // Opens the book only once a scene has settled with its book button showing and no book
          // already open.
          return scene != nullptr && SceneReady(scene->name) && RoadBookButton() != nullptr && OpenBook() == nullptr;
      })
        .ClickAt(WidgetHit("the book button", [] { return static_cast<Tandry::Widget*>(RoadBookButton()); }))
        .When([] {
            Tandry::QstBook* book = OpenBook();
            return book != nullptr && book->alpha >= 1.0f;
        });
    for (int turn = 0; turn < kTurns; ++turn)
        in.AtUpdate(0).ClickAt(BookButton("the diary's left arrow", Tandry::QstBook::kLeftId));
    in.AtUpdate(0).Run(read);
    for (int turn = 0; turn < kTurns; ++turn)
        in.AtUpdate(0).ClickAt(BookButton("the diary's right arrow", Tandry::QstBook::kRightId)).AtUpdate(0).Run(read);
    in.AtUpdate(0)
        .Run([spreads, &heads] {
            heads.clear();
            // The map is ordered by spread, so its first key is 0 only if the left arrow reached
            // the start.
            if (spreads->empty() || spreads->begin()->first != 0)
                heads.push_back("(the left arrow stopped short of the first spread)");
            // Heads are joined in spread order, whatever order the spreads were visited in.
            for (const auto& [spread, seen] : *spreads)
                heads.insert(heads.end(), seen.begin(), seen.end());
            Tandry::QstBook* book = OpenBook();
            // After the right turns, the book must rest on its last spread, or a marker line is
            // added.
            if (book == nullptr || book->spread != book->LastSpread())
                heads.push_back("(the right arrow stopped short of the last spread)");
        })
        .ClickAt(BookButton("the book's close button", Tandry::QstBook::kCloseId))
        .When([] { return OpenBook() == nullptr; });
}

void PressReadyHint(ScriptedInput& in)
{
    in.When([] {
          Tandry::HintWidget* hint = RoadHint();
          // Waits for a settled board and a hint whose state is ready.
          return !Switching() && hint != nullptr && hint->state != nullptr && hint->state->IsReady();
      })
        .ClickAt(WidgetHit("the compass", [] { return static_cast<Tandry::Widget*>(RoadHint()); }));
}

void LeaveLamphouse(ScriptedInput& in)
{
    // Once the open door has faded in, the mouse comes onto it again: its
    // exit label shows under the mouse and takes the click.
    in.When([] { return RoadLayerAlpha("main/door_open") == 1.0f; })
        .MoveTo(ScriptedInput::SceneLayer(SceneFinder(), "main/hearth"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(SceneFinder(), "main/door_open"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(SceneFinder(), "main/door_open"))
        .When([] { return SceneReady("millrace"); });
}

void LightTheLantern(ScriptedInput& in)
{
    // Clicking the dark lantern opens the gate. The step waits until the gate's state has changed
    // and its layer has fully faded in.
    in.When([] { return SceneReady("millrace"); })
        .ClickAt(ScriptedInput::SceneLayer(SceneFinder(), "main/lantern_dark"))
        .When([] { return RoadStateOf("gate") == "open" && RoadLayerAlpha("main/gate_open") == 1.0f; });
}

void OpenTheGate(ScriptedInput& in, QuestSeen& seen)
{
    PressReadyHint(in);
    // Records whether the hint is still ready right after it is pressed, then clicks a visible
    // pixel of the open gate and waits for the study.
    in.AtUpdate(0)
        .Run([&seen] { seen.hintReadyAtOpenGate = RoadHint()->state->IsReady(); })
        .MoveTo(SceneLayerPixel("main/gate_open"))
        .AtUpdate(0)
        .ClickAt(SceneLayerPixel("main/gate_open"))
        .When([] { return SceneReady("study"); });
}

void PressHintUntilItFlashes(ScriptedInput& in, QuestSeen& seen, const std::vector<std::string>& items)
{
    PressReadyHint(in);
    // Runs once the flash has started. hintSpent is true when pressing the hint used it up.
    in.When([] { return RoadHint()->state->flash > 0.0f; }).Run([&seen, items] {
        seen.hintSpent = !RoadHint()->state->IsReady();
        Tandry::QstField* main = RoadScene()->FindField("main");
        if (main == nullptr)
            return;
        for (const std::string& name : items) {
            Tandry::QstItem* item = RoadScene()->FindItem(name);
            if (item == nullptr || item->currentState == nullptr)
                continue;
            const Tandry::FloatRect bounds = item->currentState->GetBounds();
            for (Tandry::ParticlesWidget* widget : main->particleWidgets) {
                float position[2] = {0.0f, 0.0f};
                static_cast<Tandry::Particles*>(widget->Effect())->GetPosition(position);
                // Positions are compared exactly with the centre of the item's state bounds. When
                // several items match, the last one in items is kept.
                if (position[0] == bounds.x + bounds.width / 2.0f && position[1] == bounds.y + bounds.height / 2.0f)
                    seen.flashedOn = name;
            }
        }
    });
}

void SaveFrame(const std::string& fileName)
{
    // Takes the last frame the current road's headless presenter showed, creates the screenshots
    // folder if it is missing, and saves the frame there as a PNG under fileName.
    const Platform::HeadlessPresenter::Frame frame = CurrentRoad()->platform->Presenter().GetLastFrame();
    const std::filesystem::path shots = BuildPaths::Screenshots();
    std::filesystem::create_directories(shots);
    Tandry::SavePngToFile((shots / fileName).string(),
                          {static_cast<int>(frame.width), static_cast<int>(frame.height), frame.pixels.data()});
}

} // namespace ShellTest
