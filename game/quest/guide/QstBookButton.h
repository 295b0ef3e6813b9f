// The diary button of the game board's HUD: a scale button that rests small,
// and pulses while the diary holds a record not yet read; a new record also
// plays the "notebook" effect over it once.
#pragma once

#include "game/controls/ScaleButton.h"

namespace Tandry {

class ParticlesCommon;

class QstBookButton : public ScaleButton {
public:
    static constexpr int kId = 143;

    explicit QstBookButton(ButtonListener* buttonListener);
    ~QstBookButton() override;
    QstBookButton(const QstBookButton&) = delete;
    QstBookButton& operator=(const QstBookButton&) = delete;

    // With immediately the scale jumps to its rest (1.0 new, 0.7 not);
    // otherwise a new record starts the effect unless one runs.
    void SetNew(bool isNew, bool immediately);
    void Update() override;
    // The button, then the effect over it.
    void Draw(Graphics* g) override;

    float highlight = 0.0f;
    float phase = 0.0f;
    bool isNew = false;
    // Owned; null when none runs.
    ParticlesCommon* effect = nullptr;
};

} // namespace Tandry
