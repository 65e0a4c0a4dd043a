/*
 * Fills the slots through which the shell, the competition screens and the range dashboard open
 * the relay run wizard and the relay results. Each slot holds a factory that builds a new page
 * when called, so nothing is created at registration.
 */
#include "range/relay_run/ui/relay_run_registration.h"

#include "competition/competition_repository.h"

#include "range/competition_ui/competition_screens.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/relay_run/ui/comp_setup_screen.h"
#include "range/relay_run/ui/relay_results_screen.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/role_screens.h"

namespace tarvex::range::contest
{

namespace
{

// The relay run, which asks to resume the relay the application stopped in; none without one.
QCoro::Task<QWidget*> interruptedRelayRun(shell::ServiceLocator& locator, const CompetitionScreens& screens)
{
    // The references are not copied into the coroutine, so locator and screens must live until it
    // has finished. Only the presence of an active relay matters here; its content is not passed
    // on.
    const auto repository = shell::registeredOrNull<competition::CompetitionRepository>(locator);
    if (!repository) {
        co_return nullptr;
    }
    const std::optional<Json> active = co_await repository->getActiveRelay();
    if (!active) {
        co_return nullptr;
    }
    co_return buildCompSetupScreen(locator, &screens);
}

} // namespace

void registerRelayRunScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator,
    CompetitionScreens& screens, range::CompetitionDashboardPages& pages)
{
    roles.competitionRelayRun = [&locator, &screens] { return buildCompSetupScreen(locator, &screens); };
    roles.interruptedRelayOffer = [&locator, &screens] { return interruptedRelayRun(locator, screens); };
    screens.relayRun = [&locator, &screens] { return buildCompSetupScreen(locator, &screens); };
    // Unlike the plain wizard slots, this one opens at a given relay, with all three inputs copied
    // into CompSetupInputs.
    screens.relayRunAt = [&locator, &screens](const competition::Competition& competition,
                             const competition::RelayGroup& group, const competition::Relay& relay) {
        return buildCompSetupScreen(locator, &screens, CompSetupInputs { competition, group, relay });
    };
    // The arguments are ignored: the results screen finds its session and data through the
    // locator's services.
    pages.relayResults = [&locator, &screens](const competition::Competition&, const competition::Relay&) {
        return buildRelayResultsScreen(locator, &screens);
    };
}

} // namespace tarvex::range::contest
