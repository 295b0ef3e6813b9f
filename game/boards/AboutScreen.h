// The credits board: the texts of section "Credits" rendered once into a
// picture that scrolls up over the painted background, followed by the logos
// and the closing lines; a click anywhere goes back to the main menu. The
// music of the board before it plays on.
#pragma once

#include "game/boards/BaseBoard.h"

#include <memory>
#include <string>

namespace Tandry {

class DDImage;
class GuiLayout;
struct GuiLayoutEntry;

class AboutScreen : public BaseBoard {
public:
    static constexpr const char* kLayoutFolder = "data\\gui\\credits\\";
    // Texts are word-wrapped to this width when measured. A wider head is
    // cut to it: the board shows no more of a centred picture.
    static constexpr int kWrapWidth = 1024;
    // The credits picture grows no higher, whatever the texts hold; a longer
    // text is cut at the bottom.
    static constexpr int kMaxPictureRows = 16384;
    // Pixels per update (of 10 ms).
    static constexpr float kScrollStep = 0.5f;
    // Between the credits picture, the logos and the closing lines.
    static constexpr int kGap = 10;

    AboutScreen();
    ~AboutScreen() override;
    AboutScreen(const AboutScreen&) = delete;
    AboutScreen& operator=(const AboutScreen&) = delete;

    // Builds the credits picture again (replacing the one before), rewinds
    // the scroll to the bottom of the screen and looks up "fade" and "logos".
    void Init() override;
    std::string GetMusicKey() override;
    void UpdateBoard(float dt) override;
    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;

    GuiLayout* Layout() { return mLayout.get(); }
    // Null when every text measured nothing (no fonts).
    DDImage* CreditsPicture() { return mCreditsPicture.get(); }
    // The logos picture's height, 0 without one.
    int LogosHeight() const;

    std::wstring continueText;
    std::wstring clickText;
    // The y of the credits picture's top edge.
    float scrollPosition = 0;
    bool scrolling = true;

private:
    void BuildCreditsPicture();
    int CreditsHeight() const;

    std::unique_ptr<GuiLayout> mLayout;
    GuiLayoutEntry* mFadeEntry = nullptr;
    GuiLayoutEntry* mLogosEntry = nullptr;
    std::unique_ptr<DDImage> mCreditsPicture;
};

} // namespace Tandry
