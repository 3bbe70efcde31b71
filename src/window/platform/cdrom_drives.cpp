/*
 * Passes on the reference from systemCdromDrives(), so callers own nothing.
 */
#include "window/platform/cdrom_drives.h"

#include "interchange/disc/system_cdroms.h"

namespace kiv {

DiscDrives& mountedCdroms() {
    return systemCdromDrives();
}

} // namespace kiv
