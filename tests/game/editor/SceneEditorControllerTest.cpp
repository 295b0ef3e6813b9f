// The editor's level controller on the sample's scenes: scenes loaded once
// by name and made current, released to and taken back from other
// controllers, cleared without saving, so the player's own saved scene is
// never overwritten by an editor copy, whichever controller clears first.
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "tests/game/editor/ClearCallOwners.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
namespace scene_editor_controller {

using Tandry::QstGameControllerSceneEditor;
using Tandry::QstSceneEditor;

// Gives the tests short access to the editor's level controller, the shared common controller and
// the name of an item's current state.
class SceneEditorControllerTest : public ShellTest::SampleSceneFixture {
protected:
    static QstGameControllerSceneEditor& Editor() { return *Tandry::GetQstGameControllerSceneEditor(); }
    static Tandry::GameControllerCommon& Common() { return Tandry::GetGameControllerCommon(); }
    // FindItem's result is dereferenced unchecked, so the item must exist in the scene. A missing
    // name crashes the test instead of failing it.
    static std::string StateOf(Tandry::QstScene* scene, const std::string& item)
    {
        return scene->FindItem(item)->currentState->name;
    }
};

TEST_F(SceneEditorControllerTest, GetCurrentLevelLoadsOnceAndTakesTheSceneBack)
{
    Editor().SetCurrentName("lamphouse");
    QstSceneEditor* lamphouse = Editor().GetCurrentLevel();
    ASSERT_NE(lamphouse, nullptr);
    ASSERT_NE(lamphouse->FindItem("door"), nullptr) << "loaded from the scene file";
    // The second call returns the same pointer and Levels still holds one entry, so the scene was
    // not loaded again.
    EXPECT_EQ(Editor().GetCurrentLevel(), lamphouse);
    EXPECT_EQ(Editor().Levels().size(), 1u);
    EXPECT_EQ(Common().GetCurrentLevel(), lamphouse);
    // A mark that a second load would lose.
    ASSERT_TRUE(lamphouse->FindItem("door")->SetState("open", true));

    // The game's scene controller makes its own scene current.
    Controller().SetCurrentName("millrace");
    // When the game's scene controller makes its own scene current, Common's current level moves
    // to it and the editor's CurrentOrNull drops to null.
    Tandry::QstScene* game = Controller().GetCurrent();
    EXPECT_EQ(Common().GetCurrentLevel(), game);
    EXPECT_EQ(Editor().CurrentOrNull(), nullptr);

    // GetCurrentLevel takes the scene back. It is the same pointer, the door is still "open" so it
    // was not reloaded, and the scene controller's current becomes null in turn.
    EXPECT_EQ(Editor().GetCurrentLevel(), lamphouse);
    EXPECT_EQ(StateOf(lamphouse, "door"), "open");
    EXPECT_EQ(Editor().Levels().size(), 1u);
    EXPECT_EQ(Common().GetCurrentLevel(), lamphouse);
    EXPECT_EQ(Controller().CurrentOrNull(), nullptr);

    // Another name: the old scene is released and stays.
    Editor().SetCurrentName("millrace");
    // A new name loads a second editor copy, distinct from the game's millrace. Lamphouse stays in
    // Levels under its name with its door still open.
    QstSceneEditor* millrace = Editor().GetCurrentLevel();
    ASSERT_NE(millrace, nullptr);
    EXPECT_NE(millrace, lamphouse);
    // The cast gives both sides the same pointer type for the comparison with the game's scene.
    EXPECT_NE(static_cast<Tandry::QstScene*>(millrace), game) << "an editor copy, not the game's scene";
    EXPECT_EQ(Common().GetCurrentLevel(), millrace);
    EXPECT_EQ(Editor().Levels().size(), 2u);
    EXPECT_EQ(Editor().Levels().at("lamphouse").get(), lamphouse);
    EXPECT_EQ(StateOf(lamphouse, "door"), "open");
}

TEST_F(SceneEditorControllerTest, ClearAllDeletesWithoutSavingAndTheNextUseLoadsAnew)
{
    // With nothing held, nothing changes.
    Editor().ClearAll();
    EXPECT_TRUE(Editor().Levels().empty());
    EXPECT_TRUE(Editor().pools.empty());

    Editor().SetCurrentName("lamphouse");
    QstSceneEditor* scene = Editor().GetCurrentLevel();
    ASSERT_TRUE(scene->FindItem("door")->SetState("open", true));
    // A pool filed under the scene's name, so the reset below can be seen to empty pools as well
    // as scenes.
    Editor().pools["lamphouse"] = new Tandry::QstPoolData();
    Editor().StoreAll();
    // After StoreAll the profile still has no "Scenes"/"lamphouse" key.
    EXPECT_FALSE(Tandry::GetProfileManager().HasKey("Scenes", "lamphouse")) << "StoreAll saves nothing";

    // ResetLevels releases the editor's scene and clears it, scenes and pools.
    Common().ResetLevels();
    EXPECT_TRUE(Editor().Levels().empty());
    EXPECT_TRUE(Editor().pools.empty());
    EXPECT_EQ(Editor().CurrentOrNull(), nullptr);
    EXPECT_EQ(Common().GetCurrentLevel(), nullptr);
    EXPECT_FALSE(Tandry::GetProfileManager().HasKey("Scenes", "lamphouse"));
    // The current name survives the reset. The next GetCurrentLevel therefore loads that scene
    // afresh, with the door back at "shut".
    EXPECT_EQ(Editor().GetCurrentName(), "lamphouse");

    QstSceneEditor* again = Editor().GetCurrentLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(StateOf(again, "door"), "shut") << "loaded anew from the scene file";
    EXPECT_EQ(Editor().Levels().size(), 1u);

    // A clear while the editor still holds its current scene releases it first.
    Editor().ClearAll();
    // ClearAll on a held scene also drops Common's current level to null.
    EXPECT_EQ(Common().GetCurrentLevel(), nullptr);
    EXPECT_TRUE(Editor().Levels().empty());
}

TEST_F(SceneEditorControllerTest, TheEditorNeverWritesOverThePlayersSavedScene)
{
    // The check runs twice, once with each registration order, so it holds whichever controller is
    // listed first among Common's clear-call owners.
    for (const bool editorFirst : {false, true}) {
        SCOPED_TRACE(editorFirst ? "editor registered first" : "scene controller registered first");
        // Both controllers are reset so the calls below set the order anew. With editorFirst, the
        // extra Editor() call registers the editor before Controller() does.
        Tandry::ResetQstGameControllerScene();
        Tandry::ResetQstGameControllerSceneEditor();
        if (editorFirst)
            Editor();
        Controller();
        Editor();
        // The owners' positions in Common's list confirm that the intended order took effect.
        const std::vector<const void*> owners = EditorTest::ClearCallOwners::Of(Common());
        const auto scenePlace = std::find(owners.begin(), owners.end(), Tandry::FindQstGameControllerScene());
        const auto editorPlace = std::find(owners.begin(), owners.end(), Tandry::gSceneEditorController);
        ASSERT_NE(scenePlace, owners.end());
        ASSERT_NE(editorPlace, owners.end());
        ASSERT_EQ(editorPlace < scenePlace, editorFirst);

        // The player's lamphouse: the key taken into the pool, the door open.
        Tandry::QstScene* game = Scene("lamphouse");
        ASSERT_TRUE(game->FindItem("latch")->SetState("pulled", true));
        ASSERT_TRUE(game->FindItem("key")->SetState("pool", true));
        ASSERT_TRUE(game->FindItem("door")->SetState("open", true));
        // Snapshot of the player's scene. Only the player's scene has the key in the pool and the
        // door open.
        const std::string played = game->SaveStateText();
        ASSERT_FALSE(played.empty());

        // An editor copy, changed otherwise.
        Editor().SetCurrentName("lamphouse");
        QstSceneEditor* copy = Editor().GetCurrentLevel();
        ASSERT_TRUE(copy->FindItem("latch")->SetState("pulled", true));
        // The copy differs from the player's scene, so if the copy were saved, the profile would
        // no longer equal played.
        ASSERT_NE(copy->SaveStateText(), played);

        Common().ResetLevels();
        EXPECT_EQ(Profile("Scenes", "lamphouse"), played);
        EXPECT_TRUE(Editor().Levels().empty());
        // The profile file on disk holds the same.
        ASSERT_TRUE(Tandry::GetProfileManager().LoadCurrentProfile());
        EXPECT_EQ(Profile("Scenes", "lamphouse"), played);
    }
}

TEST_F(SceneEditorControllerTest, ASceneThatFailsToLoadIsKeptAndReported)
{
    // The number of reported message boxes before the failing load.
    const size_t before = Boxes().size();
    Editor().SetCurrentName("nosuchscene");
    // A scene that fails to load still yields an object, and it is kept under its name.
    QstSceneEditor* scene = Editor().GetCurrentLevel();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Editor().Levels().at("nosuchscene").get(), scene);
    const size_t reported = Boxes().size();
    EXPECT_GT(reported, before);
    // The second call finds the kept scene, so there is no second load and no second report.
    EXPECT_EQ(Editor().GetCurrentLevel(), scene) << "not loaded again";
    EXPECT_EQ(Boxes().size(), reported);
}

TEST_F(SceneEditorControllerTest, TheResetDestroysTheControllerAndItsRegistration)
{
    // The same pointer comes back on a repeat call and sits in gSceneEditorController, so there is
    // one controller.
    QstGameControllerSceneEditor* editor = Tandry::GetQstGameControllerSceneEditor();
    EXPECT_EQ(Tandry::gSceneEditorController, editor);
    EXPECT_EQ(Tandry::GetQstGameControllerSceneEditor(), editor) << "one controller";
    editor->SetCurrentName("lamphouse");
    ASSERT_NE(editor->GetCurrentLevel(), nullptr);
    std::vector<const void*> owners = EditorTest::ClearCallOwners::Of(Common());
    ASSERT_NE(std::find(owners.begin(), owners.end(), editor), owners.end());

    // After the reset, the global is null, the editor is gone from Common's clear-call owners and
    // its scene is no longer current.
    Tandry::ResetQstGameControllerSceneEditor();
    EXPECT_EQ(Tandry::gSceneEditorController, nullptr);
    owners = EditorTest::ClearCallOwners::Of(Common());
    // The pointer may no longer name a live object. It is only compared as an address, cast to the
    // element type of owners.
    EXPECT_EQ(std::find(owners.begin(), owners.end(), static_cast<const void*>(editor)), owners.end());
    EXPECT_EQ(Common().GetCurrentLevel(), nullptr) << "its scene no longer current";
    Common().ResetLevels();
}

} // namespace scene_editor_controller
} // namespace
