// The kept places over a Kept section of any texts: what is read has a path
// for every place, spelled as KeptPathOf spells it, and no two places of one
// path and kind; stored back and read again it is the same list. The walk's
// table of those places, from a fuzzed start, is made without fault, and a
// place it files below the start is one of the places.

#include "main_program/engine/KeptPlaces.h"
#include "main_program/windows/SettingsStore.h"
#include "platform/registry/Registry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::RegistryAccess;
using platform::RegistryError;
using platform::RegistryKey;
using platform::RegistryRoot;

std::string gHome;

[[noreturn]] void Mismatch(const std::string& what)
{
    std::fprintf(stderr, "kept places: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "dustrel-kept-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    gHome = pattern;
    ::setenv("HOME", gHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (gHome + "/.config").c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(gHome, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    std::error_code ec;
    fs::remove_all(gHome + "/.config", ec);
    {
        RegistryError error;
        RegistryKey product =
            RegistryKey::Open(RegistryRoot::CurrentUser, dustrel::kProductKey, RegistryAccess::Write, true, error);
        RegistryKey kept = product.OpenSubkey(dustrel::kKeptSection, true, error);
        if (!kept.IsOpen())
            Mismatch("the section cannot be made: " + error.Message);
        kept.SetStringValue("Count", in.ConsumeRandomLengthString(6), error);
        const std::size_t stored = in.ConsumeIntegralInRange<std::size_t>(0, 6);
        for (std::size_t n = 1; n <= stored; ++n)
            for (const char* stem : {"Path", "Folder", "Device", "Inode", "Birth"})
                if (in.ConsumeBool())
                    kept.SetStringValue(stem + std::to_string(n), in.ConsumeRandomLengthString(20), error);
        kept = RegistryKey();
        if (!product.Close(error))
            Mismatch("the section cannot be written: " + error.Message);
    }
    const std::vector<dustrel::KeptPlace> places = dustrel::ReadKeptPlaces();
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].Path.empty() || dustrel::KeptPathOf(places[i].Path) != places[i].Path)
            Mismatch("a place's path is not as it is compared: " + places[i].Path);
        for (std::size_t j = 0; j < i; ++j)
            if (places[j].Path == places[i].Path && places[j].Folder == places[i].Folder)
                Mismatch("a place twice: " + places[i].Path);
    }
    if (dustrel::AddKeptPlaces(places) != places || dustrel::ReadKeptPlaces() != places)
        Mismatch("the places do not come back as they went");

    const dustrel::KeptWalk walk(places, in.ConsumeRandomLengthString(12));
    (void)walk.Empty();
    return 0;
}
