/*
 * Chooses and builds the transition for a board switch. The kind comes from the [ScreenEffect] key
 * named after the two boards. Failing that it comes from the "default" key, which is read once per
 * run, and failing that it is none. NewTransformer maps the kind to a class. MakeBoardTransformer
 * then sizes the transition over both boards, stores the boards and the listener, hides the
 * boards, and calls Start last, because Start may draw a board at the transition's place.
 */
#include "game/transitions/MakeBoardTransformer.h"

#include "game/boards/BaseBoard.h"
#include "game/transitions/BoardTransformerEmpty.h"
#include "game/transitions/BoardTransformerFade.h"
#include "game/transitions/BoardTransformerFadeIn.h"
#include "game/transitions/BoardTransformerFromMovie.h"
#include "game/transitions/BoardTransformerPager.h"
#include "game/transitions/BoardTransformerSlide.h"
#include "game/transitions/BoardTransformerToMovie.h"
#include "resources/ini/GameIni.h"
#include "util/ReadOnce.h"
#include "util/StringUtils.h"

namespace Tandry {

namespace {

constexpr const char* kSection = "ScreenEffect";

// Read on the first switch of the run; the main thread alone switches.
ReadOnce<BoardTransformerKind> gDefaultKind;

BoardTransformerKind ReadKind(const std::string& key, BoardTransformerKind fallback)
{
    // The value is lower-cased because the parser matches exactly. A missing key reads as empty
    // and so yields the fallback.
    return ParseBoardTransformerKind(LowerCaseCopy(gGameIni.GetString(key, kSection, "")), fallback);
}

BoardTransformer* NewTransformer(BoardTransformerKind kind)
{
    switch (kind) {
    case BoardTransformerKind::Fade:
        return new BoardTransformerFade();
    case BoardTransformerKind::Slide:
        return new BoardTransformerSlide();
    case BoardTransformerKind::Page:
        return new BoardTransformerPager();
    case BoardTransformerKind::FadeIn:
        return new BoardTransformerFadeIn();
    case BoardTransformerKind::ToMovie:
        return new BoardTransformerToMovie();
    case BoardTransformerKind::FromMovie:
        return new BoardTransformerFromMovie();
    // None, or any value outside the listed kinds, builds the transition that ends on its first
    // update.
    case BoardTransformerKind::None:
        break;
    }
    return new BoardTransformerEmpty();
}

} // namespace

BoardTransformerKind ParseBoardTransformerKind(const std::string& value, BoardTransformerKind fallback)
{
    struct Name {
        const char* text;
        BoardTransformerKind kind;
    };
    static constexpr Name kNames[] = {
        {"none", BoardTransformerKind::None},         {"fade", BoardTransformerKind::Fade},
        {"slide", BoardTransformerKind::Slide},       {"page", BoardTransformerKind::Page},
        {"fade_in", BoardTransformerKind::FadeIn},    {"to_movie", BoardTransformerKind::ToMovie},
        {"from_movie", BoardTransformerKind::FromMovie},
    };
    for (const Name& name : kNames) {
        if (value == name.text)
            return name.kind;
    }
    return fallback;
}

void ResetBoardTransformerDefault()
{
    gDefaultKind.Reset();
}

BoardTransformer* MakeBoardTransformer(BaseBoard* from, BaseBoard* to, BoardTransformerListener* listener)
{
    // Example: a switch from "Menu" to "Map" reads the key "MenuToMap". With no to board the key
    // is "MenuTo".
    const std::string key = from->GetName() + "To" + (to != nullptr ? to->GetName() : std::string());
    // A pair key that names no kind falls back to the default kind.
    BoardTransformerKind kind = ReadKind(key, gDefaultKind.Get([] { return ReadKind("default", BoardTransformerKind::None); }));
    // A fade-in shows the board it enters; with none it fades through black.
    if (kind == BoardTransformerKind::FadeIn && to == nullptr)
        kind = BoardTransformerKind::Fade;

    BoardTransformer* transformer = NewTransformer(kind);
    Rect rect = from->GetRect();
    if (to != nullptr)
        rect = Rect::Union(rect, to->GetRect());
    // The rectangle is set before Start, which uses it for snapshots and for the page.
    transformer->Resize(rect);
    transformer->fromBoard = from;
    transformer->toBoard = to;
    transformer->listener = listener;
    // The boards are hidden so that only the transition draws them. Finish shows them again.
    from->visible = false;
    if (to != nullptr)
        to->visible = false;
    transformer->Start();
    return transformer;
}

} // namespace Tandry
