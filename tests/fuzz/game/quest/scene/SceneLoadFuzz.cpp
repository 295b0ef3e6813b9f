// Arbitrary bytes as a scene file in a pack held in memory, beside a fixed
// "layers.ini", read the way the game reads a scene: on success every element
// is read through the XML handle's readers and loaded as an actions group
// registered with the scene, then every registered name is asked for its
// hint kind and hint text and run for ten updates. Every element whose tag
// is a layer kind is also loaded as that kind against the fixed picture,
// whose pictures a fake host paints; it is restarted, updated, drawn with
// and without a distortion and turned, hit-tested beyond its box, then
// copied, and the copy and the layer deleted. The "Item" children of every
// element are loaded as the scene's items against one copy of the picture;
// the records must then list exactly the layers of the loaded items' states
// (an item that failed or was refused took its own back). Each item is set
// to each state, immediately and not, pictured in it, and its hints
// prepared; every item layer, in a least field at (30, 40), is clicked,
// dropped on, and asked its click kind, exit state and hint targets. Every
// report must be one box and one debugger line, in the same order; alphas
// stay within 0..1. Last, every "Field" element is built as a close-up field
// of the scene against its own copy of the picture, loaded, linked, laid out
// with the host's pictures, shown, updated and drawn into a 256 x 256 image;
// the mouse moves, presses and releases on a grid with and without an item
// in hand; then it is closed and updated until closed (it must leave the
// scene), saved into a document and restored from it. Then the scene as the
// controller makes it is loaded whole, linked, its fields opened and closed,
// updated, saved and restored (the same text again), and deleted.
#include "game/quest/actions/QstAction.h"
#include "game/quest/actions/QstActionData.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemCandidate.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/layers/QstLayerMaker.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Transform.h"
#include "game/sound/AmbientSounds.h"
#include "resources/ini/LangTable.h"
#include "resources/pak/PakInterface.h"
#include "util/StringUtils.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzHeadlessPlatform.h"
#include "tests/fuzz/FuzzProfile.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/ImageFuzzPack.h"
#include "tests/widgets/FakeWidgetHost.h"

#include <tinyxml.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const char kLayers[] = "[fuzz]\n"
                       "back=0 0 0 0 0 0 1\n"
                       "Door/Open=10 20 0 0 0 0 3\n"
                       "lamp=5 6 0 0 0 0 2\n"
                       "deep=0 0 0 0 0 0 99999999\n";

// A picture for every path: its size and its alphas (0x00, 0x20, 0x21 and
// up) follow from the path.
bool PaintPicture(const std::string& path, Tandry::DDImage& image)
{
    const int width = 3 + static_cast<int>(path.size() % 9);
    const int height = 2 + static_cast<int>(path.size() % 7);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    const uint32_t alphas[] = {0x00, 0x20, 0x21, 0x80, 0xFF};
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = alphas[i % 5] << 24 | static_cast<uint32_t>(i * 0x10305u & 0xFFFFFFu);
    image.SetBits(pixels.data(), width, height, true);
    return true;
}

void CheckAlpha(const Tandry::QstLayer& layer)
{
    FuzzCheck(layer.alpha >= 0.0f && layer.alpha <= 1.0f);
}

// Updated with 0.01 s and 0 s, drawn three ways, hit on a grid that reaches
// beyond its box.
void ExerciseLayer(Tandry::QstLayer& layer)
{
    layer.Update(0.01f);
    CheckAlpha(layer);
    layer.Update(0.0f);
    CheckAlpha(layer);
    Tandry::MemoryImage canvas;
    canvas.Create(64, 64);
    Tandry::Graphics g(&canvas);
    Tandry::Transform placement;
    placement.Translate(layer.x + layer.data->width * 0.5f, layer.y + layer.data->height * 0.5f);
    layer.DrawLayer(&g, placement, nullptr);
    Tandry::QstDistortion distortion(64, 64);
    distortion.time = 0.7f;
    layer.DrawLayer(&g, placement, &distortion);
    Tandry::Transform turned = placement;
    turned.Rotate(0.3f);
    layer.DrawLayer(&g, turned, nullptr);
    for (int y = -20; y <= 40; y += 3)
        for (int x = -20; x <= 40; x += 3)
            layer.HitTest(x, y);
    layer.HitTest(INT_MIN, INT_MAX);
    layer.HitTest(INT_MAX, INT_MIN);
    layer.InRect(INT_MAX, INT_MAX);
}

// Reads every element through the handle and loads each as a group.
class FuzzScene : public Tandry::QstScene {
public:
    FuzzScene() : QstScene("fuzz") {}

protected:
    bool LoadRoot(Tandry::XmlElement& root) override
    {
        Visit(root);
        itemPicture = GetPicture();
        LoadEveryItem(root);
        document.reset(static_cast<TiXmlElement*>(root.node->Clone()));
        return true;
    }

public:
    // The records the items are loaded against.
    Tandry::QstScenePicture itemPicture;
    // The file's elements, for the fields built once the rest is done.
    std::unique_ptr<TiXmlElement> document;

private:
    void LoadEveryItem(Tandry::XmlElement& element)
    {
        LoadItems(element, itemPicture, "");
        for (TiXmlElement* child = element.node->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            Tandry::XmlElement handle = Tandry::XmlElement::MakeChild(child, element);
            LoadEveryItem(handle);
        }
    }

    void Visit(Tandry::XmlElement& element)
    {
        Tandry::XmlElementPath(element.node);
        for (const char* attribute : {"name", "x"}) {
            element.GetAttribute(attribute, false);
            element.GetStringAttribute(attribute, "");
            element.GetStringAttributeOr(attribute, "???");
            element.GetBoolAttribute(attribute, true);
            element.GetIntAttribute(attribute, -1);
            element.GetFloatAttribute(attribute, -1.0f);
            std::string text;
            bool flag = false;
            int number = 0;
            float real = 0.0f;
            element.ReadStringAttribute(attribute, text);
            element.ReadBoolAttribute(attribute, flag);
            element.ReadIntAttribute(attribute, number);
            element.ReadFloatAttribute(attribute, real);
        }
        element.GetColorAttribute(Tandry::Color::White);
        Tandry::QstActionsGroupData* group = Tandry::QstActionsGroupData::LoadNew(element, element.node->Value());
        // The scene keeps every data handed to it, names taken or not.
        group->ForEach(Tandry::QstActionData::Visitor(this, &Tandry::QstItemListener::AddActionsGroup));
        LoadAsLayer(element);
        for (TiXmlElement* child = element.node->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            Tandry::XmlElement handle = Tandry::XmlElement::MakeChild(child, element);
            Visit(handle);
        }
    }

    void LoadAsLayer(Tandry::XmlElement& element)
    {
        std::unique_ptr<Tandry::QstLayer> layer(Tandry::MakeLayerForTag(element.node->Value()));
        if (layer == nullptr)
            return;
        // Each element binds a fresh copy of the picture's records.
        Tandry::QstScenePicture picture = GetPicture();
        static char placeholder;
        float position[2] = {};
        if (!layer->data->Load(element, picture, position, reinterpret_cast<Tandry::QstFieldLayer*>(&placeholder)))
            return;
        layer->x = position[0];
        layer->y = position[1];
        layer->Restart();
        layer->data->EnsureLoaded();
        ExerciseLayer(*layer);
        std::unique_ptr<Tandry::QstLayer> copy(layer->Clone());
        ExerciseLayer(*copy);
        copy.reset();
        layer.reset();
    }
};

// The file a report box names in its caption, "Xml error (\"<file>\")!";
// empty for any other caption.
std::wstring CaptionFile(const std::wstring& caption)
{
    const std::wstring head = L"Xml error (\"";
    const std::wstring tail = L"\")!";
    if (caption.size() < head.size() + tail.size() || caption.compare(0, head.size(), head) != 0 ||
        caption.compare(caption.size() - tail.size(), tail.size(), tail) != 0)
        return std::wstring();
    return caption.substr(head.size(), caption.size() - head.size() - tail.size());
}

// The box text is the message, or the message, a line feed and the path;
// the line names the box's file, then the path after "; " when there is one.
bool LineMatchesBox(const std::wstring& line, const Platform::HeadlessDialogs::BoxRecord& box)
{
    const std::wstring file = L"(file: \"" + CaptionFile(box.caption);
    if (line == file + L"\"): " + box.text + L"\n")
        return true;
    for (size_t cut = box.text.find(L'\n'); cut != std::wstring::npos; cut = box.text.find(L'\n', cut + 1))
        if (line == file + L"; \"" + box.text.substr(cut + 1) + L"): " + box.text.substr(0, cut) + L"\n")
            return true;
    return false;
}

// Scripts may open fields and reach items of other scenes, which load and
// report under their own file names. A field opened again is told in a box
// of its own, without a line.
void CheckEveryBoxHasItsLine()
{
    Platform::HeadlessDebugOutput& debug = InstalledFuzzPlatform().Debug();
    Platform::HeadlessDialogs& dialogs = InstalledFuzzPlatform().Dialogs();
    std::vector<std::wstring> reportLines;
    for (const std::string& line : debug.GetTexts())
        if (line.rfind("(file: \"", 0) == 0)
            reportLines.push_back(Tandry::NarrowToWideAnsi(line));
    std::vector<Platform::HeadlessDialogs::BoxRecord> boxes;
    for (const auto& box : dialogs.GetBoxes())
        if (box.caption != L"Error" || box.text.rfind(L"Try to add field \"", 0) != 0)
            boxes.push_back(box);
    FuzzCheck(reportLines.size() == boxes.size());
    for (size_t i = 0; i < boxes.size() && i < reportLines.size(); ++i) {
        FuzzCheck(!CaptionFile(boxes[i].caption).empty());
        FuzzCheck(LineMatchesBox(reportLines[i], boxes[i]));
    }
}

struct Bubbles {
    void Show(const std::wstring& text, float) { FuzzCheck(!text.empty()); }
};

// Every layer the records list belongs to a state of a loaded item, and
// every layer of a loaded item's state is listed.
void CheckRecordsListTheItemsLayers(FuzzScene& scene)
{
    std::multiset<Tandry::QstFieldLayer*> listed;
    for (const Tandry::PsdLayerInfo& record : scene.itemPicture.layers)
        listed.insert(record.attachedLayers.begin(), record.attachedLayers.end());
    std::multiset<Tandry::QstFieldLayer*> owned;
    for (const auto& [name, item] : scene.GetItems())
        for (const auto& [stateName, state] : item->states)
            owned.insert(state->layers.begin(), state->layers.end());
    FuzzCheck(listed == owned);
}

void ExerciseItems(FuzzScene& scene, Tandry::QstField& field)
{
    std::vector<Tandry::QstItemCandidate> candidates;
    for (const auto& [name, item] : scene.GetItems()) {
        for (const auto& [stateName, state] : item->states) {
            const std::string current = stateName;
            FuzzCheck(item->SetState(current, true));
            FuzzCheck(item->SetState("off", false));
            FuzzCheck(item->SetState(current, false));
            Tandry::QstItemImage image(item, current);
            FuzzCheck(image.state == state);
            image.UpdateBounds();
            FuzzCheck(image.copies.size() == state->layers.size());
        }
        item->PrepareHints();
        candidates.push_back(Tandry::QstItemCandidate{nullptr, item->currentState, item});
    }
    for (const auto& [name, item] : scene.GetItems())
        for (const auto& [stateName, state] : item->states)
            for (Tandry::QstFieldItemLayer* layer : state->layers) {
                layer->field = &field;
                layer->OnClick(3, 4);
                for (const Tandry::QstOnUseEntry& entry : state->onUseEntries)
                    state->RunUse(entry.targetItem, entry.targetItemState);
                std::string text;
                const int kind = layer->GetClickKind(&text);
                FuzzCheck(kind >= 0 && kind <= 6);
                std::string key;
                Tandry::QstItemState* exit = layer->GetExitState(&key);
                FuzzCheck(exit == nullptr || exit == state);
                std::vector<Tandry::QstHintTarget> clicks;
                std::vector<Tandry::QstHintTarget> uses;
                layer->CollectHintTargets(candidates, clicks, uses);
                for (const Tandry::QstHintTarget& target : clicks)
                    FuzzCheck(target.item == item && target.state == item->currentState);
            }
}

void ExerciseField(FuzzScene& scene, Tandry::XmlElement& element)
{
    Tandry::QstScenePicture picture = scene.GetPicture();
    auto field = std::make_unique<Tandry::QstField>(&scene, &picture);
    // The loader keeps a field with whatever it loaded.
    field->Load(element, picture);
    field->LinkLayers(picture);
    field->LinkVisibleGroups();
    field->LoadImages();
    scene.AddWidget(field.get());
    field->Show();
    for (int update = 0; update < 3; ++update)
        field->UpdateField(0.01f);
    Tandry::MemoryImage canvas;
    canvas.Create(256, 256);
    Tandry::Graphics g(&canvas);
    field->Draw(&g);
    field->DrawOverlay(&g);

    Tandry::QstPoolData pool;
    scene.SetPool(&pool);
    Tandry::QstItem* held = scene.GetItems().empty() ? nullptr : scene.GetItems().begin()->second;
    for (Tandry::QstItem* inHand : {static_cast<Tandry::QstItem*>(nullptr), held}) {
        for (int y = -8; y < 264; y += 24) {
            for (int x = -8; x < 264; x += 24) {
                pool.EndDrag(true);
                pool.RemoveItem(held);
                if (inHand != nullptr) {
                    const std::string state = inHand->currentState != nullptr ? inHand->currentState->name : "";
                    pool.AddItem(inHand, state, "", nullptr, true, nullptr, nullptr);
                    pool.StartDrag(inHand);
                }
                field->MouseMove(x, y);
                field->MouseDown(x, y, (x + y) % 3, 1);
                field->MouseDrag(x + 1, y + 1);
                field->MouseUp(x, y, (x + y) % 3, 1);
                FuzzCheck(field->cursorKind >= 0 && field->cursorKind <= 6);
            }
        }
    }
    field->MouseLeave();
    scene.SetPool(nullptr);

    field->Close(true);
    for (int update = 0; update < 100 && !field->closed; ++update)
        field->UpdateField(0.01f);
    FuzzCheck(field->closed);
    FuzzCheck(!scene.HasWidget(field.get()));
    TiXmlElement saved("Field");
    Tandry::XmlElement state = Tandry::XmlElement::MakeRoot(scene.GetXmlReporter(), &saved);
    FuzzCheck(field->SaveState(state));
    FuzzCheck(field->LoadState(state));
    field.reset();
    // Layers of the field's items outside its mask were never taken.
    std::set<Tandry::QstFieldLayer*> left;
    for (Tandry::PsdLayerInfo& record : picture.layers)
        left.insert(record.attachedLayers.begin(), record.attachedLayers.end());
    for (Tandry::QstFieldLayer* layer : left)
        delete layer;
}

void ExerciseFields(FuzzScene& scene, Tandry::XmlElement& element)
{
    if (std::string(element.node->Value()) == "Field")
        ExerciseField(scene, element);
    for (TiXmlElement* child = element.node->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        Tandry::XmlElement handle = Tandry::XmlElement::MakeChild(child, element);
        ExerciseFields(scene, handle);
    }
}

} // namespace

namespace {

// The scene as the controller makes it: the whole load and "main" opened,
// its uses linked (other scenes load through the controller), every field
// opened and closed through the scene, 20 updates, the state saved and
// restored, then the scene and the ones it loaded deleted.
void ExerciseWholeScene()
{
    Tandry::QstScene* scene = Tandry::GetQstGameControllerScene().GetSceneByName("fuzz");
    scene->LinkItems();
    scene->PrepareHints();
    std::vector<std::string> names;
    for (const auto& [name, field] : scene->GetFields())
        names.push_back(name);
    for (const std::string& name : names) {
        scene->OpenField(name, true);
        scene->UpdateScene(0.01f);
    }
    scene->OpenField(names.empty() ? "main" : names.front(), true);
    for (size_t closing = 0; closing < names.size(); ++closing)
        scene->CloseTopField();
    for (int update = 0; update < 20; ++update)
        scene->UpdateScene(0.05f);
    FuzzCheck(scene->GetDrawnFields().size() <= 1 + names.size());
    const std::string saved = scene->SaveStateText();
    scene->LoadStateText(saved);
    FuzzCheck(scene->SaveStateText() == saved);
    scene->KeyDown(13);
    scene->OnPoolItemPicked(nullptr, "pool");
    Tandry::ResetQstGameControllerScene();
    Tandry::ResetGameControllerCommon();
    Tandry::AmbientSounds::FreeAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstalledFuzzPlatform().ForgetRecords();
    FuzzScratchFolder scratch;
    // Scripts reach the profile store, which writes at the program's exit.
    UseFuzzDataFolder();
    std::vector<Tandry::PakWriteEntry> members;
    members.push_back(Tandry::PakWriteEntry::FromBytes("data\\scenes\\fuzz.xml", std::vector<uint8_t>(data, data + size)));
    members.push_back(Tandry::PakWriteEntry::FromBytes("data\\scenes\\fuzz\\layers.ini",
                                                       std::vector<uint8_t>(kLayers, kLayers + sizeof kLayers - 1)));
    if (!AddMemoryPack(std::move(members)))
        return 0;

    Tandry::FakeWidgetHost host;
    host.make = PaintPicture;
    auto* scene = new FuzzScene;
    Bubbles bubbles;
    scene->SetBubbleCall(Tandry::BoundCall<void(const std::wstring&, float)>(&bubbles, &Bubbles::Show));
    auto field = std::make_unique<Tandry::QstField>(scene, &scene->itemPicture);
    field->x = 30;
    field->y = 40;
    if (scene->LoadSceneFile()) {
        CheckRecordsListTheItemsLayers(*scene);
        ExerciseItems(*scene, *field);
        FuzzCheck(scene->GetPicture().layers.size() == 4);
        std::vector<std::string> names;
        for (const auto& [name, action] : scene->GetActionsGroups())
            names.push_back(name);
        for (const std::string& name : names) {
            std::string target;
            std::string sceneTarget;
            scene->GetGroupHintKind(nullptr, name, &target, &sceneTarget);
            scene->FindActionsGroup(name)->NeedsHintText(scene->GetActionContext(), nullptr, nullptr);
            scene->RunActionsGroup(nullptr, name, true, true);
        }
        auto& running = scene->GetRunningActions();
        for (int update = 0; update < 10; ++update)
            for (auto it = running.begin(); it != running.end();) {
                if ((*it)->done) {
                    delete *it;
                    it = running.erase(it);
                } else {
                    (*it)->Update(0.1f);
                    ++it;
                }
            }
    }
    if (scene->document != nullptr) {
        Tandry::XmlElement root = Tandry::XmlElement::MakeRoot(scene->GetXmlReporter(), scene->document.get());
        ExerciseFields(*scene, root);
    }
    // No field takes these layers: they are left in the records.
    std::set<Tandry::QstFieldLayer*> left;
    for (Tandry::PsdLayerInfo& record : scene->itemPicture.layers)
        left.insert(record.attachedLayers.begin(), record.attachedLayers.end());
    for (Tandry::QstFieldLayer* layer : left)
        delete layer;
    field.reset();
    delete scene;
    Tandry::ResetLangTableForTests();
    FuzzCheck(host.handedOut == *host.deleted);
    CheckEveryBoxHasItsLine();
    ExerciseWholeScene();
    Tandry::GetSharedPakInterface()->Reset();
    return 0;
}
