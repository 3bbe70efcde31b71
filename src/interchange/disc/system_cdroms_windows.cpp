/*
 * Hands out one shared LetteredCdroms, built at the first call with a test that asks Windows
 * whether a letter's root, such as "D:\", is a CD-ROM drive.
 */
#include "interchange/disc/system_cdroms.h"

#include "interchange/disc/lettered_cdroms.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace kiv {

DiscDrives& systemCdromDrives() {
    static LetteredCdroms drives([](char letter) {
        const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
        return ::GetDriveTypeW(root) == DRIVE_CDROM;
    });
    return drives;
}

} // namespace kiv
