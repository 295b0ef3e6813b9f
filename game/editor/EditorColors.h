// The scene editor's own colours, built from packed 0xAARRGGBB values and
// shared by its property widgets. Opaque white and black are Color::White and
// Color::Black.
#pragma once

#include "graphics/types/Color.h"

namespace Tandry {

// Header band and outline of property blocks, frame of the layer panels' heading.
inline constexpr Color kEditorGrey{0xFF888888u};
// Outline of a colour block's swatch.
inline constexpr Color kEditorSwatchGrey{0xFF999999u};
// Outline of a newly picked thing that is not the active candidate.
inline constexpr Color kEditorPickRed{0xFFFA5555u};
// The layer list's triangles.
inline constexpr Color kEditorTriangleGrey{0xFF858585u};
// The band behind the layer list's selected row.
inline constexpr Color kEditorSelection{0xFF555599u};
// A layer name under the mouse.
inline constexpr Color kEditorHoverGrey{0xFFAAAAAAu};

} // namespace Tandry
