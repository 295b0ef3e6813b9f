// What the tunables' tests share: a fresh headless platform whose message
// boxes they read, a clean tunables state before and after each test, and a
// temporary folder of source files with write times the test sets.
#pragma once

#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "util/ModValEntry.h"
#include "util/ModValRegistry.h"
#include "util/ModValReset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class ModValFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto platform = std::make_unique<Platform::HeadlessPlatform>();
        mPlatform = platform.get();
        Platform::InstallPlatform(std::move(platform));
        Tandry::ModValResetForTests();
        std::string pattern = (std::filesystem::temp_directory_path() / "modval-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        // The program file is older than every source file the tests write.
        mPlatform->Process().SetProgramPath(Write("program", "", kProgramTime));
    }

    void TearDown() override
    {
        Tandry::ModValResetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        Platform::ResetPlatform();
    }

    static constexpr int64_t kProgramTime = 1'600'000'000;

    std::string PathOf(const std::string& name) const { return mFolder + "/" + name; }

    // Writes name in the temporary folder, stamped seconds after 1970.
    std::string Write(const std::string& name, const std::string& text, int64_t seconds)
    {
        const std::string path = PathOf(name);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << text;
        }
        Stamp(path, seconds);
        return path;
    }

    static void Stamp(const std::string& path, int64_t seconds)
    {
        const std::chrono::sys_seconds time{std::chrono::seconds(seconds)};
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
    }

    // A use site marked on line of the file name, as the macros make one.
    Tandry::ModValEntry& Entry(const std::string& name, int line, int sequence)
    {
        return *Tandry::ModValRegistry::AddRunTimeEntry(PathOf(name) + std::to_string(line) + "," +
                                                         std::to_string(sequence));
    }

    std::vector<Platform::HeadlessDialogs::BoxRecord> Boxes() { return mPlatform->Dialogs().GetBoxes(); }

    Platform::HeadlessPlatform* mPlatform = nullptr;
    std::string mFolder;
};
