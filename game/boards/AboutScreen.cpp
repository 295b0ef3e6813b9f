/*
 * Renders the credits heads and texts once, at Init, into an in-memory picture. Each update then
 * moves scrollPosition up by kScrollStep until the picture, the gap and the logos have passed the
 * top edge. Draw places the picture, the logos and the closing lines relative to that position
 * over the layout. The layout's "fade" and "logos" entries have their draw flags cleared so the
 * board draws them itself: the logos move with the text and the fade is drawn last. A mouse press
 * stops the scroll and returns to the main menu.
 */
#include "game/boards/AboutScreen.h"

#include "app/TandryAppBase.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShowBoards.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/LangTable.h"

#include <algorithm>
#include <cstdint>

namespace Tandry {

namespace {

constexpr int kDefaultHeight = 768;

std::wstring CreditsString(const char* key)
{
    return GetLangString(key, GetLangTable(), L"Credits");
}

int ApplicationHeight()
{
    // Without an application, the scroll starts at the default height of 768.
    return gApplication != nullptr ? gApplication->mHeight : kDefaultHeight;
}

// A layout entry drawn by the screen itself, or null.
GuiLayoutEntry* TakeEntry(GuiLayout& layout, const std::string& name)
{
    GuiLayoutEntry* entry = layout.FindEntry(name);
    if (entry != nullptr)
        entry->drawFlag = false;
    return entry;
}

// The height of the text word-wrapped in the measuring context, and its
// widest line through widest.
int MeasureWrapped(Graphics& measure, Font* font, const std::wstring& text, int* widest)
{
    measure.SetFont(font);
    return measure.DrawStringWrapped(text, Rect(0, 0, AboutScreen::kWrapWidth, 0), font->GetLineSpacing(), -1,
                                     widest);
}

} // namespace

// mLayout is made in the initializer list before Init runs, because Init looks up its entries.
AboutScreen::AboutScreen() : BaseBoard(false), mLayout(std::make_unique<GuiLayout>(kLayoutFolder, true))
{
    AboutScreen::Init();
}

AboutScreen::~AboutScreen()
{
    RemoveAllWidgets(true, false);
}

void AboutScreen::Init()
{
    BuildCreditsPicture();
    // The picture's top edge starts at the bottom of the screen, so the credits scroll in from
    // below.
    scrollPosition = static_cast<float>(ApplicationHeight());
    mFadeEntry = TakeEntry(*mLayout, "fade");
    mLogosEntry = TakeEntry(*mLayout, "logos");
}

void AboutScreen::BuildCreditsPicture()
{
    const std::wstring head1 = CreditsString("Head1");
    const std::wstring text1 = CreditsString("Text1");
    const std::wstring head2 = CreditsString("Head2");
    const std::wstring text2 = CreditsString("Text2");
    continueText = CreditsString("Continue");
    clickText = CreditsString("Click");

    // The old picture is dropped first, so a missing font leaves the board with no picture rather
    // than a stale one.
    mCreditsPicture.reset();
    Font* headFont = FONT_TEXT_BOLD;
    Font* textFont = FONT_TEXT;
    if (headFont == nullptr || textFont == nullptr)
        return;

    // Without a destination nothing is drawn, yet the clip decides which
    // lines count towards the widest: every line the picture can hold.
    Graphics measure;
    measure.mClipRect = Rect(0, 0, kWrapWidth, kMaxPictureRows);
    int widest1 = 0;
    int widest2 = 0;
    const int height1 = MeasureWrapped(measure, textFont, text1, &widest1);
    const int height2 = MeasureWrapped(measure, textFont, text2, &widest2);
    const int head1Width = headFont->StringWidth(head1, 1.0f, 1.0f, 0.0f);
    const int head2Width = headFont->StringWidth(head2, 1.0f, 1.0f, 0.0f);
    // The content width is the widest of the two heads and the two wrapped texts (each plus one),
    // cut to kWrapWidth. For example, heads of 300 and 280 with widest lines of 500 and 640 give w
    // 641 and a picture 642 wide.
    const int64_t contentWidth =
        std::max({int64_t{head1Width}, int64_t{head2Width}, int64_t{widest1} + 1, int64_t{widest2} + 1});
    // For example, a line spacing of 30 with text heights of 400 and 600 gives 2*30+400+600+1 =
    // 1061 rows, clamped to 1..kMaxPictureRows.
    const int64_t wantedHeight = 2 * int64_t{headFont->GetLineSpacing()} + height1 + height2 + 1;
    const int w = static_cast<int>(std::min<int64_t>(contentWidth, kWrapWidth));
    const int pictureWidth = w + 1;
    const int pictureHeight = static_cast<int>(std::clamp<int64_t>(wantedHeight, 1, kMaxPictureRows));

    // Drawn line by line in memory: a picture on the display's surface would
    // be read back whole for every character.
    mCreditsPicture = std::make_unique<DDImage>(nullptr);
    mCreditsPicture->Create(pictureWidth, pictureHeight);
    Graphics g(mCreditsPicture.get());
    g.SetColor(Color::White);

    const int ascent = headFont->GetAscent();
    const int descent = headFont->GetDescent();
    g.SetFont(headFont);
    // A head wider than w gets a negative x and is clipped on both sides.
    g.DrawString(head1, (w - head1Width) / 2, ascent);
    g.SetFont(textFont);
    g.DrawStringWrapped(text1, Rect(0, ascent + descent, w, 0), textFont->GetLineSpacing(), 0);

    // The second head's baseline is the first text's top (ascent plus descent), plus its height,
    // plus one ascent; it is summed in 64 bits so that tall texts cannot overflow an int.
    const int64_t baseline2 = int64_t{ascent} + descent + height1 + ascent;
    // When the second head's top would fall at or below the last row, the whole second section is
    // left out.
    if (baseline2 - ascent >= pictureHeight)
        return;
    g.SetFont(headFont);
    g.DrawString(head2, (w - head2Width) / 2, static_cast<int>(baseline2));
    g.SetFont(textFont);
    g.DrawStringWrapped(text2, Rect(0, static_cast<int>(baseline2 + descent), w, 0), textFont->GetLineSpacing(), 0);
}

std::string AboutScreen::GetMusicKey()
{
    return "do_not_change_music";
}

int AboutScreen::CreditsHeight() const
{
    return mCreditsPicture != nullptr ? mCreditsPicture->mHeight : 0;
}

int AboutScreen::LogosHeight() const
{
    return mLogosEntry != nullptr && mLogosEntry->image != nullptr ? mLogosEntry->image->mHeight : 0;
}

void AboutScreen::UpdateBoard(float /*dt*/)
{
    if (!scrolling)
        return;
    scrollPosition -= kScrollStep;
    // The logos follow the text after a gap: the scroll ends when their last
    // row has passed the top edge, not while the gap's worth of them shows.
    const int gap = LogosHeight() > 0 ? kGap : 0;
    // For example, with credits of 2000 rows and logos of 300, the scroll stops below -2310, which
    // takes (768+2310)/0.5 = 6156 updates from a start at 768.
    if (scrollPosition < -static_cast<float>(CreditsHeight() + gap + LogosHeight()))
        scrolling = false;
}

void AboutScreen::Draw(Graphics* g)
{
    mLayout->Draw(g);

    const int creditsY = static_cast<int>(scrollPosition);
    if (mCreditsPicture != nullptr)
        g->DrawImage(mCreditsPicture.get(), (width - mCreditsPicture->mWidth) / 2, creditsY);

    // The gap is added here even without logos, so the closing lines then sit two gaps below the
    // credits.
    const int logosY = creditsY + CreditsHeight() + kGap;
    if (LogosHeight() > 0)
        g->DrawImage(mLogosEntry->image, mLogosEntry->x, logosY);
    const int closingY = logosY + LogosHeight() + kGap;

    g->SetColor(Color::White);
    // When the scroll stops, closingY is roughly 10 to 20, so the continue line comes to rest near
    // mid-screen and the click line a quarter screen below it.
    int textTop = height / 2 + closingY;
    if (Font* font = FONT_HEAD) {
        textTop -= font->GetAscent();
        // The continue line appears only once the game is complete.
        if (GetGameControllerCommon().GetPlayerInfo().gameComplete) {
            g->SetFont(font);
            g->DrawStringWrapped(continueText, Rect(0, textTop, width, 0), -1, 0);
        }
    }
    // Without FONT_HEAD, the click line is still drawn, but from a top that was not lifted by the
    // ascent.
    if (Font* font = FONT_TEXT_BOLD) {
        g->SetFont(font);
        g->DrawStringWrapped(clickText, Rect(0, textTop + height / 4, width, 0), -1, 0);
    }

    // The fade entry is drawn last, over the scrolled texts.
    mLayout->DrawEntry(mFadeEntry, g, Point());
}

void AboutScreen::MouseDown(int /*mouseX*/, int /*mouseY*/, int /*button*/, int /*clickCount*/)
{
    ShowMainMenu();
    scrolling = false;
}

} // namespace Tandry
