// The music box: a preview shows a melody of five notes, the player sets
// one pin per beat on a drum of seven note rows and presses play. The drum
// rolls beat by beat and checks each beat: a wrong one rolls it back, a
// right melody brings the next. Three melodies, drawn at load, win.
#pragma once

#include "game/minigames/MusicColumn.h"
#include "game/minigames/MusicPin.h"
#include "game/minigames/QstFieldMinigame.h"

#include <array>
#include <string>
#include <vector>

namespace Tandry {

class TGameButton;

class QstFieldMusicBox : public QstFieldMinigame {
public:
    static constexpr int kRows = 7;
    static constexpr int kBeats = 5;
    static constexpr int kMelodies = 3;
    static constexpr int kDrums = 2;
    static constexpr int kPlayButtonId = 5433;

    QstFieldMusicBox(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType);
    // The play button leaves the field before it is deleted.
    ~QstFieldMusicBox() override;
    QstFieldMusicBox(const QstFieldMusicBox&) = delete;
    QstFieldMusicBox& operator=(const QstFieldMusicBox&) = delete;

    bool Load(XmlElement& element, QstScenePicture& pictureLayers) override;
    void LoadImages() override;
    void GenerateMelodies();
    void AssignMelody(int index, int drum);
    void StartPlay();
    void ClearPins();
    // How far the drum has rolled, in pixels of its window.
    int DrumScroll() const;

    void UpdateField(float dt) override;
    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDown(int mouseX, int mouseY, int button, int clicks) override;
    void OnButtonClick(int id, int clicks) override;

    std::array<std::vector<int>, kMelodies> melodies;
    std::vector<MinigameImage*> noteImages;
    std::array<std::vector<MusicColumn>, kDrums> columns;
    // [drum][row][beat].
    std::array<std::vector<std::vector<MusicPin>>, kDrums> pins;
    int melodyIndex = 0;
    int column = 0;
    float playTimer = 0.0f;
    float changeTimer = 0.0f;
    MinigameImage* drumBase = nullptr;
    MinigameImage* previewBase = nullptr;
    float melodiesDone = 0.0f;
    int gridX = 0;
    int gridY = 0;
    int gridRight = 0;
    int gridBottom = 0;
    MinigameImage* pinImage = nullptr;
    MinigameImage* pinLight = nullptr;
    MinigameImage* lockIn = nullptr;
    MinigameImage* lockActive = nullptr;
    // Owned; a child of the field once made.
    TGameButton* playButton = nullptr;
    std::vector<MinigameImage*> overlays;
    MinigameImage* previewMask = nullptr;
    MinigameImage* drumMask = nullptr;
    bool playing = false;
    bool failing = false;
    bool melodyDone = false;
    // The pins are placed and the play button made, once. (The field's own
    // laidOut is its layout around the layers.)
    bool gridLaidOut = false;

private:
    // The truncated top-left of "buttons/button".
    int pinLeft = 0;
    int pinTop = 0;

    void UpdateRolling(float dt);
    // The end of a forward step of the roll.
    void ArriveForward();
    void DrawMelody(Graphics* g, int drum, float fieldX, float fieldY);
    void DrawPins(Graphics* g, int drum, float fieldX, float fieldY, int scroll);
};

} // namespace Tandry
