// A hidden-object picture for the benchmarks, made of the sample attic's
// pictures: written as loose files into the benchmarks' game folder (which
// the game reads before its pack), its layers the attic's background, then
// the attic's other pictures in turn, each copied under a layer name of its
// own and placed where the attic has it, moved a little on each round.
// Layers whose attic picture lists an item are findable with that item.
#pragma once

#include "bench/game/support/HeadlessGame.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace BenchGame {

struct AtticLayer {
    std::string name;
    int x = 0;
    int y = 0;
    // The item its pic.ini line names; empty for scenery.
    std::string item;
};

// The attic's layers in file order, the background first.
inline std::vector<AtticLayer> AtticLayers()
{
    const fs::path attic = HeadlessGame::GameFolder() / "data" / "hog" / "attic";
    std::vector<AtticLayer> layers;
    std::ifstream file(attic / "layers.ini");
    std::string line;
    while (std::getline(file, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.empty() || line[0] == '[')
            continue;
        AtticLayer layer;
        layer.name = line.substr(0, line.find_last_not_of(' ', equals - 1) + 1);
        std::istringstream(line.substr(equals + 1)) >> layer.x >> layer.y;
        layers.push_back(layer);
    }
    std::ifstream pic(attic / "pic.ini");
    while (std::getline(pic, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.rfind("trash/", 0) != 0)
            continue;
        const std::string key = line.substr(0, line.find_last_not_of(' ', equals - 1) + 1);
        const size_t start = line.find_first_not_of(' ', equals + 1);
        const std::string item = start == std::string::npos ? std::string() : line.substr(start);
        for (AtticLayer& layer : layers)
            if (layer.name == key || layer.name.rfind(key + "/", 0) == 0)
                layer.item = item;
    }
    return layers;
}

// "data/hog/<name>/" of `count` layers; with `findables`, the layers of an
// attic item become findable ("trash/p<i>" with the item's pic.ini line),
// else every layer is plain scenery ("p<i>"). False when the attic is missing.
inline bool WriteAtticHeap(const std::string& name, int count, bool findables)
{
    if (!HeadlessGame::Prepare())
        return false;
    const std::vector<AtticLayer> attic = AtticLayers();
    if (attic.size() < 2)
        return false;
    const fs::path from = HeadlessGame::GameFolder() / "data" / "hog" / "attic";
    const fs::path to = HeadlessGame::GameFolder() / "data" / "hog" / name;
    fs::remove_all(to);
    fs::create_directories(to / "trash");
    std::ofstream layers(to / "layers.ini");
    std::ofstream pic(to / "pic.ini");
    layers << "[" << name << "]\n";
    pic << "[" << name << "]\n";
    for (int i = 0; i < count; ++i) {
        const size_t round = i == 0 ? 0 : static_cast<size_t>(i - 1) / (attic.size() - 1);
        const AtticLayer& source = i == 0 ? attic[0] : attic[1 + static_cast<size_t>(i - 1) % (attic.size() - 1)];
        const bool findable = findables && !source.item.empty();
        const std::string layer = (findable ? "trash/p" : "p") + std::to_string(i);
        std::error_code error;
        fs::copy_file(from / (source.name + ".png"), to / (layer + ".png"), fs::copy_options::overwrite_existing,
                      error);
        if (error)
            return false;
        const int shift = static_cast<int>(round) * 23;
        layers << layer << " = " << (source.x + shift) % 960 << " " << (source.y + shift) % 560 << " 0 0 0 255 "
               << (i == 0 ? 0 : 1 + i % 4) << "\n";
        if (findable)
            pic << layer << " = " << source.item << "\n";
    }
    return true;
}

} // namespace BenchGame
