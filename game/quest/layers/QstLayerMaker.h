// The state loader's one maker of layers by element tag: a new data of the
// tag's kind with a new layer that owns it ("Image", "Anim", "Particles",
// "Text", "SeaBack"); null for every other tag.
#pragma once

#include <string>

namespace Tandry {

class QstLayer;

QstLayer* MakeLayerForTag(const std::string& tag);

} // namespace Tandry
