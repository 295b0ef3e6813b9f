// Arbitrary bytes as the saved "Field" element of a mini-game: the first byte
// picks the type among those the factory builds, the rest is split at zero
// bytes into attribute names and values (and, after two zero bytes in a row,
// XML for a child element), restored into a loaded fixture game of that
// type, which then runs 20 updates, draws into a small image and is saved.
// Restoring that save into a fresh game of the same type and saving again
// must give the same text. The fixture's layers and its field element are
// made once per type and shared by every input.
#include "game/minigames/MinigameFactory.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "resources/ini/LangTable.h"
#include "util/Format.h"
#include "util/RandomGenerator.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzHeadlessPlatform.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/widgets/FakeWidgetHost.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Quiet(void*, const std::string&, const TiXmlElement*)
{
    return false;
}

// Every layer any of the games takes, under the mask "g/", and a back that
// none takes, each at its own place.
std::vector<std::string> FixtureLayers()
{
    std::vector<std::string> names = {"g/bg", "g/r", "g/round/round", "g/hairpin", "g/round", "g/arrow"};
    for (int digit = 0; digit < 10; ++digit)
        names.push_back(Tandry::FormatString("g/%02d_ac", digit));
    for (int number = 1; number <= 4; ++number) {
        names.push_back(Tandry::FormatString("g/round/%02d_ac", number));
        names.push_back(Tandry::FormatString("g/round/%02d_put", number));
        names.push_back(Tandry::FormatString("g/%02d", number));
        names.push_back(Tandry::FormatString("g/zamok_%02d/round_%02d", number, number));
        names.push_back(Tandry::FormatString("g/zamok_%02d/key_%02d", number, number));
    }
    for (int tile = 5; tile <= 9; ++tile)
        names.push_back(Tandry::FormatString("g/%02d", tile));
    names.push_back("g/back_clear");
    names.push_back("g/back_redy");
    // The jigsaw's cloth and three pieces; the assembly's two parts (the
    // first with a hit mask) and three stages.
    names.push_back("g/redy");
    for (int number = 1; number <= 3; ++number) {
        names.push_back(Tandry::FormatString("g/parts/%02d", number));
        names.push_back(Tandry::FormatString("g/gorelka/st_%02d", number));
        names.push_back(Tandry::FormatString("g/gorelka/_st_%02d_sh", number));
    }
    for (int number = 1; number <= 2; ++number) {
        names.push_back(Tandry::FormatString("g/parts/part_%02d", number));
        names.push_back(Tandry::FormatString("g/parts/_part_%02d_sh", number));
    }
    names.push_back("g/parts/part_01_alfa");
    // The chain's link, taken without the mask.
    names.push_back("inventory_items/cep_zveno");
    return names;
}

constexpr const char* kTypes[] = {"safe", "buro", "door_lock", "lock15", "puzzle", "gorelka", "chain", "mummy"};
constexpr size_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

// The fixture's picture: every layer at its own place.
const Tandry::QstScenePicture& FixturePicture()
{
    static const Tandry::QstScenePicture picture = [] {
        Tandry::QstScenePicture made;
        made.folder = "data\\scenes\\fuzz\\";
        int place = 0;
        for (const std::string& name : FixtureLayers()) {
            Tandry::PsdLayerInfo record;
            record.name = name;
            record.x = static_cast<float>(40 + 13 * (place % 7));
            record.y = static_cast<float>(30 + 11 * (place / 7));
            record.depth = 100 * place++;
            made.layers.push_back(record);
        }
        return made;
    }();
    return picture;
}

// The loaded "Field" element of a type, parsed once.
const TiXmlElement& FieldOf(size_t type)
{
    static std::vector<std::unique_ptr<TiXmlDocument>> documents = [] {
        std::vector<std::unique_ptr<TiXmlDocument>> made;
        for (const char* name : kTypes) {
            auto document = std::make_unique<TiXmlDocument>();
            document->Parse(("<Field name=\"g\" mask=\"g/\" type=\"" + std::string(name) +
                        "\" combination=\"2719\" skip_time=\"2\" key1=\"fuzz:k1\" key2=\"fuzz:k2\" "
                        "key3=\"fuzz:k3\" key4=\"fuzz:k4\" range=\"30\" chain_item_name=\"hook\" chain_item_state=\"normal\" "
                        "target_item1=\"ring1\" chain_pos1=\"60,40\" target_item2=\"ring2\" chain_pos2=\"90,70\" "
                        "pool_item_name=\"fuzz:sling\" mummy_item_name=\"mummy\" mummy_item_state=\"normal\" "
                        "mummy_item_new_state=\"angry\" mummy_item2_name=\"head\" hit_count=\"3\">"
                        "<Sosedi s01=\"2\" s02=\"1,3\" s03=\"2\"/><OnWin/></Field>")
                           .c_str());
            made.push_back(std::move(document));
        }
        return made;
    }();
    return *documents[type]->RootElement();
}

struct FixtureGame {
    // A copy of each: the game gets what it may change as its own.
    explicit FixtureGame(size_t type) : picture(FixturePicture()), field(FieldOf(type).Clone()->ToElement())
    {
        // Both games of a round trip scramble the same board.
        Tandry::RandomGenerator::Global().Seed(1);
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &Quiet}, field.get());
        game.reset(Tandry::CreateMinigameField(picture, element, &scene));
        FuzzCheck(game != nullptr);
        FuzzCheck(game->Load(element, picture));
        FuzzCheck(game->Playable());
        game->LinkLayers(picture);
        game->LinkVisibleGroups();
        game->LoadImages();
        game->tutorDialog = false;
    }
    ~FixtureGame()
    {
        game->FreeImages();
        game.reset();
    }

    bool Restore(TiXmlElement* node)
    {
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &Quiet}, node);
        return game->LoadState(element);
    }

    // The printed element; empty when nothing was written.
    std::string Saved()
    {
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &Quiet}, nullptr);
        element.tag = "Field";
        FuzzCheck(game->SaveState(element));
        TiXmlDocument saved;
        if (element.node != nullptr)
            saved.LinkEndChild(element.node);
        TiXmlPrinter printer;
        saved.Accept(&printer);
        return printer.CStr();
    }

    Tandry::QstScene scene{"fuzz"};
    Tandry::QstScenePicture picture;
    std::unique_ptr<TiXmlElement> field;
    std::unique_ptr<Tandry::QstFieldMinigame> game;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHeadlessPlatform& platform = InstalledFuzzPlatform();
    FuzzScratchFolder scratch;
    Tandry::FakeWidgetHost host;
    host.make = [](const std::string&, Tandry::DDImage& image) {
        const std::vector<uint32_t> pixels(12 * 10, 0x80FFC040u);
        image.SetBits(pixels.data(), 12, 10, true);
        return true;
    };
    if (size > 0) {
        const size_t type = data[0] % kTypeCount;
        ++data;
        --size;
        // Name, value, name, value...: the pieces between zero bytes, up to
        // two zero bytes in a row; what follows them is XML whose root
        // element becomes a child of the saved element (the jigsaw's
        // "Parts").
        size_t attributesEnd = size;
        for (size_t i = 0; i + 1 < size; ++i)
            if (data[i] == 0 && data[i + 1] == 0) {
                attributesEnd = i;
                break;
            }
        std::vector<std::string> pieces(1);
        for (size_t i = 0; i < attributesEnd; ++i) {
            if (data[i] == 0)
                pieces.emplace_back();
            else
                pieces.back() += static_cast<char>(data[i]);
        }
        TiXmlElement node("Field");
        for (size_t i = 0; i + 1 < pieces.size(); i += 2)
            if (!pieces[i].empty())
                node.SetAttribute(pieces[i].c_str(), pieces[i + 1].c_str());
        if (attributesEnd + 2 <= size) {
            TiXmlDocument children;
            children.Parse(std::string(reinterpret_cast<const char*>(data) + attributesEnd + 2,
                                       size - attributesEnd - 2)
                               .c_str());
            if (!children.Error() && children.RootElement() != nullptr)
                node.InsertEndChild(*children.RootElement());
        }

        FixtureGame first(type);
        first.game->Show();
        first.Restore(&node);
        for (int update = 0; update < 20; ++update)
            first.game->UpdateField(0.01f);
        Tandry::MemoryImage canvas;
        const std::vector<uint32_t> blank(64 * 48, 0xFF000000u);
        canvas.SetBits(blank.data(), 64, 48, true);
        {
            Tandry::Graphics g(&canvas);
            first.game->Draw(&g);
        }
        // The finishing step of a win, as after the update.
        host.DeleteDeferred();
        const std::string text = first.Saved();

        TiXmlDocument parsed;
        TiXmlElement empty("Field");
        TiXmlElement* saved = &empty;
        if (!text.empty()) {
            parsed.Parse(text.c_str());
            FuzzCheck(!parsed.Error());
            saved = parsed.RootElement();
        }
        FixtureGame second(type);
        if (first.game->started)
            second.game->Show();
        FuzzCheck(second.Restore(saved));
        FuzzCheck(second.Saved() == text);
    }
    Tandry::ResetLangTableForTests();
    FuzzCheck(host.handedOut == *host.deleted);
    // The debugger texts the input wrote go with it: growing records would
    // make libFuzzer stop looking for leaks.
    platform.ForgetRecords();
    return 0;
}
