// What a cut-scene started by a quest action does when it ends: the scene to
// go on to, the actions group to run for the item that started it, and the
// scene it was started from. The movie board keeps it, and the profile keeps
// its text form in [Main] "LastScene" so that a movie resumes after a restart.
#pragma once

#include <string>

namespace Tandry {

class Movie;
class QstItem;

struct MovieRequest {
    std::string nextScene;
    std::string doneGroup;
    // The scene of the group that started the movie: doneGroup runs there.
    std::string groupScene;
    // Null when the action had no owner item.
    QstItem* item = nullptr;

    // next scene, done group and group scene joined by ",", then "," and the
    // item's full reference when there is an item. Nothing is escaped, so the
    // names must hold no ",".
    std::string ToString() const;
    // The reverse, from any text: the first three pieces between commas (a
    // missing one is empty), and the item a fourth, non-empty piece names
    // (null when none does).
    static MovieRequest FromString(const std::string& text);

    // Hands the request to the movie board, keeps the movie and its request
    // in [Main] "LastScene" ("movie:" + name + "," + ToString()) so that it
    // resumes after a restart, and sets the board's music to the cluster of
    // the next scene (loaded when needed; no music without a next scene).
    void Start(Movie& board) const;

    bool operator==(const MovieRequest&) const = default;
};

} // namespace Tandry
