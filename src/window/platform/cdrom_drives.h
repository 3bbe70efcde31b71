#pragma once
// The CD-ROM drives of this computer, for the "Game ID:" buttons.

#include "interchange/disc/disc_id.h"

namespace kiv {

DiscDrives& mountedCdroms();

} // namespace kiv
