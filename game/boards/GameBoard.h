// The board on which the quest is played: the current quest scene with the
// HUD around it (menu and diary buttons, progress bar, the interface
// picture, the inventory bar, the hint compass, tooltip, speech bubble and
// the animated portrait). It wires the scene to these widgets, advances them
// once per update, opens the in-game menu and the diary over a DarkBack and
// cross-fades from the scene before. Entering it saves the game.
#pragma once

#include "game/boards/GameAutosave.h"
#include "game/boards/GameBase.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace Tandry {

class Avatar;
class DarkBack;
class GuiLayout;
class HintWidget;
class MessageBubble;
class OptionsFunc;
class QstBookButton;
class QstPoolData;
class QstPoolWidget;
class QstScene;
class ToolTip;

class GameBoard : public GameBase {
public:
    static constexpr int kBookButtonId = 143;
    static constexpr int kMenuButtonId = 79;
    // Above the scene and the HUD: the diary, then the in-game menu and the
    // options over it.
    static constexpr int kBookZOrder = 10;

    explicit GameBoard(const std::string& levelName);
    // The scene leaves the board undeleted (the controller owns it) and
    // forgets the widgets of this board it was lent; the other children go.
    ~GameBoard() override;
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    // The scene made current and wired to the pool and the HUD, then
    // GameBase's, then the game saved.
    void Init() override;
    // The layout's pictures, then the scene's, on the main thread.
    void LoadResources() override;
    void BuildInterface() override;
    void OnLevelLeft() override {}
    std::string GetName() override;
    // The scene's cluster: scenes of one cluster share their music.
    std::string GetMusicKey() override;
    void OnRemoved() override;
    void UpdateBoard(float dt) override;
    void LevelWon() override;
    // The scene's ambient set starts on entering and fades out on leaving.
    void AddedToManager(WidgetManager* widgetManager) override;
    void RemovedFromManager(WidgetManager* widgetManager) override;
    // The outgoing scene of a cross-fade, under the board's children.
    void Draw(Graphics* g) override;
    // F5 reloads the language texts. A key the board gets as the focus
    // widget goes on to the scene's topmost field (Escape closes a
    // close-up) unless a panel lies over that field, on the board or in the
    // scene; one the scene passes up stops here.
    void KeyDown(int key) override;
    void OnButtonClick(int id) override;
    using GameBase::OnButtonClick;
    // What the options panel runs to rebuild this board; owned by the caller.
    virtual OptionsFunc* MakeRecreateAction();

    // The scene's notebook call: the diary button shows a new record.
    void MarkNewNotes();
    // The previous scene fades out under this board's one during a second
    // of updates. Nothing for no scene or for this board's own scene.
    void StartCrossFade(QstScene* previous);
    // The scene and hidden-object controllers store their levels and the
    // scenario its level records, into the profile's document.
    static void StoreAllLevels();
    // StoreAllLevels, and the profile file is written.
    static void StoreAllLevelsAndSave();
    // The portrait's faces, back, frame and glass of the cluster name
    // ("movie" uses "boat"); the avatar takes the union of their
    // rectangles, and every place becomes relative to it.
    static void LoadAvatarFaces(Avatar* portrait, GuiLayout* hud, std::string cluster);

    // Owned: "data/gui/interface/".
    std::unique_ptr<GuiLayout> interfaceLayout;
    // Not owned: the scene controller keeps its scenes.
    QstScene* scene = nullptr;
    QstScene* outgoingScene = nullptr;
    // Cross-fade progress, 0 to 1.
    float sceneFade = 1.0f;
    // Children, deleted with the board.
    QstPoolWidget* poolWidget = nullptr;
    ToolTip* tooltip = nullptr;
    MessageBubble* bubble = nullptr;
    Avatar* avatar = nullptr;
    HintWidget* hintWidget = nullptr;
    QstBookButton* bookButton = nullptr;
    // Its address tags the backdrops the board and its scene open.
    std::unique_ptr<std::list<Widget*>> sharedWidgets;
    // Driven only while the board shows the current scene.
    GameAutosave autosave;

private:
    void OpenBook();
    void UpdateAvatarMood(float dt);
    // A scripted sequence, a flight into the bar or a deferred finishing
    // step (a won mini-game's win group) has not ended yet.
    bool PlayUnderWay() const;
    void ApplySceneTint();
    std::intptr_t BackdropTag() const override;
    QstPoolData* pool = nullptr;
};

} // namespace Tandry
