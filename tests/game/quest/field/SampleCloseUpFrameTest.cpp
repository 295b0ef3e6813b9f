// Every close-up of the sample's scenes, laid out as the scene lays it out
// and its frame drawn as the field draws it: the frame stands whole on the
// screen, and between the close-up's pictures and the frame's outer edge
// nothing is left clear, so no dimmed room shows in between.
#include "game/layouts/SharedLayouts.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/data/GameFolder.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class SampleCloseUpFrameTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        Tandry::LoadSharedLayouts();
    }
    void TearDown() override
    {
        Tandry::FreeSharedLayouts();
        SampleSceneFixture::TearDown();
    }
};

TEST_F(SampleCloseUpFrameTest, EveryCloseUpsFrameStandsOnTheScreenAndMeetsItsPictures)
{
    const std::vector<std::string> scenes = GameDataTest::SampleSceneNames();
    ASSERT_GE(scenes.size(), 7u);
    int checked = 0;
    for (const std::string& sceneName : scenes) {
        Tandry::QstScene* scene = Scene(sceneName);
        ASSERT_NE(scene, nullptr) << sceneName;
        scene->LoadImages();
        for (const auto& [fieldName, field] : scene->GetFields()) {
            // The main field is drawn without a frame.
            if (fieldName == "main" || !field->laidOut || field->frameImage == nullptr)
                continue;
            SCOPED_TRACE(sceneName + ":" + fieldName);
            ++checked;
            const int frameTop = field->topInset;
            const int frameBottom = field->height - field->bottomInset;
            EXPECT_GE(field->x, 0);
            EXPECT_LE(field->x + field->width, kScreenWidth);
            EXPECT_GE(field->y + frameTop, 0);
            EXPECT_LE(field->y + frameBottom, kScreenHeight);

            // The frame alone, at full strength, on a clear picture of the field.
            field->fade = 1.0f;
            for (Tandry::QstFieldButton* button : field->buttons)
                button->SetShown(false, true);
            Tandry::MemoryImage canvas;
            const std::vector<uint32_t> clear(static_cast<size_t>(field->width) * field->height, 0u);
            canvas.SetBits(clear.data(), field->width, field->height, true);
            {
                Tandry::Graphics g(&canvas);
                field->DrawOverlay(&g);
            }
            const Tandry::Rect pictures = field->ContentRect();
            int clearPixels = 0;
            int firstX = -1;
            int firstY = -1;
            for (int py = frameTop; py < frameBottom; ++py)
                for (int px = 0; px < field->width; ++px) {
                    if (pictures.Contains(px, py) || (canvas.GetPixel(px, py) >> 24) == 255u)
                        continue;
                    if (clearPixels++ == 0) {
                        firstX = px;
                        firstY = py;
                    }
                }
            EXPECT_EQ(clearPixels, 0) << "the first at " << firstX << "," << firstY << " of the field, whose pictures lie at "
                                      << pictures.x << "," << pictures.y << " " << pictures.width << " x "
                                      << pictures.height;
        }
    }
    EXPECT_GE(checked, 8);
}

} // namespace
