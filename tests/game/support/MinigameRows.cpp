/*
 * Builds the table that the road tests walk through, one row per mini-game, and checks whether a
 * row's win has shown. Each row sets out a standing profile and its bar, then a play script and an
 * optional skip script, then the states and bar the win leaves, the close-up it is played in and
 * the progress steps it adds. The scripts are stored as callables that take MinigameRoads and
 * ScriptedInput, so nothing runs until a test calls them. MinigameWinShown reads the live game
 * through the QuestRoad helpers and compares it with the row's won states.
 */
#include "tests/game/support/MinigameRows.h"

#include <algorithm>

namespace ShellTest {

namespace {

// The field opened through the main field's layer, its tutor dialog closed.
MinigameSteps OpenWithTutor(const char* layer, const char* field)
{
    // Captures the two pointers by value, so they must outlive the returned steps; the string
    // literals passed here do. The field is opened through its layer, and its tutor dialog is
    // closed before any later step.
    return [layer, field](MinigameRoads& roads, ScriptedInput& in) {
        roads.study.OpenField(in, layer, field);
        roads.study.CloseTutorDialog(in);
    };
}

} // namespace

const std::vector<MinigameRow>& MinigameRows()
{
    // Function-local static, so it is built on the first call and shared by every test after that.
    // Fields follow MinigameRow's order, and an empty skip ({}) marks a game without a skip
    // button.
    static const std::vector<MinigameRow> rows = {
        {"safe", "study", {}, {},
         [](MinigameRoads& r, ScriptedInput& in) { r.study.PlayTheSafe(in); }, {},
         {{"safe", "open"}, {"attic_key", "pool"}}, {"study:attic_key"}, "study", "safe", 1},
        {"buro", "study", {}, {},
         [](MinigameRoads& r, ScriptedInput& in) { r.study.PlayTheDesk(in); },
         [](MinigameRoads& r, ScriptedInput& in) {
             // The desk must be open with its tutor dialog gone before the skip button can be
             // pressed.
             OpenWithTutor("main/desk", "desk")(r, in);
             r.study.SkipField(in, "desk");
         },
         {{"desk", "open"}, {"card", "shown"}}, {}, "study", "desk", 0},
        {"door_lock", "study", {{"desk", "open"}, {"card", "shown"}, {"safe", "open"}, {"hatch", "searched"},
                                {"hairpin", "pool"}}, {"study:hairpin"},
         [](MinigameRoads& r, ScriptedInput& in) { r.study.PlayTheLock(in); },
         [](MinigameRoads& r, ScriptedInput& in) {
             // Using the hairpin on the door opens the lock and brings up a tutor dialog, which
             // has to be closed before the skip.
             r.study.UseHairpinOnDoor(in);
             r.study.CloseTutorDialog(in);
             r.study.SkipField(in, "lock");
         },
         {{"cellar_door", "open"}}, {}, "study", "lock", 1},
        {"lock15", "tower", {{"key1", "pool"}, {"key2", "pool"}, {"key3", "pool"}, {"key4", "pool"},
                             {"musicbox", "done"}, {"spyglass", "used"}},
         {"tower:key1", "tower:key2", "tower:key3", "tower:key4"},
         [](MinigameRoads& r, ScriptedInput& in) { r.tower.PlayTheTileLock(in); },
         [](MinigameRoads& r, ScriptedInput& in) {
             // The keys are dropped into the opened tile lock before the skip is pressed.
             r.tower.OpenTheTileLock(in);
             r.tower.DropTheKeys(in);
             r.study.SkipField(in, "tiles");
         },
         {{"tilelock", "open"}, {"trapdoor", "open"}}, {}, "tower", "tiles", 1},
        {"puzzle", "workshop", {}, {},
         [](MinigameRoads& r, ScriptedInput& in) { r.workshop.PlayTheJigsaw(in); },
         [](MinigameRoads& r, ScriptedInput& in) {
             OpenWithTutor("main/frame", "jig")(r, in);
             r.study.SkipField(in, "jig");
         },
         {{"frame", "done"}, {"burner", "ready"}}, {}, "workshop", "jig", 0},
        {"gorelka", "workshop", {{"frame", "done"}, {"burner", "ready"}}, {},
         [](MinigameRoads& r, ScriptedInput& in) { r.workshop.PlayTheBurner(in); }, {},
         {{"burner", "lit"}, {"door", "open"}}, {}, "workshop", "burner", 1},
        {"spy_glass", "tower", {{"key1", "pool"}, {"key2", "pool"}}, {"tower:key1", "tower:key2"},
         [](MinigameRoads& r, ScriptedInput& in) { r.tower.WaitOutTheLookout(in); }, {},
         {{"spyglass", "used"}, {"key4", "pool"}}, {"tower:key1", "tower:key2", "tower:key4"}, "lookout", "main",
         1},
        {"musicbox", "tower", {}, {},
         [](MinigameRoads& r, ScriptedInput& in) { r.tower.PlayTheMusicBox(in); },
         [](MinigameRoads& r, ScriptedInput& in) {
             r.tower.OpenTheMusicBox(in);
             r.study.SkipField(in, "mbox");
         },
         {{"musicbox", "done"}, {"key3", "pool"}}, {"tower:key3"}, "tower", "mbox", 0},
        // The rope's win group gives the sling only once ring 1 is threaded,
        // so the skip button is pressed after that.
        {"chain", "crypt", {}, {},
         [](MinigameRoads& r, ScriptedInput& in) { r.crypt.PlayTheWell(in); },
         [](MinigameRoads& r, ScriptedInput& in) {
             r.crypt.OpenTheWell(in);
             r.crypt.TakeTheChain(in);
             r.crypt.ThreadTheFirstRing(in);
             r.crypt.SkipField(in, "rope");
         },
         {{"well", "done"}, {"ring1", "chained"}, {"sling", "pool"}}, {"crypt:sling"}, "crypt", "rope", 0},
        {"mummy", "crypt", {{"well", "done"}, {"ring1", "chained"}, {"sling", "pool"}}, {"crypt:sling"},
         [](MinigameRoads& r, ScriptedInput& in) { r.crypt.PlayTheTomb(in); },
         [](MinigameRoads& r, ScriptedInput& in) {
             r.crypt.OpenTheTomb(in);
             r.crypt.SkipField(in, "tomb");
         },
         {{"tomb", "quiet"}}, {}, "crypt", "tomb", 1},
    };
    // The same vector is returned on every call, so callers must not rely on getting a fresh copy.
    return rows;
}

bool MinigameWinShown(const MinigameRow& row)
{
    // Any row counts as won while the movie mov_22 is the current board, whatever state the scene
    // was left in.
    if (RoadMovieNamed("mov_22") != nullptr)
        return true;
    // Otherwise the row's scene must be up with no board switch under way, and its main field must
    // be on top, so no close-up is still open.
    if (!SceneReady(row.scene) || !RoadTopFieldIs("main"))
        return false;
    // Every pair in won must match the item's current state, and an empty list passes. For the
    // safe row, safe must read "open" and attic_key must read "pool". barAfter and progressSteps
    // are not checked here.
    return std::all_of(row.won.begin(), row.won.end(),
                       [](const auto& won) { return RoadStateOf(won.first) == won.second; });
}

} // namespace ShellTest
