// The installed face the text service's tests draw with and copy (the
// project's dependencies install it).
#pragma once

namespace Platform {

inline constexpr const char* kDejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace Platform
