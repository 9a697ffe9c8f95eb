/*
 * Drops a packaged program's per-user key, and its true result makes RemoveInstalledSet return
 * before touching anything else.
 */
#include "main_program/removal/PackagedProgram.h"

#include "platform/help/HelpLocation.h"
#include "platform/registry/Registry.h"

namespace dustrel {

bool RemoveSettingsOfPackagedProgram(const std::string& programFile)
{
    if (!platform::IsPackagedProgram(programFile))
        return false;
    platform::RegistryError ignored;
    platform::DeleteRegistryKeyTree(platform::RegistryRoot::CurrentUser, "Software\\Vorlane\\Dustrel", ignored);
    // True even when the deletion failed: it reports a packaged program, not a removed key.
    return true;
}

} // namespace dustrel
