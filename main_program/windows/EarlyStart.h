#pragma once
// The part of the program's start that needs no application object. It runs
// on a thread of its own, begun before the application object is made, so
// that it overlaps the toolkit's own start and the display connection, which
// mostly wait on the window system.

#include "platform/integrity/ProgramIntegrity.h"

#include <functional>
#include <future>
#include <optional>

namespace dustrel {

class EarlyStart {
public:
    // Reads the font configuration and runs `verify` (the program file's
    // own check) on the thread.
    explicit EarlyStart(std::function<platform::ProgramFileState()> verify);
    // Waits for the thread.
    ~EarlyStart();
    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

    // The check's outcome; waits for it the first time. GUI thread only.
    platform::ProgramFileState ProgramFile();

private:
    std::future<platform::ProgramFileState> work_;
    std::optional<platform::ProgramFileState> programFile_;
};

} // namespace dustrel
