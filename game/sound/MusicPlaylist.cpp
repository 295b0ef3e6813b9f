/*
 * Loads the music tracks listed in the settings file at construction, builds a playlist for each
 * other key of its music section, and cross-fades between tracks through the application's music
 * interface. SwitchTo selects a playlist by key and starts its first track. Update, polled
 * repeatedly, waits for the current track to stop and then moves to the next position. Both use
 * PickTrack for the position and share mCurrentKey, mCurrentPosition and mCurrentMusicId, where -1
 * means no track. Playlists are stored and looked up under lower-case keys, so letter case does
 * not matter.
 */
#include "game/sound/MusicPlaylist.h"

#include "app/TandryAppBase.h"
#include "audio/MusicInterface.h"
#include "resources/ini/IniFile.h"
#include "util/RandomGenerator.h"

#include <cstdlib>

namespace Tandry {
namespace {

constexpr double kFadeOutSpeed = 0.004;
constexpr double kFadeInSpeed = 0.002;

// Only the ASCII letters A to Z change; every other byte passes through as it is.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A decimal id as atoi reads it, saturated.
long long ReadId(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

} // namespace

MusicInterface* MusicPlaylist::Music()
{
    // This is null until an application exists, and each caller checks for that before playing.
    return gApplication != nullptr ? gApplication->mMusicInterface : nullptr;
}

MusicPlaylist::MusicPlaylist()
{
    IniFile file;
    file.Load("res\\sounds.ini");
    std::vector<std::string> files;
    file.GetValueList(files, "musiclist", "music");
    // A track's id is its index in the list, which is how playlists refer to files. Without a
    // music interface nothing is loaded, but the list still sets the range of valid ids.
    for (size_t id = 0; id < files.size(); ++id)
        if (MusicInterface* music = Music())
            music->LoadTrack(static_cast<int>(id), "data\\music\\" + files[id]);
    std::vector<std::string> keys;
    file.GetKeyNames("music", keys);
    for (const std::string& key : keys) {
        if (key.empty() || key == "musiclist")
            continue;
        if (file.GetValueText("music", key).empty())
            continue;
        std::vector<std::string> values;
        file.GetValueList(values, key, "music");
        Playlist playlist;
        size_t first = 0;
        // Example: "rand, play_first_once, 3, 1, 4" sets both flags, and ids are read from index 2
        // on.
        if (values[0] == "rand") {
            playlist.random = true;
            first = 1;
        }
        if (values[0] == "play_first_once" || (values.size() > 2 && values[1] == "play_first_once")) {
            playlist.firstOnce = true;
            ++first;
        }
        for (size_t i = first; i < values.size(); ++i) {
            const long long id = ReadId(values[i]);
            // Ids outside 0 to files.size() - 1 are dropped, so every stored track can be indexed
            // without a check.
            if (id >= 0 && id < static_cast<long long>(files.size()))
                playlist.tracks.push_back(static_cast<int>(id));
        }
        // Keys that differ only in case share one entry, and the key read later replaces the
        // earlier one.
        mPlaylists[Lower(key)] = playlist;
    }
    file.Clear();
}

MusicPlaylist::Playlist& MusicPlaylist::GetPlaylist(const std::string& key)
{
    if (key.empty())
        return mEmptyPlaylist;
    const auto it = mPlaylists.find(Lower(key));
    return it == mPlaylists.end() ? mEmptyPlaylist : it->second;
}

int MusicPlaylist::PickTrack(Playlist& playlist, int position, bool advancing)
{
    const int n = static_cast<int>(playlist.tracks.size());
    // Two, not one: a two-track playlist always plays its first track.
    if (n <= 2)
        return 0;
    if (!playlist.random) {
        const int next = advancing ? position + 1 : 0;
        return next >= n ? 0 : next;
    }
    // In random mode with firstOnce, the first choice after a switch is always position 0.
    // SwitchTo sets started after that choice, so later picks skip position 0.
    if (playlist.firstOnce && !playlist.started)
        return 0;
    // The random pick is made among the other positions. Example: five tracks, firstOnce already
    // started, advancing from position 3. Then d is 3, e falls in 0 to 2, shifts to 1 to 3 to pass
    // the first track, and ends as 1, 2 or 4 to pass the current one.
    int d = advancing ? n - 1 : n;
    const bool skipFirst = playlist.firstOnce && playlist.started;
    if (skipFirst && d > 1)
        --d;
    int e = RandomGenerator::Global().Next() % d;
    if (skipFirst && d > 1)
        ++e;
    if (advancing && e >= position)
        ++e;
    return e;
}

void MusicPlaylist::SwitchTo(const std::string& key)
{
    // An unchanged key keeps the running track and position. The special key leaves both the music
    // and mCurrentKey untouched.
    if (key == mCurrentKey || key == "do_not_change_music")
        return;
    mCurrentKey = key;
    Playlist& playlist = GetPlaylist(key);
    int newId = -1;
    int newPosition = 0;
    if (!playlist.tracks.empty()) {
        newPosition = PickTrack(playlist, 0, false);
        newId = playlist.tracks[static_cast<size_t>(newPosition)];
        playlist.started = true;
    }
    MusicInterface* music = Music();
    // If the new playlist starts with the track already playing, that track continues without a
    // fade.
    if (newId != mCurrentMusicId && music != nullptr) {
        if (mCurrentMusicId != -1)
            music->FadeOutTrack(mCurrentMusicId, true, kFadeOutSpeed);
        if (newId != -1)
            music->FadeInTrack(newId, 0, kFadeInSpeed, true);
    }
    mCurrentPosition = newPosition;
    mCurrentMusicId = newId;
}

void MusicPlaylist::Update()
{
    MusicInterface* music = Music();
    // Nothing advances while no track is set, no interface exists, or the current track is still
    // playing.
    if (mCurrentMusicId == -1 || music == nullptr || music->IsTrackPlaying(mCurrentMusicId))
        return;
    Playlist& playlist = GetPlaylist(mCurrentKey);
    if (playlist.tracks.empty())
        return;
    // Because the pick advances from the stored position, it never returns the position that just
    // ended when the list has more than two tracks.
    const int position = PickTrack(playlist, mCurrentPosition, true);
    const int id = playlist.tracks[static_cast<size_t>(position)];
    music->FadeOutTrack(mCurrentMusicId, true, kFadeOutSpeed);
    music->FadeInTrack(id, 0, kFadeInSpeed, true);
    mCurrentPosition = position;
    mCurrentMusicId = id;
}

} // namespace Tandry
