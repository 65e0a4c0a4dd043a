#pragma once

#include "composition/desk_registers.h"

namespace tarvex::test
{

// The registers the application's start owns and hands the controller's desk screens and the
// account pages; a test owns its own set for as long as its application runs.
using DeskRegisters = composition::DeskRegisters;

// For a test that opens the dashboard alone: no page of another module is there.
inline const range::CompetitionDashboardPages noDashboardPages {};
// For a test of the account pages without the club module: no club screen is there.
inline const accounts::ClubScreenSlots noClubScreens {};

} // namespace tarvex::test
