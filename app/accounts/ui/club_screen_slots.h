#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tarvex::accounts
{

// The club screens sit above this module. The application owns one of these, the club module's
// registration puts its builders in and the account screens are handed it with their services.
// A missing builder leaves its place empty or opens the not-yet page.
struct ClubScreenSlots {
    using Builder = std::function<QWidget*()>;

    // The account screen's club block for the signed-in uid and the tied player; null for none.
    std::function<QWidget*(QString uid, QString profileId)> accountClubSection;
    // The Management screen's doors.
    Builder clubAdmin;
    Builder coachWorkspace;
    Builder clubPlayers;
    Builder cloudClub;
    // Whether the cloud view of a club can run (the remote club service exists).
    std::function<bool()> cloudClubAvailable;
};

} // namespace tarvex::accounts
