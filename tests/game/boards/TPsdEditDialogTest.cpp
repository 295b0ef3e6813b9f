// The profile-name dialog on the headless display: its layout from
// "data/gui/dialog/", the name rules of its field, its keys and buttons, and
// the one-button form's placement.
#include "game/app/ShellConstants.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/TGameButton.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "widgets/DialogListener.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Tandry::Dialog;
using Tandry::TPsdEditDialog;

constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;

// Where the fixture puts the dialog on the screen.
constexpr int kBackX = 20;
constexpr int kBackY = 10;

class RecordingDialogListener : public Tandry::DialogListener {
public:
    void OnDialogButtonDown(int, int buttonId) override { downs.push_back(buttonId); }
    void OnDialogButtonClick(int, int buttonId) override { clicks.push_back(buttonId); }
    std::vector<int> downs;
    std::vector<int> clicks;
};

class TPsdEditDialogTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        SetLangTexts(L"Interface",
                     {{"TestOk", L"Yes"}, {"TestCancel", L"No"}, {"TestText", L"MMMM"}});
    }

    void TearDown() override
    {
        // The dialogs are owned by the application's dialog map once added.
        for (TPsdEditDialog* dialog : loose)
            delete dialog;
        GameWidgetFixture::TearDown();
    }

    // The dialog layout with the buttons in dialog coordinates at okX and
    // cancelX, y 150; the layout itself places everything kBackX, kBackY
    // further.
    void WriteDialogLayout(int okX = 100, int okWidth = 80, int cancelX = 300, int cancelWidth = 80)
    {
        using GameWidgetTest::LayoutPicture;
        using GameWidgetTest::SolidPixels;
        const auto at = [](int x) { return kBackX + x; };
        std::vector<LayoutPicture> pictures = {
            LayoutPicture{"back", kBackX, kBackY, 0, SolidPixels(400, 200, 0xFF203040u)},
            // Taken: its green must never show.
            LayoutPicture{"dialog", at(20), kBackY + 20, 1, SolidPixels(360, 40, 0xFF00FF00u)},
            LayoutPicture{"profile_bar", at(40), kBackY + 90, 1, SolidPixels(300, 30, 0xFF102030u)},
            LayoutPicture{"profile_name", at(50), kBackY + 95, 2, SolidPixels(280, 20, 0xFFFF0000u)},
        };
        // A button's backing picture and its normal and over looks.
        for (const auto& [place, button, x, width] :
             {std::tuple{"left_button", "ok/ok", okX, okWidth}, std::tuple{"right_button", "close/close", cancelX, cancelWidth}}) {
            pictures.push_back({place, at(x), kBackY + 150, 1, SolidPixels(width, 30, 0xFF404040u)});
            pictures.push_back({std::string("buttons/") + button + "_in", at(x), kBackY + 150, 2,
                                SolidPixels(width, 30, 0xFF808080u)});
            pictures.push_back({std::string("buttons/") + button + "_ac", at(x), kBackY + 150, 2,
                                SolidPixels(width, 30, 0xFF909090u)});
        }
        WriteLayout("dialog", pictures);
    }

    // Built, not added: the test deletes it.
    TPsdEditDialog* Build(std::wstring* edited, bool twoButtons)
    {
        loose.push_back(new TPsdEditDialog("TestOk", "TestCancel", "TestText", edited, twoButtons));
        return loose.back();
    }

    // Built and shown as the profile screen shows it.
    TPsdEditDialog* Show(std::wstring* edited, bool twoButtons)
    {
        auto* dialog = new TPsdEditDialog("TestOk", "TestCancel", "TestText", edited, twoButtons);
        app->AddDialog(dialog);
        return dialog;
    }

    bool EntryDrawn(TPsdEditDialog* dialog, const std::string& name)
    {
        Tandry::GuiLayoutEntry* entry = dialog->Layout()->FindEntry(name);
        return entry != nullptr && entry->drawFlag;
    }

    std::vector<TPsdEditDialog*> loose;
};

TEST_F(TPsdEditDialogTest, TheDialogTakesTheBackEntrysPlaceAndItsPartsComeFromTheLayout)
{
    WriteDialogLayout();
    std::wstring name = L"Ann";
    TPsdEditDialog* dialog = Build(&name, true);

    EXPECT_EQ(dialog->id, 0);
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(dialog->yesButton, nullptr);
    EXPECT_EQ(dialog->noButton, nullptr);
    EXPECT_EQ(Tandry::Rect(dialog->x, dialog->y, dialog->width, dialog->height),
              Tandry::Rect(kBackX, kBackY, 400, 200));
    // The back picture stays for the layout to draw; the buttons' pictures
    // are the buttons', the message rectangle and the field's are taken.
    EXPECT_TRUE(EntryDrawn(dialog, "back"));
    EXPECT_FALSE(EntryDrawn(dialog, "dialog"));
    EXPECT_FALSE(EntryDrawn(dialog, "profile_name"));
    EXPECT_TRUE(EntryDrawn(dialog, "profile_bar"));
    for (const char* entry : {"buttons/ok/ok_in", "buttons/ok/ok_ac", "buttons/close/close_in", "buttons/close/close_ac"})
        EXPECT_FALSE(EntryDrawn(dialog, entry)) << entry;
    EXPECT_EQ(dialog->messageRect, Tandry::Rect(20, 20, 360, 40));
    EXPECT_EQ(dialog->message, L"MMMM");

    ASSERT_NE(dialog->okButton, nullptr);
    ASSERT_NE(dialog->cancelButton, nullptr);
    EXPECT_TRUE(dialog->hasCancel);
    EXPECT_EQ(dialog->okButton->id, Dialog::kYesButtonId);
    EXPECT_EQ(dialog->cancelButton->id, Dialog::kNoButtonId);
    EXPECT_EQ(dialog->okButton->label, L"Yes");
    EXPECT_EQ(dialog->cancelButton->label, L"No");
    EXPECT_EQ(Tandry::Rect(dialog->okButton->x, dialog->okButton->y, dialog->okButton->width,
                           dialog->okButton->height),
              Tandry::Rect(100, 150, 80, 30));
    EXPECT_EQ(dialog->cancelButton->x, 300);
    EXPECT_TRUE(EntryDrawn(dialog, "right_button"));
    for (Tandry::TGameButton* button : {dialog->okButton, dialog->cancelButton}) {
        EXPECT_EQ(button->colors.at(Tandry::ButtonWidget::kLabelColor), Tandry::UiDarkColor);
        EXPECT_EQ(button->colors.at(Tandry::ButtonWidget::kLabelOverColor), Tandry::UiDarkColor);
    }

    ASSERT_NE(dialog->editField, nullptr);
    EXPECT_EQ(dialog->editField->text, L"Ann");
    // The field is as high as the button font's line.
    EXPECT_EQ(Tandry::Rect(dialog->editField->x, dialog->editField->y, dialog->editField->width,
                           dialog->editField->height),
              Tandry::Rect(50, 95, 280, Tandry::FONT_BUTTON->GetHeight()));
    EXPECT_EQ(dialog->editField->colors.at(Tandry::EditWidget::kBackgroundColor).alpha, 0);
    EXPECT_EQ(dialog->editField->colors.at(Tandry::EditWidget::kOutlineColor).alpha, 0);
    EXPECT_EQ(dialog->editField->colors.at(Tandry::EditWidget::kTextColor), Tandry::UiLightColor);
    EXPECT_EQ(dialog->editField->colors.at(Tandry::EditWidget::kSelectionColor), Tandry::Color(255, 243, 152, 175));
}

TEST_F(TPsdEditDialogTest, WithoutAnEditedTextThereIsNoFieldAndNoNameBar)
{
    WriteDialogLayout();
    TPsdEditDialog* dialog = Build(nullptr, true);
    EXPECT_EQ(dialog->editField, nullptr);
    EXPECT_FALSE(EntryDrawn(dialog, "profile_bar"));
    EXPECT_TRUE(dialog->okButton->visible);
    EXPECT_TRUE(EntryDrawn(dialog, "left_button"));
}

// The one-button form moves OK (and its backing picture) left by
// (cancel width + OK x - cancel x - OK width) / 2, truncated towards zero.
TEST_F(TPsdEditDialogTest, TheOneButtonFormMovesOkTowardsTheMiddle)
{
    struct Case {
        int okX, okWidth, cancelX, cancelWidth, wantX;
    };
    for (const Case& c : {Case{100, 80, 300, 80, 200}, Case{100, 60, 300, 100, 180},
                          // -199 / 2 is -99, not -100.
                          Case{100, 80, 300, 81, 199}}) {
        SCOPED_TRACE(c.cancelWidth);
        WriteDialogLayout(c.okX, c.okWidth, c.cancelX, c.cancelWidth);
        TPsdEditDialog* dialog = Build(nullptr, false);
        EXPECT_EQ(dialog->cancelButton, nullptr);
        EXPECT_FALSE(dialog->hasCancel);
        EXPECT_EQ(dialog->okButton->x, c.wantX);
        EXPECT_EQ(dialog->okButton->y, 150);
        EXPECT_EQ(dialog->okButton->width, c.okWidth);
        EXPECT_EQ(dialog->Layout()->FindEntry("left_button")->x, c.wantX);
        EXPECT_FALSE(EntryDrawn(dialog, "right_button"));
        EXPECT_TRUE(EntryDrawn(dialog, "left_button"));
        // Only the OK button is a child.
        EXPECT_EQ(dialog->children.size(), 1u);
    }
}

TEST_F(TPsdEditDialogTest, TheNameRulesRefuseSpacesAndMoreThanTenCharacters)
{
    WriteDialogLayout();
    struct Case {
        std::wstring text;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {L"", true},
        {L"A", true},
        {L"abcdefghij", true},
        {L"abcdefghijk", false},
        {L"a b", false},
        {L" ", false},
        {L"Ann ", false},
        // Other white space is not the space character.
        {L"a\tb", true},
        // Ten characters, whatever their encoding takes.
        {L"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        std::wstring name = L"Before";
        TPsdEditDialog* dialog = Build(&name, true);
        ASSERT_TRUE(dialog->okButton->visible);
        EXPECT_EQ(dialog->AllowText(0, c.text), c.allowed);
        if (c.allowed) {
            EXPECT_EQ(name, c.text);
            EXPECT_EQ(dialog->okButton->visible, !c.text.empty());
            EXPECT_EQ(dialog->okButton->disabled, c.text.empty());
            EXPECT_EQ(EntryDrawn(dialog, "left_button"), !c.text.empty());
        } else {
            EXPECT_EQ(name, L"Before");
            EXPECT_TRUE(dialog->okButton->visible);
            EXPECT_FALSE(dialog->okButton->disabled);
            EXPECT_TRUE(EntryDrawn(dialog, "left_button"));
        }
    }
}

TEST_F(TPsdEditDialogTest, TypingAnEleventhCharacterOrASpaceChangesNothing)
{
    WriteDialogLayout();
    std::wstring name = L"abcdefghi";
    TPsdEditDialog* dialog = Show(&name, true);
    ASSERT_EQ(Manager().focusWidget, dialog->editField);
    dialog->editField->KeyChar(L'j');
    EXPECT_EQ(dialog->editField->text, L"abcdefghij");
    EXPECT_EQ(name, L"abcdefghij");
    dialog->editField->KeyChar(L'k');
    EXPECT_EQ(dialog->editField->text, L"abcdefghij");
    EXPECT_EQ(name, L"abcdefghij");

    dialog->editField->KeyDown(8);
    dialog->editField->KeyChar(L' ');
    EXPECT_EQ(dialog->editField->text, L"abcdefghi");
    EXPECT_EQ(name, L"abcdefghi");
}

TEST_F(TPsdEditDialogTest, ACallersTextThatBreaksTheRulesStartsTheFieldEmpty)
{
    WriteDialogLayout();
    std::wstring name = L"far too long a name";
    TPsdEditDialog* dialog = Build(&name, true);
    EXPECT_EQ(dialog->editField->text, L"");
    // What OK would confirm is what the field shows.
    EXPECT_EQ(name, L"");
    EXPECT_FALSE(dialog->okButton->visible);
}

TEST_F(TPsdEditDialogTest, AnEmptyNameHidesOkAndEnterThenDoesNothing)
{
    WriteDialogLayout();
    std::wstring name;
    TPsdEditDialog* dialog = Show(&name, true);
    EXPECT_FALSE(dialog->okButton->visible);
    EXPECT_TRUE(dialog->okButton->disabled);
    EXPECT_FALSE(EntryDrawn(dialog, "left_button"));
    dialog->editField->KeyDown(kEnterKey);
    EXPECT_EQ(dialog->result, Dialog::kNoResult);

    dialog->editField->KeyChar(L'Z');
    EXPECT_TRUE(dialog->okButton->visible);
    EXPECT_FALSE(dialog->okButton->disabled);
    EXPECT_TRUE(EntryDrawn(dialog, "left_button"));
    dialog->editField->KeyDown(kEnterKey);
    EXPECT_EQ(dialog->result, Dialog::kYesButtonId);
    EXPECT_EQ(name, L"Z");
}

TEST_F(TPsdEditDialogTest, EscapeCancelsOnlyWhenThereIsACancelButton)
{
    WriteDialogLayout();
    std::wstring name = L"Ann";
    TPsdEditDialog* single = Show(&name, false);
    single->editField->KeyDown(kEscapeKey);
    EXPECT_EQ(single->result, Dialog::kNoResult);
    // Escape still reaches the field.
    EXPECT_EQ(single->editField->text, L"Ann");
    app->CloseDialog(single->id);
    RunUpdate();

    TPsdEditDialog* both = Show(&name, true);
    both->editField->KeyDown(kEscapeKey);
    EXPECT_EQ(both->result, Dialog::kNoButtonId);
}

// A widget that takes the focus at each of its updates, as a scene does,
// and hears the keys that reach it.
class FocusTakingWidget : public Tandry::Widget {
public:
    void Update() override
    {
        Widget::Update();
        if (manager != nullptr)
            manager->focusWidget = this;
    }
    void KeyDown(int key) override { keys.push_back(key); }
    std::vector<int> keys;
};

// A notice nobody waits for, over a scene that takes the focus back at each
// of its updates: Return answers the notice all the same, and the notice
// closes itself at the update after, outside the key's own handler.
TEST_F(TPsdEditDialogTest, ANoticeNobodyWaitsForKeepsTheKeysAndClosesItselfWhenAnswered)
{
    WriteDialogLayout();
    FocusTakingWidget scene;
    scene.Resize(0, 0, 800, 600);
    Manager().AddWidget(&scene);
    auto* notice = new TPsdEditDialog("TestOk", "", "TestText", nullptr, false);
    notice->id = 9;
    notice->closesWhenAnswered = true;
    app->AddDialog(notice);
    RunUpdate();
    RunUpdate();
    Manager().KeyDown(kEnterKey);
    EXPECT_TRUE(scene.keys.empty());
    EXPECT_EQ(notice->result, Dialog::kYesButtonId);
    EXPECT_EQ(app->FindDialog(9), notice);
    RunUpdate();
    EXPECT_EQ(app->FindDialog(9), nullptr);
    RunUpdate();
    Manager().KeyDown('A');
    EXPECT_EQ(scene.keys, std::vector<int>{'A'}) << "the scene has the keys again";
    Manager().RemoveWidget(&scene);
}

TEST_F(TPsdEditDialogTest, OnlyTheLeftMouseButtonReachesTheDialog)
{
    WriteDialogLayout();
    TPsdEditDialog* dialog = Build(nullptr, true);
    RecordingDialogListener listener;
    dialog->dialogListener = &listener;
    for (int mouseButton : {1, 2, -1}) {
        dialog->OnButtonDown(Dialog::kYesButtonId, mouseButton);
        dialog->OnButtonClick(Dialog::kYesButtonId, mouseButton);
    }
    EXPECT_TRUE(listener.downs.empty());
    EXPECT_TRUE(listener.clicks.empty());
    EXPECT_EQ(dialog->result, Dialog::kNoResult);

    dialog->OnButtonDown(Dialog::kNoButtonId, 0);
    dialog->OnButtonClick(Dialog::kNoButtonId, 0);
    EXPECT_EQ(listener.downs, std::vector<int>{Dialog::kNoButtonId});
    EXPECT_EQ(listener.clicks, std::vector<int>{Dialog::kNoButtonId});
    EXPECT_EQ(dialog->result, Dialog::kNoButtonId);
}

TEST_F(TPsdEditDialogTest, TheMessageIsCentredOnOneLineOnTheComputedBaseline)
{
    WriteDialogLayout();
    Show(nullptr, true);
    DrawScreen();
    // The message rectangle on the screen.
    const int rectX = kBackX + 20;
    const int rectY = kBackY + 20;
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    for (int y = rectY - 20; y < rectY + 60; ++y) {
        for (int x = rectX - 10; x < rectX + 370; ++x) {
            EXPECT_NE(ScreenPixel(x, y), 0x00FF00u) << "the taken message picture is drawn at " << x << "," << y;
            if (!GameWidgetTest::ChannelsNear(ScreenPixel(x, y), 0xFFF398u))
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_NE(top, INT_MAX) << "no message in light yellow";
    const Tandry::Font* head = Tandry::FONT_HEAD;
    const int baseline = rectY + (40 + head->GetAscent() - head->GetDescent()) / 2;
    // Four boxes of the 6-pixel advance, each a pixel in from its cell.
    EXPECT_EQ(right - left + 1, 4 * 6 - 2);
    EXPECT_EQ(left - 1, rectX + (360 - 4 * 6) / 2);
    // A box stands from one row under the ascent line to one under the baseline.
    EXPECT_EQ(top, baseline - head->GetAscent() + 1);
    EXPECT_EQ(bottom, top + head->GetHeight() - 3);
}

TEST_F(TPsdEditDialogTest, ADialogOnAnEmptyLayoutFolderStillWorks)
{
    for (bool twoButtons : {true, false}) {
        std::wstring name = L"Ann";
        TPsdEditDialog* dialog = Show(&name, twoButtons);
        EXPECT_EQ(dialog->message, L"MMMM");
        DrawScreen();
        RunUpdate();
        dialog->editField->KeyChar(L'x');
        EXPECT_EQ(name, L"Annx");
        dialog->editField->KeyDown(kEnterKey);
        EXPECT_EQ(dialog->result, Dialog::kYesButtonId);
        app->CloseDialog(dialog->id);
        RunUpdate();
    }
}

} // namespace
