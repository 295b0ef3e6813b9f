// A cut-scene: a movie played by the platform's movie control in the middle
// of a black screen, with Skip and Fast buttons. The movie drives the scene
// through its commands (subtitles, sounds, ambient sets, its end); the board
// answers when a subtitle has been read ("myPlay") and at which pace to run
// ("_root.speed"). Its end goes where its request says: on to a quest scene,
// to the credits after the last movie, or back to the main menu.
#pragma once

#include "game/boards/GameBase.h"
#include "game/quest/scene/MovieRequest.h"
#include "graphics/types/Rect.h"
#include "widgets/FlashListener.h"

#include <memory>
#include <string>

namespace Tandry {

class AmbientSet;
class DDImage;
class FlashWidget;
class GuiLayout;

class Movie : public GameBase, public FlashListener {
public:
    enum ButtonId { kSkipId = 0, kFastId = 1 };
    // The movie area, 1025 wide as the movies were made.
    static constexpr int kMovieWidth = 1025;
    static constexpr int kMovieHeight = 576;

    // Reads the subtitle rectangle, reloads the settings and the UI sounds
    // when [Game] "ReloadSoundsBeforeMovie" is 1, and loads the fast picture.
    explicit Movie(const std::string& name);
    // Releases both ambient sets; the flash widget leaves the board.
    ~Movie() override;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // GameBase's, then the flash widget playing the movie, and the buttons.
    void Init() override;
    void BuildInterface() override {}
    void OnLevelLeft() override {}
    std::string GetName() override;
    std::string GetMusicKey() override;
    void OnShown() override;
    void AddedToManager(WidgetManager* widgetManager) override;
    void RemovedFromManager(WidgetManager* widgetManager) override;
    void UpdateBoard(float dt) override;
    void Draw(Graphics* g) override;
    // The bar under the movie, the subtitle and the fast picture.
    void DrawOverlay(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    using Widget::MouseUp;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void KeyDown(int key) override;
    void OnButtonDown(int id) override;
    void OnButtonClick(int id) override;
    using ButtonListener::OnButtonDown;
    using GameBase::OnButtonClick;

    void OnMovieStopped(int id) override;
    // "next" n, "sound" name, "ambient" name and "end"; nothing else, and
    // nothing once the movie has ended.
    void OnFlashCommand(int id, const std::string& command, const std::string& arguments) override;

    // Once: "mov_22" completes the game and shows the credits, "final" shows
    // the main menu, any other goes on to the request's next scene (the main
    // menu without one) and runs its done group.
    void End();

    const std::string& MovieName() const { return levelName; }
    // The subtitle rectangle every movie shares.
    static Rect SubtitleRect();

    // The current ambient set: B while the toggle is set, else A.
    AmbientSet* CurrentAmbientSet() const { return ambientToggle ? ambientB : ambientA; }

    AmbientSet* ambientA = nullptr;
    AmbientSet* ambientB = nullptr;
    bool ambientToggle = false;
    bool shown = false;
    MovieRequest request;
    // The cluster of the request's next scene, set by MovieRequest::Start.
    std::string musicKey;
    float subtitleTimeLeft = 0.0f;
    bool subtitleWaiting = false;
    int subtitleNumber = 0;
    std::wstring subtitleText;
    std::string movieFile;
    // A child of the board while it plays; owned.
    std::unique_ptr<FlashWidget> flashWidget;
    bool ended = false;
    bool fast = false;
    std::unique_ptr<DDImage> fastImage;
    // 0..1.
    float fastLevel = 0.0f;
    float fastPhase = 0.0f;
    std::unique_ptr<GuiLayout> movieLayout;
    Rect subtitleRect;

private:
    void SetFast(bool on);
    void SwitchAmbient(const std::string& name);
};

} // namespace Tandry
