// One step of a scene's tutorial as the scene file gives it: what the player
// must do (click an item, use a held item on one, take a dragged item, close
// a field, win a mini-game, open the diary), the text to show, where the
// arrow points and where the text box stands.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tandry {

class DDImage;
class XmlElement;
struct QstScenePicture;

enum class QstTutorialStepKind : int {
    Click = 0,
    Use = 1,
    GetDrag = 2,
    CloseClick = 3,
    WinMinigame = 4,
    BookClick = 5,
};

struct QstTutorialStep {
    QstTutorialStepKind kind = QstTutorialStepKind::Click;
    // Full references ("<scene>:<item>"), as the file writes them.
    std::string itemName;
    std::string itemState;
    std::string dragName;
    std::string dragState;
    std::string textId;
    std::unique_ptr<DDImage> arrowImage;
    int arrowX = 0;
    int arrowY = 0;
    int boxCenterX = 0;
    int boxCenterY = 0;
    float timeOut = 0.0f;
    bool hideByClick = false;
    bool nextOnWinHog = false;
    bool closeFieldDisabled = false;
    bool prevTutorialOnReset = false;
    bool noBox = false;

    QstTutorialStep();
    QstTutorialStep(QstTutorialStep&&) noexcept;
    QstTutorialStep& operator=(QstTutorialStep&&) noexcept;
    ~QstTutorialStep();
};

// Reads every child of a "Tutorial" element as a step, in document order,
// into steps; a child of another tag is skipped. The arrow and dialog-centre
// picture layers are marked used. The first missing attribute or layer is
// reported and ends the reading with false; the steps read before stay.
bool ReadTutorialSteps(XmlElement& tutorial, QstScenePicture& picture, std::vector<QstTutorialStep>& steps);

} // namespace Tandry
