// The layer base: the common attributes, the name rule, the fade, loading on
// show, owning and shared data, and the box test; over image data, whose
// pictures come from the fake host.
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "tests/game/quest/layers/LayerTestSupport.h"

#include <cmath>
#include <memory>

namespace {

using QuestTest::LayerFixture;
using Tandry::Color;
using Tandry::QstImageLayer;
using Tandry::QstImageLayerData;
using Tandry::QstLayer;

// Fixture over one image record that is added only when the picture has none, so tests that clear
// the records get a fresh one.
class QstLayerTest : public LayerFixture {
protected:
    // A layer over an image data bound to "main/x" (a 4 x 4 picture).
    std::unique_ptr<QstImageLayer> MakeLayer(const std::string& attributes = "")
    {
        if (picture.layers.empty())
            AddRecord("main/x", 0, 0, 100);
        auto* data = new QstImageLayerData;
        auto layer = std::make_unique<QstImageLayer>(data);
        float position[2] = {};
        // Extra attributes go into the same tag.
        EXPECT_TRUE(Load(*data, "<Image image=\"main/x\" " + attributes + "/>", position));
        // Syncing first starts each layer at alpha 1, which the fade tests expect.
        layer->SyncAlpha();
        return layer;
    }
};

TEST_F(QstLayerTest, CommonAttributes)
{
    struct CommonCase {
        const char* attributes;
        Color color;
        bool mouseVisible;
        bool disabled;
        float fadeRate;
        bool forceLoad;
    };
    // Colours read as AARRGGBB; disabled takes "1" but not "true"; the fade rate is the reciprocal
    // of fade_time, 2 by default (half a second), so 0.25 gives 4; force_load is set by the
    // attribute being present at all, even as "0" or empty.
    const CommonCase cases[] = {
        {"", Color::White, true, false, 2.0f, false},
        {"color=\"80102030\"", Color(0x10, 0x20, 0x30, 0x80), true, false, 2.0f, false},
        {"mouse_visible=\"0\"", Color::White, false, false, 2.0f, false},
        {"mouse_visible=\"1\" disabled=\"1\"", Color::White, true, true, 2.0f, false},
        {"disabled=\"true\"", Color::White, true, false, 2.0f, false},
        {"fade_time=\"0.5\"", Color::White, true, false, 2.0f, false},
        {"fade_time=\"0.25\"", Color::White, true, false, 4.0f, false},
        {"force_load=\"0\"", Color::White, true, false, 2.0f, true},
        {"force_load=\"\"", Color::White, true, false, 2.0f, true},
    };
    for (const CommonCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        QstImageLayerData data;
        Tandry::XmlElement element = Element(std::string("<Image ") + c.attributes + "/>");
        float position[2] = {};
        // Only the base Load is called, so no image attribute or record binding is needed.
        EXPECT_TRUE(data.QstLayerData::Load(element, picture, position, Owner(0)));
        EXPECT_EQ(data.color, c.color);
        EXPECT_EQ(data.mouseVisible, c.mouseVisible);
        EXPECT_EQ(data.disabled, c.disabled);
        EXPECT_EQ(data.fadeRate, c.fadeRate);
        EXPECT_EQ(data.forceLoad, c.forceLoad);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(QstLayerTest, NameRule)
{
    struct NameCase {
        const char* name;
        bool disabled;
        bool mouseVisible;
    };
    // A leading "_" in the last segment after a slash disables, so "_b", which has no slash, stays
    // enabled; a name ending in "_fx" is hidden from the mouse with or without a slash; "a_b/c"
    // triggers neither.
    const NameCase cases[] = {
        {"a/_b", true, true},   {"x/y/_z", true, true}, {"_b", false, true},   {"a/", false, true},
        {"a/b_fx", false, false}, {"fx", false, true},  {"_fx", false, false}, {"x/_y_fx", true, false},
        {"a_b/c", false, true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        QstImageLayerData named;
        named.SetNames(kFolder, c.name);
        EXPECT_EQ(named.disabled, c.disabled);
        EXPECT_EQ(named.mouseVisible, c.mouseVisible);
        EXPECT_EQ(named.GetName(), c.name);
        EXPECT_EQ(named.folder, kFolder);
        // The state loader's own layers keep their flags.
        QstImageLayerData plain;
        // SetFolderAndName sets the same names without applying the rule.
        plain.SetFolderAndName(kFolder, c.name);
        EXPECT_FALSE(plain.disabled);
        EXPECT_TRUE(plain.mouseVisible);
    }
}

TEST_F(QstLayerTest, AHiddenLayerFadesOutInHalfASecond)
{
    auto layer = MakeLayer();
    EXPECT_EQ(layer->alpha, 1.0f);
    // Hiding without a snap starts a fade: the layer is still drawn but no longer shown.
    layer->SetVisible(false, false);
    EXPECT_TRUE(layer->IsVisibleNow());
    EXPECT_FALSE(layer->IsShown());
    for (int i = 0; i < 25; ++i)
        layer->Update(0.01f);
    // At a rate of 2, 25 steps of 0.01 take off 0.5.
    EXPECT_NEAR(layer->alpha, 0.5f, 1e-5f);
    EXPECT_TRUE(layer->IsVisibleNow());
    for (int i = 0; i < 25; ++i)
        layer->Update(0.01f);
    // Fifty float steps of 0.02 leave 4e-7: the step is below that rest
    // only at the next update.
    EXPECT_NEAR(layer->alpha, 0.0f, 1e-5f);
    EXPECT_GT(layer->alpha, 0.0f);
    layer->Update(0.01f);
    EXPECT_EQ(layer->alpha, 0.0f);
    // Only at alpha 0 does the layer stop being visible.
    EXPECT_FALSE(layer->IsVisibleNow());
    // Showing with a snap jumps straight to 1.
    layer->SetVisible(true, true);
    EXPECT_EQ(layer->alpha, 1.0f);
}

TEST_F(QstLayerTest, FadeTimesNotAboveZeroSwitchAtOnce)
{
    // Zero and negative times, and 1e-40, whose reciprocal exceeds the float range, all switch at
    // once.
    for (const char* fadeTime : {"0", "-1", "-0.001", "1e-40"}) {
        for (const float dt : {0.01f, 0.0f}) {
            SCOPED_TRACE(std::string(fadeTime) + " dt " + std::to_string(dt));
            picture.layers.clear();
            auto layer = MakeLayer(std::string("fade_time=\"") + fadeTime + "\"");
            layer->SetVisible(false, false);
            // Even a zero step completes the switch, so it does not depend on time passing.
            layer->Update(dt);
            EXPECT_EQ(layer->alpha, 0.0f);
            layer->SetVisible(true, false);
            for (int i = 0; i < 3; ++i) {
                layer->Update(dt);
                EXPECT_EQ(layer->alpha, 1.0f);
            }
        }
    }
}

TEST_F(QstLayerTest, ASnapOfSharedDataReachesEveryLayerAtItsNextUpdate)
{
    auto layer = MakeLayer();
    // The copy shares the data.
    std::unique_ptr<QstLayer> copy(layer->Clone());
    // As the field layer's setter does: the data hidden with a snap, the
    // layer it works on snapped by the setter itself.
    layer->data->shown = false;
    layer->data->snap = true;
    layer->alpha = 0.0f;
    // Snapping one layer does not touch the copy until the copy updates.
    EXPECT_EQ(copy->alpha, 1.0f);
    copy->Update(0.001f);
    // The copy sees the shared snap at its next Update and jumps to 0.
    EXPECT_EQ(copy->alpha, 0.0f);
    // Seen once: the next change fades again.
    layer->data->shown = true;
    copy->Update(0.01f);
    // The snap is not repeated: showing again fades at a rate of 2, so a step of 0.01 gives 0.02.
    EXPECT_NEAR(copy->alpha, 0.02f, 1e-6f);
}

TEST_F(QstLayerTest, PicturesLoadOnShowAndFreeOnUnload)
{
    auto layer = MakeLayer();
    Tandry::QstLayerData& data = *layer->data;
    EXPECT_EQ(host.handedOut, 0);
    data.loadOnShow = true;
    // The layer is hidden with a snap, so LoadIfShown below does nothing.
    layer->SetVisible(false, true);
    data.LoadIfShown(false);
    EXPECT_EQ(host.handedOut, 0);
    layer->SetVisible(true, false);
    // Showing a load-on-show layer hands out its picture once.
    EXPECT_EQ(host.handedOut, 1);
    EXPECT_TRUE(data.loaded);
    EXPECT_EQ(data.width, 4.0f);
    layer->SetVisible(true, false);
    data.LoadIfShown(true);
    // Once loaded, neither showing again nor LoadIfShown loads a second time.
    EXPECT_EQ(host.handedOut, 1);
    // The host gets the folder plus the name, and commit true for that load.
    EXPECT_EQ(host.paths, std::vector<std::string>{"data\\scenes\\t\\main/x"});
    EXPECT_EQ(host.commits, std::vector<bool>{true});

    data.Unload();
    EXPECT_FALSE(data.loaded);
    EXPECT_EQ(*host.deleted, 1);
    // A second Unload frees nothing more.
    data.Unload();
    EXPECT_EQ(*host.deleted, 1);
    data.EnsureLoaded();
    data.EnsureLoaded();
    // Two EnsureLoaded calls load only once, which makes the second hand-out in total.
    EXPECT_EQ(host.handedOut, 2);
    layer.reset();
    // Destroying the owning layer frees its loaded picture.
    EXPECT_EQ(*host.deleted, 2);
}

TEST_F(QstLayerTest, LoadIfShownWantsTheDataMarkedShownAndEnabled)
{
    auto layer = MakeLayer();
    Tandry::QstLayerData& data = *layer->data;
    // Loading on show needs loadOnShow, enabled and shown all at once, and any one of them missing
    // blocks it.
    data.LoadIfShown(true);
    EXPECT_EQ(host.handedOut, 0) << "not marked for loading on show";
    data.loadOnShow = true;
    data.enabled = false;
    data.LoadIfShown(true);
    EXPECT_EQ(host.handedOut, 0);
    data.enabled = true;
    data.shown = false;
    data.LoadIfShown(true);
    EXPECT_EQ(host.handedOut, 0);
    data.shown = true;
    data.LoadIfShown(true);
    EXPECT_EQ(host.handedOut, 1);
}

TEST_F(QstLayerTest, ACloneSharesTheDataAndLeavesItAlive)
{
    auto layer = MakeLayer();
    layer->x = 30.0f;
    layer->y = 40.0f;
    layer->SetVisible(false, false);
    layer->data->EnsureLoaded();
    std::unique_ptr<QstLayer> copy(layer->Clone());
    // A clone shares the data pointer without owning it, and starts at position 0, visible and at
    // alpha 1 whatever state the source is in.
    EXPECT_EQ(copy->data, layer->data);
    EXPECT_FALSE(copy->ownsData);
    EXPECT_EQ(copy->x, 0.0f);
    EXPECT_EQ(copy->y, 0.0f);
    EXPECT_TRUE(copy->visible);
    EXPECT_EQ(copy->alpha, 1.0f);
    copy.reset();
    // Destroying a copy that does not own the data frees nothing.
    EXPECT_EQ(*host.deleted, 0);
    EXPECT_TRUE(layer->data->loaded);
    // A copy may outlive the layer that owned the data.
    std::unique_ptr<QstLayer> late(layer->Clone());
    layer.reset();
    // Destroying the owner frees the picture once, and the late copy frees nothing more.
    EXPECT_EQ(*host.deleted, 1);
    late.reset();
    EXPECT_EQ(*host.deleted, 1);
}

TEST_F(QstLayerTest, TheBoxHoldsItsRightAndBottomEdges)
{
    auto layer = MakeLayer();
    layer->data->EnsureLoaded();
    QstLayer& base = *layer;
    // The base box test hits at (4, 4), so the 4 x 4 box holds its right and bottom edges.
    EXPECT_TRUE(base.QstLayer::HitTest(4, 4));
    EXPECT_TRUE(base.InRect(0, 0));
    EXPECT_TRUE(base.InRect(4, 0));
    // x runs from 0 to 4 inclusive, so 5 and -1 miss, as do the int extremes.
    EXPECT_FALSE(base.InRect(5, 0));
    EXPECT_FALSE(base.InRect(-1, 0));
    EXPECT_FALSE(base.InRect(0, 5));
    EXPECT_FALSE(base.InRect(INT_MIN, INT_MAX));
}

} // namespace
