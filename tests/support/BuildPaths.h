// Where this build keeps what the tests read and write: folders of the source
// tree and of the build folder, and the tools the build made, fixed when the
// build is configured. Only BuildPaths.cpp is compiled with them, so that no
// other test object's compile line names the checkout's place and a fresh
// clone in another folder finds those objects in the compiler cache.
#pragma once

namespace BuildPaths {

const char* TestData();     // tests/data of the source tree
const char* GameFolder();   // the game folder the data build makes
const char* LayoutReview(); // where tests write the layout review pictures
const char* Screenshots();  // where the game's tests write their frames
const char* AppFont();      // the bitmap font baked for the application's tests
const char* MakePak();      // the pack tool
const char* FixturePack();  // the pack the pack tool made at build time
const char* BakeFont();     // the font baker
const char* BakedFont();    // the font the baker made at build time
const char* GameSound();    // the sample game's sound maker

} // namespace BuildPaths
