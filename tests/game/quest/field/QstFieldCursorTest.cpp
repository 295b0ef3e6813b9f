/*
 * Tests how QstField turns the click kind of the layer under the mouse into the application's
 * cursor type. The fixture builds a named scene with a pool, a field with no picture, and one
 * KindLayer that every point hits, so a test chooses the kind by setting a single member. It
 * checks cursorKind and hoveredLayer on the field, and the cursor type, cursor lock and overlay
 * state recorded by GameServicesFixture.
 */
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/support/GameServicesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Tandry;

// A layer hit everywhere whose click kind the test sets.
class KindLayer : public QstFieldLayer {
public:
    KindLayer() : QstFieldLayer(new QstImageLayer(new QstImageLayerData)) {}
    bool HitTest(int, int) override { return true; }
    int GetClickKind(std::string*) override { return kind; }
    int kind = 0;
};

class QstFieldCursorTest : public ShellTest::GameServicesFixture {
protected:
    // The scene is created before the field because the field is given its pointer; TearDown
    // resets them in the reverse order before the services are torn down.
    void SetUp() override
    {
        GameServicesFixture::SetUp();
        scene = std::make_unique<QstScene>("hall");
        scene->SetPool(&pool);
        field = std::make_unique<QstField>(scene.get(), nullptr);
        layer = new KindLayer;
        field->layers.push_back(layer);
    }
    void TearDown() override
    {
        field.reset();
        scene.reset();
        GameServicesFixture::TearDown();
    }


    QstPoolData pool;
    std::unique_ptr<QstScene> scene;
    std::unique_ptr<QstField> field;
    KindLayer* layer = nullptr;
};

TEST_F(QstFieldCursorTest, KindsMapToCursorsAndAreSetOnlyOnAChange)
{
    // The expected cursor type for each kind from 0 to 6, indexed by kind.
    const int expected[] = {1, 1, 1, 5, 4, 4, 5};
    // Counting down from 6 makes every pass a change of kind, so each first move must set the
    // cursor.
    for (int kind = 6; kind >= 0; --kind) {
        layer->kind = kind;
        // -1 acts as a marker: a value still equal to -1 afterwards means no cursor was set.
        app->mCursorType = -1;
        field->MouseMove(5, 5);
        EXPECT_EQ(field->cursorKind, kind);
        EXPECT_EQ(app->mCursorType, expected[kind]) << kind;
        app->mCursorType = -1;
        field->MouseMove(6, 6);
        EXPECT_EQ(app->mCursorType, -1) << "no change, no call: " << kind;
    }

    // An item in hand keeps the kind.
    QstItem held(nullptr, "key");
    pool.StartDrag(&held);
    layer->kind = 4;
    field->MouseMove(5, 5);
    EXPECT_EQ(field->cursorKind, 0);
    pool.EndDrag(true);
}

TEST_F(QstFieldCursorTest, MouseDownLocksTheCursorAndMouseUpAppliesTheKindAskedMeanwhile)
{
    layer->kind = 4;
    field->MouseMove(5, 5);
    ASSERT_EQ(app->mCursorType, 4);
    // Pressing locks the cursor and switches the overlay to its other look.
    field->MouseDown(5, 5, 0, 1);
    EXPECT_TRUE(app->mCursorLocked);
    EXPECT_EQ(overlay.useAlt, 1) << "the hand's pressed look";
    layer->kind = 3;
    field->MouseMove(5, 5);
    EXPECT_EQ(app->mCursorType, 4) << "only remembered while locked";
    // On release the kind 3 asked for during the lock is applied, which maps to cursor type 5.
    field->MouseUp(5, 5, 0, 1);
    EXPECT_FALSE(app->mCursorLocked);
    EXPECT_EQ(app->mCursorType, 5);
    // A second release is harmless.
    field->MouseUp(5, 5, 0, 1);
    EXPECT_EQ(app->mCursorType, 5);

    // Kind 6: the click resets the kind to 0 with the arrow.
    layer->kind = 6;
    field->MouseMove(5, 5);
    field->MouseDown(5, 5, 0, 1);
    field->MouseUp(5, 5, 0, 1);
    EXPECT_EQ(field->cursorKind, 0);
    EXPECT_EQ(app->mCursorType, 1);
}

// Leaving resets the kind and the hovered layer and sets cursor type 1, which is the same type
// kind 0 gives.
TEST_F(QstFieldCursorTest, LeavingTheFieldClearsTheKind)
{
    layer->kind = 5;
    field->MouseMove(5, 5);
    field->MouseLeave();
    EXPECT_EQ(field->cursorKind, 0);
    EXPECT_EQ(field->hoveredLayer, nullptr);
    EXPECT_EQ(app->mCursorType, 1);
}

} // namespace
