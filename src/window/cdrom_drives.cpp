#include "window/cdrom_drives.h"

#include "interchange/mounted_cdroms.h"

namespace kiv {

DiscDrives& mountedCdroms() {
    static MountedCdroms drives;
    return drives;
}

} // namespace kiv
