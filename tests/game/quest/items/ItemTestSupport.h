// What the item tests share: the layer fixture's scratch folder, fake host
// and picture, plus a scene "hall" whose bubble call is bound to a recorder,
// a least field at (30, 40), a scratch "res\lang.ini" with a [Hint] section,
// the test action kinds, and the field layers the items attach to the
// picture's records, which the fixture deletes (no field takes them yet).
#pragma once

#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/actions/TestActionKinds.h"
#include "tests/game/quest/layers/LayerTestSupport.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QuestTest {

struct BubbleRecorder {
    void Show(const std::wstring& text, float seconds) { shown.emplace_back(text, seconds); }
    std::vector<std::pair<std::wstring, float>> shown;
};

// Deletes every field layer listed by the records, once each, and empties the lists.
inline void DeleteAttachedLayers(std::vector<Tandry::PsdLayerInfo>& records)
{
    std::set<Tandry::QstFieldLayer*> layers;
    for (Tandry::PsdLayerInfo& record : records) {
        layers.insert(record.attachedLayers.begin(), record.attachedLayers.end());
        record.attachedLayers.clear();
    }
    for (Tandry::QstFieldLayer* layer : layers)
        delete layer;
}

class ItemFixture : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        WriteLang({{L"hall.main/door_closed", L"A heavy oak door"}, {L"hall.main/blank", L""}});
        NewScene();
    }
    void TearDown() override
    {
        DeleteAttachedLayers(picture.layers);
        field.reset();
        scene.reset();
        Tandry::ResetLangTableForTests();
        LayerFixture::TearDown();
    }

    void WriteLang(const std::vector<std::pair<std::wstring, std::wstring>>& hints)
    {
        Tandry::WideIniDocument document;
        const auto section = document.FindOrAddSection(L"Hint");
        for (const auto& [key, text] : hints)
            document.FindOrAddKey(section, key).SetValue(text);
        std::filesystem::create_directories(scratch.Path() / "res");
        ASSERT_TRUE(Tandry::WideIniDocument::SaveUtf16("res\\lang.ini", document));
        Tandry::ResetLangTableForTests();
    }

    // A fresh scene and field; the layers of the old scene's items go first.
    void NewScene()
    {
        DeleteAttachedLayers(picture.layers);
        field.reset();
        scene = std::make_unique<Tandry::QstScene>("hall");
        scene->SetBubbleCall(Tandry::BoundCall<void(const std::wstring&, float)>(&bubbles, &BubbleRecorder::Show));
        field = std::make_unique<Tandry::QstField>(scene.get(), &picture);
        field->x = 30;
        field->y = 40;
    }

    // A test action registered with the scene under its "name".
    void Kind(const std::string& xml)
    {
        Tandry::XmlElement element = Element(xml);
        auto* data = new TestActionData("");
        data->Load(element);
        scene->AddActionsGroup(data);
    }

    // The "Item" elements of the text loaded into the scene as the root's.
    bool LoadItems(const std::string& items)
    {
        Tandry::XmlElement root = Element("<Scene>" + items + "</Scene>");
        return scene->LoadItems(root, picture, "");
    }

    Tandry::QstItem* Item(const std::string& name) { return scene->FindItem(name); }
    Tandry::QstItemState* State(const std::string& item, const std::string& state)
    {
        Tandry::QstItem* found = Item(item);
        if (found == nullptr || found->states.count(state) == 0)
            return nullptr;
        return found->states.at(state);
    }

    // Every layer the records list is shown by the test's field.
    void LinkToField()
    {
        for (Tandry::PsdLayerInfo& record : picture.layers)
            for (Tandry::QstFieldLayer* layer : record.attachedLayers)
                layer->field = field.get();
    }

    std::vector<std::vector<Tandry::QstFieldLayer*>> AttachedLists() const
    {
        std::vector<std::vector<Tandry::QstFieldLayer*>> lists;
        for (const Tandry::PsdLayerInfo& record : picture.layers)
            lists.push_back(record.attachedLayers);
        return lists;
    }

    TestKindsInstalled kinds;
    BubbleRecorder bubbles;
    std::unique_ptr<Tandry::QstScene> scene;
    std::unique_ptr<Tandry::QstField> field;
};

} // namespace QuestTest
