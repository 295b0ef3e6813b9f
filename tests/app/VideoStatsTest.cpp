// The video statistics: the exact text from the display's 3D state and
// tester, the image set, the sound manager, the DirectDraw stand-in's video
// memory and the images' texture records, and what is shown without each of
// them.
#include "DebugKeyTestSupport.h"
#include "DisplayAppFixture.h"
#include "app/TandryAppBase.h"
#include "graphics/display/D3DTester.h"
#include "graphics/display/DDInterface.h"
#include "graphics/display/TextureData.h"
#include "graphics/image/MemoryImage.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "util/CritSectLock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DebugKeyTest::KeyFixture;

class CountedSounds : public LoopTest::CountingSoundManager {
public:
    // A fixed count, so the stats text can be compared whole.
    int CountLoadedSounds() override { return 3; }
};

size_t ImageCount(Tandry::TandryAppBase& app)
{
    // The image set is read under the display lock the application hands out.
    Tandry::CritSectLock lock(app.GetDisplayLock());
    return app.mMemoryImages.size();
}

class VideoStats : public KeyFixture {
protected:
    // Returns the text of the one box ShowVideoStats adds, or "(no box)" if it adds none. The
    // flags must be 0, a plain box.
    std::wstring Shown()
    {
        const size_t before = Boxes().size();
        mApp->ShowVideoStats();
        const auto boxes = Boxes();
        if (boxes.size() != before + 1)
            return L"(no box)";
        EXPECT_EQ(boxes.back().caption, L"Video Stats");
        EXPECT_EQ(boxes.back().flags, 0u);
        return boxes.back().text;
    }

    // An image holding a texture record of these bytes and format.
    struct Textured {
        // Points the image at this object's own record; the record is a member, not a heap object.
        Textured(int bytes, int format)
        {
            record.mTexMemSize = bytes;
            record.mFormat = format;
            image.mTextureData = &record;
        }
        // The pointer is cleared before the members go, so the image's destructor finds no texture
        // record.
        ~Textured() { image.mTextureData = nullptr; }
        Tandry::TextureData record;
        Tandry::MemoryImage image;
    };
};

TEST_F(VideoStats, TheWholeTextWithoutATesterOrDirectDraw)
{
    delete mApp->mSoundManager;
    mApp->mSoundManager = new CountedSounds();
    const Textured big(65536, Tandry::kTextureA8R8G8B8);
    // 65536 bytes show as 64 KB and 17408 as 17 KB; together 82944 bytes make the 81 KB texture
    // total.
    const Textured palette(17408, Tandry::kTexturePalette8);
    const Tandry::MemoryImage plain;
    // The count includes images the fixture already made, so it is read at run time rather than
    // fixed.
    const std::string images = std::to_string(ImageCount(*mApp));

    EXPECT_EQ(Shown(), Tandry::WidenString("3D-Mode is Off (3D is Unsupported on this system)\r\n\r\n"
                                           "Num Images: " +
                                           images +
                                           "\r\n"
                                           "Num Sounds: 3\r\n"
                                           "Video Memory: 0/0 KB\r\n"
                                           "Texture Memory: 81 KB\r\n"
                                           "A8R8G8B8: 1 - 64 KB\r\n"
                                           "A4R4G4B4: 0 - 0 KB\r\n"
                                           "R5G6B5: 0 - 0 KB\r\n"
                                           "Palette8: 1 - 17 KB\r\n"));
}

TEST_F(VideoStats, TextureSumsGroupTheirThousands)
{
    // 3 x 700 MB of 16-bit textures: past the int range in bytes.
    const Textured a(700 << 20, Tandry::kTextureR5G6B5);
    const Textured b(700 << 20, Tandry::kTextureR5G6B5);
    const Textured c(700 << 20, Tandry::kTextureR5G6B5);
    // 3000 bytes truncate to 2 KB, giving the total of 2,150,402 KB.
    const Textured small(3000, Tandry::kTextureA4R4G4B4);
    const std::wstring text = Shown();
    EXPECT_NE(text.find(L"Texture Memory: 2,150,402 KB\r\n"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"R5G6B5: 3 - 2,150,400 KB\r\n"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"A4R4G4B4: 1 - 2 KB\r\n"), std::wstring::npos) << text;
}

TEST_F(VideoStats, TheTestersVerdictAndTheThreeDMode)
{
    struct Case {
        bool passed;
        const char* warning;
        bool is3D;
        const wchar_t* first;
    };
    // Passing with no warning reads Recommended, passing with a warning Supported, and failing
    // Unsupported. mIs3D alone picks On or Off.
    const Case cases[] = {
        {true, "", false, L"3D-Mode is Off (3D is Recommended on this system)\r\n\r\n"},
        {true, "little video memory", true, L"3D-Mode is On (3D is Supported on this system)\r\n\r\n"},
        {false, "", true, L"3D-Mode is On (3D is Unsupported on this system)\r\n\r\n"},
    };
    for (const Case& c : cases) {
        Display().GiveTester(c.passed, true);
        Display().mD3DTester->mWarning = c.warning;
        Display().mIs3D = c.is3D;
        EXPECT_EQ(Shown().rfind(c.first, 0), 0u) << c.first;
    }
    // Puts the display back to off, as the first row found it.
    Display().mIs3D = false;
}

class NoDisplayStats : public VideoStats {
protected:
    // With no window opened, no display is made, so mDDInterface stays null.
    bool OpensWindow() const override { return false; }
};

TEST_F(NoDisplayStats, WithoutDisplayOrSoundManagerEverythingIsZero)
{
    ASSERT_EQ(mApp->mDDInterface, nullptr);
    delete mApp->mSoundManager;
    mApp->mSoundManager = nullptr;
    const std::wstring text = Shown();
    EXPECT_EQ(text.rfind(L"3D-Mode is Off (3D is Unsupported on this system)\r\n\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(L"Num Sounds: 0\r\n"), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"Video Memory: 0/0 KB\r\n"), std::wstring::npos) << text;
}

// The real headless display on the DirectDraw stand-in.
class DisplayStats : public AppTest::DisplayAppFixture {
protected:
    using App = DebugKeyTest::NamedApp;

    std::wstring VideoMemoryLine(App& app)
    {
        app.ShowVideoStats();
        const auto boxes = mPlatform->Dialogs().GetBoxes();
        if (boxes.empty())
            return L"(no box)";
        const std::wstring& text = boxes.back().text;
        const size_t start = text.find(L"Video Memory: ");
        if (start == std::wstring::npos)
            return L"(no line)";
        // The line is cut at its "\r\n". If that is missing, find gives npos and substr keeps the
        // rest of the text.
        return text.substr(start, text.find(L"\r\n", start) - start);
    }
};

TEST_F(DisplayStats, VideoMemoryComesFromDirectDraw)
{
    App app;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    ASSERT_NE(app.mDDInterface->mDD7, nullptr);
    EXPECT_EQ(VideoMemoryLine(app), L"Video Memory: 65,536/262,144 KB");
}

TEST_F(DisplayStats, AFailingVideoMemoryQueryShowsZero)
{
    App app;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    // The next memory query fails, and both figures then show as 0.
    Platform::DDrawRuntime::Get().InjectFailure(
        Platform::DDrawFault(Platform::DDrawOp::GetAvailableVidMem, Platform::DDERR_INVALIDPARAMS));
    EXPECT_EQ(VideoMemoryLine(app), L"Video Memory: 0/0 KB");
}

} // namespace
