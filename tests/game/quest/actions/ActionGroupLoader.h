// Loads scene script groups from a text into a scene the way item states do:
// each child element of the text's root becomes an actions group named by
// its tag (its own "name" renames it), and every data of its tree is
// registered with the scene, which then owns them.
#pragma once

#include "game/quest/actions/QstActionData.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/quest/actions/TestActionKinds.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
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

// A bare scene "hall" with the test action kinds on the headless platform;
// every test action made must be gone when the test ends.
class ActionSceneTest : public ::testing::Test {
protected:
    void SetUp() override { platform = &Platform::InstallHeadlessPlatform(); }
    void TearDown() override
    {
        scene.reset();
        EXPECT_EQ(ActionLog::Get().live, 0);
        Platform::ResetPlatform();
    }

    std::vector<Tandry::QstActionsGroupData*> LoadGroups(const std::string& xml, std::vector<bool>* results = nullptr)
    {
        return LoadActionGroups(*scene, xml, results);
    }
    std::vector<std::string> Lines() { return platform->Debug().GetTexts(); }

    TestKindsInstalled kinds;
    std::unique_ptr<Tandry::QstScene> scene = std::make_unique<Tandry::QstScene>("hall");
    Platform::HeadlessPlatform* platform = nullptr;
};

} // namespace QuestTest
