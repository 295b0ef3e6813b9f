// A scene's saved state: which fields are open and which items left their
// start state, printed as a small XML document into the profile's
// [Scenes] section and read back from any text.
#include "game/quest/scene/QstScene.h"

#include "game/profiles/ProfileManager.h"
#include "game/profiles/StringTokenizer.h"
#include "game/quest/field/QstField.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/xml/XmlNesting.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <tinyxml.h>

#include <string>
#include <vector>

namespace Tandry {

namespace {

constexpr char kScenesSection[] = "Scenes";

} // namespace

void QstScene::SaveState()
{
    const std::string text = SaveStateText();
    // Without a profile store there is no profile to write into.
    ProfileManager* profile = FindProfileManager();
    if (profile != nullptr && (!text.empty() || profile->HasKey(kScenesSection, name)))
        profile->SetValue(kScenesSection, name, text);
}

std::string QstScene::SaveStateText()
{
    XmlElement root = XmlElement::MakeRoot(GetXmlReporter(), nullptr);
    root.tag = "Scene";
    for (const auto& [fieldName, field] : mFields) {
        XmlElement child = XmlElement::MakeChild(nullptr, root);
        child.parent = &root;
        child.tag = "Field";
        field->SaveState(child);
        if (child.node != nullptr)
            child.SetStringAttribute(fieldName, "name");
    }
    for (const auto& [itemName, item] : mItems) {
        if (item->currentState == nullptr || item->currentState->name == item->startState)
            continue;
        XmlElement child = XmlElement::MakeChild(nullptr, root);
        child.parent = &root;
        child.tag = "Item";
        child.SetStringAttribute(item->currentState->name, "state");
        child.SetStringAttribute(itemName, "name");
    }
    // A close-up fading out is closed for good: a won game's group closes it
    // after its win, and opened again at the next start it would show the
    // game afresh over the scene its win has changed.
    std::vector<std::string> drawn;
    for (size_t index = 1; index < mDrawnFields.size(); ++index)
        if (mDrawnFields[index]->fadeTarget != 0.0f)
            drawn.push_back(mDrawnFields[index]->name);
    if (!drawn.empty())
        root.SetStringAttribute(JoinCommaList(drawn), "draw_fields");
    std::string text;
    if (root.node != nullptr) {
        TiXmlDocument document;
        document.LinkEndChild(root.node);
        TiXmlPrinter printer;
        document.Accept(&printer);
        text = printer.CStr();
    }
    return text;
}

void QstScene::LoadState()
{
    ProfileManager* profile = FindProfileManager();
    if (profile != nullptr)
        LoadStateText(profile->GetString(kScenesSection, name));
}

void QstScene::LoadStateText(const std::string& text)
{
    if (text.empty())
        return;
    TiXmlDocument document;
    // TinyXML recurses once per level while parsing and deleting.
    if (XmlNestsDeeperThan(text.c_str(), kMaxXmlNesting))
        return;
    document.Parse(text.c_str());
    TiXmlElement* rootNode = document.Error() ? nullptr : document.FirstChildElement("Scene");
    if (rootNode == nullptr)
        return;
    XmlElement root = XmlElement::MakeRoot(GetXmlReporter(), rootNode);
    for (TiXmlElement* node = rootNode->FirstChildElement("Field"); node != nullptr;
         node = node->NextSiblingElement("Field")) {
        XmlElement child = XmlElement::MakeChild(node, root);
        std::string fieldName;
        if (!child.ReadStringAttribute("name", fieldName))
            return;
        QstField* field = FindField(fieldName);
        if (field == nullptr) {
            child.ReportError(
                FormatString("Try to load from profile field that does not exists: \"%s\"", fieldName.c_str()));
            return;
        }
        field->LoadState(child);
    }
    for (TiXmlElement* node = rootNode->FirstChildElement("Item"); node != nullptr;
         node = node->NextSiblingElement("Item")) {
        XmlElement child = XmlElement::MakeChild(node, root);
        std::string itemName;
        if (!child.ReadStringAttribute("name", itemName))
            return;
        QstItem* item = FindItem(itemName);
        if (item == nullptr) {
            child.ReportError(
                FormatString("Try to load from profile item that does not exists: \"%s\"", itemName.c_str()));
            return;
        }
        item->SetState(child.GetStringAttribute("state", item->startState), true);
    }
    CloseUpperFieldsAtOnce();
    StringTokenizer drawn(root.GetStringAttributeOr("draw_fields", ""), ',');
    std::string fieldName;
    while (drawn.Next(fieldName)) {
        if (!fieldName.empty())
            OpenField(fieldName, true);
    }
}

} // namespace Tandry
