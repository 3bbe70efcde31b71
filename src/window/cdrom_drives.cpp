/*
 * Passes the window code the CD-ROM drives that systemCdromDrives() supplies.
 */
#include "window/cdrom_drives.h"

#include "interchange/system_cdroms.h"

namespace kiv {

DiscDrives& mountedCdroms() {
    return systemCdromDrives();
}

} // namespace kiv
