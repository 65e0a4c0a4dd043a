#pragma once

#include "competition/competition_publishing.h"
#include "range/controller/controller_seams.h"

#include <memory>

namespace tarvex::range::contest
{

// Where the relay screens hand on a change, never waiting: the live-results copy and the USB
// backup. Either may be missing (tests, or nothing set up).
struct SchedulePublishing {
    std::shared_ptr<competition::FirebaseCompetitionSyncService> publisher;
    std::shared_ptr<range::UsbBackupService> usbBackup;

    void syncUsbBackup() const
    {
        if (usbBackup) {
            usbBackup->syncUsbBackup();
        }
    }
};

} // namespace tarvex::range::contest
