// What every kind answers by name: the visible groups' test (group name and
// mask), the name it gives, and the inventory icon only pictures write.
#include "game/quest/layers/QstAnimLayerData.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstParticlesLayerData.h"
#include "game/quest/layers/QstTextLayerData.h"
#include "resources/images/ImageLib.h"
#include "tests/game/quest/layers/LayerTestSupport.h"

#include <filesystem>
#include <memory>

namespace {

using QuestTest::LayerFixture;

// The records give "main/door" a 3 x 2 picture and "main/flame/1" a 2 x 2 one, while
// "main/flame/2" and "main/sign" get none.
class QstLayerNamesTest : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        AddRecord("main/door", 0, 0, 100, QuestTest::PatternPicture(3, 2));
        AddRecord("main/flame/1", 5, 0, 200, QuestTest::PatternPicture(2, 2));
        AddRecord("main/flame/2", 0, 0, 300);
        AddRecord("main/sign", 0, 0, 400);
    }
    std::unique_ptr<Tandry::QstLayerData> Loaded(Tandry::QstLayerData* data, const std::string& xml)
    {
        // Ownership is taken before Load, so the data is freed whatever the load returns.
        std::unique_ptr<Tandry::QstLayerData> owned(data);
        float position[2] = {};
        EXPECT_TRUE(Load(*owned, xml, position)) << xml;
        return owned;
    }
};

TEST_F(QstLayerNamesTest, NamesOfEveryKind)
{
    const auto image = Loaded(new Tandry::QstImageLayerData, "<Image image=\"main/door\"/>");
    const auto anim = Loaded(new Tandry::QstAnimLayerData, "<Anim anim_mask=\"main/flame/\"/>");
    const auto particles = Loaded(new Tandry::QstParticlesLayerData,
                                  "<Particles particles_name=\"embers\" x=\"0\" y=\"0\" insert_after=\"main/door\"/>");
    const auto text = Loaded(new Tandry::QstTextLayerData, "<Text image=\"main/sign\" text_tag=\"sign\"/>");
    // This data is never loaded, so its name is empty.
    Tandry::QstAnimLayerData noFrames;
    const struct {
        Tandry::QstLayerData* data;
        const char* name;
        const char* group;
        const char* mask;
        bool named;
    } cases[] = {
        {image.get(), "main/door", "g", "main/", true},
        {image.get(), "main/door", "g", "", true},
        {image.get(), "main/door", "g", "main/door/", false},
        {image.get(), "main/door", "main/door", "x", false},
        {anim.get(), "main/flame", "g", "main/flame/", true},
        {anim.get(), "main/flame", "g", "main/flame/1", false},
        {anim.get(), "main/flame", "g", "", true},
        {&noFrames, "", "g", "x", true},
        {particles.get(), "embers", "g", "", false},
        {particles.get(), "embers", "embers", "embers", false},
        {particles.get(), "embers", "", "x", true},
        {text.get(), "main/sign", "g", "main/s", true},
        {text.get(), "main/sign", "g", "main/d", false},
    };
    // Image and text names match a mask as a prefix, so "main/s" names "main/sign" without a whole
    // segment while "main/door/" misses "main/door"; the animation is named by its own mask
    // "main/flame/" but not by "main/flame/1"; the particles here are named only when the group is
    // empty, whatever the mask; and an unloaded animation is named even by "x".
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.group + " " + c.mask);
        EXPECT_EQ(c.data->GetName(), c.name);
        EXPECT_EQ(c.data->IsNamed(c.group, c.mask), c.named);
    }
}

TEST_F(QstLayerNamesTest, OnlyPicturesWriteIcons)
{
    const auto particles = Loaded(new Tandry::QstParticlesLayerData,
                                  "<Particles particles_name=\"embers\" x=\"0\" y=\"0\" insert_after=\"main/door\"/>");
    const auto text = Loaded(new Tandry::QstTextLayerData, "<Text image=\"main/sign\" text_tag=\"sign\"/>");
    for (Tandry::QstLayerData* data : {particles.get(), text.get()}) {
        int width = -1;
        int height = -2;
        // Particle and text data write no icon: the path is empty and the sentinel width and
        // height of -1 and -2 are left as they were.
        EXPECT_EQ(data->GetPoolIconPath(width, height), "");
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -2);
    }
    // An animation writes its first frame.
    const auto anim = Loaded(new Tandry::QstAnimLayerData, "<Anim anim_mask=\"main/flame/\"/>");
    int width = 0;
    int height = 0;
    // The first frame in record order is "main/flame/1", whose 2 x 2 picture is written and then
    // read back below.
    EXPECT_EQ(anim->GetPoolIconPath(width, height), "data\\PoolItems\\data\\scenes\\t\\main/flame/1.png");
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    const auto read = Tandry::ImageLib::GetImage("data/PoolItems/data/scenes/t/main/flame/1", false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(read->bits, read->bits + 4), QuestTest::PatternPicture(2, 2).argb);
    Tandry::QstAnimLayerData noFrames;
    // With no frames there is nothing to write, so the path is empty.
    EXPECT_EQ(noFrames.GetPoolIconPath(width, height), "");
}

} // namespace
