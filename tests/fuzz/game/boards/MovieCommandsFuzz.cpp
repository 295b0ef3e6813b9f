// Arbitrary bytes as the commands a movie sends: lines of "command|argument"
// handed to a cut-scene board between updates on the headless clock, with a
// line "#down" or "#up" pressing or releasing the mouse; then Escape. The
// board's end runs once, every subtitle time is a finite number, and the
// only texts the lookups add to the language table are the "next" keys the
// lines name.
#include "app/TandryAppBase.h"
#include "game/app/BoardRegistry.h"
#include "game/app/GameApp.h"
#include "game/boards/BaseBoard.h"
#include "game/boards/Movie.h"
#include "game/sound/AmbientSounds.h"
#include "platform/flash/FlashControlFactory.h"
#include "platform/flash/ScriptedFlashControl.h"
#include "platform/fs/FolderCache.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "util/StringUtils.h"
#include "widgets/FlashWidget.h"

#include "tests/fuzz/FuzzHeadlessPlatform.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

int gEnds = 0;
FuzzHeadlessPlatform* gPlatform = nullptr;
Tandry::GameApp* gGame = nullptr;
std::shared_ptr<Platform::FlashScriptBook> gBook;

void Setup()
{
    static bool done = [] {
        auto platform = std::make_unique<FuzzHeadlessPlatform>();
        gPlatform = platform.get();
        Platform::InstallPlatform(std::move(platform));
        gGame = new Tandry::GameApp(); // lives until the process ends
        gBook = std::make_shared<Platform::FlashScriptBook>();
        Platform::FlashScript script;
        script.endTime = 1e12;
        gBook->Register(L"fuzz.dat", script);
        Platform::SetFlashControlFactory([] { return std::make_unique<Platform::ScriptedFlashControl>(gBook); });
        Tandry::BoardRegistry& registry = Tandry::GetBoardRegistry();
        registry.mainMenu = [](bool) -> Tandry::BaseBoard* {
            ++gEnds;
            return nullptr;
        };
        registry.credits = []() -> Tandry::BaseBoard* {
            ++gEnds;
            return nullptr;
        };
        Tandry::gGameIni.LoadText("[Game]\nTimePerChar=0.06\nTimePerStringAdd=1.5\n");
        return true;
    }();
    (void)done;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    FuzzScratchFolder scratch;
    // A lookup of a missing key writes it into the file: each input starts
    // from the fixture texts again.
    std::filesystem::create_directories("res");
    Tandry::WideIniDocument texts;
    const auto section = texts.FindOrAddSection(L"Movie");
    texts.FindOrAddKey(section, L"fuzz.text1").SetValue(L"The moor is quiet tonight.");
    texts.FindOrAddKey(section, L"fuzz.text2").SetValue(L"");
    Tandry::WideIniDocument::SaveUtf16("res\\lang.ini", texts);
    Tandry::ResetLangTableForTests();
    gEnds = 0;
    std::set<std::wstring> named = {L"fuzz.text1", L"fuzz.text2"};
    {
        Tandry::Movie movie("fuzz");
        movie.Resize(0, 0, 1024, 768);
        movie.Init();
        movie.OnShown();
        const std::string text(reinterpret_cast<const char*>(data), size);
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            const size_t bar = line.find('|');
            const std::string command = line.substr(0, bar);
            const std::string argument = bar == std::string::npos ? std::string() : line.substr(bar + 1);
            if (command == "#down") {
                movie.MouseDown(1, 1, 0, 1);
            } else if (command == "#up") {
                movie.MouseUp(1, 1, 0, 1);
            } else {
                if (command == "next" && !movie.ended)
                    named.insert(L"fuzz.text" + std::to_wstring(Tandry::ParseLeadingInt(argument)));
                movie.OnFlashCommand(0, command, argument);
            }
            gPlatform->Clock().Advance(10);
            movie.flashWidget->Update();
            movie.UpdateBoard(0.01f);
            Check(std::isfinite(movie.subtitleTimeLeft) && movie.subtitleTimeLeft >= 0.0f);
            Check(gEnds == (movie.ended ? 1 : 0));
        }
        movie.KeyDown(27);
        Check(movie.ended && gEnds == 1);
    }
    Tandry::AmbientSounds::FreeAll();
    Tandry::WideIniDocument::Cursor cursor = Tandry::GetLangTable().FindSection(L"Movie");
    if (cursor != Tandry::WideIniDocument::NotFound()) {
        cursor.SetMask(Tandry::IniKind::Key | Tandry::IniKind::WithinSection);
        while (cursor.Next() != Tandry::IniKind::None)
            Check(named.count(cursor.GetKeyName()) == 1);
    }
    // What the input left in the process goes with it (the widgets handed
    // over for deletion among them): growing state would make libFuzzer
    // stop looking for leaks.
    gGame->ProcessDeferredDeletes();
    gBook->calls.clear();
    gPlatform->ForgetRecords();
    Tandry::ResetLangTableForTests();
    Platform::FolderCache::Reset();
    return 0;
}
