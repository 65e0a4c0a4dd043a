#pragma once

#include "accounts/ui/club_screen_slots.h"
#include "range/competition_ui/competition_screens.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/finals_ui/finals_screens.h"

namespace tarvex::composition
{

// The pages the controller's desk screens and the account pages open that other modules build:
// filled while the screens are registered, read by the screens built afterwards, so whoever owns
// them must outlive every such screen.
struct DeskRegisters {
    range::contest::CompetitionScreens competition;
    range::CompetitionDashboardPages dashboard;
    range::finals_ui::FinalsScreens finals;
    accounts::ClubScreenSlots clubs;
};

} // namespace tarvex::composition
