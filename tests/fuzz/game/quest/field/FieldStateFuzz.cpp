// Arbitrary bytes as the "Field" element of a saved scene, restored into a
// fixture field with visible groups and a disabled close, the way a player's
// profile is read back. Whatever was restored is saved, printed, parsed and
// restored into a second fixture field: the second restore must succeed and
// give the same group flags, member flags and close state as the first.
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "resources/ini/LangTable.h"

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

// Plain layers "desk/drawer_a", "desk/drawer_b", "desk/lamp", "desk/box_a"
// and "desk/box_b"; groups "drawer", "lamp", "box" and "all" (which overlaps
// the others); the close disabled.
struct FixtureField {
    FixtureField()
    {
        picture.folder = "data\\scenes\\fuzz\\";
        for (const char* name : {"desk/drawer_a", "desk/drawer_b", "desk/lamp", "desk/box_a", "desk/box_b"}) {
            Tandry::PsdLayerInfo record;
            record.name = name;
            picture.layers.push_back(record);
        }
        field = std::make_unique<Tandry::QstField>(&scene, &picture);
        TiXmlDocument document;
        document.Parse(R"(<Field name="desk" mask="desk/"><VisibleGroup name="drawer" mask="desk/drawer"/>
            <VisibleGroup name="lamp" mask="desk/lamp"/><VisibleGroup name="box" mask="desk/box"/>
            <VisibleGroup name="all" mask="desk/"/></Field>)");
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &Quiet}, document.RootElement());
        FuzzCheck(field->Load(element, picture));
        field->LinkLayers(picture);
        field->LinkVisibleGroups();
        field->DisableClose();
    }
    ~FixtureField() { field.reset(); }

    bool Restore(TiXmlElement* node)
    {
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &Quiet}, node);
        return field->LoadState(element);
    }

    std::vector<bool> Flags() const
    {
        std::vector<bool> flags;
        for (const auto& [name, group] : field->visibleGroups)
            flags.push_back(group.visible);
        for (Tandry::QstFieldLayer* layer : field->layers)
            flags.push_back(layer->layer->data->enabled);
        flags.push_back(field->closeEnabled);
        flags.push_back(field->closeHidden);
        return flags;
    }

    Tandry::QstScene scene{"fuzz"};
    Tandry::QstScenePicture picture;
    std::unique_ptr<Tandry::QstField> field;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstalledFuzzPlatform().ForgetRecords();
    FuzzScratchFolder scratch;
    Tandry::FakeWidgetHost host;
    {
        const std::string text(reinterpret_cast<const char*>(data), size);
        TiXmlDocument document;
        document.Parse(text.c_str());
        TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
        FixtureField first;
        if (root != nullptr)
            first.Restore(root);

        TiXmlDocument saved;
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &Quiet}, nullptr);
        element.tag = "Field";
        FuzzCheck(first.field->SaveState(element));
        FuzzCheck(element.node != nullptr);  // the disabled close is always written
        saved.LinkEndChild(element.node);
        TiXmlPrinter printer;
        saved.Accept(&printer);

        TiXmlDocument parsed;
        parsed.Parse(printer.CStr());
        FuzzCheck(!parsed.Error());
        FixtureField second;
        FuzzCheck(second.Restore(parsed.RootElement()));
        FuzzCheck(second.Flags() == first.Flags());
    }
    Tandry::ResetLangTableForTests();
    FuzzCheck(host.handedOut == *host.deleted);
    return 0;
}
