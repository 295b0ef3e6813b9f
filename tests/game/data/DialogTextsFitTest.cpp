// The sample game's name dialogs with their own texts and fonts: every
// message, drawn as the dialog draws it, lies inside the dialog's panel and
// above its name field. The message's ink is what drawing the dialog with the
// message adds to drawing it without; the screen around the panel shows any
// of it that runs past the panel. And every explanation a mini-game shows in
// its tutor panel fits the panel's text box, every step of a scene's tutorial
// fits the text box of the tutorial's frame, and every text a scene shows in
// its bubble or its tooltip fits the box the widget measures for it.
#include "game/app/GlobalResources.h"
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
#include <climits>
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

// Each widget sizes its box to the text it measures, and the board clips
// its drawing to that box: a wrapped row wider than the measure loses its
// end at the right edge, a row more than measured loses the bottom, a frame
// wider than the box loses its corners.
TEST_F(DialogTextsFitTest, EveryBubbleAndTooltipTextLiesInsideItsBox)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NE(Tandry::FONT_CORBEL, nullptr);
    Tandry::GuiLayout hud("data/gui/interface/", true);
    int checked = 0;
    for (const FloatingText& shown : kFloatingTexts) {
        const auto texts = SectionTexts(shown.section);
        int found = 0;
        for (const auto& [key, text] : texts) {
            if (std::string(shown.key) != "*" && key != shown.key)
                continue;
            ++found;
            SCOPED_TRACE(Tandry::WideToNarrow(shown.section) + "/" + key);
            if (shown.bubble) {
                Tandry::MessageBubble bubble;
                bubble.Init(&hud);
                ASSERT_NE(bubble.frameImage, nullptr);
                ShowFully(bubble, text);
                EXPECT_EQ(InkOutsideItsBox(bubble), 0) << "in the bubble";
            } else {
                Tandry::ToolTip tooltip;
                ShowFully(tooltip, text);
                EXPECT_EQ(InkOutsideItsBox(tooltip), 0) << "in the tooltip";
            }
        }
        EXPECT_GT(found, 0) << Tandry::WideToNarrow(shown.section) << "/" << shown.key;
        checked += found;
    }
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
