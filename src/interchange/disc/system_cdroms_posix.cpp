/*
 * Hands out one MountedCdroms, built at the first call and shared by later ones.
 */
#include "interchange/disc/system_cdroms.h"

#include "interchange/disc/mounted_cdroms.h"

namespace kiv {

DiscDrives& systemCdromDrives() {
    static MountedCdroms drives;
    return drives;
}

} // namespace kiv
