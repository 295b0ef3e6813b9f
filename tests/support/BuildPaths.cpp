/*
 * Each accessor returns its macro unchanged. The macros come from this file's compile line alone,
 * so leaving one undefined stops this file from compiling rather than failing at run time.
 */
#include "tests/support/BuildPaths.h"

namespace BuildPaths {

const char* TestData() { return MOORGLEN_TEST_DATA; }
const char* GameFolder() { return MOORGLEN_GAME_FOLDER; }
const char* LayoutReview() { return MOORGLEN_LAYOUT_REVIEW; }
const char* Screenshots() { return MOORGLEN_SCREENSHOTS; }
const char* AppFont() { return MOORGLEN_APP_FONT; }
const char* MakePak() { return MOORGLEN_MAKEPAK; }
const char* FixturePack() { return MOORGLEN_FIXTURE_PACK; }
const char* BakeFont() { return MOORGLEN_BAKEFONT; }
const char* BakedFont() { return MOORGLEN_BAKED_FONT; }
const char* GameSound() { return MOORGLEN_GAMESOUND; }

} // namespace BuildPaths
