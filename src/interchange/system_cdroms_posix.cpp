/*
 * Hands out one shared MountedCdroms, built on the first call.
 */
#include "interchange/system_cdroms.h"

#include "interchange/mounted_cdroms.h"

namespace kiv {

DiscDrives& systemCdromDrives() {
    static MountedCdroms drives;
    return drives;
}

} // namespace kiv
