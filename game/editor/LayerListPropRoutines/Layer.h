// A layer row of the layer list: the last segment of a picture layer's name,
// highlighted under the mouse and on a blue-grey band when selected.
#pragma once

#include "game/editor/LayerListPropRoutines/Elem.h"

#include <string>

namespace Tandry::LayerListPropRoutines {

class LayerListener;

class Layer : public Elem {
public:
    Layer(Group* parentGroup, LayerListener* layerListener, const std::wstring& layerFullName,
          const std::wstring& layerName, int sortOrder);

    int Arrange() override;
    void Draw(Graphics* g) override;
    Elem* ElementAt(int pointX, int pointY) override;
    // Any button selects.
    bool MouseDown(int pointX, int pointY, int button, int clickCount) override;
    bool MouseMove(int pointX, int pointY) override;

    std::wstring name;
    // The whole name the list was given.
    std::wstring fullName;
    LayerListener* listener;
};

} // namespace Tandry::LayerListPropRoutines
