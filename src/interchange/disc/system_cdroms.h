#pragma once
// The CD-ROM drives of this computer, where the "Game ID:" buttons and kivdb discid look for a disc:
// on Windows the drives whose letter the system gives the CD-ROM type, elsewhere the mounted CD-ROM
// volumes of the mount table.

#include "interchange/disc/disc_id.h"

namespace kiv {

DiscDrives& systemCdromDrives();

} // namespace kiv
