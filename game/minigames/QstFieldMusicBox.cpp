/*
 * Runs the music box: the player sets one pin per beat on the big drum so that, when rolled, it
 * plays the melody shown on the small preview. Load claims the layers, builds kMelodies random
 * melodies, and puts melody 0 on drum 0 and the next on drum 1. LoadImages lays out the pin grid
 * once and binds the play button. Pressing the button starts UpdateRolling, which steps the drum
 * beat by beat through ArriveForward: a right pin plays its note, while a wrong or missing one
 * rolls the drum back to the start. A full roll moves to the next melody, and the last one wins.
 */
#include "game/minigames/QstFieldMusicBox.h"

#include "game/animation/MoveTowards.h"
#include "game/controls/TGameButton.h"
#include "game/minigames/PlayMinigameSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsState.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "util/Format.h"
#include "util/RandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Tandry {

namespace {

// A bump over 0..1: 0 at both ends and 1 at 0.5, so a flash decaying from 1 to 0 glows up and
// fades again.
float Pulse(float f)
{
    return 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * f);
}

int WidthOf(const MinigameImage* record)
{
    // Gives 0 for a missing record or picture, so layout and clipping collapse instead of reading
    // through null.
    return record != nullptr && record->image != nullptr ? record->image->mWidth : 0;
}

int HeightOf(const MinigameImage* record)
{
    return record != nullptr && record->image != nullptr ? record->image->mHeight : 0;
}

// The glow drawn again over a picture: white added when right, red laid
// over when wrong.
void DrawJudged(Graphics* g, Image* image, int drawX, int drawY, float alpha, bool right)
{
    g->SetDrawMode(right ? DRAWMODE_ADDITIVE : DRAWMODE_NORMAL);
    g->SetColor((right ? Color::White : Color(255, 0, 0)).WithAlpha(alpha));
    g->DrawImage(image, drawX, drawY);
    g->SetDrawMode(DRAWMODE_NORMAL);
    g->SetColor(Color::White);
}

} // namespace

QstFieldMusicBox::QstFieldMusicBox(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
}

QstFieldMusicBox::~QstFieldMusicBox()
{
    // The button was added as a child in LoadImages; it is removed from the widget list before it
    // is deleted.
    if (playButton != nullptr) {
        RemoveWidget(playButton);
        delete playButton;
        playButton = nullptr;
    }
}

bool QstFieldMusicBox::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    const bool result = QstFieldMinigame::Load(element, pictureLayers);
    bool complete = true;
    // Every layer goes through take, so one missing layer clears complete and the game loads
    // unplayable; AddImage makes the report.
    const auto take = [&](const std::string& suffix) {
        MinigameImage* record = AddImage(element, pictureLayers, suffix);
        complete = complete && record != nullptr;
        return record;
    };
    noteImages.clear();
    // Rows are numbered from 1 in the layer names, so "notes/1" is row 0.
    for (int n = 1; n <= kRows; ++n)
        noteImages.push_back(take(FormatString("notes/%d", n)));
    for (int drum = 0; drum < kDrums; ++drum) {
        // Each drum gets a kRows by kBeats pin grid and one column record per beat, all reset on
        // every load.
        pins[static_cast<size_t>(drum)].assign(kRows, std::vector<MusicPin>(kBeats));
        columns[static_cast<size_t>(drum)].assign(kBeats, MusicColumn());
    }
    drumBase = take("baraban/_base");
    previewBase = take("baraban_small/_base_small");
    pinImage = take("buttons/button");
    pinLight = take("_button_light");
    // The first pin layer's corner is the grid's origin. The "button_right" and "button_bottom"
    // layers mark the next pin across and down, which gives the spacing.
    if (pinImage != nullptr) {
        pinLeft = TruncToInt(pinImage->x);
        pinTop = TruncToInt(pinImage->y);
    }
    if (MinigameImage* right = take("buttons/button_right"))
        gridRight = TruncToInt(right->x);
    if (MinigameImage* bottom = take("buttons/button_bottom"))
        gridBottom = TruncToInt(bottom->y);
    overlays.clear();
    for (const char* overlay : {"baraban_small/_lines2", "baraban/_lines", "_volume", "_kolki", "_volume2"})
        overlays.push_back(take(overlay));
    previewMask = take("_mask_small");
    drumMask = take("_mask_big");
    lockIn = take("lock_button/lock_in");
    lockActive = take("lock_button/lock_ac");
    // Each load makes fresh random melodies; drum 0 holds the one to play and drum 1 the next.
    GenerateMelodies();
    AssignMelody(0, 0);
    AssignMelody(1, 1);
    // Load returns playable rather than just the base's result, so a missing layer fails the load.
    playable = result && complete;
    return playable;
}

void QstFieldMusicBox::LoadImages()
{
    QstFieldMinigame::LoadImages();
    if (!playable)
        return;
    // Laid out once: LoadImages runs again whenever the pictures are reloaded, but the pin
    // positions and the button are made only the first time.
    if (!gridLaidOut) {
        gridLaidOut = true;
        // Pins are placed by their centres: the first pin's corner plus half the picture size.
        gridX = pinLeft + WidthOf(pinImage) / 2;
        gridY = pinTop + HeightOf(pinImage) / 2;
        for (auto& drum : pins)
            for (int row = 0; row < kRows; ++row)
                for (int beat = 0; beat < kBeats; ++beat) {
                    MusicPin& pin = drum[static_cast<size_t>(row)][static_cast<size_t>(beat)];
                    pin.x = gridX + row * (gridRight - pinLeft);
                    // Beat 0 is the bottom row of pins. With pinTop 100, gridBottom 140 and 8
                    // beats, beat 7 lies at gridY and beat 0 at gridY + 280.
                    pin.y = gridY + (kBeats - 1 - beat) * (gridBottom - pinTop);
                }
        playButton = new TGameButton(kPlayButtonId, this);
        AddWidget(playButton);
    }
    // The button's pictures are rebound on every load because the old ones were freed; their
    // positions are made relative to the field.
    playButton->SetImagesAt(dynamic_cast<MemoryImage*>(lockIn->image),
                            Point(TruncToInt(lockIn->x) - x, TruncToInt(lockIn->y) - y),
                            dynamic_cast<MemoryImage*>(lockActive->image),
                            Point(TruncToInt(lockActive->x) - x, TruncToInt(lockActive->y) - y));
}

void QstFieldMusicBox::GenerateMelodies()
{
    for (std::vector<int>& melody : melodies) {
        melody.clear();
        for (int beat = 0; beat < kBeats; ++beat)
            melody.push_back(static_cast<int>(RandomGenerator::Global().Next() % kRows));
    }
}

void QstFieldMusicBox::AssignMelody(int index, int drum)
{
    const std::vector<int>& melody = melodies[static_cast<size_t>(index)];
    std::vector<MusicColumn>& strip = columns[static_cast<size_t>(drum)];
    // Each beat's column shows the note picture of the melody's row for that beat.
    for (int beat = 0; beat < kBeats; ++beat)
        strip[static_cast<size_t>(beat)].note = noteImages[static_cast<size_t>(melody[static_cast<size_t>(beat)])];
}

void QstFieldMusicBox::StartPlay()
{
    // A won box stays at rest: its last melody would otherwise play again.
    if (playing || won)
        return;
    // playTimer 0 at column 0 starts the half step that brings the first beat under the check.
    column = 0;
    playTimer = 0.0f;
    playing = true;
}

void QstFieldMusicBox::ClearPins()
{
    // Only drum 0 is the player's. Its pins are cleared for the next melody, with their lights
    // switched off at once.
    for (auto& row : pins[0])
        for (MusicPin& pin : row) {
            pin.set = false;
            pin.setAnim = 0.0f;
        }
}

int QstFieldMusicBox::DrumScroll() const
{
    // p counts beats rolled: column 0 runs from 0 to 0.5, column k from k - 0.5 to k + 0.5, and
    // the final column ends at kBeats, so a full roll scrolls one mask height. With a 400-pixel
    // mask and 8 beats, each beat moves 50 pixels.
    const float p = column == 0 ? playTimer : static_cast<float>(column) - 0.5f + playTimer;
    return static_cast<int>(p * static_cast<float>(HeightOf(drumMask)) / static_cast<float>(kBeats));
}

void QstFieldMusicBox::MouseMove(int mouseX, int mouseY)
{
    QstField::MouseMove(mouseX, mouseY);
    // Pins ignore the mouse while the drum rolls.
    if (!playable || playing)
        return;
    // Hover follows the pin picture's alpha at the mouse, so only drawn pixels count. The mouse is
    // taken relative to the pin's top-left in field coordinates, and an alpha above 5 counts as a
    // hit.
    auto* pixels = dynamic_cast<MemoryImage*>(pinImage->image);
    const float halfWidth = static_cast<float>(WidthOf(pinImage)) * 0.5f;
    const float halfHeight = static_cast<float>(HeightOf(pinImage)) * 0.5f;
    for (auto& drum : pins)
        for (auto& row : drum)
            for (MusicPin& pin : row) {
                const int px = TruncToInt(static_cast<float>(mouseX) -
                                          (static_cast<float>(pin.x) - halfWidth - static_cast<float>(x)));
                const int py = TruncToInt(static_cast<float>(mouseY) -
                                          (static_cast<float>(pin.y) - halfHeight - static_cast<float>(y)));
                pin.hover = pixels != nullptr && (pixels->GetPixel(px, py) >> 24) > 5;
            }
}

void QstFieldMusicBox::MouseDown(int mouseX, int mouseY, int button, int clicks)
{
    QstField::MouseDown(mouseX, mouseY, button, clicks);
    if (!playable || playing)
        return;
    // Clicks set pins only on drum 0; drum 1 previews the next melody.
    auto& drum = pins[0];
    for (size_t row = 0; row < drum.size(); ++row) {
        for (size_t beat = 0; beat < drum[row].size(); ++beat) {
            if (!drum[row][beat].hover)
                continue;
            // Setting a pin clears the others in its beat, so each beat has at most one set pin.
            for (size_t other = 0; other < drum.size(); ++other)
                drum[other][beat].set = other == row;
            break;
        }
    }
}

void QstFieldMusicBox::MouseLeave()
{
    QstField::MouseLeave();
    if (!playable || playing)
        return;
    for (auto& drum : pins)
        for (auto& row : drum)
            for (MusicPin& pin : row)
                pin.hover = false;
}

void QstFieldMusicBox::OnButtonClick(int id, int clicks)
{
    // The play button starts a roll only if the game loaded playable; the base handles the skip
    // button and every other id.
    if (id == kPlayButtonId) {
        if (playable)
            StartPlay();
        return;
    }
    QstFieldMinigame::OnButtonClick(id, clicks);
}

void QstFieldMusicBox::UpdateField(float dt)
{
    QstField::UpdateField(dt);
    if (!playable)
        return;
    for (auto& drum : pins)
        for (auto& row : drum)
            for (MusicPin& pin : row) {
                // At these rates the hover glow takes 0.2 s, a pin light a third of a second, and
                // a flash half a second.
                MoveTowards(&pin.hoverAnim, 5.0f * dt, pin.hover ? 1.0f : 0.0f);
                MoveTowards(&pin.setAnim, 3.0f * dt, pin.set ? 1.0f : 0.0f);
                MoveTowards(&pin.flash, 2.0f * dt, 0.0f);
            }
    for (auto& strip : columns)
        for (MusicColumn& beat : strip)
            MoveTowards(&beat.flash, 2.0f * dt, 0.0f);
    if (playing)
        UpdateRolling(dt);
}

void QstFieldMusicBox::UpdateRolling(float dt)
{
    // After a full roll, changeTimer runs from 0 to 1 in half a second while the preview slides.
    // Then the next melody moves to drum 0 and the one after it to drum 1.
    if (melodyDone) {
        if (!MoveTowards(&changeTimer, 2.0f * dt, 1.0f))
            return;
        changeTimer = 0.0f;
        // melodiesDone counts how many windows the preview has scrolled; Draw uses it to scroll
        // the background.
        melodiesDone += 1.0f;
        melodyIndex += 1;
        melodyDone = false;
        playing = false;
        AssignMelody(melodyIndex, 0);
        if (melodyIndex < kMelodies - 1)
            AssignMelody(melodyIndex + 1, 1);
        return;
    }
    // A wrong beat rolls the drum back: playTimer runs down to 0, then steps back one column with
    // the same half or whole step it took forward, until column 0 stops the roll.
    if (failing) {
        if (!MoveTowards(&playTimer, 2.0f * dt, 0.0f))
            return;
        if (column == 0) {
            failing = false;
            playing = false;
        } else {
            playTimer = column == 1 ? 0.5f : 1.0f;
            column -= 1;
        }
        return;
    }
    // The first and last moves are half steps and the others whole ones; at 2 per second they take
    // 0.25 s and 0.5 s.
    const float target = column == 0 || column == kBeats ? 0.5f : 1.0f;
    if (MoveTowards(&playTimer, 2.0f * dt, target))
        ArriveForward();
}

void QstFieldMusicBox::ArriveForward()
{
    // Past the last beat the roll is complete: the last melody wins, and any other clears the pins
    // and starts the change.
    if (column == kBeats) {
        column = 0;
        playTimer = 0.0f;
        if (melodyIndex == kMelodies - 1) {
            playing = false;
            Win();
        } else {
            ClearPins();
            melodyDone = true;
        }
        return;
    }
    const auto beat = static_cast<size_t>(column);
    auto& drum = pins[0];
    MusicColumn& check = columns[0][beat];
    // The first set pin of the beat is judged; MouseDown allows only one per beat.
    for (auto& row : drum) {
        MusicPin& pin = row[beat];
        if (!pin.set)
            continue;
        pin.flash = 1.0f;
        const auto wanted = static_cast<size_t>(melodies[static_cast<size_t>(melodyIndex)][beat]);
        // The beat is right when the melody's row for it is set. Note sounds are numbered from 1,
        // so column 2 plays "note_03".
        if (drum[wanted][beat].set) {
            pin.correct = true;
            PlayMinigameSound(FormatString("note_%02d", column + 1));
            check.flash = 1.0f;
            check.ok = true;
            column += 1;
            playTimer = 0.0f;
            return;
        }
        pin.correct = false;
        break;
    }
    // Reached when the beat has no set pin or a wrong one: the wrong-note sound plays, the column
    // flashes red, and the drum rolls back.
    PlayMinigameSound("wrong_note");
    check.flash = 1.0f;
    check.ok = false;
    failing = true;
}

void QstFieldMusicBox::DrawMelody(Graphics* g, int drum, float fieldX, float fieldY)
{
    const float windowHeight = static_cast<float>(HeightOf(previewMask));
    g->SetClipRect(previewMask->DrawX(fieldX), previewMask->DrawY(fieldY), WidthOf(previewMask),
                   HeightOf(previewMask));
    // The strips slide down by one window as changeTimer rises, with drum 1 sitting one window
    // above drum 0. With a 120-pixel window at changeTimer 0.5, drum 0 is 60 down and drum 1 is 60
    // up; at 1, drum 1 fills the window.
    const float offset = windowHeight * changeTimer - (drum == 1 ? windowHeight : 0.0f);
    const std::vector<MusicColumn>& strip = columns[static_cast<size_t>(drum)];
    for (size_t k = 0; k < strip.size(); ++k) {
        const MinigameImage* place = noteImages[k];
        const MinigameImage* note = strip[k].note;
        if (note == nullptr || note->image == nullptr)
            continue;
        const int drawX = static_cast<int>(place->x + static_cast<float>(WidthOf(place)) * 0.5f -
                                           static_cast<float>(WidthOf(note)) * 0.5f - fieldX);
        const int drawY = static_cast<int>(note->y - fieldY + offset);
        g->DrawImage(note->image, drawX, drawY);
        // Judged beats flash white when right and red when wrong, with a pulse peaking at alpha
        // 0.3.
        if (strip[k].flash != 0.0f)
            DrawJudged(g, note->image, drawX, drawY, Pulse(strip[k].flash) * 0.3f, strip[k].ok);
    }
}

void QstFieldMusicBox::DrawPins(Graphics* g, int drum, float fieldX, float fieldY, int scroll)
{
    g->SetClipRect(drumMask->DrawX(fieldX), drumMask->DrawY(fieldY), WidthOf(drumMask), HeightOf(drumMask));
    // Drum 1's pins sit one mask height above drum 0's and scroll with them.
    const int offset = scroll - (drum == 1 ? HeightOf(drumMask) : 0);
    const int originX = TruncToInt(fieldX);
    const int originY = TruncToInt(fieldY);
    for (const auto& row : pins[static_cast<size_t>(drum)])
        for (const MusicPin& pin : row) {
            if (pinImage->image != nullptr) {
                const int drawX = pin.x - WidthOf(pinImage) / 2 - originX;
                const int drawY = pin.y - HeightOf(pinImage) / 2 - originY + offset;
                g->DrawImage(pinImage->image, drawX, drawY);
                if (pin.hoverAnim != 0.0f) {
                    g->SetDrawMode(DRAWMODE_ADDITIVE);
                    g->SetColor(Color::White.WithAlpha(pin.hoverAnim * 0.3f));
                    g->DrawImage(pinImage->image, drawX, drawY);
                    g->SetDrawMode(DRAWMODE_NORMAL);
                    g->SetColor(Color::White);
                }
            }
            if (pin.setAnim == 0.0f || pinLight->image == nullptr)
                continue;
            const int lightX = pin.x - WidthOf(pinLight) / 2 - originX;
            const int lightY = pin.y - HeightOf(pinLight) / 2 - originY + offset;
            g->SetColor(Color::White.WithAlpha(pin.setAnim));
            g->DrawImage(pinLight->image, lightX, lightY);
            g->SetColor(Color::White);
            // The judgement glow scales with the pin light and never passes 0.6.
            const float glow = std::min(0.6f, Pulse(pin.flash) * 0.6f * pin.setAnim);
            if (glow != 0.0f)
                DrawJudged(g, pinLight->image, lightX, lightY, glow, pin.correct);
        }
}

void QstFieldMusicBox::Draw(Graphics* g)
{
    QstField::Draw(g);
    if (!playable)
        return;
    const float fieldX = static_cast<float>(x);
    const float fieldY = static_cast<float>(y);
    // Computed once, so the drum base and both pin grids scroll alike.
    const int scroll = DrumScroll();
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color::White);
    // Two copies of the base, one height apart, keep the clipped drum covered as it scrolls.
    g->ClipRect(drumBase->DrawX(fieldX), drumBase->DrawY(fieldY), WidthOf(drumBase), HeightOf(drumBase));
    if (drumBase->image != nullptr) {
        g->DrawImage(drumBase->image, drumBase->DrawX(fieldX), drumBase->DrawY(fieldY) + scroll);
        g->DrawImage(drumBase->image, drumBase->DrawX(fieldX), drumBase->DrawY(fieldY) + scroll - HeightOf(drumBase));
    }
    g->SetClipRect(previewMask->DrawX(fieldX), previewMask->DrawY(fieldY), WidthOf(previewMask),
                   HeightOf(previewMask));
    const float windowHeight = static_cast<float>(HeightOf(previewMask));
    // m is how many windows tall the preview background is, and r is the scroll within one repeat
    // of it. A 100-pixel window, a 300-pixel background and t 4.5 give m 3 and r 150.
    const float m = static_cast<float>(HeightOf(previewBase)) / windowHeight;
    const float t = melodiesDone + changeTimer;
    // A window of no height, or a background of none, does not scroll.
    const float r = windowHeight == 0.0f || m == 0.0f || !std::isfinite(m)
                        ? 0.0f
                        : windowHeight * (t - m * std::trunc(t / m));
    if (previewBase->image != nullptr) {
        // Two copies, the second one background height above, fill the window at any r.
        const int drawY = TruncToInt(previewBase->y - fieldY + r);
        g->DrawImage(previewBase->image, previewBase->DrawX(fieldX), drawY);
        g->DrawImage(previewBase->image, previewBase->DrawX(fieldX), drawY - HeightOf(previewBase));
    }
    g->PopState();

    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color::White);
    // Each drum draws its melody strip, then its pins, each under its own clip.
    for (int drum = 0; drum < kDrums; ++drum) {
        DrawMelody(g, drum, fieldX, fieldY);
        DrawPins(g, drum, fieldX, fieldY, scroll);
    }
    g->PopState();

    // Overlays come last, over the drums and after the pushed states, so no clip applies to them.
    for (const MinigameImage* overlay : overlays)
        if (overlay->image != nullptr)
            g->DrawImage(overlay->image, overlay->DrawX(fieldX), overlay->DrawY(fieldY));
}

} // namespace Tandry
