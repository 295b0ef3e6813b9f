// Text layers: the text of the language table (a scratch "res\lang.ini"),
// the font (box-rasterizer fonts whose characters are boxes of known size),
// the colour, the alignment words, the wrapped drawing and the hit area.
#include "game/app/GlobalResources.h"
#include "game/quest/layers/QstTextLayer.h"
#include "game/quest/layers/QstTextLayerData.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Transform.h"
#include "platform/fonts/BoxTextService.h"
#include "platform/fonts/TextService.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/layers/LayerTestSupport.h"
#include "widgets/SysFont.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using QuestTest::LayerFixture;
using QuestTest::PixelsOf;
using Tandry::Color;
using Tandry::QstTextLayer;
using Tandry::QstTextLayerData;

// SetUp installs the box text service and a size-10 SysFont as FONT_TEXT. It writes a
// "res\lang.ini" whose [TextLayers] section maps "sign" to a sentence, and adds a grey 40 x 30
// plaque at (20, 10) depth 300.
class QstTextLayerTest : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The box service draws characters as boxes of known size, so the expected pixels depend
        // only on those sizes.
        Platform::InstallTextService(std::make_unique<Platform::BoxTextService>());
        Tandry::ResetGlobalResources();
        font = std::make_unique<Tandry::SysFont>("Arial Unicode MS", 10, 0);
        Tandry::FONT_TEXT = font.get();
        Tandry::WideIniDocument document;
        const auto section = document.FindOrAddSection(L"TextLayers");
        document.FindOrAddKey(section, L"sign").SetValue(L"Keep out of the mill race");
        std::filesystem::create_directories(scratch.Path() / "res");
        // Saved as UTF-16 at a relative path. The reset on the next line drops any table read
        // earlier, so the next lookup reads this file.
        ASSERT_TRUE(Tandry::WideIniDocument::SaveUtf16("res\\lang.ini", document));
        Tandry::ResetLangTableForTests();
        // A plaque with a transparent border column.
        QuestTest::LayerPicture plaque = QuestTest::SolidPicture(40, 30, 0xFF808080u);
        for (int y = 0; y < 30; ++y)
            plaque.argb[static_cast<size_t>(y) * 40] = 0x00FFFFFFu;
        AddRecord("main/plaque", 20, 10, 300, plaque);
    }
    void TearDown() override
    {
        Tandry::ResetLangTableForTests();
        Tandry::ResetGlobalResources();
        font.reset();
        Platform::ResetTextService();
        LayerFixture::TearDown();
    }
    std::unique_ptr<QstTextLayer> LoadLayer(const std::string& attributes)
    {
        auto layer = std::make_unique<QstTextLayer>(new QstTextLayerData);
        float position[2] = {};
        // Every layer uses the plaque image and the "sign" key, and the test's attributes are
        // added to these.
        EXPECT_TRUE(Load(*layer->data, "<Text image=\"main/plaque\" text_tag=\"sign\" " + attributes + "/>", position));
        layer->x = position[0];
        layer->y = position[1];
        // Loading up front gives HitTest and DrawLayer the picture.
        layer->data->EnsureLoaded();
        return layer;
    }

    std::unique_ptr<Tandry::SysFont> font;
};

TEST_F(QstTextLayerTest, TextFontAndColourByDefault)
{
    auto layer = LoadLayer("");
    EXPECT_EQ(layer->textData->text, L"Keep out of the mill race");
    EXPECT_EQ(layer->textData->font, font.get());
    // Without a color attribute the text takes this default colour. The font is FONT_TEXT, the
    // alignment is left (-1), and x and depth come from the plaque record.
    EXPECT_EQ(layer->textData->color, Color(43, 14, 0, 255));
    EXPECT_EQ(layer->textData->align, -1);
    EXPECT_EQ(layer->x, 20.0f);
    EXPECT_EQ(layer->textData->depth, 300);
    EXPECT_EQ(layer->textData->GetName(), "main/plaque");
    // Unlike a particle layer, a text layer marks its image record used.
    EXPECT_TRUE(picture.layers[0].used);
    EXPECT_TRUE(reports.empty());
}

TEST_F(QstTextLayerTest, AMissingKeyShowsQuestionMarksAndIsAddedToTheTable)
{
    auto layer = std::make_unique<QstTextLayer>(new QstTextLayerData);
    float position[2] = {};
    ASSERT_TRUE(Load(*layer->data, "<Text image=\"main/plaque\" text_tag=\"gate\"/>", position));
    EXPECT_EQ(layer->textData->text, L"???");
    // After the reset the table is read afresh. Finding "gate" next to "sign" shows that the
    // missing key was written to the file.
    Tandry::ResetLangTableForTests();
    EXPECT_TRUE(Tandry::GetLangTable().HasKey(L"TextLayers", L"gate"));
    EXPECT_TRUE(Tandry::GetLangTable().HasKey(L"TextLayers", L"sign"));
}

TEST_F(QstTextLayerTest, FailuresAreReported)
{
    // Each bad attribute fails the load with exactly one report. "Left" fails where "left" passes,
    // so the align words are case sensitive.
    const struct {
        const char* xml;
        const char* report;
    } cases[] = {
        {"<Text image=\"main/plaque\" text_tag=\"sign\" font=\"FONT_X\"/>", "Font \"FONT_X\" not found"},
        {"<Text image=\"main/plaque\" text_tag=\"sign\" align=\"middle\"/>", "Attribute \"align\" have wrong value"},
        {"<Text image=\"main/plaque\" text_tag=\"sign\" align=\"Left\"/>", "Attribute \"align\" have wrong value"},
        {"<Text image=\"main/sign\" text_tag=\"sign\"/>", "Image \"data\\scenes\\t\\main/sign\"not found in psd"},
        {"<Text image=\"main/plaque\"/>", "Attribute \"text_tag\" not found"},
        {"<Text text_tag=\"sign\"/>", "Attribute \"image\" not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        reports.clear();
        QstTextLayerData data;
        float position[2] = {};
        EXPECT_FALSE(Load(data, c.xml, position));
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
    }
}

TEST_F(QstTextLayerTest, AlignWords)
{
    const struct {
        const char* value;
        int align;
    } cases[] = {{"-1", -1}, {"left", -1}, {"", -1}, {"0", 0}, {"center", 0}, {"1", 1}, {"right", 1}};
    for (const auto& c : cases) {
        auto layer = LoadLayer(std::string("align=\"") + c.value + "\"");
        EXPECT_EQ(layer->textData->align, c.align) << c.value;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(QstTextLayerTest, TheTextWrapsInTheBoxCentredOnThePlacement)
{
    for (const int align : {-1, 0, 1}) {
        SCOPED_TRACE(align);
        // The colour "FF2040C0" is read alpha first, which the direct draw below gives as (0x20,
        // 0x40, 0xC0, 0xFF).
        auto layer = LoadLayer("color=\"FF2040C0\" align=\"" + std::to_string(align) + "\"");
        // Turned, then moved: the centre lands on the translation, and the
        // text stays upright.
        Tandry::Transform placement;
        // The rotation comes before the translation, so the centre lands on the translation. The
        // text is still drawn upright in the record's box (20, 10, 40, 30).
        placement.Rotate(0.7f);
        placement.Translate(layer->x + 20.0f, layer->y + 15.0f);
        auto drawn = Canvas(80, 60, 0xFFFFFFFFu);
        Tandry::Graphics g(drawn.get());
        g.SetColor(Color(255, 255, 255, 255));
        layer->DrawLayer(&g, placement, nullptr);
        // After DrawLayer the context has no font and does not colourize images.
        EXPECT_EQ(g.mFont, nullptr);
        EXPECT_FALSE(g.mColorizeImages);

        auto expected = Canvas(80, 60, 0xFFFFFFFFu);
        Tandry::Graphics direct(expected.get());
        direct.SetColorizeImages(true);
        direct.SetColor(Color(0x20, 0x40, 0xC0, 0xFF));
        direct.SetFont(font.get());
        // The second argument, -1, is passed as is; align chooses left, centre or right within the
        // 40-pixel width.
        direct.DrawStringWrapped(L"Keep out of the mill race", Tandry::Rect(20, 10, 40, 30), -1, align);
        const std::vector<uint32_t> pixels = PixelsOf(*drawn);
        EXPECT_EQ(pixels, PixelsOf(*expected));
        // Wrapped: text in the box's second line, none left or right of it.
        bool secondLine = false;
        // Any pixel other than the white background counts as ink. Ink must stay within x 20 to
        // 59, the box's width, so the sentence must wrap inside those 40 pixels.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool inked = pixels[static_cast<size_t>(y) * 80 + x] != 0xFFFFFFFFu;
                if (inked && (x < 20 || x >= 60))
                    ADD_FAILURE() << "ink outside the box at " << x << "," << y;
                secondLine = secondLine || (inked && y >= 10 + 13);
            }
        EXPECT_TRUE(secondLine);
    }
}

TEST_F(QstTextLayerTest, WithoutFontNothingIsDrawn)
{
    // FONT_TEXT is cleared before the load, so the data takes no font and the draw adds nothing.
    Tandry::FONT_TEXT = nullptr;
    auto layer = LoadLayer("");
    EXPECT_TRUE(DrawsNothing(*layer));
}

TEST_F(QstTextLayerTest, ItHitsWhereItsBackgroundIsOpaque)
{
    auto layer = LoadLayer("");
    // Hit coordinates are local to the plaque. x 0 is the transparent column, while x 40 and
    // INT_MIN fall outside the 40 x 30 picture.
    EXPECT_FALSE(layer->HitTest(0, 5));
    EXPECT_TRUE(layer->HitTest(1, 5));
    EXPECT_TRUE(layer->HitTest(39, 29));
    EXPECT_FALSE(layer->HitTest(40, 29));
    EXPECT_FALSE(layer->HitTest(INT_MIN, 0));
    std::unique_ptr<Tandry::QstLayer> copy(layer->Clone());
    EXPECT_TRUE(copy->HitTest(1, 5));
    // The copy stops hitting once the original's data is unloaded, so the clone reads the same
    // data.
    layer->data->Unload();
    EXPECT_FALSE(copy->HitTest(1, 5));
}

} // namespace
