/*
 * Plugs this module's next-relay view and shooter picker into the dashboard's pages as callables,
 * so the dashboard can open them through that struct.
 */
#include "range/scheduling/ui/dashboard_relay_pages.h"

#include "competition/competition_repository.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/scheduling/ui/next_relay_sheet.h"
#include "range/scheduling/ui/shooter_picker_sheet.h"
#include "shell/service_lookup.h"

namespace tarvex::range::contest
{

namespace
{

// Translates between the dashboard's picker types and this module's own, on the way in and out. A
// dismissed picker comes back as nullopt. The input is taken by value so that it lives in the
// coroutine's frame while the picker is open.
QCoro::Task<std::optional<range::ShooterPick>> pickForDashboard(
    QWidget* context, range::ShooterPickerInput input)
{
    ShooterPickerInputs inputs { input.shooters, input.eventTypesByPlayer, input.ruleSetsByPlayer,
        input.referenceYear };
    const std::optional<ShooterPick> pick = co_await openShooterPicker(context, inputs);
    if (!pick) {
        co_return std::nullopt;
    }
    co_return range::ShooterPick { pick->shooter, pick->eventType };
}

} // namespace

// The stored lambda keeps a reference to the locator, which must therefore outlive the pages.
void registerDashboardRelayPages(shell::ServiceLocator& locator, range::CompetitionDashboardPages& pages)
{
    // The view's factory: the repository is registered after the pages are put in.
    pages.nextRelayView = [&locator](const QString& relayGroupId, const QList<int>& activeLanes) -> QWidget* {
        const std::shared_ptr<competition::CompetitionRepository> repository
            = shell::registeredOrNull<competition::CompetitionRepository>(locator);
        if (!repository) {
            return nullptr;
        }
        // The registry keeps the repository for the application's lifetime.
        return new NextRelaySheet(*repository, relayGroupId, activeLanes);
    };
    pages.shooterPicker = &pickForDashboard;
}

} // namespace tarvex::range::contest
