#pragma once

#include "accounts/ui/club_screen_slots.h"
#include "range/competition_ui/competition_screens.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/finals_ui/finals_screens.h"

namespace tarvex::test
{

// The registers the application's start owns and hands the controller's desk screens and the
// account pages; a test owns its own set for as long as its application runs.
struct DeskRegisters {
    range::contest::CompetitionScreens competition;
    range::CompetitionDashboardPages dashboard;
    range::finals_ui::FinalsScreens finals;
    accounts::ClubScreenSlots clubs;
};

// For a test that opens the dashboard alone: no page of another module is there.
inline const range::CompetitionDashboardPages noDashboardPages {};
// For a test of the account pages without the club module: no club screen is there.
inline const accounts::ClubScreenSlots noClubScreens {};

} // namespace tarvex::test
