// The quest scene on the screen as the game board will hold it, for tests
// that play the sample before that board exists: the controller's current
// scene added and sized to the screen, its cluster's inventory pool wired
// (the interface layout, the pick-up call, the tutorial getter, a recording
// tooltip and a portrait), a recording bubble with its bar widget and overlay, and each update
// the scene, the pool and the overlay's pictures advanced by 0.01 s.
#pragma once

#include "game/controls/Avatar.h"
#include "game/layouts/GuiLayout.h"
#include "widgets/Widget.h"

#include <string>
#include <utility>
#include <vector>

namespace Tandry {
class QstPoolData;
class QstPoolExtBoard;
class QstPoolWidget;
class QstScene;
} // namespace Tandry

namespace QuestTest {

class SceneHost : public Tandry::Widget {
public:
    static constexpr float kUpdateSeconds = 0.01f;

    // The scene controller must have a current scene name.
    SceneHost();
    // The scene stays with the controller and keeps its pool; the bar widget
    // and its overlay go. The host must be out of the manager.
    ~SceneHost() override;
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    // The manager's update: one step.
    void Update() override;
    // What the board does each update.
    void Step(float dt);
    Tandry::QstPoolExtBoard* Overlay() const;

    Tandry::QstScene* scene = nullptr;
    Tandry::QstPoolData* pool = nullptr;
    Tandry::QstPoolWidget* poolWidget = nullptr;
    Tandry::GuiLayout layout;
    Tandry::Avatar portrait;
    // Every tooltip and bubble call, newest last.
    std::vector<std::wstring> tooltips;
    std::vector<std::pair<std::wstring, float>> bubbles;

private:
    void ShowTooltip(const std::wstring& text, float seconds);
    void ShowBubble(const std::wstring& text, float seconds);
};

} // namespace QuestTest
