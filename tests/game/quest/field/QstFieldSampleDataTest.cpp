/*
 * Loads the sample game's resources from its packs, points the shared frame layout at the frame
 * folder, and checks a field built from it. The field must get positive insets, a frame picture
 * whose width splits into thirds, and Close and Skip captions. Each button's inactive picture must
 * have transparent corners and an opaque middle, and must lie on its plate.
 */
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Tandry;

// The sample game's frame layout, read from the packs of the built game
// folder, gives every field its furniture.
TEST(QstFieldSampleDataTest, TheBuiltFrameLayoutGivesInsetsAndButtonsWithTransparentCorners)
{
    GameDataTest::GameFolderCopy folder;
    folder.RemoveLooseFolders();
    GameDataTest::StartedGame started;
    std::string error;
    ASSERT_TRUE(started.LoadResources(error)) << error;
    GuiLayout layout("data/gui/ramka/", true);
    GetGameControllerCommon().frameLayout = &layout;
    {
        // The layout is a local object, so the scene and field live in an inner scope and the
        // shared pointer is reset only after they are gone.
        QstScene scene("hall");
        QstField field(&scene, nullptr);
        EXPECT_GT(field.topInset, 0);
        EXPECT_GT(field.bottomInset, 0);
        ASSERT_NE(field.frameImage, nullptr);
        EXPECT_EQ(field.frameImage->mWidth % 3, 0) << "clean thirds";
        EXPECT_EQ(field.buttons[0]->caption, L"Close");
        EXPECT_EQ(field.buttons[1]->caption, L"Skip");
        for (QstFieldButton* button : field.buttons) {
            SCOPED_TRACE(button->id);
            EXPECT_GT(button->width, 0);
            MemoryImage* picture = button->inactive.image;
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(button->plate.image, nullptr);
            const int w = picture->mWidth;
            const int h = picture->mHeight;
            // The top byte of a pixel is its alpha, and all four corners must have alpha 0.
            for (const auto& [x, y] :
                 {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
                EXPECT_EQ(picture->GetPixel(x, y) >> 24, 0u) << x << "," << y;
            EXPECT_EQ(picture->GetPixel(w / 2, h / 2) >> 24, 255u) << "the middle is opaque";
            // Each button's pictures lie on its plate.
            EXPECT_GE(button->inactive.x, 0);
            EXPECT_LE(button->inactive.x + w, button->plate.image->mWidth);
        }
    }
    ResetGameControllerCommon();
}

} // namespace
