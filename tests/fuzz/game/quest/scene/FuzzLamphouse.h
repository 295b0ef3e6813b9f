// A small copy of the sample's "lamphouse" for the quest fuzz targets: its
// two fields, the door, the key with its use on the door, the latch, and the
// drawer group, with a picture layout and no pictures, added as a memory
// pack; and the reset of what a scene leaves in the shell.
#pragma once

#include "game/profiles/GameControllerCommon.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/sound/AmbientSounds.h"
#include "resources/pak/PakInterface.h"

#include "tests/fuzz/FuzzHeadlessPlatform.h"
#include "tests/fuzz/ImageFuzzPack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace FuzzQuest {

inline const char kLamphouseXml[] = R"(<Scene ambient_sounds="moor">
  <Field name="main" mask="main/">
    <Item name="door" start_state="shut">
      <State name="shut"><Image image="main/door_shut"/></State>
      <State name="open"><Image image="main/door_open"/></State>
    </Item>
  </Field>
  <Field name="dresser" mask="dresser/">
    <Item name="latch">
      <State name="normal"><Image image="dresser/latch"/></State>
      <State name="pulled"><Image image="dresser/latch_pulled"/></State>
    </Item>
    <Item name="key" start_state="off">
      <State name="normal"><Image image="dresser/key"/></State>
      <State name="pool"><Image image="inv/key"/>
        <OnUse target_item="door" target_item_state="shut"><Wait time="0.5"/></OnUse>
      </State>
    </Item>
    <VisibleGroup name="drawer" mask="dresser/drawer"/>
  </Field>
</Scene>
)";

inline const char kLamphouseLayers[] = "[lamphouse]\n"
                                       "main/back=0 0 0 0 0 0 0\n"
                                       "main/door_shut=600 200 0 0 0 0 1\n"
                                       "main/door_open=600 200 0 0 0 0 1\n"
                                       "dresser/back=212 159 0 0 0 0 2\n"
                                       "dresser/drawer_front=300 300 0 0 0 0 4\n"
                                       "dresser/key=320 310 0 0 0 0 3\n"
                                       "dresser/latch=400 300 0 0 0 0 5\n"
                                       "dresser/latch_pulled=400 300 0 0 0 0 5\n"
                                       "inv/key=0 0 0 0 0 0 6\n";

// The scene's file and layout as "data\scenes\lamphouse...".
inline bool AddLamphousePack()
{
    std::vector<Tandry::PakWriteEntry> members;
    members.push_back(Tandry::PakWriteEntry::FromBytes(
        "data\\scenes\\lamphouse.xml", std::vector<uint8_t>(kLamphouseXml, kLamphouseXml + sizeof kLamphouseXml - 1)));
    members.push_back(Tandry::PakWriteEntry::FromBytes(
        "data\\scenes\\lamphouse\\layers.ini",
        std::vector<uint8_t>(kLamphouseLayers, kLamphouseLayers + sizeof kLamphouseLayers - 1)));
    return AddMemoryPack(std::move(members));
}

// The scenes and pools the controller made, and the sets they released.
inline void ForgetScenes()
{
    Tandry::ResetQstGameControllerScene();
    Tandry::ResetGameControllerCommon();
    Tandry::AmbientSounds::FreeAll();
    Tandry::GetSharedPakInterface()->Reset();
}

} // namespace FuzzQuest
