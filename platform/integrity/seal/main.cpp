// dustrel-seal FILE...: appends (or renews) the integrity trailer of each
// program file. Run by the build after linking, and by the install rules
// after stripping; see ProgramIntegrity.h.
// dustrel-seal --verify FILE...: ends with 0 only when every file carries a
// trailer that matches it, and says what it found for each.

#include "platform/integrity/ProgramIntegrity.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || (std::string(argv[1]) == "--verify" && argc < 3)) {
        std::fprintf(stderr, "usage: dustrel-seal FILE...\n       dustrel-seal --verify FILE...\n");
        return 2;
    }
    int status = 0;
    if (std::string(argv[1]) == "--verify") {
        for (int i = 2; i < argc; ++i) {
            const char* state = "intact";
            switch (platform::VerifyProgramFile(argv[i])) {
            case platform::ProgramFileState::Intact:
                break;
            case platform::ProgramFileState::NoTrailer:
                state = "not sealed";
                status = 1;
                break;
            case platform::ProgramFileState::Altered:
                state = "altered";
                status = 1;
                break;
            case platform::ProgramFileState::Unreadable:
                state = "unreadable";
                status = 1;
                break;
            }
            std::printf("%s: %s\n", argv[i], state);
        }
        return status;
    }
    for (int i = 1; i < argc; ++i) {
        std::string error;
        if (!platform::SealProgramFile(argv[i], error)) {
            std::fprintf(stderr, "dustrel-seal: cannot seal '%s': %s\n", argv[i], error.c_str());
            status = 1;
        }
    }
    return status;
}
