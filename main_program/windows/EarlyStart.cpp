#include "main_program/windows/EarlyStart.h"

#include <fontconfig/fontconfig.h>

namespace dustrel {

EarlyStart::EarlyStart(std::function<platform::ProgramFileState()> verify)
    : work_(std::async(std::launch::async, [verify = std::move(verify)] {
          // The first text measured would otherwise load the configuration
          // and the font caches on the GUI thread; the toolkit's own
          // initialisation later finds them loaded. Fontconfig guards its
          // configuration for use from several threads.
          FcInit();
          return verify();
      }))
{
}

EarlyStart::~EarlyStart()
{
    if (work_.valid())
        work_.wait();
}

platform::ProgramFileState EarlyStart::ProgramFile()
{
    if (!programFile_)
        programFile_ = work_.get();
    return *programFile_;
}

} // namespace dustrel
