/*
 * Maps a Field element's "type" attribute to one of ten mini-game classes through a fixed table of
 * name and constructor pairs. Make<Game> gives every class a constructor of the same shape, so the
 * table can hold plain function pointers. Lookup is an exact linear compare in table order.
 */
#include "game/minigames/MinigameFactory.h"

#include "game/minigames/QstFieldBuro.h"
#include "game/minigames/QstFieldChain.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/minigames/QstFieldGorelka.h"
#include "game/minigames/QstFieldLock15.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/minigames/QstFieldMusicBox.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "game/minigames/QstFieldSeif.h"
#include "game/minigames/QstFieldSpyGlass.h"
#include "game/quest/xml/XmlElement.h"

#include <string>

namespace Tandry {

namespace {

using MakeGame = QstFieldMinigame* (*)(QstScene*, QstScenePicture*, const std::string&);

template <typename Game>
QstFieldMinigame* Make(QstScene* scene, QstScenePicture* picture, const std::string& type)
{
    return new Game(scene, picture, type);
}

struct GameRow {
    const char* type;
    MakeGame make;
};

// In the order the names are compared; exact, letter case included.
constexpr GameRow kGames[] = {
    {"safe", &Make<QstFieldSeif>},
    {"buro", &Make<QstFieldBuro>},
    {"door_lock", &Make<QstFieldDoorLock>},
    {"lock15", &Make<QstFieldLock15>},
    {"puzzle", &Make<QstFieldPuzzle>},
    {"gorelka", &Make<QstFieldGorelka>},
    {"spy_glass", &Make<QstFieldSpyGlass>},
    {"musicbox", &Make<QstFieldMusicBox>},
    {"chain", &Make<QstFieldChain>},
    {"mummy", &Make<QstFieldMummy>},
};

} // namespace

QstFieldMinigame* CreateMinigameField(QstScenePicture& picture, XmlElement& element, QstScene* scene)
{
    // A missing attribute reads as empty, matches no row and is not reported, so the caller goes
    // on to make a plain field.
    const std::string type = element.GetStringAttributeOr("type", "");
    for (const GameRow& row : kGames) {
        if (type == row.type)
            return row.make(scene, &picture, type);
    }
    // Example: "Safe" differs from "safe" in case, so it matches nothing and is reported before
    // null is returned.
    if (!type.empty())
        element.ReportError("Can't create minigame of type \"" + type + "\"");
    return nullptr;
}

} // namespace Tandry
