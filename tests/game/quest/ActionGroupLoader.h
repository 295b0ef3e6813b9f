// Loads scene script groups from a text into a scene the way item states do:
// each child element of the text's root becomes an actions group named by
// its tag (its own "name" renames it), and every data of its tree is
// registered with the scene, which then owns them.
#pragma once

#include "game/quest/QstActionData.h"
#include "game/quest/QstActionsGroupData.h"
#include "game/quest/QstScene.h"
#include "game/quest/XmlElement.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace QuestTest {

// The groups in order; results, when given, gets each group's load result.
inline std::vector<Tandry::QstActionsGroupData*> LoadActionGroups(Tandry::QstScene& scene, const std::string& xml,
                                                                  std::vector<bool>* results = nullptr)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    std::vector<Tandry::QstActionsGroupData*> groups;
    if (document.Error())
        return groups;
    const Tandry::XmlElement root = Tandry::XmlElement::MakeRoot(scene.GetXmlReporter(), document.RootElement());
    for (TiXmlElement* child = document.RootElement()->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        Tandry::XmlElement handle = Tandry::XmlElement::MakeChild(child, root);
        auto* group = new Tandry::QstActionsGroupData(child->Value());
        const bool loaded = group->Load(handle);
        if (results != nullptr)
            results->push_back(loaded);
        group->ForEach(Tandry::QstActionData::Visitor(&scene, &Tandry::QstItemListener::AddActionsGroup));
        groups.push_back(group);
    }
    return groups;
}

} // namespace QuestTest
