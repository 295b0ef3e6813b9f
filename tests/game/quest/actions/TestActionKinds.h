// Action kinds for the framework's tests, registered in code under the tags
// "Instant" and "Timed": each reads its hint kind ("hint"), whether it sets
// the found flag ("found") and whether it needs the state's hint text
// ("needs_text") and the scene it leads to ("scene_target"); a timed one
// takes "time" seconds. Starts are logged with
// the action's name and owner; live actions are counted.
#pragma once

#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/xml/XmlElement.h"

#include <string>
#include <vector>

namespace QuestTest {

struct ActionLog {
    static ActionLog& Get()
    {
        static ActionLog log;
        return log;
    }
    std::vector<std::string> started;
    int live = 0;
};

class TestActionData : public Tandry::QstActionData {
public:
    using QstActionData::QstActionData;

    bool Load(Tandry::XmlElement& element) override
    {
        QstActionData::Load(element);
        hint = static_cast<Tandry::QstHintKind>(element.GetIntAttribute("hint", 4));
        found = element.GetBoolAttribute("found", false);
        needsText = element.GetBoolAttribute("needs_text", false);
        time = element.GetFloatAttribute("time", 0.0f);
        sceneTarget = element.GetStringAttribute("scene_target", "");
        return true;
    }
    Tandry::QstHintKind GetHintKind(Tandry::QstActionContext*, std::string* target, bool* foundOut,
                                    std::string* sceneTargetOut) override
    {
        if (sceneTargetOut != nullptr && !sceneTarget.empty())
            *sceneTargetOut = sceneTarget;
        if (foundOut != nullptr)
            *foundOut = found;
        if (target != nullptr && hint == Tandry::QstHintKind::OpenField)
            *target = name;
        return hint;
    }
    Tandry::QstAction* CreateAction(Tandry::QstActionContext* context, Tandry::QstItem* owner,
                                    const Tandry::QstGroupMaker&) override;
    bool NeedsHintText(Tandry::QstActionContext*, Tandry::QstItem*, Tandry::QstItemState*) override
    {
        return needsText;
    }

    Tandry::QstHintKind hint = Tandry::QstHintKind::Change;
    bool found = false;
    bool needsText = false;
    float time = 0.0f;
    std::string sceneTarget;
};

class TestAction : public Tandry::QstAction {
public:
    TestAction(Tandry::QstActionContext* actionContext, Tandry::QstItem* ownerItem, TestActionData* actionData)
        : QstAction(actionContext, ownerItem), data(actionData)
    {
        ++ActionLog::Get().live;
    }
    ~TestAction() override { --ActionLog::Get().live; }

    void Start() override
    {
        ActionLog::Get().started.push_back(data->name + "@" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(owner)));
        remaining = data->time;
        done = remaining <= 0.0f;
    }
    void Update(float dt) override
    {
        remaining -= dt;
        done = remaining <= 0.0f;
    }

    TestActionData* data;
    float remaining = 0.0f;
};

inline Tandry::QstAction* TestActionData::CreateAction(Tandry::QstActionContext* context, Tandry::QstItem* owner,
                                                       const Tandry::QstGroupMaker&)
{
    return new TestAction(context, owner, this);
}

inline Tandry::QstActionData* MakeTestAction(const std::string& defaultName)
{
    return new TestActionData(defaultName);
}

// The kinds the test program's CreateExtraActionKind answers
// (TestActionKinds.cpp); none outside a TestKindsInstalled.
std::vector<Tandry::QstActionData::Kind>& InstalledKinds();

// Registers the kinds for the life of the object and empties the log.
struct TestKindsInstalled {
    TestKindsInstalled()
    {
        InstalledKinds() = {{"Instant", &MakeTestAction}, {"Timed", &MakeTestAction}};
        ActionLog::Get() = ActionLog();
    }
    ~TestKindsInstalled() { InstalledKinds().clear(); }
};

} // namespace QuestTest
