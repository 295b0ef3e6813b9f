// The text box of a tutorial step: a background with the step's text and a
// close button, and an arrow pointing at what the step asks for. It fades in,
// and fades out once its step is done, its time is up, the player clicks its
// background (when the step allows) or switches tutorials off with its close
// button; the tutorial hears of it once it has faded out.
#pragma once

#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"
#include "widgets/BoundCall.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

#include <string>

namespace Tandry {

class DDImage;
class GuiLayout;
class ScaleButton;
struct QstTutorialStep;

class QstTutorialBox : public Widget, public ButtonListener {
public:
    // A null layout, or one without "_back", gives a box of the arrow alone.
    QstTutorialBox(GuiLayout* frameLayout, const QstTutorialStep& step,
                   const BoundCall<void(QstTutorialBox*)>& closeCallback);
    ~QstTutorialBox() override;
    QstTutorialBox(const QstTutorialBox&) = delete;
    QstTutorialBox& operator=(const QstTutorialBox&) = delete;

    void StartClose() { closing = true; }
    // The step's text read again from the language table.
    void ReloadText();

    // Alpha by 0.02 towards 1, or towards 0 while closing; at 0 the box calls
    // back, leaves its parent and is deleted after the update.
    void Update() override;
    void Draw(Graphics* g) override;
    // Only the background, where its pixel has an alpha of 0x0B or more.
    bool HitTestPoint(int localX, int localY) override;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    using Widget::MouseDown;
    // The close button switches tutorials off for the player.
    void OnButtonClick(int id, int button) override;
    using ButtonListener::OnButtonClick;

    DDImage* backImage = nullptr;
    Point backAt;
    DDImage* arrowImage = nullptr;
    Point arrowAt;
    Rect textRect;
    std::wstring text;
    std::string textId;
    ScaleButton* closeButton = nullptr;
    float alpha = 0.0f;
    bool closing = false;
    bool hasTimeOut = false;
    float timeLeft = 0.0f;
    bool hideByClick = false;
    BoundCall<void(QstTutorialBox*)> closeCallback;

private:
    // Handed to the application for deletion; never twice.
    bool mEnded = false;
};

} // namespace Tandry
