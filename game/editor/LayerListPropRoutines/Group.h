// A group row of the layer list: one path segment shared by a run of
// consecutive layers, with a triangle that opens and closes it. It owns its
// child rows, kept by order; a group whose run another path cuts is split in
// two groups of the same name so that the scene's order holds.
#pragma once

#include "game/editor/LayerListPropRoutines/Elem.h"
#include "graphics/types/Rect.h"

#include <map>
#include <string>

namespace Tandry::LayerListPropRoutines {

class GroupListener;
class Layer;

class Group : public Elem {
public:
    // Without a parent it is the root: expanded and without a row of its own.
    Group(Group* parentGroup, GroupListener* groupListener, const std::wstring& groupName,
          const std::wstring& groupPath, int sortOrder);
    // Deletes every child row.
    ~Group() override;

    int Arrange() override;
    void Draw(Graphics* g) override;
    Elem* ElementAt(int pointX, int pointY) override;
    // The triangle toggles the group; a collapsed group's rows take nothing.
    bool MouseDown(int pointX, int pointY, int button, int clickCount) override;
    bool MouseMove(int pointX, int pointY) override;

    // The group that receives a layer whose remaining path is rest, made
    // when missing; null when it could not be placed.
    Group* FindOrCreate(const std::wstring& prefix, const std::wstring& rest, int position);
    // The child group whose run a row at position would join (same name) or cut.
    Group* FindGroupAt(const std::wstring& groupName, int position);
    // The last order of the group's run.
    int MaxOrder() const;
    // Cuts this group at position: the part below stays, the rest goes into the
    // returned new group, which the caller inserts after the new row.
    Group* Split(const std::wstring& prefix, const std::wstring& groupName, int position);
    // Into both maps, or, when the order is taken, into neither: then the
    // row is deleted and the answer is false.
    bool InsertGroup(Group* group);
    bool InsertLayer(Layer* layer);
    void SetExpanded(bool value);

    std::wstring name;
    std::wstring path;
    // Every child row by order, owned; each is also in subgroups or layers.
    std::map<int, Elem*> elements;
    std::map<int, Group*> subgroups;
    std::map<int, Layer*> layers;
    GroupListener* listener;
    bool expanded;
    bool showHeader = true;
    Rect expanderBox;

private:
    // The child group whose run spans position, whatever its name.
    Group* FindGroupSpanning(int position);
    // The child group before position with no other row between, or null.
    Group* CandidateAt(int position);
    // Splits the child group spanning position, when there is one, so that a row
    // at that position can go directly into this group.
    void SplitSpanningChild(const std::wstring& prefix, int position);
};

} // namespace Tandry::LayerListPropRoutines
