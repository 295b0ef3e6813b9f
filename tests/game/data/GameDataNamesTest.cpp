// Every file, section, key, resource id, layout entry and effect name that
// the shell reads is in the built data, read from the packs alone as the
// packed game reads it. One table: an issue that adds a screen, a sound or a
// text adds its rows here.
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include "graphics/display/DDImage.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/IniFile.h"
#include "resources/ini/LangTable.h"
#include "resources/pak/PakFile.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <memory>

namespace {

using namespace GameDataTest;

// Each kind selects one branch of the switch in EveryNameTheShellReadsIsInThePacks, and that
// branch decides which of the row's three strings it reads. Strings a branch ignores are left null
// in the table. kAbsentRows uses the same enum, but only with Ini rows, and there the check is
// inverted.
enum class Kind {
    // The branch passes a straight to Opens, so the check only proves that the pack hands out a
    // handle for the name. Nothing is read or parsed, so a zero-length file passes as well.
    File,    // a: the file
    // IniHasKey lowers both section and key before it matches them. A null key, as in the
    // "Clusters" row, asks only that the section exist.
    Ini,     // a: the ini file, b: its section, c: the key
    // The lookup goes to the language table filled at start-up, not to a file. Both strings are
    // widened first, and the key must exist and hold a non-empty value.
    Lang,    // b: the section of the language table, c: the key
    // SoundPlays needs at least one name in the key's comma list and opens each name as
    // "data\sound\<name>.wav" with spaces trimmed. It stops at the first name that fails to open.
    Sound,   // c: a name of [sounds] in "res\\sounds.ini", whose files all open
    // The lookup asks the ResourceManager that LoadResources filled. A null font for the id fails
    // the row.
    Font,    // c: a font id of the manifest
    // The id goes through GetImageThrow, and the image the result holds must be non-null.
    Image,   // c: a picture id of the manifest
    // Two things must hold: the entry is a key of [layers] in the folder's layers.ini, and a
    // picture of positive size loads from the folder joined to the lowered entry.
    Entry,   // a: the layout folder, c: an entry of its "layers.ini" with a picture
    // The branch opens "data\particles\" plus c, with no extension added, and requires exactly 128
    // bytes. A name that does not open ends the whole test.
    Effect,  // c: the particle effect
};

// One row of a table. Its three strings are raw pointers to literals, so the tables need no
// allocation and stay valid for the whole run.
struct Row {
    // The tag the switch dispatches on; it alone decides how a, b and c are read.
    Kind kind;
    // File, Ini and Entry rows use it. For Entry rows it is a folder ending in a slash, and
    // EntryHasPicture relies on that when it joins folder and entry with no separator.
    const char* a;
    // Only Ini and Lang rows use it. Both branches stream it into failure messages unguarded, and
    // every row of those kinds in the tables sets it.
    const char* b;
    // May be null. The test copies it into a std::string as empty before use, and only the Ini
    // branch sees the raw pointer, where null means the section alone.
    const char* c;
};

// Shared by the game.ini rows of kRows and by every row of kAbsentRows, so both tables check the
// same file name.
const char* const kGameIni = "res\\game.ini";
// SoundPlays loads this same name, so the Music rows and every Sound row read the same file.
const char* const kSoundsIni = "res\\sounds.ini";

// Layout rows: one per entry.
#define ENTRY(folder, entry) {Kind::Entry, "data/gui/" folder "/", nullptr, entry}
// Adjacent string literals concatenate. For example, SCENE_ENTRY("tower", "main/back") gives the
// folder "data/scenes/tower/" with entry "main/back", and EntryHasPicture then seeks "main/back"
// in that folder's layers.ini and loads the picture "data/scenes/tower/main/back".
#define SCENE_ENTRY(scene, entry) {Kind::Entry, "data/scenes/" scene "/", nullptr, entry}

// Rows are checked in table order. A missing Lang text or Effect file ends the test at that row,
// so the rows after it go unchecked until that row passes. File names reach PakOpen exactly as
// written, with backslashes and forward slashes mixed as the table has them.
const Row kRows[] = {
    // Files read by name.
    {Kind::File, "res\\game.ini", nullptr, nullptr},
    {Kind::File, "res\\sounds.ini", nullptr, nullptr},
    {Kind::File, "res\\lang.ini", nullptr, nullptr},
    {Kind::File, "logo\\logo.ini", nullptr, nullptr},
    {Kind::File, "data\\properties\\resources.xml", nullptr, nullptr},
    {Kind::File, "data\\music\\track02ispy.ogg", nullptr, nullptr},
    {Kind::File, "data\\music\\track01boevik.ogg", nullptr, nullptr},
    {Kind::File, "data\\images\\fast.png", nullptr, nullptr},
    {Kind::File, "data/ambient/moor.ini", nullptr, nullptr},
    {Kind::File, "data/ambient/glen.ini", nullptr, nullptr},

    // "res\\game.ini".
    {Kind::Ini, kGameIni, "Game", "StartScene"},
    {Kind::Ini, kGameIni, "Game", "AmbientMul"},
    {Kind::Ini, kGameIni, "Game", "HintTime"},
    {Kind::Ini, kGameIni, "Game", "ProgressParts"},
    {Kind::Ini, kGameIni, "Game", "ScreenFade"},
    {Kind::Ini, kGameIni, "Game", "MovieFadeInTime"},
    {Kind::Ini, kGameIni, "Game", "MovieFadeOutTime"},
    {Kind::Ini, kGameIni, "Game", "MovieTextRect"},
    {Kind::Ini, kGameIni, "Game", "TimePerChar"},
    {Kind::Ini, kGameIni, "Game", "TimePerStringAdd"},
    // Every state's hint text is known from the start: a look-at text takes
    // its click from the first one.
    {Kind::Ini, kGameIni, "Game", "GenerateHintIds"},
    {Kind::Ini, kGameIni, "ScreenEffect", "default"},
    {Kind::Ini, kGameIni, "ScreenEffect", "MenuToGame"},
    {Kind::Ini, kGameIni, "ScreenEffect", "GameToGame"},
    {Kind::Ini, kGameIni, "ScreenEffect", "MenuToMovie"},
    {Kind::Ini, kGameIni, "ScreenEffect", "GameToMovie"},
    {Kind::Ini, kGameIni, "ScreenEffect", "MovieToGame"},
    {Kind::Ini, kGameIni, "Clusters", nullptr},
    {Kind::Ini, kGameIni, "Clusters", "moor"},
    {Kind::Ini, kGameIni, "Clusters", "glen"},
    {Kind::Ini, kGameIni, "Options", "FullScreen"},
    {Kind::Ini, "logo\\logo.ini", "Game", "LogoList"},
    {Kind::Ini, "logo\\logo.ini", "Game", "FadeTime"},
    {Kind::Ini, "logo\\logo.ini", "Game", "ShowTime"},
    {Kind::Ini, kSoundsIni, "Music", "MusicList"},
    {Kind::Ini, kSoundsIni, "Music", "Menu"},
    {Kind::Ini, kSoundsIni, "Music", "moor"},
    {Kind::Ini, kSoundsIni, "Music", "glen"},

    // Sounds played by name.
    {Kind::Sound, nullptr, nullptr, "buttonPress"},
    {Kind::Sound, nullptr, nullptr, "buttonEnter"},
    {Kind::Sound, nullptr, nullptr, "pause"},
    {Kind::Sound, nullptr, nullptr, "KeyPick"},
    {Kind::Sound, nullptr, nullptr, "KeyPlaceRight"},
    {Kind::Sound, nullptr, nullptr, "KeyPlace"},
    {Kind::Sound, nullptr, nullptr, "SpyMove"},
    {Kind::Sound, nullptr, nullptr, "wind"},
    {Kind::Sound, nullptr, nullptr, "lampcreak"},
    {Kind::Sound, nullptr, nullptr, "water"},
    {Kind::Sound, nullptr, nullptr, "chime"},

    // Texts.
    {Kind::Lang, nullptr, "Interface", "WindowCaption"},
    {Kind::Lang, nullptr, "Interface", "Skip"},
    {Kind::Lang, nullptr, "Interface", "MainMenuCopyright"},
    {Kind::Lang, nullptr, "Interface", "Menu"},
    {Kind::Lang, nullptr, "Interface", "Pause"},
    {Kind::Lang, nullptr, "Interface", "ExitConfirm"},
    {Kind::Lang, nullptr, "Interface", "Resume"},
    {Kind::Lang, nullptr, "Interface", "Options"},
    {Kind::Lang, nullptr, "Interface", "MainMenu"},
    {Kind::Lang, nullptr, "Interface", "Yes"},
    {Kind::Lang, nullptr, "Interface", "No"},
    {Kind::Lang, nullptr, "Interface", "OptionsHead"},
    {Kind::Lang, nullptr, "Interface", "OptionsSfx"},
    {Kind::Lang, nullptr, "Interface", "OptionsMusic"},
    {Kind::Lang, nullptr, "Interface", "OptionsAmbient"},
    {Kind::Lang, nullptr, "Interface", "OptionsCustomCursors"},
    {Kind::Lang, nullptr, "Interface", "OptionsChangeMode"},
    {Kind::Lang, nullptr, "Interface", "OptionsWindowed"},
    {Kind::Lang, nullptr, "Interface", "OptionsFullScreen"},
    {Kind::Lang, nullptr, "Interface", "OptionsBack"},
    {Kind::Lang, nullptr, "Interface", "MovieSkip"},
    {Kind::Lang, nullptr, "Interface", "MovieFast"},
    {Kind::Lang, nullptr, "Interface", "FieldClose"},
    {Kind::Lang, nullptr, "Interface", "FieldSkip"},
    {Kind::Lang, nullptr, "Interface", "DefaultProfileName"},
    {Kind::Lang, nullptr, "Interface", "EmptyProfileText"},
    {Kind::Lang, nullptr, "Interface", "ProfileHead"},
    {Kind::Lang, nullptr, "Interface", "ProfileText"},
    {Kind::Lang, nullptr, "Interface", "ProfileCreate"},
    {Kind::Lang, nullptr, "Interface", "ProfileDelete"},
    {Kind::Lang, nullptr, "Interface", "ProfileRename"},
    {Kind::Lang, nullptr, "Interface", "ProfileBack"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgCreateText"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgCreateOk"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgCreateCancel"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgRenameText"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgRenameOk"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgRenameCancel"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgDeleteText"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgDeleteYes"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgDeleteNo"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgExistsText"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgExistsOk"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgNoMoreText"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgNoMoreOk"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgAnyProfileText"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgAnyProfileOk"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgNoSaveText"},
    {Kind::Lang, nullptr, "Interface", "ProfDlgNoSaveOk"},
    {Kind::Lang, nullptr, "Interface", "OptionsNoSaveText"},
    {Kind::Lang, nullptr, "Interface", "OptionsNoSaveOk"},
    {Kind::Lang, nullptr, "Interface", "ProgressNoSaveText"},
    {Kind::Lang, nullptr, "Interface", "ProgressNoSaveOk"},
    {Kind::Lang, nullptr, "Interface", "HintToolTip"},
    {Kind::Lang, nullptr, "Interface", "NoMoreHints"},
    {Kind::Lang, nullptr, "Credits", "Head1"},
    {Kind::Lang, nullptr, "Credits", "Text1"},
    {Kind::Lang, nullptr, "Credits", "Head2"},
    {Kind::Lang, nullptr, "Credits", "Text2"},
    {Kind::Lang, nullptr, "Credits", "Continue"},
    {Kind::Lang, nullptr, "Credits", "Click"},

    // Resource ids bound at start-up.
    {Kind::Font, nullptr, nullptr, "FONT_BUTTON"},
    {Kind::Font, nullptr, nullptr, "FONT_CORBEL"},
    {Kind::Font, nullptr, nullptr, "FONT_DEFAULT"},
    {Kind::Font, nullptr, nullptr, "FONT_HEAD"},
    {Kind::Font, nullptr, nullptr, "FONT_TEXT"},
    {Kind::Font, nullptr, nullptr, "FONT_TEXT_BOLD"},
    {Kind::Image, nullptr, nullptr, "IMAGE_BUTTON_CROSS"},
    {Kind::Image, nullptr, nullptr, "IMAGE_BUTTON_SKIP"},
    {Kind::Image, nullptr, nullptr, "IMAGE_BUTTON_SKIP_OVER"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_AIM"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_AIM_HIT"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_AIM_MISS"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_ARROW"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_ARROW_RED"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_DOOR"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_HAND"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_HAND2"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_ITEM"},
    {Kind::Image, nullptr, nullptr, "IMAGE_CURSOR_MAGNIFIER"},
    {Kind::Image, nullptr, nullptr, "IMAGE_DARK_BACK"},
    {Kind::Image, nullptr, nullptr, "IMAGE_FIELD_BORDER"},
    {Kind::Image, nullptr, nullptr, "IMAGE_HINT"},
    {Kind::Image, nullptr, nullptr, "IMAGE_HINT_CIRCLE"},
    {Kind::Image, nullptr, nullptr, "IMAGE_HINT_RECH"},
    {Kind::Image, nullptr, nullptr, "IMAGE_LINE"},
    {Kind::Image, nullptr, nullptr, "IMAGE_LOOP"},
    {Kind::Image, nullptr, nullptr, "IMAGE_PARTS"},

    // Particle effects asked for by name.
    {Kind::Effect, nullptr, nullptr, "1_Sky"},
    {Kind::Effect, nullptr, nullptr, "12_lght_l"},
    {Kind::Effect, nullptr, nullptr, "hg_house_2"},
    {Kind::Effect, nullptr, nullptr, "lightarrow"},
    {Kind::Effect, nullptr, nullptr, "notebook"},
    {Kind::Effect, nullptr, nullptr, "clock_big"},
    {Kind::Effect, nullptr, nullptr, "clock_small"},
    {Kind::Effect, nullptr, nullptr, "Hint"},

    // The sample's scenes: their files, the picture of every layer, and the
    // sounds, effect and texts their items and actions name.
    {Kind::File, "data\\scenes\\lamphouse.xml", nullptr, nullptr},
    {Kind::File, "data\\scenes\\millrace.xml", nullptr, nullptr},
    SCENE_ENTRY("lamphouse", "main/back"),
    SCENE_ENTRY("lamphouse", "main/hearth"),
    SCENE_ENTRY("lamphouse", "main/dresser"),
    SCENE_ENTRY("lamphouse", "main/door_shut"),
    SCENE_ENTRY("lamphouse", "main/door_open"),
    SCENE_ENTRY("lamphouse", "main/door_exit"),
    SCENE_ENTRY("lamphouse", "dresser/back"),
    SCENE_ENTRY("lamphouse", "dresser/key"),
    SCENE_ENTRY("lamphouse", "dresser/drawer_front"),
    SCENE_ENTRY("lamphouse", "dresser/latch"),
    SCENE_ENTRY("lamphouse", "dresser/latch_pulled"),
    SCENE_ENTRY("lamphouse", "inv/key"),
    SCENE_ENTRY("millrace", "main/back"),
    SCENE_ENTRY("millrace", "main/mist"),
    SCENE_ENTRY("millrace", "main/lamphouse_door"),
    SCENE_ENTRY("millrace", "main/lamphouse_exit"),
    SCENE_ENTRY("millrace", "main/signboard"),
    SCENE_ENTRY("millrace", "main/sign_text"),
    SCENE_ENTRY("millrace", "main/lantern_dark"),
    SCENE_ENTRY("millrace", "main/lantern_lit"),
    SCENE_ENTRY("millrace", "main/flame/1"),
    SCENE_ENTRY("millrace", "main/flame/2"),
    SCENE_ENTRY("millrace", "main/flame/3"),
    SCENE_ENTRY("millrace", "main/gate_shut"),
    SCENE_ENTRY("millrace", "main/gate_open"),
    {Kind::Sound, nullptr, nullptr, "latch"},
    {Kind::Sound, nullptr, nullptr, "door"},
    {Kind::Effect, nullptr, nullptr, "embers"},
    {Kind::Lang, nullptr, "Hint", "lamphouse.main/hearth"},
    {Kind::Lang, nullptr, "Hint", "lamphouse.main/door_shut"},
    {Kind::Lang, nullptr, "Hint", "lamphouse.dresser/latch_pulled"},
    {Kind::Lang, nullptr, "Hint", "lamphouse.inv/key"},
    {Kind::Lang, nullptr, "Hint", "millrace.main/sign_text"},
    {Kind::Lang, nullptr, "Hint", "millrace.main/lantern_lit"},
    {Kind::Lang, nullptr, "Hint", "millrace.main/gate_shut"},
    {Kind::Lang, nullptr, "Hint", "millrace.main/gate_open"},
    {Kind::Lang, nullptr, "TextLayers", "millrace_sign"},
    {Kind::Lang, nullptr, "MsgBubble", "lantern_lit"},
    {Kind::Lang, nullptr, "Scenes", "scene_millrace"},
    {Kind::Lang, nullptr, "Scenes", "scene_lamphouse"},
    {Kind::Lang, nullptr, "book_new", "head01"},
    {Kind::Lang, nullptr, "book_new", "rec01"},
    {Kind::Lang, nullptr, "book_new", "head02"},
    {Kind::Lang, nullptr, "book_new", "rec02"},
    {Kind::Lang, nullptr, "PoolItems", "lamphouse:key_pool"},

    // Layouts.
    ENTRY("loading", "lamp"),
    ENTRY("loading", "line"),
    ENTRY("main_menu", "_back"),
    ENTRY("main_menu", "_back2"),
    ENTRY("main_menu", "buttons/player_name"),
    ENTRY("main_menu", "fx/spot1"),
    ENTRY("main_menu", "buttons/play_in"),
    ENTRY("main_menu", "buttons/play_ac"),
    ENTRY("main_menu", "buttons/play_dn"),
    ENTRY("main_menu", "buttons/here_in"),
    ENTRY("main_menu", "buttons/here_ac"),
    ENTRY("main_menu", "buttons/here_dn"),
    ENTRY("main_menu", "buttons/Options_in"),
    ENTRY("main_menu", "buttons/Options_ac"),
    ENTRY("main_menu", "buttons/Options_dn"),
    ENTRY("main_menu", "buttons/Credits_in"),
    ENTRY("main_menu", "buttons/Credits_ac"),
    ENTRY("main_menu", "buttons/Credits_dn"),
    ENTRY("main_menu", "buttons/exit_in"),
    ENTRY("main_menu", "buttons/exit_ac"),
    ENTRY("main_menu", "buttons/exit_dn"),
    ENTRY("ingamemenu", "_back"),
    ENTRY("ingamemenu", "menu"),
    ENTRY("ingamemenu", "resume/resume_in"),
    ENTRY("ingamemenu", "resume/resume_ac"),
    ENTRY("ingamemenu", "options/options_in"),
    ENTRY("ingamemenu", "options/options_ac"),
    ENTRY("ingamemenu", "mainmenu/mainmenu_in"),
    ENTRY("ingamemenu", "mainmenu/mainmenu_ac"),
    ENTRY("exit", "dark"),
    ENTRY("exit", "back"),
    ENTRY("exit", "text"),
    ENTRY("exit", "buttons/yes/yes_in"),
    ENTRY("exit", "buttons/yes/yes_ac"),
    ENTRY("exit", "buttons/yes/yes_dn"),
    ENTRY("exit", "buttons/no/no_in"),
    ENTRY("exit", "buttons/no/no_ac"),
    ENTRY("exit", "buttons/no/no_dn"),
    ENTRY("options", "dark"),
    ENTRY("options", "frame"),
    ENTRY("options", "placeholders/changemode"),
    ENTRY("options", "placeholders/options"),
    ENTRY("options", "placeholders/sound"),
    ENTRY("options", "placeholders/music"),
    ENTRY("options", "placeholders/ambient"),
    ENTRY("options", "placeholders/cursor"),
    ENTRY("options", "buttons/close/close_in"),
    ENTRY("options", "buttons/changemode/changemode_in"),
    ENTRY("options", "buttons/changemode/changemode_ac"),
    ENTRY("options", "buttons/cursor_on/cursor_in"),
    ENTRY("options", "buttons/cursor_on/cursor_ac"),
    ENTRY("options", "buttons/cursor_off/cursor_in"),
    ENTRY("options", "buttons/cursor_off/cursor_ac"),
    ENTRY("options", "scroll/dot"),
    ENTRY("options", "scroll/music_line"),
    ENTRY("options", "scroll/sound_line"),
    ENTRY("options", "scroll/ambient_line"),
    ENTRY("credits", "fade"),
    ENTRY("credits", "logos"),
    ENTRY("movie", "skip/skip_in"),
    ENTRY("movie", "skip/skip_ac"),
    ENTRY("movie", "skip/skip_pr"),
    ENTRY("movie", "fast/fast_in"),
    ENTRY("movie", "fast/fast_pr"),
    ENTRY("profiles", "frame"),
    ENTRY("profiles", "placeholders/profile"),
    ENTRY("profiles", "placeholders/select"),
    ENTRY("profiles", "profiles/profile1/profile_in"),
    ENTRY("profiles", "profiles/profile1/profile_ac"),
    ENTRY("profiles", "placeholders/profile1"),
    ENTRY("profiles", "profiles/profile5/profile_in"),
    ENTRY("profiles", "profiles/profile5/profile_ac"),
    ENTRY("profiles", "placeholders/profile5"),
    ENTRY("profiles", "buttons/create/create_in"),
    ENTRY("profiles", "buttons/create/create_ac"),
    ENTRY("profiles", "buttons/delete/delete_in"),
    ENTRY("profiles", "buttons/delete/delete_ac"),
    ENTRY("profiles", "buttons/rename/rename_in"),
    ENTRY("profiles", "buttons/rename/rename_ac"),
    ENTRY("profiles", "buttons/close/close_in"),
    ENTRY("profiles", "buttons/close/close_ac"),
    ENTRY("dialog", "back"),
    ENTRY("dialog", "dialog"),
    ENTRY("dialog", "buttons/ok/ok_in"),
    ENTRY("dialog", "buttons/ok/ok_ac"),
    ENTRY("dialog", "buttons/close/close_in"),
    ENTRY("dialog", "buttons/close/close_ac"),
    ENTRY("dialog", "left_button"),
    ENTRY("dialog", "right_button"),
    ENTRY("dialog", "profile_name"),
    ENTRY("dialog", "profile_bar"),
    ENTRY("interface", "interface"),
    ENTRY("interface", "bubble"),
    ENTRY("interface", "menu/menu_in"),
    ENTRY("interface", "menu/menu_gl"),
    ENTRY("interface", "progress/progress_empty"),
    ENTRY("interface", "progress/progress_full"),
    ENTRY("interface", "book/book_gl"),
    ENTRY("interface", "book/book_in"),
    ENTRY("interface", "inventory/inventory"),
    ENTRY("interface", "inventory/place"),
    ENTRY("interface", "inventory/lowarrow"),
    ENTRY("interface", "inventory/lowerline"),
    ENTRY("interface", "inventory/1"),
    ENTRY("interface", "inventory/2"),
    ENTRY("interface", "compass/_glass"),
    ENTRY("interface", "compass/arrow"),
    ENTRY("interface", "compass/back"),
    ENTRY("interface", "compass/back2"),
    ENTRY("interface", "compass/dot"),
    ENTRY("interface", "compass/innercircle"),
    ENTRY("interface", "compass/outercircle"),
    ENTRY("interface", "animated_faces/moor/face_neutral"),
    ENTRY("interface", "animated_faces/moor/face_happy"),
    ENTRY("interface", "animated_faces/moor/face_mad"),
    ENTRY("interface", "animated_faces/moor/face_surprise"),
    ENTRY("interface", "animated_faces/moor/_back_01"),
    ENTRY("interface", "animated_faces/moor/ab"),
    ENTRY("interface", "animated_faces/glen/face_neutral"),
    ENTRY("interface", "animated_faces/glen/face_happy"),
    ENTRY("interface", "animated_faces/glen/face_mad"),
    ENTRY("interface", "animated_faces/glen/face_surprise"),
    ENTRY("interface", "animated_faces/glen/_back_01"),
    ENTRY("interface", "animated_faces/glen/ab"),
    ENTRY("interface", "animated_faces/_glass_02"),
    ENTRY("ramka", "frame"),
    ENTRY("ramka", "up"),
    ENTRY("ramka", "bottom"),
    ENTRY("ramka", "close/close_in"),
    ENTRY("ramka", "close/close_ac"),
    ENTRY("ramka", "close/close_dn"),
    ENTRY("ramka", "skip/skip_in"),
    ENTRY("ramka", "skip/skip_ac"),
    ENTRY("ramka", "skip/skip_dn"),
    // The tutorial, the diary, the text panel, the sparkles and their texts.
    {Kind::Lang, nullptr, "Tutorial", "tut_dresser"},
    {Kind::Lang, nullptr, "Tutorial", "tut_latch"},
    {Kind::Lang, nullptr, "Tutorial", "tut_key"},
    {Kind::Lang, nullptr, "Tutorial", "tut_close"},
    {Kind::Lang, nullptr, "Tutorial", "tut_pool"},
    {Kind::Lang, nullptr, "Tutorial", "tut_door"},
    {Kind::Lang, nullptr, "Tutorial", "tut_book"},
    {Kind::Lang, nullptr, "Tutorial", "CloseButton"},
    {Kind::Lang, nullptr, "Interface", "close"},
    {Kind::Lang, nullptr, "Interface", "TrashDialog"},
    {Kind::Effect, nullptr, nullptr, "flash_moor"},
    {Kind::Effect, nullptr, nullptr, "flash_glen"},
    ENTRY("ramka_tutorial", "_back"),
    ENTRY("ramka_tutorial", "text"),
    ENTRY("ramka_tutorial", "close/close_in"),
    ENTRY("ramka_tutorial", "close/close_ac"),
    ENTRY("notebook", "frame"),
    ENTRY("notebook", "book_new/_back"),
    ENTRY("notebook", "book_new/pages/1/1"),
    ENTRY("notebook", "book_new/pages/2/1"),
    ENTRY("notebook", "book_new/pages/1/2"),
    ENTRY("notebook", "book_new/pages/2/2"),
    ENTRY("notebook", "date_left"),
    ENTRY("notebook", "date_right"),
    ENTRY("notebook", "text_left"),
    ENTRY("notebook", "text_right"),
    ENTRY("notebook", "number_left"),
    ENTRY("notebook", "number_right"),
    ENTRY("notebook", "buttons/close/close_in"),
    ENTRY("notebook", "buttons/close/close_ac"),
    ENTRY("notebook", "buttons/arrow_left/arrow_left_in"),
    ENTRY("notebook", "buttons/arrow_left/arrow_left_ac"),
    ENTRY("notebook", "buttons/arrow_right/arrow_right_in"),
    ENTRY("notebook", "buttons/arrow_right/arrow_right_ac"),
    ENTRY("notebook", "book_new/records/note_01"),
    ENTRY("notebook", "book_new/trash/3"),
    ENTRY("closeup_trash", "dark"),
    ENTRY("closeup_trash", "back"),
    ENTRY("closeup_trash", "bottom"),
    ENTRY("closeup_trash", "placeholders/item"),
    ENTRY("closeup_trash", "placeholders/text"),
    ENTRY("closeup_trash", "close/close_in"),
    ENTRY("closeup_trash", "close/close_ac"),
    SCENE_ENTRY("lamphouse", "tut/box_top"),
    SCENE_ENTRY("lamphouse", "tut/box_low"),
    SCENE_ENTRY("lamphouse", "tut/arrow_dresser"),
    SCENE_ENTRY("lamphouse", "tut/arrow_latch"),
    SCENE_ENTRY("lamphouse", "tut/arrow_key"),
    SCENE_ENTRY("lamphouse", "tut/arrow_close"),
    SCENE_ENTRY("lamphouse", "tut/arrow_pool"),
    SCENE_ENTRY("lamphouse", "tut/arrow_door"),
    SCENE_ENTRY("lamphouse", "tut/arrow_book"),
    // The study and its three mini-games.
    {Kind::File, "data\\scenes\\study.xml", nullptr, nullptr},
    {Kind::File, "data/ambient/study.ini", nullptr, nullptr},
    {Kind::Ini, kGameIni, "Game", "MinigameSkipTime"},
    SCENE_ENTRY("study", "main/back"),
    SCENE_ENTRY("study", "main/note_paper"),
    SCENE_ENTRY("study", "main/note_text"),
    SCENE_ENTRY("study", "main/desk"),
    SCENE_ENTRY("study", "main/desk_open"),
    SCENE_ENTRY("study", "main/card"),
    SCENE_ENTRY("study", "main/card_text"),
    SCENE_ENTRY("study", "main/safe"),
    SCENE_ENTRY("study", "main/safe_open"),
    SCENE_ENTRY("study", "main/cellar_shut"),
    SCENE_ENTRY("study", "main/cellar_open"),
    SCENE_ENTRY("study", "main/cellar_exit"),
    SCENE_ENTRY("study", "main/millrace_exit"),
    SCENE_ENTRY("study", "desk/bg"),
    SCENE_ENTRY("study", "desk/round/round"),
    SCENE_ENTRY("study", "desk/round/01_ac"),
    SCENE_ENTRY("study", "desk/round/01_put"),
    SCENE_ENTRY("study", "desk/round/02_ac"),
    SCENE_ENTRY("study", "desk/round/02_put"),
    SCENE_ENTRY("study", "desk/round/03_ac"),
    SCENE_ENTRY("study", "desk/round/03_put"),
    SCENE_ENTRY("study", "desk/round/04_ac"),
    SCENE_ENTRY("study", "desk/round/04_put"),
    SCENE_ENTRY("study", "safe/bg"),
    SCENE_ENTRY("study", "safe/r"),
    SCENE_ENTRY("study", "safe/00_ac"),
    SCENE_ENTRY("study", "safe/01_ac"),
    SCENE_ENTRY("study", "safe/02_ac"),
    SCENE_ENTRY("study", "safe/03_ac"),
    SCENE_ENTRY("study", "safe/04_ac"),
    SCENE_ENTRY("study", "safe/05_ac"),
    SCENE_ENTRY("study", "safe/06_ac"),
    SCENE_ENTRY("study", "safe/07_ac"),
    SCENE_ENTRY("study", "safe/08_ac"),
    SCENE_ENTRY("study", "safe/09_ac"),
    SCENE_ENTRY("study", "lock/bg"),
    SCENE_ENTRY("study", "lock/round"),
    SCENE_ENTRY("study", "lock/01"),
    SCENE_ENTRY("study", "lock/02"),
    SCENE_ENTRY("study", "lock/03"),
    SCENE_ENTRY("study", "lock/04"),
    SCENE_ENTRY("study", "lock/arrow"),
    SCENE_ENTRY("study", "lock/hairpin"),
    SCENE_ENTRY("study", "inv/hairpin"),
    {Kind::Sound, nullptr, nullptr, "clock"},
    {Kind::Sound, nullptr, nullptr, "safe_turn"},
    {Kind::Sound, nullptr, nullptr, "safe_open"},
    {Kind::Sound, nullptr, nullptr, "wrong_turn"},
    {Kind::Sound, nullptr, nullptr, "press_02"},
    {Kind::Sound, nullptr, nullptr, "press_03"},
    {Kind::Sound, nullptr, nullptr, "press_04"},
    {Kind::Sound, nullptr, nullptr, "press_05"},
    {Kind::Sound, nullptr, nullptr, "wrong_press"},
    {Kind::Sound, nullptr, nullptr, "lockturn"},
    {Kind::Sound, nullptr, nullptr, "turn_right"},
    {Kind::Sound, nullptr, nullptr, "lockturn_wrong"},
    {Kind::Sound, nullptr, nullptr, "turn_wrong"},
    {Kind::Lang, nullptr, "Tutor", "safe"},
    {Kind::Lang, nullptr, "Tutor", "buro"},
    {Kind::Lang, nullptr, "Tutor", "door_lock"},
    {Kind::Lang, nullptr, "TextLayers", "study_note"},
    {Kind::Lang, nullptr, "TextLayers", "study_card"},
    {Kind::Lang, nullptr, "PoolItems", "study:hairpin_pool"},
    {Kind::Lang, nullptr, "Scenes", "scene_study"},
    {Kind::Lang, nullptr, "Hint", "study.main/note_text"},
    {Kind::Lang, nullptr, "Hint", "study.main/desk_open"},
    {Kind::Lang, nullptr, "Hint", "study.main/card"},
    {Kind::Lang, nullptr, "Hint", "study.main/safe_open"},
    {Kind::Lang, nullptr, "Hint", "study.main/cellar_shut"},
    {Kind::Lang, nullptr, "Hint", "study.inv/hairpin"},
    // The tower's tile lock and music box.
    {Kind::Sound, nullptr, nullptr, "key_01"},
    {Kind::Sound, nullptr, nullptr, "key_02"},
    {Kind::Sound, nullptr, nullptr, "key_03"},
    {Kind::Sound, nullptr, nullptr, "key_04"},
    {Kind::Sound, nullptr, nullptr, "open_door"},
    {Kind::Sound, nullptr, nullptr, "note_01"},
    {Kind::Sound, nullptr, nullptr, "note_02"},
    {Kind::Sound, nullptr, nullptr, "note_03"},
    {Kind::Sound, nullptr, nullptr, "note_04"},
    {Kind::Sound, nullptr, nullptr, "note_05"},
    {Kind::Sound, nullptr, nullptr, "wrong_note"},
    {Kind::Lang, nullptr, "Tutor", "lock15"},
    {Kind::Lang, nullptr, "Tutor", "musicbox"},
    // The attic: the hidden-object level in the study, its HUD and tips.
    SCENE_ENTRY("study", "main/hatch"),
    SCENE_ENTRY("study", "main/hatch_open"),
    SCENE_ENTRY("study", "main/hatch_empty"),
    SCENE_ENTRY("study", "inv/attic_key"),
    {Kind::File, "data/hog/attic/layers.ini", nullptr, nullptr},
    {Kind::File, "data/hog/attic/pic.ini", nullptr, nullptr},
    {Kind::File, "data/hog/attic/bg.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/shelf.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trunk.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/clock/clock_1.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/clock/clock_2.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/stove/embers_effect.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/hairpin/hairpin.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/coin/coin.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/cup.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/cup2.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/candle/candle.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/candle2/candle2.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/candle3.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/bottle.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/glove.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/spoon.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/bell.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/feather.png", nullptr, nullptr},
    {Kind::File, "data/hog/attic/trash/dust_fx.png", nullptr, nullptr},
    {Kind::Ini, kGameIni, "Game", "ItemsInHog"},
    {Kind::Ini, kGameIni, "Game", "NotepadLines"},
    {Kind::Ini, kGameIni, "Game", "NotepadItemsInCol"},
    {Kind::Ini, kGameIni, "Game", "Notepad"},
    {Kind::Ini, kGameIni, "Game", "NotepadPosition"},
    {Kind::Ini, kGameIni, "Game", "Picture"},
    {Kind::Ini, kGameIni, "Game", "GameItemsLeftPos"},
    {Kind::Lang, nullptr, "Keys", "hairpin"},
    {Kind::Lang, nullptr, "Keys", "coin"},
    {Kind::Lang, nullptr, "Keys", "cup"},
    {Kind::Lang, nullptr, "Keys", "candle"},
    {Kind::Lang, nullptr, "Keys", "bottle"},
    {Kind::Lang, nullptr, "Keys", "glove"},
    {Kind::Lang, nullptr, "Keys", "spoon"},
    {Kind::Lang, nullptr, "Keys", "bell"},
    {Kind::Lang, nullptr, "Keys", "feather"},
    {Kind::Lang, nullptr, "Keys", "Num_2"},
    {Kind::Lang, nullptr, "Keys", "Num_3"},
    {Kind::Lang, nullptr, "Keys", "Num_4"},
    {Kind::Lang, nullptr, "Keys", "Num_5"},
    {Kind::Lang, nullptr, "Keys", "Num_6"},
    {Kind::Lang, nullptr, "Keys", "Num_7"},
    {Kind::Lang, nullptr, "Keys", "Num_8"},
    {Kind::Lang, nullptr, "Keys", "Num_9"},
    {Kind::Lang, nullptr, "Interface", "NotepadTitle"},
    {Kind::Lang, nullptr, "Interface", "GameItemsLeft"},
    {Kind::Lang, nullptr, "TrashDialog", "study:hairpin_pool"},
    {Kind::Lang, nullptr, "PoolItems", "study:attic_key_pool"},
    {Kind::Lang, nullptr, "Tutorial", "tut03"},
    {Kind::Lang, nullptr, "Tutorial", "tut06"},
    {Kind::Lang, nullptr, "Hint", "study.main/hatch"},
    {Kind::Lang, nullptr, "Hint", "study.main/hatch_empty"},
    {Kind::Lang, nullptr, "Hint", "study.inv/attic_key"},
    {Kind::Sound, nullptr, nullptr, "mouseMiss"},
    {Kind::Sound, nullptr, nullptr, "trashRemove"},
    {Kind::Sound, nullptr, nullptr, "winCheme"},
    ENTRY("hog_interface", "interface"),
    ENTRY("hog_interface", "notepad_back"),
    ENTRY("hog_interface", "inventory/place"),
    ENTRY("hog_interface", "menu/menu_in"),
    ENTRY("hog_interface", "menu/menu_gl"),
    ENTRY("hog_interface", "compass/back"),
    ENTRY("hog_interface", "compass/back2"),
    ENTRY("hog_interface", "compass/outercircle"),
    ENTRY("hog_interface", "compass/innercircle"),
    ENTRY("hog_interface", "compass/arrow"),
    ENTRY("hog_interface", "compass/dot"),
    ENTRY("hog_interface", "compass/_glass"),
    ENTRY("tutorial_hog", "tut/a_03"),
    ENTRY("tutorial_hog", "tut/b_03"),
    ENTRY("tutorial_hog", "tut/a_06"),
    ENTRY("tutorial_hog", "tut/b_06"),
    // The tower and its lookout.
    {Kind::File, "data\\scenes\\tower.xml", nullptr, nullptr},
    {Kind::File, "data\\scenes\\lookout.xml", nullptr, nullptr},
    {Kind::File, "data/ambient/tower.ini", nullptr, nullptr},
    {Kind::Sound, nullptr, nullptr, "owl"},
    SCENE_ENTRY("tower", "main/back"),
    SCENE_ENTRY("tower", "main/study_exit"),
    SCENE_ENTRY("tower", "main/trapdoor_shut"),
    SCENE_ENTRY("tower", "main/trapdoor_open"),
    SCENE_ENTRY("tower", "main/trapdoor_exit"),
    SCENE_ENTRY("tower", "main/musicbox"),
    SCENE_ENTRY("tower", "main/musicbox_done"),
    SCENE_ENTRY("tower", "main/tilelock"),
    SCENE_ENTRY("tower", "main/tilelock_open"),
    SCENE_ENTRY("tower", "main/spyglass"),
    SCENE_ENTRY("tower", "main/spyglass_used"),
    SCENE_ENTRY("tower", "main/key1"),
    SCENE_ENTRY("tower", "main/key2"),
    SCENE_ENTRY("tower", "mbox/bg"),
    SCENE_ENTRY("tower", "mbox/baraban/_base"),
    SCENE_ENTRY("tower", "mbox/baraban_small/_base_small"),
    SCENE_ENTRY("tower", "mbox/_mask_small"),
    SCENE_ENTRY("tower", "mbox/_mask_big"),
    SCENE_ENTRY("tower", "mbox/buttons/button"),
    SCENE_ENTRY("tower", "mbox/buttons/button_right"),
    SCENE_ENTRY("tower", "mbox/buttons/button_bottom"),
    SCENE_ENTRY("tower", "mbox/_button_light"),
    SCENE_ENTRY("tower", "mbox/notes/1"),
    SCENE_ENTRY("tower", "mbox/notes/2"),
    SCENE_ENTRY("tower", "mbox/notes/3"),
    SCENE_ENTRY("tower", "mbox/notes/4"),
    SCENE_ENTRY("tower", "mbox/notes/5"),
    SCENE_ENTRY("tower", "mbox/notes/6"),
    SCENE_ENTRY("tower", "mbox/notes/7"),
    SCENE_ENTRY("tower", "mbox/baraban_small/_lines2"),
    SCENE_ENTRY("tower", "mbox/baraban/_lines"),
    SCENE_ENTRY("tower", "mbox/_volume"),
    SCENE_ENTRY("tower", "mbox/_kolki"),
    SCENE_ENTRY("tower", "mbox/_volume2"),
    SCENE_ENTRY("tower", "mbox/lock_button/lock_in"),
    SCENE_ENTRY("tower", "mbox/lock_button/lock_ac"),
    SCENE_ENTRY("tower", "tiles/back_clear"),
    SCENE_ENTRY("tower", "tiles/back_redy"),
    SCENE_ENTRY("tower", "tiles/01"),
    SCENE_ENTRY("tower", "tiles/02"),
    SCENE_ENTRY("tower", "tiles/03"),
    SCENE_ENTRY("tower", "tiles/04"),
    SCENE_ENTRY("tower", "tiles/05"),
    SCENE_ENTRY("tower", "tiles/06"),
    SCENE_ENTRY("tower", "tiles/07"),
    SCENE_ENTRY("tower", "tiles/08"),
    SCENE_ENTRY("tower", "tiles/09"),
    SCENE_ENTRY("tower", "tiles/zamok_01/round_01"),
    SCENE_ENTRY("tower", "tiles/zamok_01/key_01"),
    SCENE_ENTRY("tower", "tiles/zamok_02/round_02"),
    SCENE_ENTRY("tower", "tiles/zamok_02/key_02"),
    SCENE_ENTRY("tower", "tiles/zamok_03/round_03"),
    SCENE_ENTRY("tower", "tiles/zamok_03/key_03"),
    SCENE_ENTRY("tower", "tiles/zamok_04/round_04"),
    SCENE_ENTRY("tower", "tiles/zamok_04/key_04"),
    SCENE_ENTRY("tower", "inv/key1"),
    SCENE_ENTRY("tower", "inv/key2"),
    SCENE_ENTRY("tower", "inv/key3"),
    SCENE_ENTRY("tower", "inv/key4"),
    SCENE_ENTRY("lookout", "main/back"),
    SCENE_ENTRY("lookout", "main/_back_01"),
    SCENE_ENTRY("lookout", "main/_riski"),
    SCENE_ENTRY("lookout", "main/_blik"),
    SCENE_ENTRY("lookout", "main/_ramka"),
    {Kind::Lang, nullptr, "Scenes", "scene_tower"},
    {Kind::Lang, nullptr, "PoolItems", "tower:key1_pool"},
    {Kind::Lang, nullptr, "PoolItems", "tower:key2_pool"},
    {Kind::Lang, nullptr, "PoolItems", "tower:key3_pool"},
    {Kind::Lang, nullptr, "PoolItems", "tower:key4_pool"},
    {Kind::Lang, nullptr, "Hint", "tower.main/musicbox_done"},
    {Kind::Lang, nullptr, "Hint", "tower.main/tilelock_open"},
    {Kind::Lang, nullptr, "Hint", "tower.main/spyglass_used"},
    {Kind::Lang, nullptr, "Hint", "tower.main/trapdoor_shut"},
    {Kind::Lang, nullptr, "Hint", "tower.inv/key1"},
    {Kind::Lang, nullptr, "Hint", "tower.inv/key2"},
    {Kind::Lang, nullptr, "Hint", "tower.inv/key3"},
    {Kind::Lang, nullptr, "Hint", "tower.inv/key4"},
    // The workshop: its jigsaw and ordered assembly.
    {Kind::File, "data\\scenes\\workshop.xml", nullptr, nullptr},
    SCENE_ENTRY("workshop", "main/back"),
    SCENE_ENTRY("workshop", "main/frame"),
    SCENE_ENTRY("workshop", "main/frame_done"),
    SCENE_ENTRY("workshop", "main/burner_cold"),
    SCENE_ENTRY("workshop", "main/burner_ready"),
    SCENE_ENTRY("workshop", "main/burner_lit"),
    SCENE_ENTRY("workshop", "main/door_closed"),
    SCENE_ENTRY("workshop", "main/door_open"),
    SCENE_ENTRY("workshop", "main/door_exit"),
    SCENE_ENTRY("workshop", "main/tower_stair"),
    SCENE_ENTRY("workshop", "main/tower_exit"),
    SCENE_ENTRY("workshop", "jig/bg"),
    SCENE_ENTRY("workshop", "jig/redy"),
    SCENE_ENTRY("workshop", "jig/parts/01"),
    SCENE_ENTRY("workshop", "jig/parts/02"),
    SCENE_ENTRY("workshop", "jig/parts/03"),
    SCENE_ENTRY("workshop", "jig/parts/04"),
    SCENE_ENTRY("workshop", "jig/parts/05"),
    SCENE_ENTRY("workshop", "jig/parts/06"),
    SCENE_ENTRY("workshop", "burner/bg"),
    SCENE_ENTRY("workshop", "burner/gorelka/st_01"),
    SCENE_ENTRY("workshop", "burner/gorelka/_st_01_sh"),
    SCENE_ENTRY("workshop", "burner/gorelka/st_02"),
    SCENE_ENTRY("workshop", "burner/gorelka/_st_02_sh"),
    SCENE_ENTRY("workshop", "burner/gorelka/st_03"),
    SCENE_ENTRY("workshop", "burner/gorelka/_st_03_sh"),
    SCENE_ENTRY("workshop", "burner/gorelka/st_04"),
    SCENE_ENTRY("workshop", "burner/gorelka/_st_04_sh"),
    SCENE_ENTRY("workshop", "burner/parts/part_01"),
    SCENE_ENTRY("workshop", "burner/parts/_part_01_sh"),
    SCENE_ENTRY("workshop", "burner/parts/part_02"),
    SCENE_ENTRY("workshop", "burner/parts/_part_02_sh"),
    SCENE_ENTRY("workshop", "burner/parts/part_02_alfa"),
    SCENE_ENTRY("workshop", "burner/parts/part_03"),
    SCENE_ENTRY("workshop", "burner/parts/_part_03_sh"),
    {Kind::Sound, nullptr, nullptr, "take_pic"},
    {Kind::Sound, nullptr, nullptr, "right_pic"},
    {Kind::Sound, nullptr, nullptr, "take_item"},
    {Kind::Sound, nullptr, nullptr, "right_item"},
    {Kind::Sound, nullptr, nullptr, "wrong_item"},
    {Kind::Lang, nullptr, "Tutor", "puzzle"},
    {Kind::Lang, nullptr, "Tutor", "gorelka"},
    {Kind::Lang, nullptr, "Scenes", "scene_workshop"},
    {Kind::Lang, nullptr, "Hint", "workshop.main/frame_done"},
    {Kind::Lang, nullptr, "Hint", "workshop.main/burner_cold"},
    {Kind::Lang, nullptr, "Hint", "workshop.main/burner_lit"},
    {Kind::Lang, nullptr, "Hint", "workshop.main/door_closed"},
    // The crypt, its chain and its mummy.
    {Kind::File, "data\\scenes\\crypt.xml", nullptr, nullptr},
    {Kind::File, "data/ambient/crypt.ini", nullptr, nullptr},
    SCENE_ENTRY("crypt", "main/back"),
    SCENE_ENTRY("crypt", "main/well"),
    SCENE_ENTRY("crypt", "main/well_done"),
    SCENE_ENTRY("crypt", "main/tomb"),
    SCENE_ENTRY("crypt", "main/tomb_quiet"),
    SCENE_ENTRY("crypt", "main/workshop_door"),
    SCENE_ENTRY("crypt", "main/workshop_exit"),
    SCENE_ENTRY("crypt", "rope/bg"),
    SCENE_ENTRY("crypt", "rope/hook"),
    SCENE_ENTRY("crypt", "rope/ring1"),
    SCENE_ENTRY("crypt", "rope/ring1_chained"),
    SCENE_ENTRY("crypt", "rope/ring2"),
    SCENE_ENTRY("crypt", "rope/ring2_chained"),
    SCENE_ENTRY("crypt", "tomb/bg"),
    SCENE_ENTRY("crypt", "tomb/mummy"),
    SCENE_ENTRY("crypt", "tomb/mummy_angry"),
    SCENE_ENTRY("crypt", "tomb/head"),
    SCENE_ENTRY("crypt", "inv/sling"),
    SCENE_ENTRY("crypt", "inventory_items/cep_zveno"),
    {Kind::Lang, nullptr, "MsgBubble", "MummyMiss"},
    {Kind::Lang, nullptr, "Scenes", "scene_crypt"},
    {Kind::Lang, nullptr, "PoolItems", "crypt:sling_pool"},
    {Kind::Lang, nullptr, "Hint", "crypt.main/well_done"},
    {Kind::Lang, nullptr, "Hint", "crypt.main/tomb_quiet"},
    {Kind::Lang, nullptr, "Hint", "crypt.inv/sling"},
    {Kind::Lang, nullptr, "Hint", "crypt.rope/ring1_chained"},
    {Kind::Lang, nullptr, "Hint", "crypt.rope/ring2_chained"},
};

#undef ENTRY
#undef SCENE_ENTRY

// Keys the shell reads that the sample data leaves out, so that they keep
// their default 0: only three extra items hide in a hidden-object level.
// Without "ProfileDir" the profiles folder sits straight in the data root; without
// the two developer switches a player's first run makes no pack and no
// "Developer" profile.
const Row kAbsentRows[] = {
    {Kind::Ini, kGameIni, "Game", "PlaceAllSpheres"},
    {Kind::Ini, kGameIni, "Game", "ProfileDir"},
    {Kind::Ini, kGameIni, "Game", "AutoCreatePak"},
    {Kind::Ini, kGameIni, "Game", "CreateDeveloperProfile"},
    // Hidden-object levels are played, and the hint picks among the records.
    {Kind::Ini, kGameIni, "Game", "SkipHOG"},
    {Kind::Ini, kGameIni, "Game", "HintNoRandomRecord"},
};

// Returns true when the pack layer gives a handle for the name in "rb" mode. The handle is closed
// at once, so the check proves only that the name exists, not what it holds. File rows call it
// directly, and SoundPlays calls it with a path it builds.
bool Opens(const std::string& name)
{
    Tandry::PakFileHandle* file = Tandry::PakOpen(name, "rb");
    // A null handle is the only failure this function looks for; no byte is read.
    if (file == nullptr)
        return false;
    // Each call closes its own handle before returning. The tables hold many File and Sound rows,
    // and none of them leaves a handle open.
    Tandry::PakClose(file);
    return true;
}

// Loads the file through IniFile and reports whether the section exists and, when key is non-null,
// whether the section lists key. kRows expects true and kAbsentRows expects false. A file or
// section that is not found also yields false, so it satisfies an absent row.
bool IniHasKey(const std::string& file, const std::string& section, const char* key)
{
    Tandry::IniFile ini;
    ini.Load(file);
    // Only the row's name is lowered, then compared with GetName exactly. A match therefore needs
    // GetName to give the section in lower case, so "Game" in a row is sought as "game".
    const std::string wanted = Tandry::LowerCaseCopy(section);
    const auto& sections = ini.GetSections();
    // The section is searched first, so a null key can stop here. For example, the row
    // ("res\\game.ini", "Clusters", nullptr) returns true as soon as a section named "clusters" is
    // found.
    if (std::none_of(sections.begin(), sections.end(), [&](const auto& s) { return s.GetName() == wanted; }))
        return false;
    // A null key asks only for the section, and that has just been found.
    if (key == nullptr)
        return true;
    std::vector<std::string> keys;
    // Key names are fetched for the lowered section and searched for the lowered key. For example,
    // the row key "StartScene" is sought as "startscene", so the case a row uses does not matter
    // if the stored names are lowered too.
    ini.GetKeyNames(wanted, keys);
    return std::find(keys.begin(), keys.end(), Tandry::LowerCaseCopy(key)) != keys.end();
}

// The files of a sound name, or a failure.
::testing::AssertionResult SoundPlays(const std::string& name)
{
    // Loads sounds.ini afresh on every call, apart from IniHasKey's IniFile, through the
    // NarrowIniDocument API. A failed load reports the missing file and ends the check.
    Tandry::NarrowIniDocument sounds;
    if (!Tandry::NarrowIniDocument::Load(kSoundsIni, sounds))
        return ::testing::AssertionFailure() << "no " << kSoundsIni;
    // The section is given as "sounds" in lower case. FindKey returns a value equal to NotFound()
    // when the section or the key is absent.
    const auto key = sounds.FindKey("sounds", name);
    if (key == Tandry::NarrowIniDocument::NotFound())
        return ::testing::AssertionFailure() << "no key " << name << " in [sounds]";
    std::vector<std::string> files;
    // For example, a value "press_02, press_03" splits into two names. TrimSpaces below drops any
    // blank left around a name, so the files opened are "data\sound\press_02.wav" and
    // "data\sound\press_03.wav".
    Tandry::SplitCommaList(files, key.GetValue());
    // A key that exists with an empty list fails here, rather than passing because the loop below
    // has nothing to check.
    if (files.empty())
        return ::testing::AssertionFailure() << name << " names no file";
    // The first file that fails to open ends the check, so only that one is reported. The message
    // prints the name as split, before trimming.
    for (const std::string& file : files)
        if (!Opens("data\\sound\\" + Tandry::TrimSpaces(file) + ".wav"))
            return ::testing::AssertionFailure() << name << ": no data\\sound\\" << file << ".wav";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EntryHasPicture(Tandry::GameApp& game, const std::string& folder, const std::string& entry)
{
    // Two steps, in order: the entry must be a key of [layers] in the folder's layers.ini, then a
    // picture must load from the folder plus the lowered entry. Both steps lower the entry, so the
    // case a row writes it in changes neither step.
    if (!IniHasKey(folder + "/layers.ini", "layers", entry.c_str()))
        return ::testing::AssertionFailure() << "no entry " << entry << " in " << folder << "layers.ini";
    // The unique_ptr takes the loaded image and deletes it when the function returns. The picture
    // is loaded only to be checked and is not kept.
    std::unique_ptr<Tandry::DDImage> picture(game.LoadImageFile(folder + Tandry::LowerCaseCopy(entry), true));
    // An image that loads with a width or height of zero or less counts as missing, the same as a
    // null load.
    if (picture == nullptr || picture->mWidth <= 0 || picture->mHeight <= 0)
        return ::testing::AssertionFailure() << "no picture for " << folder << entry;
    return ::testing::AssertionSuccess();
}

// gtest builds a fresh fixture for each TEST_F below. mFolder therefore lives exactly as long as
// one test, and RemoveLooseFolders in the first test acts on that test's own instance.
class GameDataNamesTest : public ::testing::Test {
protected:
    GameFolderCopy mFolder;
};

// Checks every row of kRows against the started game, then checks that no row of kAbsentRows
// exists. Non-fatal failures are collected across rows, so one run lists every missing File, Ini,
// Sound, Font, Image and Entry name.
TEST_F(GameDataNamesTest, EveryNameTheShellReadsIsInThePacks)
{
    // The loose folders are removed before StartedGame is built. Start-up, as well as every open
    // and load in the loop, therefore has to find its names in the packs.
    mFolder.RemoveLooseFolders();
    // The game stays alive for the whole loop: the Entry rows load their pictures through it.
    StartedGame started;
    std::string error;
    // The error text from LoadResources is streamed, so a failed start shows its reason. The
    // ASSERT stops the test there, since no row can be checked without the resources.
    ASSERT_TRUE(started.LoadResources(error)) << error;
    // Fetched once and reused by every Font and Image row.
    Tandry::ResourceManager& resources = started.Resources();
    // The global table that the start has just filled, searched by every Lang row.
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();

    // Kinds the switch does not list are skipped silently, and each listed kind breaks out after
    // its one check.
    for (const Row& row : kRows) {
        // A null c becomes "", so it can be widened, joined into paths and streamed without a null
        // pointer. Only the Ini branch passes the raw row.c on.
        const std::string c = row.c != nullptr ? row.c : "";
        switch (row.kind) {
        case Kind::File:
            // EXPECT rather than ASSERT: a missing file is recorded and the loop moves on to the
            // next row.
            EXPECT_TRUE(Opens(row.a)) << row.a;
            break;
        case Kind::Ini:
            // The message prints c rather than row.c, so a section-only row shows an empty key
            // instead of streaming a null pointer.
            EXPECT_TRUE(IniHasKey(row.a, row.b, row.c)) << row.a << " [" << row.b << "] " << c;
            break;
        case Kind::Lang: {
            // Both names are widened because the language table is searched by wide strings.
            const auto key = lang.FindKey(Tandry::WidenString(row.b), Tandry::WidenString(c));
            // An ASSERT, so the first missing text ends the test, and the rows after it are not
            // checked in that run.
            ASSERT_NE(key, Tandry::WideIniDocument::NotFound()) << "[" << row.b << "] " << c;
            // A key whose value is empty fails as well; the text must have at least one character.
            EXPECT_FALSE(key.GetValue().empty()) << "[" << row.b << "] " << c;
            break;
        }
        case Kind::Sound:
            // SoundPlays carries its own failure message, which gtest prints, so nothing more is
            // streamed here.
            EXPECT_TRUE(SoundPlays(c));
            break;
        case Kind::Font:
            // A null from GetFont for the id is the failure case.
            EXPECT_NE(resources.GetFont(c), nullptr) << c;
            break;
        case Kind::Image:
            // The row fails when no image lies behind the id.
            EXPECT_NE(resources.GetImageThrow(c).GetImage(), nullptr) << c;
            break;
        case Kind::Entry:
            // The folder is the row's a with its trailing slash, and the entry is c as written;
            // EntryHasPicture lowers it.
            EXPECT_TRUE(EntryHasPicture(started.Game(), row.a, c));
            break;
        case Kind::Effect: {
            // For example, the row "embers" opens "data\particles\embers": the name is used as
            // given, with no extension added.
            Tandry::PakFileHandle* file = Tandry::PakOpen("data\\particles\\" + c, "rb");
            // An ASSERT, so a missing effect ends the test before any read on a null handle.
            ASSERT_NE(file, nullptr) << c;
            // The buffer is one byte larger than the expected size, so a longer file can be told
            // from an exact one.
            std::vector<uint8_t> block(129);
            // With one-byte items, the count returned is the number of bytes read. A shorter file
            // returns less than 128 and a longer one fills all 129, so only a file of exactly 128
            // bytes returns 128.
            EXPECT_EQ(Tandry::PakRead(block.data(), 1, block.size(), file), 128u) << c << " is 128 bytes";
            // Reached even when the size check fails, since EXPECT does not leave the branch, so
            // the handle is always closed.
            Tandry::PakClose(file);
            break;
        }
        }
    }
    // Checked after all of kRows with the same IniHasKey, inverted. Every row here names a key, so
    // the row passes when the key, its section or the file is not found.
    for (const Row& row : kAbsentRows)
        EXPECT_FALSE(IniHasKey(row.a, row.b, row.c)) << row.a << " [" << row.b << "] " << row.c;
}

// The picture bound as IMAGE_PARTS is the cel sheet the particle files count
// their cels in, and the masked picture takes its alpha from its "_" mask.
TEST_F(GameDataNamesTest, ThePicturesBoundByIdHaveTheirCelsAndMasks)
{
    // This test does not call RemoveLooseFolders. It checks only the shape of three pictures
    // already bound by id at start-up.
    StartedGame started;
    std::string error;
    ASSERT_TRUE(started.LoadResources(error)) << error;
    // The image is dereferenced below without a null check on parts.
    Tandry::Image* parts = started.Resources().GetImageThrow("IMAGE_PARTS").GetImage();
    // Two rows by four columns gives eight cels on the sheet.
    EXPECT_EQ(parts->mNumRows, 2);
    EXPECT_EQ(parts->mNumCols, 4);

    Tandry::Image* dark = started.Resources().GetImageThrow("IMAGE_DARK_BACK").GetImage();
    // The same 1024 by 768 size at which the text-fit tests draw the screen.
    EXPECT_EQ(dark->mWidth, 1024);
    EXPECT_EQ(dark->mHeight, 768);

    // dynamic_cast yields null when the bound image is not a MemoryImage. The ASSERT then stops
    // the test before GetBits is called.
    auto* ring = dynamic_cast<Tandry::MemoryImage*>(started.Resources().GetImageThrow("IMAGE_HINT_CIRCLE").GetImage());
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->GetBits(), nullptr);
    // Pixels are read row by row, so the pixel at column x of row y is bits[y * w + x]. Its top
    // byte, taken with >> 24, is checked as the alpha.
    const uint32_t* bits = ring->GetBits();
    const int w = ring->mWidth;
    // Index 0 is the top-left pixel.
    EXPECT_EQ(bits[0] >> 24, 0u) << "the corner is outside the ring: transparent";
    // Row 48, column 48. For example, with a width of 100 that is index 4848.
    EXPECT_EQ(bits[48 * w + 48] >> 24, 0u) << "the centre is inside the ring: transparent";
    // Row 48, column 8. For example, with a width of 100 that is index 4808. Full alpha there and
    // zero at the corner and at row 48, column 48 show the alpha varies across the picture.
    EXPECT_EQ(bits[48 * w + 8] >> 24, 255u) << "on the ring: opaque";
}

// The panels' buttons are hit only where their picture is not transparent,
// so the corners of their plates let a click through and the middle does not.
TEST_F(GameDataNamesTest, ThePanelButtonPicturesHaveTransparentCorners)
{
    // Loads each button picture from its layout path and checks its alpha: transparent at all four
    // corners, opaque in the middle.
    StartedGame started;
    std::string error;
    ASSERT_TRUE(started.LoadResources(error)) << error;
    // The _in and _ac pictures of the in-game menu's three buttons and of the exit panel's yes and
    // no buttons.
    const char* const pictures[] = {
        "data/gui/ingamemenu/resume/resume_in",   "data/gui/ingamemenu/resume/resume_ac",
        "data/gui/ingamemenu/options/options_in", "data/gui/ingamemenu/options/options_ac",
        "data/gui/ingamemenu/mainmenu/mainmenu_in", "data/gui/ingamemenu/mainmenu/mainmenu_ac",
        "data/gui/exit/buttons/yes/yes_in",        "data/gui/exit/buttons/yes/yes_ac",
        "data/gui/exit/buttons/no/no_in",          "data/gui/exit/buttons/no/no_ac",
    };
    for (const char* name : pictures) {
        SCOPED_TRACE(name);
        // Loaded by path, not by id. The unique_ptr frees each picture at the end of its
        // iteration.
        std::unique_ptr<Tandry::DDImage> picture(started.Game().LoadImageFile(name, true));
        ASSERT_NE(picture, nullptr);
        const uint32_t* bits = picture->GetBits();
        ASSERT_NE(bits, nullptr);
        const int w = picture->mWidth;
        const int h = picture->mHeight;
        // The four corner pixels in row order. For example, a 4 by 3 picture gives indices 0, 3, 8
        // and 11.
        for (const int corner : {0, w - 1, (h - 1) * w, h * w - 1})
            EXPECT_EQ(bits[corner] >> 24, 0u) << "corner " << corner;
        // Row h / 2, column w / 2. For example, a 4 by 3 picture gives 1 * 4 + 2 = 6. Integer
        // division rounds down, so with an even size the pixel lies just right of or below the
        // exact centre.
        EXPECT_EQ(bits[h / 2 * w + w / 2] >> 24, 255u) << "the middle is opaque";
    }
}

} // namespace
