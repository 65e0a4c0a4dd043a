#pragma once

#include "players/ui/match_report_slot.h"
#include "reports/match_report/ui/match_report_registration.h"
#include "shell/service_locator.h"

#include <memory>

namespace tarvex::test
{

// A case's own report and certificate pages, put into the registry and filled as the application's
// screen list does; the registry holds them until the case's services are reset.
inline players::ui::MatchReportPages& registerReportPages(shell::ServiceLocator& locator)
{
    auto pages = std::make_shared<players::ui::MatchReportPages>();
    locator.registerInstance<players::ui::MatchReportPages>(pages);
    match_report::registerMatchReportScreens(locator, *pages);
    return *pages;
}

} // namespace tarvex::test
