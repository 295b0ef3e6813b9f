// The music the synthesiser wrote plays through the game's decoder: every
// file of "MusicList", read from the pack, is an Ogg Vorbis stream that
// Tremor opens, stereo at 22050 Hz, as long as its description asks; and
// played by the game's playlist under each scene's ambient set, it leaves no
// silent stretch where a track ends and starts again.
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include "audio/MusicInterface.h"
#include "audio/SoundBank.h"
#include "game/sound/AmbientSounds.h"
#include "game/sound/MusicPlaylist.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/IniFile.h"
#include "resources/pak/PakFile.h"
#include "util/StringUtils.h"

#include <tinyxml.h>
#include <tremor/ivorbisfile.h>

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <map>
#include <set>
#include <utility>

namespace {

using namespace GameDataTest;

struct Stream {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

size_t ReadStream(void* into, size_t size, size_t count, void* source)
{
    auto* stream = static_cast<Stream*>(source);
    const size_t got = std::min(size * count, stream->bytes.size() - stream->position);
    std::memcpy(into, stream->bytes.data() + stream->position, got);
    stream->position += got;
    return size == 0 ? 0 : got / size;
}

TEST(GameMusic, EveryTrackOfTheMusicListDecodes)
{
    GameFolderCopy folder;
    folder.RemoveLooseFolders();
    ASSERT_TRUE(GameFolderCopy::AddPacks());
    Tandry::IniFile sounds;
    sounds.Load("res\\sounds.ini");
    std::vector<std::string> tracks;
    sounds.GetValueList(tracks, "musiclist", "music");
    ASSERT_EQ(tracks.size(), 4u);
    // Seconds each description asks for (data/music/*.txt).
    const std::map<std::string, int> kSeconds = {
        {"track02ispy.ogg", 32}, {"track01boevik.ogg", 24}, {"moor.ogg", 30}, {"glen.ogg", 24}};
    for (const std::string& track : tracks) {
        SCOPED_TRACE(track);
        const std::string name = "data\\music\\" + Tandry::TrimSpaces(track);
        Tandry::PakFileHandle* file = Tandry::PakOpen(name, "rb");
        ASSERT_NE(file, nullptr);
        Stream stream;
        Tandry::PakSeek(file, 0, 2);
        stream.bytes.resize(static_cast<size_t>(Tandry::PakTell(file)));
        Tandry::PakSeek(file, 0, 0);
        ASSERT_EQ(Tandry::PakRead(stream.bytes.data(), 1, stream.bytes.size(), file), stream.bytes.size());
        Tandry::PakClose(file);

        OggVorbis_File vorbis;
        const ov_callbacks callbacks = {ReadStream, nullptr, nullptr, nullptr};
        ASSERT_EQ(ov_open_callbacks(&stream, &vorbis, nullptr, 0, callbacks), 0);
        EXPECT_EQ(ov_info(&vorbis, -1)->channels, 2);
        EXPECT_EQ(ov_info(&vorbis, -1)->rate, 22050);
        int64_t frames = 0;
        char block[8192];
        int section = 0;
        for (long got; (got = ov_read(&vorbis, block, sizeof block, &section)) > 0;)
            frames += got / 4;
        EXPECT_EQ(frames, int64_t{22050} * kSeconds.at(Tandry::TrimSpaces(track)));
        ov_clear(&vorbis);
    }
}

// The music key and the ambient set of every scene, as its cluster in
// "res\\game.ini" and its scene file give them; each pair once.
std::set<std::pair<std::string, std::string>> MusicUnderAmbience()
{
    std::set<std::pair<std::string, std::string>> pairs;
    Tandry::IniFile game;
    game.Load("res\\game.ini");
    for (const Tandry::IniSection& section : game.GetSections()) {
        if (section.GetName() != "clusters")
            continue;
        for (const Tandry::IniKey& cluster : section.GetKeys()) {
            for (const std::string& listed : cluster.GetValues()) {
                const std::string scene = Tandry::TrimSpaces(listed);
                char* text = Tandry::PakReadWholeFile("data\\scenes\\" + scene + ".xml");
                EXPECT_NE(text, nullptr) << scene;
                if (text == nullptr)
                    continue;
                TiXmlDocument document;
                document.Parse(text);
                delete[] text;
                const TiXmlElement* root = document.RootElement();
                const char* ambient = root != nullptr ? root->Attribute("ambient_sounds") : nullptr;
                if (ambient != nullptr)
                    pairs.emplace(cluster.GetName(), ambient);
            }
        }
    }
    return pairs;
}

// The longest run of frames whose samples all stay within quiet of zero, and
// where it starts.
struct QuietRun {
    size_t start = 0;
    size_t length = 0;
};

QuietRun LongestQuietRun(const std::vector<int16_t>& samples, int quiet)
{
    QuietRun longest;
    size_t runStart = 0;
    for (size_t frame = 0; frame <= samples.size() / 2; ++frame) {
        const bool silent = frame < samples.size() / 2 && std::abs(samples[frame * 2]) <= quiet &&
                            std::abs(samples[frame * 2 + 1]) <= quiet;
        if (silent)
            continue;
        if (frame - runStart > longest.length)
            longest = {runStart, frame - runStart};
        runStart = frame + 1;
    }
    return longest;
}

// Each cluster's music, played by the playlist as the game plays it (once,
// then started again when it has ended), under the ambient set of each of
// its scenes: from the moment both have faded in until past the point where
// the track ends and starts again, the mix never falls silent for 50 ms.
TEST(GameMusic, NoSceneFallsSilentWhereItsMusicEndsAndStartsAgain)
{
    struct ForgetGameIni {
        ~ForgetGameIni()
        {
            Tandry::ResetGameIni();
            Tandry::ResetAmbientMultiplier();
        }
    } forget;
    GameFolderCopy folder;
    StartedGame started;
    ASSERT_TRUE(Tandry::GetSharedPakInterface()->AddPakFile("game.dat"));
    Tandry::gGameIni.Load("res\\game.ini");
    Tandry::ResetAmbientMultiplier();
    Tandry::GameApp& game = started.Game();
    ASSERT_NE(game.mMusicInterface, nullptr);
    // A headless window never has the focus, and the game mutes itself without it.
    game.Unmute(true);
    ASSERT_FALSE(game.IsMuted());
    Tandry::NarrowIniDocument::Load("res\\sounds.ini", Tandry::GetUiSoundBank().document);

    const auto pairs = MusicUnderAmbience();
    ASSERT_FALSE(pairs.empty());
    constexpr uint32_t kFramesPerUpdate = Platform::AudioOutput::kRate / 100;
    // The playlist fades a track in over 500 updates, the sets over their "fade".
    constexpr int kFadedIn = 500;
    // Past the end of the longest track, 30 seconds.
    constexpr int kUpdates = 3600;
    constexpr size_t kSilentFrames = Platform::AudioOutput::kRate / 20;
    for (const auto& [musicKey, ambientName] : pairs) {
        SCOPED_TRACE(musicKey + " under " + ambientName);
        // The game object deletes it, should the case end early.
        game.mMusicPlaylist = new Tandry::MusicPlaylist();
        Tandry::MusicPlaylist& playlist = *game.mMusicPlaylist;
        Tandry::AmbientSet* ambience = Tandry::AmbientSounds::Load(ambientName);
        // Its occasional sounds come at random and may or may not cover a
        // gap; what the scene always sounds with is its loops.
        std::erase_if(ambience->sounds, [](const auto& sound) { return !sound->looping; });
        ASSERT_FALSE(ambience->sounds.empty());
        Tandry::AmbientSet::Start(ambience);
        playlist.SwitchTo(musicKey);
        const int track = playlist.GetCurrentMusicId();
        ASSERT_NE(track, -1);

        std::vector<int16_t> heard;
        bool restarted = false;
        for (int update = 0; update < kUpdates; ++update) {
            restarted = restarted || !game.mMusicInterface->IsTrackPlaying(track);
            game.UpdateTick();
            const std::vector<int16_t> block = started.Headless().Audio().Render(kFramesPerUpdate);
            if (update >= kFadedIn)
                heard.insert(heard.end(), block.begin(), block.end());
        }
        EXPECT_TRUE(restarted) << "the track never came to its end";
        // 16 of 32767, -66 dB: nothing a player hears.
        const QuietRun quiet = LongestQuietRun(heard, 16);
        const double from = static_cast<double>(quiet.start) / Platform::AudioOutput::kRate + kFadedIn / 100.0;
        EXPECT_LT(quiet.length, kSilentFrames) << "silent for " << quiet.length * 1000 / Platform::AudioOutput::kRate
                                               << " ms from " << std::fixed << std::setprecision(2) << from
                                               << " s after the switch";

        game.mMusicInterface->StopAllTracks();
        Tandry::AmbientSounds::FreeAll();
        delete game.mMusicPlaylist;
        game.mMusicPlaylist = nullptr;
    }
}

} // namespace
