// The sample game's name dialogs with their own texts and fonts: every
// message, drawn as the dialog draws it, lies inside the dialog's panel and
// above its name field. The message's ink is what drawing the dialog with the
// message adds to drawing it without; the screen around the panel shows any
// of it that runs past the panel. And every explanation a mini-game shows in
// its tutor panel fits the panel's text box, every step of a scene's tutorial
// fits the text box of the tutorial's frame, and every text a scene shows in
// its bubble or its tooltip fits the box the widget measures for it, clear of
// the box's edge, and reads against the bubble at a contrast one can rely
// on; every bubble stands inside the window.
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/FadingTextWidget.h"
#include "game/controls/MessageBubble.h"
#include "game/controls/ToolTip.h"
#include "game/controls/TGameButton.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "util/StringUtils.h"
#include "widgets/Widget.h"
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using GameDataTest::GameFolderCopy;
using GameDataTest::StartedGame;
using Tandry::Rect;
using Tandry::TPsdEditDialog;

struct Message {
    const char* textKey;
    const char* okKey;
    const char* cancelKey;
    bool edits;
};

// Each dialog as the profile screen and the save notices open it.
const Message kMessages[] = {
    {"ProfDlgCreateText", "ProfDlgCreateOk", "ProfDlgCreateCancel", true},
    {"ProfDlgRenameText", "ProfDlgRenameOk", "ProfDlgRenameCancel", true},
    {"ProfDlgDeleteText", "ProfDlgDeleteYes", "ProfDlgDeleteNo", false},
    {"ProfDlgExistsText", "ProfDlgExistsOk", "", false},
    {"ProfDlgNoMoreText", "ProfDlgNoMoreOk", "", false},
    {"ProfDlgAnyProfileText", "ProfDlgAnyProfileOk", "", false},
    {"ProfDlgNoSaveText", "ProfDlgNoSaveOk", "", false},
    {"OptionsNoSaveText", "OptionsNoSaveOk", "", false},
    {"ProgressNoSaveText", "ProgressNoSaveOk", "", false},
};

// The dialog drawn at its place on a black screen, as the screen's pixels.
std::vector<uint32_t> DrawnScreen(TPsdEditDialog& dialog)
{
    Tandry::MemoryImage screen;
    screen.Create(1024, 768);
    Tandry::Graphics g(&screen);
    g.SetColor(Tandry::Color(0xFF000000u));
    g.FillRect(0, 0, 1024, 768);
    g.Translate(dialog.x, dialog.y);
    dialog.Draw(&g);
    std::vector<uint32_t> pixels;
    pixels.reserve(1024 * 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            pixels.push_back(screen.GetPixel(x, y));
    return pixels;
}

class DialogTextsFitTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Tandry::ResetGlobalResources();
        mStarted.reset();
    }
    // The game started on the copy, its fonts and pictures bound by id.
    void StartGame()
    {
        mStarted = std::make_unique<StartedGame>();
        std::string error;
        ASSERT_TRUE(mStarted->LoadResources(error)) << error;
        ASSERT_TRUE(Tandry::BindGlobalResources(mStarted->Resources()));
    }

    GameFolderCopy mFolder;
    std::unique_ptr<StartedGame> mStarted;
};

TEST_F(DialogTextsFitTest, EveryMessageOfTheNameDialogLiesInsideItsPanelAndAboveTheField)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NE(Tandry::FONT_HEAD, nullptr);
    for (const Message& m : kMessages) {
        SCOPED_TRACE(m.textKey);
        std::wstring name = L"Wanderer";
        const bool twoButtons = m.cancelKey[0] != '\0';
        TPsdEditDialog dialog(m.okKey, m.cancelKey, m.textKey, m.edits ? &name : nullptr, twoButtons);
        ASSERT_GT(dialog.width, 0);
        ASSERT_FALSE(dialog.message.empty());
        const std::vector<uint32_t> with = DrawnScreen(dialog);
        const std::wstring text = dialog.message;
        dialog.message.clear();
        const std::vector<uint32_t> without = DrawnScreen(dialog);
        int left = INT_MAX;
        int top = INT_MAX;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (with[size_t(y) * 1024 + x] != without[size_t(y) * 1024 + x]) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "the message drew nothing";
        const Rect panel(dialog.x, dialog.y, dialog.width, dialog.height);
        EXPECT_GE(left, panel.x);
        EXPECT_GE(top, panel.y);
        EXPECT_LT(right, panel.x + panel.width);
        EXPECT_LT(bottom, panel.y + panel.height);
        // Nor under the field or the buttons: above everything else drawn on the panel.
        int below = dialog.okButton->y;
        if (const Tandry::GuiLayoutEntry* bar = dialog.Layout()->FindEntry("profile_bar"); m.edits && bar != nullptr)
            below = std::min(below, bar->y);
        EXPECT_LT(bottom, panel.y + below);
    }
}

// The keys of a section of the language table, with their texts.
std::vector<std::pair<std::string, std::wstring>> SectionTexts(const std::wstring& sectionName)
{
    std::vector<std::pair<std::string, std::wstring>> texts;
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();
    for (size_t index = 0; index < lang.GetSectionCount(); ++index) {
        const Tandry::WideIniDocument::Section& section = lang.GetSection(index);
        if (section.header.key != sectionName)
            continue;
        for (const Tandry::WideIniDocument::Entry* entry : section.entries)
            if (entry->kind == Tandry::IniKind::Key)
                texts.emplace_back(Tandry::WideToNarrow(entry->key), entry->value);
    }
    return texts;
}

// A bubble sizes its box by measuring its text without a destination, and
// the box clips what runs past it: the measure holds the widest of the
// lines that drawing the text wraps it to.
TEST_F(DialogTextsFitTest, EveryBubbleOfTheScenesHoldsItsWidestLine)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NE(Tandry::FONT_CORBEL, nullptr);
    Tandry::Graphics measure;
    measure.SetFont(Tandry::FONT_CORBEL);
    Tandry::MemoryImage screen;
    screen.Create(1024, 768);
    Tandry::Graphics drawn(&screen);
    drawn.SetFont(Tandry::FONT_CORBEL);
    const int wrap = Tandry::FadingTextWidget::kWrapWidth;
    const auto texts = SectionTexts(L"MsgBubble");
    EXPECT_FALSE(texts.empty());
    for (const auto& [key, text] : texts) {
        int boxed = 0;
        Tandry::GetWordWrappedHeight(&measure, wrap, text, -1, &boxed);
        int widest = 0;
        drawn.DrawStringWrapped(text, Rect(0, 0, wrap, 0), -1, -1, &widest);
        EXPECT_GE(boxed, widest) << key;
    }
}

// Where a widget stands when the fit is judged: room around it on every side.
constexpr int kBoxAt = 200;

// The pixels of a black screen that drawing the widget at kBoxAt changes
// outside the widget's own box: the ink a clip to the box would cut away.
int InkOutsideItsBox(Tandry::Widget& widget)
{
    Tandry::MemoryImage screen;
    screen.Create(1024, 768);
    Tandry::Graphics g(&screen);
    g.SetColor(Tandry::Color(0xFF000000u));
    g.FillRect(0, 0, 1024, 768);
    g.Translate(kBoxAt, kBoxAt);
    widget.Draw(&g);
    const Rect box(kBoxAt, kBoxAt, widget.width, widget.height);
    int outside = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (screen.GetPixel(x, y) != 0xFF000000u && !box.Contains(x, y))
                ++outside;
    return outside;
}

// A widget's text laid out and faded fully in, as a board shows it.
template <typename TextWidget>
void ShowFully(TextWidget& widget, const std::wstring& text)
{
    widget.Show(text, 100.0f);
    widget.Update(1.0f);
}

// The texts a scene shows in the bubble and in the tooltip: a key of "*"
// takes the whole section.
struct FloatingText {
    const wchar_t* section;
    const char* key;
    bool bubble;
};

const FloatingText kFloatingTexts[] = {
    {L"Hint", "*", true},
    {L"MsgBubble", "*", true},
    {L"Interface", "NoMoreHints", true},
    {L"PoolItems", "*", false},
    {L"Interface", "HintToolTip", false},
};

// Every text a scene shows in a bubble or a tooltip, laid out and faded in
// by its widget (the bubble on the HUD's picture) and handed to the check of
// its kind; each entry of the table finds a text. The count of texts.
int CheckEveryFloatingText(const std::function<void(Tandry::MessageBubble&)>& checkBubble,
                           const std::function<void(Tandry::ToolTip&)>& checkTooltip)
{
    Tandry::GuiLayout hud("data/gui/interface/", true);
    int checked = 0;
    for (const FloatingText& shown : kFloatingTexts) {
        int found = 0;
        for (const auto& [key, text] : SectionTexts(shown.section)) {
            if (std::string(shown.key) != "*" && key != shown.key)
                continue;
            ++found;
            SCOPED_TRACE(Tandry::WideToNarrow(shown.section) + "/" + key);
            if (shown.bubble) {
                Tandry::MessageBubble bubble;
                bubble.Init(&hud);
                EXPECT_NE(bubble.frameImage, nullptr);
                ShowFully(bubble, text);
                checkBubble(bubble);
            } else {
                Tandry::ToolTip tooltip;
                ShowFully(tooltip, text);
                checkTooltip(tooltip);
            }
        }
        EXPECT_GT(found, 0) << Tandry::WideToNarrow(shown.section) << "/" << shown.key;
        checked += found;
    }
    return checked;
}

// Each widget sizes its box to the text it measures, and the board clips
// its drawing to that box: a wrapped row wider than the measure loses its
// end at the right edge, a row more than measured loses the bottom, a frame
// wider than the box loses its corners.
TEST_F(DialogTextsFitTest, EveryBubbleAndTooltipTextLiesInsideItsBox)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NE(Tandry::FONT_CORBEL, nullptr);
    const int checked = CheckEveryFloatingText(
        [](Tandry::MessageBubble& bubble) { EXPECT_EQ(InkOutsideItsBox(bubble), 0) << "in the bubble"; },
        [](Tandry::ToolTip& tooltip) { EXPECT_EQ(InkOutsideItsBox(tooltip), 0) << "in the tooltip"; });
    EXPECT_GT(checked, 40);
}

// The bubble grows up and right from the HUD's corner: the tallest and the
// widest of the texts it shows stand inside the window all the same.
TEST_F(DialogTextsFitTest, EveryBubbleStandsInsideTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NE(Tandry::FONT_CORBEL, nullptr);
    CheckEveryFloatingText(
        [](Tandry::MessageBubble& bubble) {
            EXPECT_GE(bubble.x, 0);
            EXPECT_GE(bubble.y, 0);
            EXPECT_LE(bubble.x + bubble.width, 1024);
            EXPECT_LE(bubble.y + bubble.height, 768);
        },
        [](Tandry::ToolTip&) {});
}

// The WCAG contrast of two opaque colours: each channel taken from sRGB to
// linear light, the relative luminance weighted 0.2126, 0.7152, 0.0722, and
// the ratio of the lighter to the darker, each plus 0.05.
double RelativeLuminance(uint32_t argb)
{
    const auto linear = [](uint32_t channel) {
        const double c = static_cast<double>(channel & 0xFFu) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(argb >> 16) + 0.7152 * linear(argb >> 8) + 0.0722 * linear(argb);
}

double Contrast(uint32_t a, uint32_t b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The widget drawn at kBoxAt over a magenta screen of the game's size, room for
// the tallest bubble, with its text and with the text taken away: the text's
// ink is where the two differ, and what lies under the ink is the second
// picture.
constexpr int kPlainWidth = 1024;
constexpr int kPlainHeight = 768;

struct TextOnBox {
    std::vector<uint32_t> with;
    std::vector<uint32_t> without;
    // The colour most of the box shows without the text.
    uint32_t fill = 0;
};

std::vector<uint32_t> PlainScreenWith(Tandry::Widget& widget)
{
    EXPECT_LE(kBoxAt + widget.width, kPlainWidth);
    EXPECT_LE(kBoxAt + widget.height, kPlainHeight);
    Tandry::MemoryImage screen;
    screen.Create(kPlainWidth, kPlainHeight);
    Tandry::Graphics g(&screen);
    g.SetColor(Tandry::Color(0xFFFF00FFu));
    g.FillRect(0, 0, kPlainWidth, kPlainHeight);
    g.Translate(kBoxAt, kBoxAt);
    widget.Draw(&g);
    return std::vector<uint32_t>(screen.GetBits(), screen.GetBits() + kPlainWidth * kPlainHeight);
}

template <typename TextWidget>
TextOnBox DrawTextOnBox(TextWidget& widget)
{
    TextOnBox drawn;
    drawn.with = PlainScreenWith(widget);
    const std::wstring text = widget.text;
    widget.text.clear();
    drawn.without = PlainScreenWith(widget);
    widget.text = text;
    std::map<uint32_t, int> counts;
    for (int y = kBoxAt; y < std::min(kBoxAt + widget.height, kPlainHeight); ++y)
        for (int x = kBoxAt; x < std::min(kBoxAt + widget.width, kPlainWidth); ++x)
            ++counts[drawn.without[size_t(y) * kPlainWidth + x]];
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            drawn.fill = colour;
        }
    return drawn;
}

// How many ink pixels have something other than the box's fill (its
// border, its outside, its tail) within margin pixels of them, counted
// along rows, columns and diagonals.
int InkNearTheEdge(const TextOnBox& drawn, int margin)
{
    int near = 0;
    for (int y = margin; y < kPlainHeight - margin; ++y)
        for (int x = margin; x < kPlainWidth - margin; ++x) {
            const size_t at = size_t(y) * kPlainWidth + x;
            if (drawn.with[at] == drawn.without[at])
                continue;
            bool clear = true;
            for (int dy = -margin; dy <= margin && clear; ++dy)
                for (int dx = -margin; dx <= margin && clear; ++dx)
                    clear = drawn.without[size_t(y + dy) * kPlainWidth + x + dx] == drawn.fill;
            near += clear ? 0 : 1;
        }
    return near;
}

// The lowest contrast between the text's colour and the box under any of
// its ink.
double LowestContrastUnderTheText(const TextOnBox& drawn)
{
    double lowest = 21.0;
    for (size_t at = 0; at < drawn.with.size(); ++at)
        if (drawn.with[at] != drawn.without[at])
            lowest = std::min(lowest, Contrast(Tandry::UiLightColor.Packed(), drawn.without[at]));
    return lowest;
}

constexpr int kBubbleMargin = 5;
constexpr int kTooltipMargin = 3;
constexpr double kReadableContrast = 4.5;

// The bubble's picture is a dark board under the light text, which reads at
// the contrast the WCAG asks of body text, with room inside its border on
// every side; a tooltip keeps the room its layout gives the text inside its
// frame, a descender included.
TEST_F(DialogTextsFitTest, EveryBubbleAndTooltipTextStandsClearOfItsEdgeAndTheBubbleReadsAtFourAndAHalfToOne)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NE(Tandry::FONT_CORBEL, nullptr);
    const int checked = CheckEveryFloatingText(
        [](Tandry::MessageBubble& bubble) {
            const TextOnBox drawn = DrawTextOnBox(bubble);
            EXPECT_EQ(InkNearTheEdge(drawn, kBubbleMargin), 0);
            EXPECT_GE(LowestContrastUnderTheText(drawn), kReadableContrast);
        },
        [](Tandry::ToolTip& tooltip) { EXPECT_EQ(InkNearTheEdge(DrawTextOnBox(tooltip), kTooltipMargin), 0); });
    EXPECT_GT(checked, 40);
}

// Every text of the section but the skipped key, wrapped in the bold text
// font into the box, takes no more than the box's height.
void ExpectTextsFitTheBox(const std::wstring& sectionName, const Rect& box, const std::string& skippedKey = "")
{
    ASSERT_NE(Tandry::FONT_TEXT_BOLD, nullptr);
    ASSERT_GT(box.height, 0);
    Tandry::MemoryImage scratch;
    scratch.Create(1024, 768);
    Tandry::Graphics g(&scratch);
    g.SetFont(Tandry::FONT_TEXT_BOLD);
    const auto texts = SectionTexts(sectionName);
    EXPECT_FALSE(texts.empty());
    for (const auto& [key, text] : texts) {
        if (key != skippedKey) {
            EXPECT_LE(g.DrawStringWrapped(text, box, -1, 0), box.height) << key;
        }
    }
}

// The tutor panel clips its text to the box of "placeholders/text": a text
// whose wrapped lines run past the box loses its last words.
TEST_F(DialogTextsFitTest, EveryTutorTextFitsTheTextBoxOfItsPanel)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Tandry::GuiLayout layout("data/gui/closeup_trash/", true);
    ExpectTextsFitTheBox(L"Tutor", layout.GetEntryRect("placeholders/text", false));
}

// A scene's tutorial box writes its step's text wrapped into the frame's
// "text" box, above the box's button: a text that needs more lines runs
// into the button.
TEST_F(DialogTextsFitTest, EveryTutorialStepFitsTheTextBoxOfTheTutorialFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Tandry::GuiLayout layout("data/gui/ramka_tutorial/", true);
    const Rect box = layout.GetEntryRect("text", false);
    EXPECT_LE(box.y + box.height, layout.GetEntryRect("close/close_in", false).y);
    ExpectTextsFitTheBox(L"Tutorial", box, "CloseButton");
}

} // namespace
