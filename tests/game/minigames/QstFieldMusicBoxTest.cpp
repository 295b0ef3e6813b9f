// The music box on the fixture scene "boxhall": the pins' places and the
// drum's roll, the play with no pin and with a wrong last beat (its sounds
// and the roll back step by step), one pin per beat, nothing changed while
// the drum rolls, three right melodies read from the preview winning, and
// the play button made once and taken away with the field.
#include "game/controls/TGameButton.h"
#include "game/minigames/QstFieldMusicBox.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "util/RandomGenerator.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldMusicBox;

// The first pin "buttons/button" 30 x 30 at (290, 340): centre (305, 355);
// "button_right" 46 further right, "button_bottom" 48 lower. The drum's
// window "_mask_big" is 340 x 240 at (272, 325).
constexpr int kPinLeft = 290;
constexpr int kPinTop = 340;
constexpr int kRowStep = 46;
constexpr int kBeatStep = 48;
constexpr int kDrumHeight = 240;
int PinX(int row) { return kPinLeft + 15 + row * kRowStep; }
int PinY(int beat) { return kPinTop + 15 + (4 - beat) * kBeatStep; }

// The loop updates (0.01 s each) a timer stepping by rate x 0.01 per update
// takes from `from` to `to`, as the shell's easing arrives: already there,
// or closer than a step, arrives; a step that lands on the target arrives
// only at the next update.
int UpdatesToArrive(float from, float to, float rate)
{
    const float step = rate * 0.01f;
    float value = from;
    for (int updates = 1;; ++updates) {
        if (value == to || std::fabs(value - to) < step)
            return updates;
        value += to > value ? step : -step;
    }
}
// A quarter-second half beat and a half-second beat of the roll.
const int kHalfBeat = UpdatesToArrive(0.0f, 0.5f, 2.0f);
const int kBeat = UpdatesToArrive(0.0f, 1.0f, 2.0f);

class QstFieldMusicBoxTest : public MinigameFixture {
protected:
    // Without the named layer in the layout, when one is named.
    void WriteBoxHall(const std::string& missing = "")
    {
        const std::string xml = "<Scene ambient_sounds=\"study\">\n"
                                "  <Field name=\"main\" mask=\"main/\"/>\n"
                                "  <Field name=\"mbox\" mask=\"mbox/\" type=\"musicbox\">\n"
                                "    <OnWin><MsgBubble text=\"box_won\"/></OnWin>\n"
                                "  </Field>\n"
                                "</Scene>\n";
        std::vector<MinigameTest::FixtureLayer> layers = {
            {"main/back", 0, 0, 0, 1024, 768, 0xFF303030u},
            {"mbox/bg", 212, 159, 20, 600, 450, 0xFF603820u},
            {"mbox/baraban/_base", 272, 325, 21, 340, kDrumHeight, 0xFFB08030u},
            {"mbox/baraban_small/_base_small", 272, 180, 21, 340, 240, 0xFFE0D0B0u},
            {"mbox/buttons/button", kPinLeft, kPinTop, 23, 30, 30, 0xFF604010u},
            {"mbox/buttons/button_right", kPinLeft + kRowStep, kPinTop, 23, 30, 30, 0xFF604010u},
            {"mbox/buttons/button_bottom", kPinLeft, kPinTop + kBeatStep, 23, 30, 30, 0xFF604010u},
            {"mbox/_button_light", 285, 335, 24, 40, 40, 0x80F0D060u},
            {"mbox/baraban_small/_lines2", 272, 180, 25, 340, 4, 0xFF202020u},
            {"mbox/baraban/_lines", 272, 325, 25, 340, 4, 0xFF202020u},
            {"mbox/_volume", 246, 315, 26, 24, 260, 0xFF806020u},
            {"mbox/_kolki", 272, 304, 26, 340, 16, 0xFF9098A0u},
            {"mbox/_volume2", 614, 315, 26, 24, 260, 0xFF806020u},
            {"mbox/_mask_small", 272, 180, 22, 340, 120, 0x10000000u},
            {"mbox/_mask_big", 272, 325, 22, 340, kDrumHeight, 0x10000000u},
            {"mbox/lock_button/lock_in", 660, 410, 27, 110, 70, 0xFF7D4A28u},
            {"mbox/lock_button/lock_ac", 660, 410, 27, 110, 70, 0xFF9A5C32u},
        };
        for (int n = 1; n <= 7; ++n)
            layers.push_back({"mbox/notes/" + std::to_string(n), n <= 5 ? 294 + 68 * (n - 1) : 294,
                              260 - 12 * (n - 1), 24, 24, 32, 0xFF000000u | (0x200000u * n)});
        std::erase_if(layers, [&](const MinigameTest::FixtureLayer& layer) { return layer.name == missing; });
        WriteScene("boxhall", xml, layers);
    }
    bool Reported(const std::string& text)
    {
        for (const auto& box : Boxes())
            if (Tandry::WideToNarrow(box.text).find(text) != std::string::npos)
                return true;
        return false;
    }
    // Draws the box and clicks a grid over it and its play button's place.
    void Poke(QstFieldMusicBox& box)
    {
        Tandry::MemoryImage canvas;
        const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
        canvas.SetBits(blank.data(), 1024, 768, true);
        {
            Tandry::Graphics g(&canvas);
            box.Draw(&g);
            box.DrawOverlay(&g);
        }
        for (int py = 0; py < box.height; py += 17)
            for (int px = 0; px < box.width; px += 19) {
                if (box.IsOverButton(px, py))
                    continue;
                box.MouseMove(px, py);
                box.MouseDown(px, py, 0, 1);
                box.MouseUp(px, py, 0, 1);
            }
        PressPlay(box);
        Run(100);
    }
    QstFieldMusicBox* OpenBox()
    {
        WriteBoxHall();
        OpenHost("boxhall");
        auto* box = OpenGame<QstFieldMusicBox>("mbox");
        EXPECT_NE(box, nullptr);
        if (box != nullptr) {
            EXPECT_TRUE(box->Playable());
        }
        Run(60);
        Played();
        return box;
    }
    // The melody the preview shows on the drum's strip: the row of each
    // beat's note picture.
    static std::vector<int> Preview(const QstFieldMusicBox& box, int drum = 0)
    {
        std::vector<int> rows;
        for (const Tandry::MusicColumn& column : box.columns[static_cast<size_t>(drum)]) {
            const auto found = std::find(box.noteImages.begin(), box.noteImages.end(), column.note);
            rows.push_back(found == box.noteImages.end() ? -1 : static_cast<int>(found - box.noteImages.begin()));
        }
        return rows;
    }
    static void SetPin(QstFieldMusicBox& box, int row, int beat)
    {
        ClickAt(box, static_cast<float>(PinX(row)), static_cast<float>(PinY(beat)));
    }
    static void SetMelody(QstFieldMusicBox& box, const std::vector<int>& rows)
    {
        for (int beat = 0; beat < 5; ++beat)
            SetPin(box, rows[static_cast<size_t>(beat)], beat);
    }
    static void PressPlay(QstFieldMusicBox& box) { box.OnButtonClick(QstFieldMusicBox::kPlayButtonId, 0); }
    // The rows whose drum-0 pin is set at each beat.
    static std::vector<std::vector<int>> SetPins(const QstFieldMusicBox& box)
    {
        std::vector<std::vector<int>> set(5);
        for (int row = 0; row < 7; ++row)
            for (int beat = 0; beat < 5; ++beat)
                if (box.pins[0][static_cast<size_t>(row)][static_cast<size_t>(beat)].set)
                    set[static_cast<size_t>(beat)].push_back(row);
        return set;
    }
    // One loop update at a time until the condition holds; the updates taken.
    template <typename Condition>
    int UpdatesUntil(Condition condition, int limit = 1000)
    {
        int updates = 0;
        while (!condition() && updates < limit) {
            started.Game().RunUntilUpdated();
            ++updates;
        }
        started.Game().ProcessDeferredDeletes();
        return updates;
    }
    // The preview's marks for the tunes done, as the sample's tower draws its
    // box: its paper strip (at (272, 180)) carries three marks in its right
    // margin, 332 across, at 44, 60 and 76 down its window, filled for each
    // tune done. The count of the filled marks the drawn box shows.
    static int MarksFilled(QstFieldMusicBox& box)
    {
        Tandry::MemoryImage canvas;
        DrawField(box, canvas);
        // Paper and ink of the strip.
        const uint32_t paper = 0xE8DCB8u;
        const uint32_t ink = 0x6A3A14u;
        int filled = 0;
        for (const int markY : {44, 60, 76}) {
            const uint32_t pixel = canvas.GetPixel(272 + 332 - box.x, 180 + markY - box.y);
            if (MinigameTest::ColourDistance(pixel, ink) < MinigameTest::ColourDistance(pixel, paper))
                ++filled;
        }
        return filled;
    }
};

TEST_F(QstFieldMusicBoxTest, PinsStandOnTheGridOfTheThreePinPicturesAndTheDrumRollsAFifthPerBeat)
{
    QstFieldMusicBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    for (int drum = 0; drum < 2; ++drum)
        for (int row = 0; row < 7; ++row)
            for (int beat = 0; beat < 5; ++beat) {
                const Tandry::MusicPin& pin =
                    box->pins[static_cast<size_t>(drum)][static_cast<size_t>(row)][static_cast<size_t>(beat)];
                EXPECT_EQ(pin.x, PinX(row)) << drum << " " << row << " " << beat;
                EXPECT_EQ(pin.y, PinY(beat)) << drum << " " << row << " " << beat;
            }
    struct ScrollCase {
        int column;
        float timer;
        int scroll;
    };
    const ScrollCase cases[] = {
        {0, 0.0f, 0},
        {0, 0.25f, static_cast<int>(0.25f * kDrumHeight / 5.0f)},
        {3, 0.25f, static_cast<int>(2.75f * kDrumHeight / 5.0f)},
        {1, 1.0f, static_cast<int>(1.5f * kDrumHeight / 5.0f)},
        {5, 0.5f, kDrumHeight},
    };
    for (const ScrollCase& c : cases) {
        box->column = c.column;
        box->playTimer = c.timer;
        EXPECT_EQ(box->DrumScroll(), c.scroll) << c.column << " " << c.timer;
    }
}

TEST_F(QstFieldMusicBoxTest, PlayWithNoPinSoundsWrongAfterAQuarterSecondAndStopsAQuarterSecondLater)
{
    QstFieldMusicBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    PressPlay(*box);
    EXPECT_TRUE(box->playing);
    EXPECT_EQ(UpdatesUntil([&] { return !sounds.plays.empty(); }), kHalfBeat);
    EXPECT_EQ(Played(), std::vector<std::string>{"wrong_note"});
    EXPECT_FALSE(box->columns[0][0].ok);
    EXPECT_EQ(box->columns[0][0].flash, 1.0f);
    EXPECT_EQ(UpdatesUntil([&] { return !box->playing; }), UpdatesToArrive(0.5f, 0.0f, 2.0f));
    EXPECT_EQ(box->column, 0);
    EXPECT_EQ(box->DrumScroll(), 0);
    EXPECT_FALSE(box->failing);
}

TEST_F(QstFieldMusicBoxTest, APinClearsTheOtherPinOfItsColumnAndNothingChangesWhileTheDrumRolls)
{
    QstFieldMusicBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    SetPin(*box, 2, 1);
    SetPin(*box, 3, 2);
    EXPECT_EQ(SetPins(*box), (std::vector<std::vector<int>>{{}, {2}, {3}, {}, {}}));
    SetPin(*box, 5, 1);
    EXPECT_EQ(SetPins(*box), (std::vector<std::vector<int>>{{}, {5}, {3}, {}, {}}));
    // Between two pins nothing is set.
    ClickAt(*box, static_cast<float>(PinX(0) + kRowStep / 2), static_cast<float>(PinY(0)));
    EXPECT_EQ(SetPins(*box), (std::vector<std::vector<int>>{{}, {5}, {3}, {}, {}}));

    PressPlay(*box);
    Run(10);
    const int column = box->column;
    const float timer = box->playTimer;
    SetPin(*box, 0, 0);
    SetPin(*box, 6, 1);
    PressPlay(*box);
    EXPECT_EQ(SetPins(*box), (std::vector<std::vector<int>>{{}, {5}, {3}, {}, {}}));
    EXPECT_EQ(box->column, column);
    EXPECT_EQ(box->playTimer, timer) << "play pressed again does not start over";
}

TEST_F(QstFieldMusicBoxTest, AMelodyWrongOnlyAtItsLastBeatPlaysFourNotesThenRollsBackInFiveSteps)
{
    QstFieldMusicBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    std::vector<int> rows = Preview(*box);
    ASSERT_EQ(rows, box->melodies[0]) << "the preview shows the first melody";
    rows[4] = (rows[4] + 1) % 7;
    SetMelody(*box, rows);
    const auto pinsBefore = SetPins(*box);
    PressPlay(*box);
    EXPECT_EQ(UpdatesUntil([&] { return box->failing; }), kHalfBeat + 4 * kBeat);
    EXPECT_EQ(Played(), (std::vector<std::string>{"note_01", "note_02", "note_03", "note_04", "wrong_note"}));
    EXPECT_EQ(box->column, 4);
    EXPECT_TRUE(box->columns[0][3].ok);
    EXPECT_FALSE(box->columns[0][4].ok);
    EXPECT_FALSE(box->pins[0][static_cast<size_t>(rows[4])][4].correct);
    // Each step back: the column it reaches, and its updates.
    for (const int reached : {3, 2, 1, 0}) {
        EXPECT_EQ(UpdatesUntil([&] { return box->column == reached; }), UpdatesToArrive(1.0f, 0.0f, 2.0f))
            << reached;
    }
    EXPECT_EQ(UpdatesUntil([&] { return !box->playing; }), UpdatesToArrive(0.5f, 0.0f, 2.0f));
    EXPECT_FALSE(box->failing);
    EXPECT_EQ(SetPins(*box), pinsBefore) << "the pins stay set";
    EXPECT_TRUE(Played().empty());
}

TEST_F(QstFieldMusicBoxTest, ThreeRightMelodiesFromThePreviewWinAndNothingRollsAfter)
{
    // Three draws of the three melodies.
    for (const uint32_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        // A fresh load of the scene, whose melodies the seed draws.
        Tandry::ResetQstGameControllerScene();
        Tandry::RandomGenerator::Global().Seed(seed);
        QstFieldMusicBox* box = OpenBox();
        ASSERT_NE(box, nullptr);
        host->bubbles.clear();
        for (int melody = 0; melody < 3; ++melody) {
            SCOPED_TRACE(melody);
            const std::vector<int> rows = Preview(*box);
            const std::vector<int> next = Preview(*box, 1);
            SetMelody(*box, rows);
            PressPlay(*box);
            const int rolled = UpdatesUntil([&] { return box->melodyDone || box->won; });
            // A quarter second in, four half seconds, a quarter second out.
            EXPECT_EQ(rolled, kHalfBeat + 4 * kBeat + kHalfBeat);
            EXPECT_EQ(Played(),
                      (std::vector<std::string>{"note_01", "note_02", "note_03", "note_04", "note_05"}));
            if (melody == 2)
                break;
            EXPECT_EQ(SetPins(*box), std::vector<std::vector<int>>(5)) << "pins cleared";
            EXPECT_EQ(UpdatesUntil([&] { return !box->playing; }), UpdatesToArrive(0.0f, 1.0f, 2.0f))
                << "the preview slides";
            EXPECT_EQ(box->melodyIndex, melody + 1);
            EXPECT_EQ(box->melodiesDone, static_cast<float>(melody + 1));
            EXPECT_EQ(Preview(*box), next) << "the next melody slid in";
            EXPECT_TRUE(host->bubbles.empty());
        }
        EXPECT_TRUE(box->won);
        EXPECT_FALSE(box->playing);
        Run(2);
        EXPECT_EQ(host->bubbles.size(), 1u) << "the win group ran";
        PressPlay(*box);
        Run(100);
        EXPECT_EQ(box->DrumScroll(), 0) << "nothing rolls after the win";
        EXPECT_TRUE(Played().empty());
        CloseHost();
    }
}

TEST_F(QstFieldMusicBoxTest, ThePlayButtonIsMadeOnceAndLeavesTheFieldWithIt)
{
    QstFieldMusicBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    Tandry::TGameButton* button = box->playButton;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->id, QstFieldMusicBox::kPlayButtonId);
    EXPECT_EQ(button->parent, box);
    EXPECT_EQ(button->x, 660 - box->x);
    EXPECT_EQ(button->y, 410 - box->y);
    box->FreeImages();
    box->LoadImages();
    EXPECT_EQ(box->playButton, button);
    EXPECT_EQ(std::count(box->children.begin(), box->children.end(), button), 1);
    // A drawing of the rolling box with pins lit and glowing.
    SetMelody(*box, Preview(*box));
    PressPlay(*box);
    Run(80);
    Tandry::MemoryImage canvas;
    const std::vector<uint32_t> blank(1024 * 768, 0xFF000000u);
    canvas.SetBits(blank.data(), 1024, 768, true);
    {
        Tandry::Graphics g(&canvas);
        box->Draw(&g);
    }
    CloseHost();
}

TEST_F(QstFieldMusicBoxTest, AMissingDrumWindowIsReportedTheBoxIsInertAndItsSkipButtonStillWins)
{
    WriteBoxHall("mbox/_mask_big");
    OpenHost("boxhall");
    EXPECT_TRUE(Reported("Layer \"mbox/_mask_big\" not found"));
    auto* box = OpenGame<QstFieldMusicBox>("mbox");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Playable());
    EXPECT_EQ(box->playButton, nullptr);
    Run(60);
    Played();
    Poke(*box);
    EXPECT_FALSE(box->playing);
    EXPECT_EQ(SetPins(*box), std::vector<std::vector<int>>(5));
    EXPECT_TRUE(Played().empty());
    for (int second = 0; second < 120; ++second)
        box->UpdateField(1.0f);
    ClickSkip(*box);
    EXPECT_TRUE(box->won);
    Run(2);
    EXPECT_EQ(host->bubbles.size(), 1u);
}

TEST_F(QstFieldMusicBoxTest, UnreadablePicturesAreNeitherDrawnNorHitAndTheCloseButtonStillCloses)
{
    WriteBoxHall();
    const auto folderPath = folder.Path() / "data" / "scenes" / "boxhall" / "mbox";
    for (const char* name : {"buttons/button", "_button_light", "baraban/_base", "notes/1", "notes/2", "notes/3",
                             "notes/4", "notes/5", "notes/6", "notes/7", "lock_button/lock_in"})
        TestSupport::WriteFile(folderPath / (std::string(name) + ".png"), "not a picture");
    OpenHost("boxhall");
    auto* box = OpenGame<QstFieldMusicBox>("mbox");
    ASSERT_NE(box, nullptr);
    Run(60);
    Played();
    Poke(*box);
    EXPECT_EQ(SetPins(*box), std::vector<std::vector<int>>(5)) << "a pin without a picture is never hit";
    box->OnButtonClick(Tandry::QstFieldButton::kCloseId, 0);
    Run(150);
    EXPECT_TRUE(box->closed);
}

// Nothing of the box's game is saved: a box read back after the game was
// killed with two of its three tunes done starts afresh, and it shows so.
// Its preview marks no tune done, no pin stands set on its drum, and the
// first tune is the one to play.
TEST_F(QstFieldMusicBoxTest, TheTowersBoxReadBackAfterAKillShowsNoTuneDoneAndNoPinSet)
{
    OpenHost("tower");
    auto* box = OpenGame<QstFieldMusicBox>("mbox");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Playable());
    Run(60);
    EXPECT_EQ(MarksFilled(*box), 0);
    for (int melody = 0; melody < 2; ++melody) {
        SetMelody(*box, Preview(*box));
        PressPlay(*box);
        UpdatesUntil([&] { return box->melodyIndex == melody + 1 && !box->playing; });
    }
    ASSERT_EQ(box->melodyIndex, 2);
    SetPin(*box, 3, 0);
    Run(60);
    EXPECT_EQ(MarksFilled(*box), 2) << "the preview marks the tunes done";
    EXPECT_EQ(SetPins(*box)[0], std::vector<int>{3});

    // What the game writes, and then a kill: the scene is read back from it.
    host->scene->SaveState();
    ForgetScenes();
    OpenHost("tower");
    box = OpenGame<QstFieldMusicBox>("mbox");
    ASSERT_NE(box, nullptr);
    Run(60);
    EXPECT_EQ(box->melodyIndex, 0);
    EXPECT_EQ(box->melodiesDone, 0.0f);
    EXPECT_FALSE(box->playing);
    EXPECT_EQ(SetPins(*box), std::vector<std::vector<int>>(5));
    EXPECT_EQ(MarksFilled(*box), 0);
    EXPECT_EQ(box->DrumScroll(), 0);
}

} // namespace
