// The items-to-find panel under a hidden-object picture: one record per item
// text with the number of its elements still to find, and the shown flag of
// the records on display, whose elements the player can find. Each picture
// embeds one; the panel keeps its records in the profile with the rest of
// the level state, and the hint picks its target among the shown records.
#pragma once

#include "game/animation/FloatTransformerListener.h"
#include "game/hog/TMessenger.h"
#include "graphics/types/Rect.h"
#include "widgets/Widget.h"

#include <cstdint>
#include <list>
#include <string>

namespace Tandry {

class TPicture;

class TNotepad : public TMessenger, public Widget {
public:
    // One line of the panel. Its animators (strike-through, dimming) report
    // to it; records never subscribe to the bus.
    class TRecord : public FloatTransformerListener, public TMessenger {
    public:
        TRecord(std::wstring text, int remaining, uint32_t textColour);

        // The line as drawn.
        std::wstring displayText;
        // The item's text from the language table: the key of the record.
        std::wstring itemText;
        // Elements of this item still to find; 0 once all are found.
        int count = 0;
        // How much of the strike-through is drawn, 0..1.
        float strike = 0.0f;
        // Alpha factors of the line.
        float fade = 0.0f;
        float opacity = 1.0f;
        // The count reached 0 and the strike began.
        bool done = false;
        // On display, so its elements can be found.
        bool shown = false;
        // The fade is still rising.
        bool appearing = true;
        // Packed ARGB: the panel's text colour when the record was added.
        uint32_t colour = 0;
        int x = 0;
        int y = 0;
        int columnWidth = 0;

        // The display text from the count: the item text's stem and the
        // ending for the count, after the number word ([Keys] "Num_<count>")
        // from 2 on.
        void UpdateText();

        // Done: the strike-through runs in over half a second (id 1), then
        // the line dims to half (id 0), and the panel hears code 35.
        void StartStrike();
        void StartFadeOut();
        void OnValueChanged(FloatTransformer* transformer, float value, int id) override;
        void OnFinished(FloatTransformer* transformer, int id) override;
    };

    // The colours of [Game] "Notepad", the area of [Game] "NotepadPosition"
    // (the widget's size) and the subscription to a faded record.
    TNotepad();

    // The picture whose elements the records name; removes every record.
    void Attach(TPicture* owner);
    // A record of a text already present adds to its count (saturating);
    // a count of 0 gives the record its finished look at once.
    void AddRecord(const std::wstring& itemText, int count);
    // Shows the first records of the list ([Game] "NotepadLines" less one,
    // or all of them when it is missing or below 2) and activates their
    // elements in the picture.
    void ShowFirstRecords();
    // Lays the records out in columns of [Game] "NotepadItemsInCol", the
    // narrowest together, spread over the area's width; the rows and the
    // columns are shuffled.
    void ArrangeItems();
    // Lowers the shown record of the text by one when its count is above 0;
    // true when it has reached 0.
    bool CountDown(const std::wstring& itemText);
    // Records whose count is not 0.
    int CountOpen() const;
    bool AllDone() const { return CountOpen() == 0; }

    void OnMessage(int code, TMessenger* sender, MessageParam* param) override;
    // The title while a record is open, then every shown record: its line
    // fading in, and once done its strike in the strike colour. A record
    // that reached 0 starts its strike here. Nothing while disabled.
    void Draw(Graphics* g) override;

    // [section] "Notepad": the records in list order, each as its hex text,
    // "/" and its count, joined by ','. Kept in the current document only.
    void SaveState(const std::string& section) const;
    // Replaces the records by those of [section] "Notepad"; a token without
    // "/" is skipped, and a count without leading digits reads as 0. With a
    // picture, a token whose count (added to its text's record so far)
    // exceeds the picture's listed elements carrying the text is dropped.
    void LoadState(const std::string& section);

    const std::list<TRecord>& GetRecords() const { return mRecords; }
    // Sets the shown flag of the record at index (list order) directly; no
    // element changes. Nothing for an index past the end.
    void SetRecordShown(size_t index, bool shown);
    int GetShownCount() const;
    TPicture* GetPicture() const { return mPicture; }
    uint32_t GetTextColour() const { return mTextColour; }
    uint32_t GetStrikeColour() const { return mStrikeColour; }
    const Rect& GetArea() const { return mArea; }

private:
    // The record of the text; null without one.
    TRecord* FindRecord(const std::wstring& itemText);
    // The left strike part of "IMAGE_LINE" stretched over the line.
    void DrawStrike(Graphics* g, const TRecord& record) const;

    uint32_t mTextColour = 0;
    uint32_t mStrikeColour = 0;
    // A list: records are neither copied nor moved once added.
    std::list<TRecord> mRecords;
    Rect mArea;
    TPicture* mPicture = nullptr;
};

// [Game] "NotepadLines" and "NotepadItemsInCol" and [Interface]
// "NotepadTitle" are read once; tests read them again after this.
void ResetNotepadLines();

} // namespace Tandry
