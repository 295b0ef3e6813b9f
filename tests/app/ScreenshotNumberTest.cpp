// The numbering of screenshots over whatever names the folder holds.
#include "app/ScreenshotNumber.h"

#include "AppTestSupport.h"
#include "platform/fs/FileOps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class ScreenshotNumber : public AppTest::AppFixture {
protected:
    // A fresh folder holding empty files of the given names; ends with "/".
    std::string FolderWith(const std::vector<std::string>& names)
    {
        const std::string folder = ProgramFolder() + "/shots" + std::to_string(mFolders++) + "/";
        EXPECT_TRUE(Platform::MakeFolder(folder));
        for (const std::string& name : names) {
            FILE* file = Platform::OpenFile(folder + name, "wb");
            EXPECT_NE(file, nullptr) << name;
            if (file != nullptr)
                std::fclose(file);
        }
        return folder;
    }

private:
    int mFolders = 0;
};

TEST_F(ScreenshotNumber, TheHighestNumberReadAfterTheExactWord)
{
    const struct {
        std::vector<std::string> names;
        int highest;
    } cases[] = {
        {{}, 0},
        {{"image7.png", "image12.png"}, 12},
        // Gaps are left alone, and the listing's order does not matter.
        {{"image12.png", "image3.png", "image7.png"}, 12},
        {{"image5x.png"}, 5},
        {{"imagex.png", "IMAGE3.PNG", "Image4.png", "shot9.png"}, 0},
        {{"image.png", "image+.png", "image-.png"}, 0},
        // Read as "%d" reads: blanks, then a sign.
        {{"image 8.png", "image\t9.png"}, 9},
        {{"image+6.png"}, 6},
        {{"image-3.png", "image2.png"}, 2},
        {{"image007.png"}, 7},
        // Only ".png" is listed, in any case.
        {{"image40.jpg", "image41.PNG"}, 41},
        // Beyond the int range the number holds at its end.
        {{"image99999999999.png"}, INT_MAX},
        {{"image2147483647.png", "image1.png"}, INT_MAX},
        {{"image2147483646.png"}, INT_MAX - 1},
        {{"image-99999999999.png", "image4.png"}, 4},
    };
    for (const auto& c : cases) {
        const std::string folder = FolderWith(c.names);
        EXPECT_EQ(Tandry::FindHighestScreenshotNumber(folder), c.highest)
            << (c.names.empty() ? std::string("(none)") : c.names.front());
    }
}

TEST_F(ScreenshotNumber, AMissingFolderCountsAsEmpty)
{
    EXPECT_EQ(Tandry::FindHighestScreenshotNumber(ProgramFolder() + "/absent/"), 0);
}

} // namespace
