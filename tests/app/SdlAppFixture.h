// The SDL platform with its dummy drivers and its settings and data in a
// scratch folder, under a product name of this process, so that parallel
// test processes never share the single-instance channel.
#pragma once

#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>

namespace AppTest {

class SdlAppFixture : public ::testing::Test {
protected:
    // The product name is the prefix and this process's id.
    explicit SdlAppFixture(std::string productPrefix) : mProductPrefix(std::move(productPrefix)) {}

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (mScratch.Path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (mScratch.Path() / "data").c_str(), 1);
        Platform::SdlTestSupport::UseDummyDrivers();
        mFolder = std::filesystem::current_path();
        mProduct = mProductPrefix + std::to_string(getpid());
        auto platform = Platform::kSdlBootstrap.create({"Hollowmere", mProduct, {}});
        ASSERT_NE(platform, nullptr);
        Platform::InstallPlatform(std::move(platform));
    }

    void TearDown() override
    {
        Platform::ResetPlatform();
        std::filesystem::current_path(mFolder);
    }

    TestSupport::ScratchFolder mScratch;
    std::string mProduct;

private:
    std::string mProductPrefix;
    std::filesystem::path mFolder;
};

} // namespace AppTest
