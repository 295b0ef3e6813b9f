/*
 * Keeps every loaded ambient set in one function-local static list that owns the sets. The raw
 * pointers that Load hands out stay valid until UpdateAll erases a released, finished entry or
 * FreeAll clears the list. Each ini section becomes one record named after the section, with its
 * five range lists parsed from the keys of the same names.
 */
#include "game/sound/AmbientSounds.h"

#include "resources/ini/IniFile.h"

namespace Tandry {
namespace {

std::vector<std::string> Items(const IniSection& section, const std::string& key)
{
    // The first key with the exact name wins; a missing key gives no items, so its ranges are
    // empty and every pick from them is 0.
    for (const IniKey& k : section.GetKeys())
        if (k.GetName() == key)
            return k.GetValues();
    return {};
}

} // namespace

std::list<AmbientSounds::Entry>& AmbientSounds::List()
{
    static std::list<Entry> list;
    return list;
}

const std::list<AmbientSounds::Entry>& AmbientSounds::Entries()
{
    return List();
}

AmbientSet* AmbientSounds::Load(const std::string& name)
{
    IniFile file;
    file.Load("data/ambient/" + name + ".ini");
    auto set = std::make_unique<AmbientSet>();
    for (const IniSection& section : file.GetSections()) {
        const std::vector<std::string> loop = Items(section, "loop");
        // Only a first value of exactly "1" makes a looping bed.
        auto sound = std::make_unique<AmbientSound>(section.GetName(), !loop.empty() && loop[0] == "1");
        sound->volumes = ParseAmbientRanges(Items(section, "volume"));
        sound->delays = ParseAmbientRanges(Items(section, "delay"));
        sound->pauses = ParseAmbientRanges(Items(section, "pause"));
        sound->pans = ParseAmbientRanges(Items(section, "pan"));
        sound->fades = ParseAmbientRanges(Items(section, "fade"));
        set->sounds.push_back(std::move(sound));
    }
    file.Clear(); // read only: nothing is saved back
    AmbientSet* loaded = set.get();
    List().push_back({std::move(set), false});
    return loaded;
}

void AmbientSounds::Release(AmbientSet* set)
{
    // A pointer that was never loaded marks nothing.
    for (Entry& entry : List())
        if (entry.set.get() == set)
            entry.released = true;
}

void AmbientSounds::ApplyVolume()
{
    for (Entry& entry : List())
        for (const auto& sound : entry.set->sounds)
            sound->ApplyVolume();
}

void AmbientSounds::FreeAll()
{
    std::list<Entry>& list = List();
    // Sets are stopped before the list is cleared; clearing destroys them, and each record's
    // destructor discards its instances.
    for (Entry& entry : list)
        AmbientSet::Stop(entry.set.get());
    list.clear();
}

void AmbientSounds::UpdateAll(float dt)
{
    std::list<Entry>& list = List();
    for (auto it = list.begin(); it != list.end();) {
        // Released sets are still updated so that their fade-out can progress; erase hands back
        // the next entry, so the walk continues.
        AmbientSet::Update(it->set.get(), dt);
        if (it->released && it->set->AllFinished())
            it = list.erase(it);
        else
            ++it;
    }
}

} // namespace Tandry
