// The headless platform as the fuzz targets that drive the application object
// use it: message boxes, debugger texts and the other services' records are
// kept for tests to read and would only grow over millions of inputs, so
// each input can start with none; and the in-memory registry can give way to
// the file store the program uses.
#pragma once

#include "platform/headless/FillService.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/registry/FileRegistry.h"

#include <memory>
#include <new>
#include <string>

class FuzzHeadlessPlatform : public Platform::HeadlessPlatform {
public:
    // Fresh recorders at the same addresses: the services and the typed
    // accessors (Dialogs(), Debug()) keep pointing at live objects.
    void ForgetRecords()
    {
        Renew(Dialogs());
        Renew(Debug());
        ClearRecords();
    }

    // A new file store that loads the file at path, in place of the registry.
    void UseFileRegistry(const std::string& path)
    {
        Platform::FillService<Platform::Registry, Platform::FileRegistry>(MutableServices().registry, path);
    }

private:
    template <typename Recorder>
    static void Renew(Recorder& recorder)
    {
        recorder.~Recorder();
        new (&recorder) Recorder();
    }
};

// Installed on first use, for the life of the program: a target's inputs all
// run on the same platform, each starting with ForgetRecords().
inline FuzzHeadlessPlatform& InstalledFuzzPlatform()
{
    static FuzzHeadlessPlatform* platform = [] {
        auto made = std::make_unique<FuzzHeadlessPlatform>();
        FuzzHeadlessPlatform* kept = made.get();
        Platform::InstallPlatform(std::move(made));
        return kept;
    }();
    return *platform;
}
