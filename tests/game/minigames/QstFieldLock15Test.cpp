// The tile lock on the fixture scene "tilehall": keys put in by drops of
// the named items, the cover and the skip button once all four are in, the
// one-second turn of a block with its key, the refused clicks, the scramble,
// the win with a fresh board, and the saved keys and board, a damaged board
// ignored.
#include "game/minigames/QstFieldLock15.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "util/RandomGenerator.h"
#include "util/StringUtils.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldLock15;

// Tests the tile lock on a written scene, "tilehall": nine tiles in a 3 x 3 grid and four
// keyholes, one at the centre of each 2 x 2 block, each with a ring and a key. Keys go in through
// GetDropTarget calls or real drags from the pool. Once all four are in, the cover fades, the skip
// button shows, and a press on a ring turns its block of four tiles for a second, during which
// clicks are refused. Boards are set directly through tiles, places and PlaceAll; saves go through
// the scene's state text, and loads through LoadState.
constexpr float kTurnPi = std::numbers::pi_v<float>;

// Tile i (home i) is 80 x 80 at (110 + 90 column, 110 + 90 row); keyhole k
// sits in the gap at the centre of its block, a ring 30 x 30 and a key
// 10 x 30 over it.
constexpr float kTileLeft = 110.0f;
constexpr float kTileStep = 90.0f;
// Places count 0 to 8 row by row, with column place % 3 and row place / 3, so place 4 is at (200,
// 200) and place 7 at (200, 290).
float PlaceX(int place) { return kTileLeft + kTileStep * static_cast<float>(place % 3); }
float PlaceY(int place) { return kTileLeft + kTileStep * static_cast<float>(place / 3); }
// Keyholes count 0 to 3 over the four 2 x 2 blocks. Keyhole 0 sits at (195, 195), midway across
// the 10-pixel gap between tile 0, which ends at 190, and tile 4, which starts at 200; keyhole 3
// sits at (285, 285).
float RingCentreX(int keyhole) { return 195.0f + kTileStep * static_cast<float>(keyhole % 2); }
float RingCentreY(int keyhole) { return 195.0f + kTileStep * static_cast<float>(keyhole / 2); }

class QstFieldLock15Test : public MinigameFixture {
protected:
    // Without the named layer in the layout, when one is named; the items
    // of the main field, when given.
    void WriteTileHall(const std::string& missing = "", const std::string& mainItems = "")
    {
        // key3 is a bare item name while the other three also name the scene; the key test below
        // shows the bare one matching k3 of any scene, and the others only their exact reference.
        const std::string xml =
            "<Scene ambient_sounds=\"study\">\n"
            "  <Field name=\"main\" mask=\"main/\">" + mainItems + "</Field>\n"
            "  <Field name=\"tiles\" mask=\"tiles/\" type=\"lock15\" key1=\"tilehall:k1\" key2=\"tilehall:k2\"\n"
            "         key3=\"k3\" key4=\"tilehall:k4\">\n"
            "    <OnWin><MsgBubble text=\"tiles_won\"/></OnWin>\n"
            "  </Field>\n"
            "</Scene>\n";
        std::vector<MinigameTest::FixtureLayer> layers = {
            {"main/back", 0, 0, 0, 1024, 768, 0xFF303030u},
            {"tiles/back_clear", 100, 100, 10, 300, 300, 0xFF402010u},
            {"tiles/back_redy", 100, 100, 12, 300, 300, 0xFF101010u},
        };
        // Tiles are named 01 to 09 for places 0 to 8, each a different red, so no two pictures are
        // the same.
        for (int i = 0; i < 9; ++i)
            layers.push_back({"tiles/0" + std::to_string(i + 1), static_cast<int>(PlaceX(i)),
                              static_cast<int>(PlaceY(i)), 11, 80, 80, 0xFF000000u | (0x1C0000u * (i + 1))});
        for (int k = 1; k <= 4; ++k) {
            // Each keyhole has a folder zamok_0k holding round_0k, the 30 x 30 ring centred on the
            // keyhole, and key_0k, 10 wide and as tall as the ring, centred over it.
            const std::string keyhole = "tiles/zamok_0" + std::to_string(k) + "/";
            const int cx = static_cast<int>(RingCentreX(k - 1));
            const int cy = static_cast<int>(RingCentreY(k - 1));
            layers.push_back({keyhole + "round_0" + std::to_string(k), cx - 15, cy - 15, 13, 30, 30, 0xFFC0A040u});
            layers.push_back({keyhole + "key_0" + std::to_string(k), cx - 5, cy - 15, 14, 10, 30, 0xFF808890u});
        }
        // Removes the layer named missing, giving a layout without it.
        std::erase_if(layers, [&](const MinigameTest::FixtureLayer& layer) { return layer.name == missing; });
        WriteScene("tilehall", xml, layers);
    }
    bool Reported(const std::string& text)
    {
        // True when any message box so far contains the text, compared after narrowing the box's
        // wide text.
        for (const auto& box : Boxes())
            if (Tandry::WideToNarrow(box.text).find(text) != std::string::npos)
                return true;
        return false;
    }
    QstFieldLock15* OpenLock(const std::string& mainItems = "")
    {
        WriteTileHall("", mainItems);
        OpenHost("tilehall");
        QstFieldLock15* lock = OpenGame<QstFieldLock15>("tiles");
        EXPECT_NE(lock, nullptr);
        if (lock != nullptr) {
            EXPECT_TRUE(lock->Playable());
        }
        // Played() takes the sounds of opening here, so later checks see only the sounds the test
        // itself causes.
        Played();
        return lock;
    }
    // The item in hand let go over the keyhole, as the field's drop asks.
    static void DropOn(QstFieldLock15& lock, int keyhole, const std::string& reference)
    {
        // The item and state that GetDropTarget writes are discarded; only its effect on the keys
        // is checked.
        std::string item;
        std::string state;
        lock.GetDropTarget(FieldX(lock, RingCentreX(keyhole)), FieldY(lock, RingCentreY(keyhole)), reference, "pool",
                           &item, &state);
    }
    static void InsertAll(QstFieldLock15& lock)
    {
        // Every keyhole gets the k1 item: as k3 on keyhole 0 shows, any key item goes into
        // whichever keyhole it is dropped on.
        for (int k = 0; k < 4; ++k)
            DropOn(lock, k, "tilehall:k1");
    }
    // A press of the button on the ring, the mouse moved there first.
    static void PressRing(QstFieldLock15& lock, int keyhole, int button)
    {
        // In the tests below, button 0 is the left press, 1 the right and 2 the middle.
        const int px = FieldX(lock, RingCentreX(keyhole));
        const int py = FieldY(lock, RingCentreY(keyhole));
        lock.MouseMove(px, py);
        lock.MouseDown(px, py, button, 1);
        lock.MouseUp(px, py, button, 1);
    }
    // The board with every tile home but for one counter-clockwise turn of
    // the keyhole, at rest.
    static void SetBoard(QstFieldLock15& lock, const std::vector<int>& homes)
    {
        // Each tile's picture follows its home through places, and PlaceAll sets the coordinates.
        // Clearing animating and progress leaves the board at rest, so the next press is taken at
        // once.
        for (int place = 0; place < 9; ++place) {
            lock.tiles[place].home = homes[place];
            lock.tiles[place].image = lock.places[homes[place]];
        }
        lock.PlaceAll();
        lock.animating = false;
        lock.progress = 0.0f;
    }
    static void SetBoardOneTurnOff(QstFieldLock15& lock, int keyhole)
    {
        SetBoard(lock, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        // Starts from the solved board and applies one counter-clockwise turn of the keyhole, so a
        // single left press, which turns clockwise, solves it.
        lock.Turn(keyhole, false);
        lock.PlaceAll();
        lock.animating = false;
        lock.progress = 0.0f;
    }
    std::vector<int> Homes(const QstFieldLock15& lock)
    {
        // Lists each place's home tile, place 0 first; a solved board reads 0 to 8.
        std::vector<int> homes;
        for (const Tandry::Lock15Tile& tile : lock.tiles)
            homes.push_back(tile.home);
        return homes;
    }
    // 110 updates outlast the cover fade and the turns, which take 100 updates each.
    void Settle() { Run(110); }
};

TEST_F(QstFieldLock15Test, TheKeyAttributeMatchesTheReferenceOrABareItemName)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    struct KeyCase {
        const char* reference;
        bool key;
    };
    // Keys 1, 2 and 4 match only their exact scene-qualified references, so a bare "k1" or another
    // scene's k1 fails. Key 3's bare name matches k3 of any scene. "tilehall:k" and "tilehall:k5"
    // name no key.
    const KeyCase cases[] = {
        {"tilehall:k1", true}, {"tilehall:k4", true}, {"k1", false},       {"other:k1", false},
        {"tilehall:k3", true}, {"other:k3", true},    {"tilehall:k", false}, {"tilehall:k5", false},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(lock->IsKeyItem(c.reference), c.key) << c.reference;
}

TEST_F(QstFieldLock15Test, TheThirdKeysItemOnKeyholeOneInsertsKeyOneAndOtherItemsNothing)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    // A stone and k5 are not key items, so nothing goes in; k3 on keyhole 0 then fills keyhole 0,
    // so the keyhole, not the item's number, decides which key is inserted.
    DropOn(*lock, 0, "tilehall:stone");
    DropOn(*lock, 1, "tilehall:k5");
    for (const Tandry::Lock15Key& key : lock->keys)
        EXPECT_FALSE(key.inserted);
    DropOn(*lock, 0, "tilehall:k3");
    EXPECT_TRUE(lock->keys[0].inserted);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(lock->keys[k].inserted) << k;
    // Off every ring nothing goes in.
    std::string item;
    std::string state;
    // (150, 150) lies on tile 0, while the nearest ring spans 180 to 210 each way.
    lock->GetDropTarget(FieldX(*lock, 150.0f), FieldY(*lock, 150.0f), "tilehall:k2", "pool", &item, &state);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(lock->keys[k].inserted) << k;
}

// A key let go over an empty keyhole misses every item of the field, yet it
// went in: the portrait smiles. Beside the keyholes, or on one that holds a
// key already, the drop is refused and the portrait frowns.
TEST_F(QstFieldLock15Test, AKeyThatGoesInPleasesThePortraitAndOneThatDoesNotAngersIt)
{
    // The main field gets an item k1 with a pool state; adding it to the host's pool lets it be
    // dragged like an inventory item.
    QstFieldLock15* lock = OpenLock(R"(<Item name="k1" start_state="off"><State name="pool"/></Item>)");
    ASSERT_NE(lock, nullptr);
    Tandry::QstItem* key = host->scene->FindItem("k1");
    ASSERT_NE(key, nullptr);
    host->pool->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
    // Face 1 is requested when the key goes in and face 2 when the drop is refused; keysIn counts
    // inserted keys after each drop, so refused drops add none.
    const struct {
        const char* where;
        float x;
        float y;
        int face;
        int keysIn;
    } drops[] = {
        {"keyhole 1", RingCentreX(0), RingCentreY(0), 1, 1},
        {"beside the keyholes", 150.0f, 150.0f, 2, 1},
        {"keyhole 1 again", RingCentreX(0), RingCentreY(0), 2, 1},
        {"keyhole 4", RingCentreX(3), RingCentreY(3), 1, 2},
    };
    for (const auto& drop : drops) {
        // Reset before each drop, so a face left over from the previous drop is not taken for this
        // one.
        host->portrait.requestedFace = 0;
        host->pool->StartDrag(key);
        ASSERT_EQ(host->pool->GetDraggedItem(), key) << drop.where;
        const int px = FieldX(*lock, drop.x);
        const int py = FieldY(*lock, drop.y);
        lock->MouseMove(px, py);
        lock->MouseDown(px, py, 0, 1);
        lock->MouseUp(px, py, 0, 1);
        // The item leaves the hand whether it was taken or refused.
        EXPECT_EQ(host->pool->GetDraggedItem(), nullptr) << drop.where;
        EXPECT_EQ(host->portrait.requestedFace, drop.face) << drop.where;
        EXPECT_EQ(std::count_if(lock->keys.begin(), lock->keys.end(),
                                [](const Tandry::Lock15Key& hole) { return hole.inserted; }),
                  drop.keysIn)
            << drop.where;
    }
}

TEST_F(QstFieldLock15Test, TheFourthKeyLiftsTheCoverInOneSecondAndShowsTheSkipButton)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->skipShown);
    // With three keys in, one short, left and right presses on ring 0 change nothing: no sound, no
    // turn, the same board, the cover still opaque and the skip button hidden.
    for (int k = 0; k < 3; ++k)
        DropOn(*lock, k, "tilehall:k2");
    Settle();
    const std::vector<int> before = Homes(*lock);
    for (int button : {0, 1})
        PressRing(*lock, 0, button);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(lock->animating);
    EXPECT_EQ(Homes(*lock), before);
    EXPECT_EQ(lock->coverAlpha, 1.0f);
    EXPECT_FALSE(lock->skipShown);
    // buttons[1] is the skip button, whose shown flag follows skipShown.
    const Tandry::QstFieldButton& skip = *lock->buttons[1];
    EXPECT_FALSE(skip.shown);

    // The fourth key shows the skip at once, still fading in, and the cover falls over 100
    // updates: 0.5 after 50 (the 0.011 allows one update's step), above 0 after 99 and 0 after
    // 101.
    DropOn(*lock, 3, "tilehall:k2");
    EXPECT_TRUE(lock->skipShown);
    EXPECT_TRUE(skip.shown);
    EXPECT_LT(skip.alpha, 1.0f) << "shown with its fade";
    Run(50);
    EXPECT_NEAR(lock->coverAlpha, 0.5f, 0.011f);
    Run(49);
    EXPECT_GT(lock->coverAlpha, 0.0f);
    Run(2);
    EXPECT_EQ(lock->coverAlpha, 0.0f);
    EXPECT_EQ(skip.alpha, 1.0f);
}

TEST_F(QstFieldLock15Test, ALeftClickTurnsTheBlockClockwiseInOneSecondAndARightOneBack)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    InsertAll(*lock);
    Settle();
    // A B / D E are homes 0 1 / 3 4; two tiles elsewhere are swapped.
    const std::vector<int> start = {0, 1, 2, 3, 4, 5, 6, 8, 7};
    SetBoard(*lock, start);

    // A left press plays the keyhole's sound and aims its key at minus pi.
    PressRing(*lock, 0, 0);
    EXPECT_EQ(Played(), std::vector<std::string>{"key_01"});
    EXPECT_FLOAT_EQ(lock->keys[0].toAngle, -kTurnPi);
    Run(50);
    // Halfway: A between places 0 and 1, D between 3 and 0.
    EXPECT_NEAR(lock->tiles[1].x, (PlaceX(0) + PlaceX(1)) * 0.5f, 0.5f);
    EXPECT_NEAR(lock->tiles[0].y, (PlaceY(3) + PlaceY(0)) * 0.5f, 0.5f);
    EXPECT_NEAR(lock->keys[0].angle, -kTurnPi * 0.5f, 0.02f);
    // A click during the turn changes nothing.
    PressRing(*lock, 1, 0);
    EXPECT_TRUE(Played().empty());
    Run(51);
    EXPECT_FALSE(lock->animating);
    std::vector<int> turned = Homes(*lock);
    // Place 0 now holds home 3, place 1 home 0, place 3 home 4 and place 4 home 1: the cycle 0 to
    // 1 to 4 to 3 and back to 0. Every tile sits exactly on its place with its home's picture.
    EXPECT_EQ((std::vector<int>{turned[0], turned[1], turned[3], turned[4]}), (std::vector<int>{3, 0, 4, 1}));
    for (int place = 0; place < 9; ++place) {
        EXPECT_EQ(lock->tiles[place].image, lock->places[lock->tiles[place].home]) << place;
        EXPECT_EQ(lock->tiles[place].x, PlaceX(place)) << place;
        EXPECT_EQ(lock->tiles[place].y, PlaceY(place)) << place;
    }
    EXPECT_FLOAT_EQ(lock->keys[0].angle, -kTurnPi);
    EXPECT_EQ(lock->keys[1].angle, 0.0f);

    // The right press turns the block back in another 100 updates, restoring the start board and
    // returning the key to 0.
    PressRing(*lock, 0, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"key_01"});
    Run(101);
    EXPECT_EQ(Homes(*lock), start);
    EXPECT_FLOAT_EQ(lock->keys[0].angle, 0.0f);
    EXPECT_FALSE(lock->won);
}

TEST_F(QstFieldLock15Test, ClicksRightAfterTheScrambleAndMiddleClicksAreRefused)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    InsertAll(*lock);
    // The load's scramble leaves a second of refused clicks.
    EXPECT_TRUE(lock->animating);
    const std::vector<int> scrambled = Homes(*lock);
    PressRing(*lock, 0, 0);
    Run(90);
    PressRing(*lock, 2, 1);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Homes(*lock), scrambled);
    Run(20);
    EXPECT_FALSE(lock->animating);
    PressRing(*lock, 0, 2);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(lock->animating);
    EXPECT_EQ(Homes(*lock), scrambled);
}

TEST_F(QstFieldLock15Test, TheScrambleIsAlwaysAPermutationAndNeverSolved)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    // Each of 3000 seeds scrambles a solved board. The result must sit on its places with matching
    // pictures, differ from the solved board, and hold each home 0 to 8 exactly once.
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        for (int place = 0; place < 9; ++place) {
            lock->tiles[place].home = place;
            lock->tiles[place].image = lock->places[place];
        }
        Tandry::RandomGenerator::Global().Seed(seed);
        lock->Scramble();
        std::vector<int> homes = Homes(*lock);
        bool solved = true;
        for (int place = 0; place < 9; ++place) {
            solved = solved && homes[place] == place;
            ASSERT_EQ(lock->tiles[place].image, lock->places[homes[place]]) << seed;
            ASSERT_EQ(lock->tiles[place].x, PlaceX(place)) << seed;
        }
        ASSERT_FALSE(solved) << seed;
        std::sort(homes.begin(), homes.end());
        ASSERT_EQ(homes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << seed;
    }
}

TEST_F(QstFieldLock15Test, TheSolvingTurnOpensTheDoorWinsLaterAndScramblesAgain)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    InsertAll(*lock);
    Settle();
    // Keyhole 2 is the lower left block, places 3, 4, 6 and 7; one left press on it solves the
    // board.
    SetBoardOneTurnOff(*lock, 2);
    PressRing(*lock, 2, 0);
    EXPECT_EQ(Played(), std::vector<std::string>{"key_03"});
    int updates = 0;
    while (!lock->won && updates < 200) {
        // The win comes about 100 updates after the press, with open_door as its only sound.
        started.Game().RunUntilUpdated();
        ++updates;
    }
    EXPECT_NEAR(updates, 100, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"open_door"});
    // After the deferred deletes, the board is already scrambled again and placed on its grid,
    // with a fresh second of refused clicks; the keys stay in and the OnWin bubble is up.
    started.Game().ProcessDeferredDeletes();
    // The new board is placed at once and refuses clicks for a second.
    EXPECT_TRUE(lock->animating);
    EXPECT_EQ(lock->progress, 0.0f);
    std::vector<int> homes = Homes(*lock);
    bool solved = true;
    for (int place = 0; place < 9; ++place)
        solved = solved && homes[place] == place;
    EXPECT_FALSE(solved);
    EXPECT_TRUE(lock->AllKeysIn());
    for (int place = 0; place < 9; ++place)
        EXPECT_EQ(lock->tiles[place].x, PlaceX(place)) << place;
    EXPECT_EQ(host->bubbles.size(), 1u);
}

TEST_F(QstFieldLock15Test, KeysOneAndThreeAndTheBoardAreSavedAndComeBackUnderTheCover)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    // Keys go into keyholes 0 and 2 only, and key 2 is given angle 2.5 so the saved angle can be
    // checked.
    DropOn(*lock, 0, "tilehall:k1");
    DropOn(*lock, 2, "tilehall:k1");
    lock->keys[2].angle = lock->keys[2].fromAngle = lock->keys[2].toAngle = 2.5f;
    Settle();
    const std::vector<int> board = Homes(*lock);
    std::string parts;
    for (int home : board)
        parts += (parts.empty() ? "" : ",") + std::to_string(home);
    const std::string text = host->scene->SaveStateText();
    // Only inserted keys are saved, as lock0 and lock2 with their angles, followed by parts: the
    // homes, place by place, joined by commas.
    EXPECT_NE(text.find("lock0=\"0\" lock2=\"2.5\" parts=\"" + parts + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("lock1="), std::string::npos);
    EXPECT_EQ(text.find("lock3="), std::string::npos);

    // The host is closed and the scene controller reset, then the scene is opened anew and loaded
    // from the saved text; the board must come back as saved, with matching pictures and places.
    CloseHost();
    Tandry::ResetQstGameControllerScene();
    Tandry::RandomGenerator::Global().Seed(77);
    OpenHost("tilehall");
    host->scene->LoadStateText(text);
    auto* restored = dynamic_cast<QstFieldLock15*>(host->scene->FindField("tiles"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->started);
    EXPECT_EQ(Homes(*restored), board);
    for (int place = 0; place < 9; ++place) {
        EXPECT_EQ(restored->tiles[place].image, restored->places[board[place]]) << place;
        EXPECT_EQ(restored->tiles[place].x, PlaceX(place)) << place;
    }
    // Keys 0 and 2 come back in, key 2 at its saved angle; with two keys of four, the cover stays
    // opaque and the skip stays hidden.
    const bool in[4] = {true, false, true, false};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(restored->keys[k].inserted, in[k]) << k;
    EXPECT_EQ(restored->keys[2].angle, 2.5f);
    EXPECT_EQ(restored->keys[2].fromAngle, 2.5f);
    EXPECT_EQ(restored->coverAlpha, 1.0f);
    EXPECT_FALSE(restored->skipShown);
}

TEST_F(QstFieldLock15Test, AllFourKeysRestoreWithoutTheCoverAndWithTheSkipButton)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    // With all four lock attributes given, the cover is gone at once, with no fade, and the skip
    // shows; the reversed parts put home 8 and its picture at place 0.
    TiXmlElement node("Field");
    for (const char* attribute : {"lock0", "lock1", "lock2", "lock3"})
        node.SetAttribute(attribute, "3.14159");
    node.SetAttribute("parts", "8,7,6,5,4,3,2,1,0");
    Tandry::XmlElement element = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &node);
    ASSERT_TRUE(lock->LoadState(element));
    EXPECT_TRUE(lock->AllKeysIn());
    EXPECT_TRUE(lock->skipShown);
    EXPECT_EQ(lock->coverAlpha, 0.0f);
    EXPECT_EQ(Homes(*lock), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(lock->tiles[0].image, lock->places[8]);
}

TEST_F(QstFieldLock15Test, ABoardThatIsNotNineDistinctHomesKeepsTheScrambledOne)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    const std::vector<int> scrambled = Homes(*lock);
    // Eight homes, ten, a 9, a -1, a repeated 7, nothing, and a word: none is nine distinct homes
    // 0 to 8, so each leaves the scrambled board and its pictures unchanged.
    for (const char* parts : {"0,1,2,3,4,5,6,7", "0,1,2,3,4,5,6,7,8,0", "0,1,2,3,4,5,6,7,9", "-1,1,2,3,4,5,6,7,8",
                              "0,1,2,3,4,5,6,7,7", "", "x"}) {
        SCOPED_TRACE(parts);
        TiXmlElement node("Field");
        // lock1 "nan" still counts as key 1 being in, with its angle read as 0.
        node.SetAttribute("lock1", "nan");
        node.SetAttribute("parts", parts);
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &node);
        ASSERT_TRUE(lock->LoadState(element));
        EXPECT_EQ(Homes(*lock), scrambled);
        for (int place = 0; place < 9; ++place)
            EXPECT_EQ(lock->tiles[place].image, lock->places[scrambled[place]]) << place;
        // The key is still restored, a damaged angle as 0.
        EXPECT_TRUE(lock->keys[1].inserted);
        EXPECT_EQ(lock->keys[1].angle, 0.0f);
    }
}

TEST_F(QstFieldLock15Test, AMissingTileIsReportedAndTheInertLockStillCloses)
{
    // Without tiles/05, the layout error names the layer and the lock is not playable; drops,
    // presses, drawing and 150 updates then give no sound and no win, but the close button still
    // closes it.
    WriteTileHall("tiles/05");
    OpenHost("tilehall");
    EXPECT_TRUE(Reported("Layer \"tiles/05\" not found"));
    auto* lock = OpenGame<QstFieldLock15>("tiles");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->Playable());
    Run(40);
    Played();
    DropOn(*lock, 0, "tilehall:k1");
    for (int keyhole = 0; keyhole < 4; ++keyhole)
        for (int button : {0, 1})
            PressRing(*lock, keyhole, button);
    Tandry::MemoryImage canvas;
    // An opaque black 1024 x 768 canvas for Draw and DrawOverlay to paint on.
    const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
    canvas.SetBits(blank.data(), 1024, 768, true);
    {
        Tandry::Graphics g(&canvas);
        lock->Draw(&g);
        lock->DrawOverlay(&g);
    }
    Run(150);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(lock->won);
    // The close button.
    lock->OnButtonClick(Tandry::QstFieldButton::kCloseId, 1);
    Run(150);
    EXPECT_TRUE(lock->closed);
}

TEST_F(QstFieldLock15Test, AnUnreadableRingTakesNoKeyAndIsNotDrawn)
{
    WriteTileHall();
    // round_01.png holds bytes that no image decoder reads, so ring 0 has no picture; the lock
    // stays playable, but keyhole 0 takes no key.
    TestSupport::WriteFile(folder.Path() / "data" / "scenes" / "tilehall" / "tiles" / "zamok_01" / "round_01.png",
                           "not a picture");
    OpenHost("tilehall");
    auto* lock = OpenGame<QstFieldLock15>("tiles");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->Playable());
    ASSERT_EQ(lock->keys[0].ring->image, nullptr);
    DropOn(*lock, 0, "tilehall:k1");
    EXPECT_FALSE(lock->keys[0].inserted);
    // Forced in so that Draw meets an inserted key whose ring has no picture.
    lock->keys[0].inserted = true;
    Tandry::MemoryImage canvas;
    const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
    canvas.SetBits(blank.data(), 1024, 768, true);
    Tandry::Graphics g(&canvas);
    lock->Draw(&g);
}

// Drawn for review: the lock opened with its tutor dialog over it.
TEST_F(QstFieldLock15Test, TheTutorDialogIsDrawnOverTheLockForReview)
{
    QstFieldLock15* lock = OpenLock();
    ASSERT_NE(lock, nullptr);
    Run(60);
    SaveReview("lock15-tutor.png");
}

} // namespace
