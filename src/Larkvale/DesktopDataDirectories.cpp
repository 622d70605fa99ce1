// Apart from the desktop ports: the past-day reader's workspace names its own application
// record like the ports' one.
#include "Larkvale/DesktopDataDirectories.h"

#include "Collection/PastDay/Linux/DesktopApplicationWorkspace.h"

namespace larkvale {

std::vector<std::filesystem::path> desktopDataDirectories(const Environment& environment) {
    return DesktopApplicationWorkspace::dataDirectories(environment);
}

} // namespace larkvale
