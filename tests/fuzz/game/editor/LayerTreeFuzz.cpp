// Turns bytes into the picture layer names and orders that a scene's
// "layers.ini" hands the editor's layer list, then lays the list out at two
// widths, opens and closes every group, scrolls, moves and clicks the mouse
// over it and draws it, with box-rasterizer fonts. The input: a byte for each
// of the two widths, then records of a length byte, that many name bytes
// (each one character) and a little-endian 32-bit order. Checked:
// - with every group open, each distinct order given is the order of
//   exactly one layer row, which carries the first name given with it;
// - every group's rows are its subgroups and its layers together, each
//   under its own order and with the group as parent; open rows stand one
//   below the other in ascending order;
// - no sanitizer finding and no leak.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GlobalResources.h"
#include "game/editor/LayerListProp.h"
#include "game/editor/LayerListPropRoutines/Group.h"
#include "game/editor/LayerListPropRoutines/Layer.h"
#include "game/editor/LayerListPropRoutines/PropertyListBack.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "platform/fonts/BoxTextService.h"
#include "platform/fonts/TextService.h"
#include "tests/fuzz/FuzzBytes.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/SysFont.h"

namespace {

using namespace Tandry;
using LayerListPropRoutines::Elem;
using LayerListPropRoutines::Group;
using LayerListPropRoutines::Layer;

constexpr size_t kMaxRecords = 400;
// The mouse visits the rows every 7 pixels, at most this many times a width:
// a long list is visited at points spread over it.
constexpr int kMousePoints = 48;

void ForEachGroup(Group& group, std::vector<Group*>& out)
{
    out.push_back(&group);
    for (auto& [order, sub] : group.subgroups)
        ForEachGroup(*sub, out);
}

// Opens or closes every group below the root, laying the tree out once:
// through the list, each group would lay out the whole tree again.
void SetAllExpanded(LayerListProp& list, bool expanded)
{
    std::vector<Group*> groups;
    ForEachGroup(*list.root, groups);
    for (Group* group : groups) {
        if (group->parent == nullptr)
            continue;
        LayerListPropRoutines::GroupListener* listener = group->listener;
        group->listener = nullptr;
        group->SetExpanded(expanded);
        group->listener = listener;
    }
    list.RefreshTree(list.width);
}

void CheckGroup(const Group& group, int rowHeight, std::map<int, int>& layerRows,
                const std::map<int, std::wstring>& names)
{
    FuzzCheck(group.elements.size() == group.subgroups.size() + group.layers.size());
    for (const auto& [order, sub] : group.subgroups)
        FuzzCheck(group.elements.contains(order) && group.elements.at(order) == sub && sub->order == order &&
                  sub->parent == &group);
    for (const auto& [order, layer] : group.layers) {
        FuzzCheck(group.elements.contains(order) && group.elements.at(order) == layer && layer->order == order &&
                  layer->parent == &group);
        ++layerRows[order];
        FuzzCheck(names.contains(order) && names.at(order) == layer->fullName);
    }
    // Open: each row right below the one before.
    int next = group.y + (group.parent != nullptr ? rowHeight : 0);
    for (const auto& [order, row] : group.elements) {
        FuzzCheck(row->y == next);
        next += row->height;
        if (const auto* sub = dynamic_cast<const Group*>(row))
            CheckGroup(*sub, rowHeight, layerRows, names);
    }
    FuzzCheck(next == group.y + group.height);
}

int32_t Order(FuzzBytes& in)
{
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<uint32_t>(in.Byte()) << (8 * i);
    return static_cast<int32_t>(raw);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::InstallTextService(std::make_unique<Platform::BoxTextService>());
    {
        FuzzBytes in(data, size);
        SysFont font("Arial Unicode MS", 10, 0);
        FONT_CORBEL = &font;
        FONT_DEFAULT = &font;
        const int firstWidth = in.Byte() * 2;
        const int secondWidth = in.Byte();

        auto list = std::make_unique<LayerListProp>(LayerListProp::Call(), LayerListProp::Call(),
                                                    LayerListProp::Call());
        std::map<int, std::wstring> names;
        for (size_t record = 0; record < kMaxRecords && !in.Empty(); ++record) {
            const int length = in.Byte() % 48;
            std::wstring name;
            for (int i = 0; i < length; ++i)
                name += static_cast<wchar_t>(in.Byte());
            const int order = Order(in);
            names.emplace(order, name);
            list->AddLayer(name, order);
        }

        // One canvas for the run: its pixels are made and cleared once, and
        // every draw paints over what the last input left.
        static MemoryImage* const image = [] {
            auto* made = new MemoryImage(); // lives until the process ends
            made->Create(420, 360);
            made->GetBits();
            return made;
        }();
        Graphics g(image);
        for (const int width : {firstWidth, secondWidth}) {
            list->Place(0, 0, width);
            FuzzCheck(list->height == list->headerHeight + 312);
            SetAllExpanded(*list, true);
            std::map<int, int> layerRows;
            CheckGroup(*list->root, font.mHeight, layerRows, names);
            FuzzCheck(layerRows.size() == names.size());
            for (const auto& [order, count] : layerRows)
                FuzzCheck(count == 1);
            FuzzCheck(list->scrollbar->maxValue == list->root->height);

            list->scrollbar->SetValue(list->root->height / 2.0);
            list->Draw(&g);
            list->back->Draw(&g);
            const int reach = std::min(list->root->height, 2000);
            const int step = std::max(7, reach / kMousePoints);
            for (int y = 0; y < reach; y += step) {
                list->back->MouseMove(width / 2, y);
                list->back->MouseDown(width / 3, y, 0, 1);
            }
            SetAllExpanded(*list, false);
            list->back->MouseLeave();
            list->back->Draw(&g);
            FuzzCheck(list->hovered == nullptr);
        }
        list.reset();
        FONT_CORBEL = nullptr;
        FONT_DEFAULT = nullptr;
    }
    Platform::ResetTextService();
    return 0;
}
