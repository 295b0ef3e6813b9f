/*
 * Runs a real popup field on the widget fixture's screen. SetUp writes a small frame layout and
 * one scene picture, builds a scene filling 1024 x 768, loads a field over the picture, and shows
 * it fully faded in with focus. The tests either draw the screen and sample pixels, or feed a key
 * or a click through the fixture's update loop and check that the popup starts to close. TearDown
 * removes the widgets before freeing the field and scene, and clears the shared frame layout
 * before freeing the layout it points to.
 */
#include "game/profiles/GameControllerCommon.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "tests/game/support/GameWidgetFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace {

using namespace Tandry;
using GameWidgetTest::SolidPixels;

// A popup field of a scene on the screen of the game's widget fixture: the
// frame layout written as "data/gui/ramka/", the captions in [Interface],
// one 200 x 100 picture layer at (300, 300).
class QstFieldScreenTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        SetLangTexts(L"Interface", {{"FieldClose", L"Close"}, {"FieldSkip", L"Skip"}});
        SetLangTexts(L"Scenes", {{"scene_cellar", L"Cellar"}});
        // The up and bottom pieces give insets of 8 (100 − 92) and 4 ((106 + 10) − (100 + 12)),
        // and the close pictures sit 10 right of and 2 below the bottom piece.
        frame = WriteLayout("ramka", {{"frame", 100, 100, 0, SolidPixels(12, 12, 0xFFC08040u)},
                                      {"up", 90, 92, 1, SolidPixels(40, 10, 0xFF604020u)},
                                      {"bottom", 90, 106, 1, SolidPixels(40, 10, 0xFF604020u)},
                                      {"close/close_in", 100, 108, 2, SolidPixels(20, 6, 0xFF0000FFu)},
                                      {"close/close_ac", 100, 108, 2, SolidPixels(20, 6, 0xFF00FF00u)},
                                      {"close/close_dn", 100, 108, 2, SolidPixels(20, 6, 0xFFFF0000u)}});
        GetGameControllerCommon().frameLayout = frame.get();
        WritePicture("data/scenes/t/desk/back.png", SolidPixels(200, 100, 0xFF204060u));
        picture.folder = "data\\scenes\\t\\";
        PsdLayerInfo record;
        record.name = "desk/back";
        record.x = 300.0f;
        record.y = 300.0f;
        picture.layers.push_back(record);

        scene = std::make_unique<QstScene>("hall");
        scene->Resize(0, 0, 1024, 768);
        Manager().AddWidget(scene.get());
        field = std::make_unique<QstField>(scene.get(), &picture);
        TiXmlDocument document;
        document.Parse(R"(<Field name="desk" mask="desk/"/>)");
        XmlElement element = XmlElement::MakeRoot({}, document.RootElement());
        ASSERT_TRUE(field->Load(element, picture));
        field->LinkLayers(picture);
        field->LoadImages();
        scene->AddWidget(field.get());
        field->Show();
        // Fade 1 skips the fade-in, so drawing and input see the field fully shown.
        field->fade = 1.0f;
        Manager().SetFocus(field.get());
    }
    void TearDown() override
    {
        Manager().RemoveAllWidgets(false, true);
        field.reset();
        scene.reset();
        ResetGameControllerCommon();
        frame.reset();
        GameWidgetFixture::TearDown();
    }

    std::unique_ptr<GuiLayout> frame;
    QstScenePicture picture;
    std::unique_ptr<QstScene> scene;
    std::unique_ptr<QstField> field;
};

TEST_F(QstFieldScreenTest, TheScreenShowsLayersFrameAndCloseButton)
{
    // 200 x 100 at (300, 300) with margins 20 and 25 plus insets 8 and 4.
    EXPECT_EQ(field->GetRect(), Rect(280, 267, 241, 163));
    // The rect checked above works out as 280 = 300 − 20, 267 = 300 − 25 − 8, width 241 = 200 + 1
    // + 2·20 and height 163 = 100 + 1 + 2·25 + 8 + 4.
    DrawScreen();
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(350, 350), 0x204060u));
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(280, 275), 0xC08040u)) << "the frame's corner";
    const QstFieldButton& close = *field->buttons[0];
    // A button's screen point adds the field origin, the button's offset and its inactive
    // picture's offset, and one pixel in from there shows that picture's blue.
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(
        ScreenPixel(280 + close.x + close.inactive.x + 1, 267 + close.y + close.inactive.y + 1), 0x0000FFu));
}

TEST_F(QstFieldScreenTest, EscapeThroughTheLoopClosesThePopup)
{
    // 27 is Escape; one update of the loop delivers it to the focused field.
    InjectKey(27);
    RunUpdate();
    EXPECT_EQ(field->fadeTarget, 0.0f);
}

TEST_F(QstFieldScreenTest, AClickOnTheCloseButtonThroughTheLoopClosesThePopup)
{
    const QstFieldButton& close = *field->buttons[0];
    const int x = 280 + close.x + close.inactive.x + 2;
    const int y = 267 + close.y + close.inactive.y + 2;
    InjectClick(x, y);
    RunUpdate();
    EXPECT_EQ(field->fadeTarget, 0.0f);
}

} // namespace
