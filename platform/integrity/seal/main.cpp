// dustrel-seal FILE...: appends (or renews) the integrity trailer of each
// program file. Run by the build after linking; see ProgramIntegrity.h.

#include "platform/integrity/ProgramIntegrity.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dustrel-seal FILE...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        if (!platform::SealProgramFile(argv[i], error)) {
            std::fprintf(stderr, "dustrel-seal: cannot seal '%s': %s\n", argv[i], error.c_str());
            status = 1;
        }
    }
    return status;
}
