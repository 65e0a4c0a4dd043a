/*
 * Calls the optional page builders and falls back to a placeholder page when the pages pointer or
 * the slot is empty. The relay sheet and the shooter picker push that page on the context's
 * navigator, while the results builder returns it for the caller to place.
 */
#include "range/dashboard/ui/competition_dashboard_pages.h"

#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"

#include <QWidget>

namespace tarvex::range
{

namespace
{

void pushNotAvailable(QWidget* context, const QString& title)
{
    // Without a navigator for the context nothing is shown.
    if (shell::Navigator* nav = shell::Navigator::of(context)) {
        nav->push(new shell::NotAvailablePage(title));
    }
}

} // namespace

void openNextRelaySheet(const CompetitionDashboardPages* pages, QWidget* context, const QString& relayGroupId,
    const QList<int>& activeLanes)
{
    if (context == nullptr) {
        return;
    }
    QWidget* view
        = pages && pages->nextRelayView ? pages->nextRelayView(relayGroupId, activeLanes) : nullptr;
    // A builder that returns null is treated like an empty slot.
    if (view == nullptr) {
        pushNotAvailable(context, QStringLiteral("Next relay"));
        return;
    }
    auto* overlay = new shell::ModalOverlay(context->window(), shell::ModalOverlay::Kind::bottomSheet);
    view->setObjectName(view->objectName().isEmpty() ? QStringLiteral("nextRelaySheet") : view->objectName());
    // Nine tenths of the window height at opening: 900 for a window 1000 high.
    view->setMinimumHeight(context->window()->height() * 9 / 10);
    overlay->setContent(view);
    overlay->open();
}

QCoro::Task<std::optional<ShooterPick>> pickLateJoinShooter(
    const CompetitionDashboardPages* pages, QWidget* context, ShooterPickerInput input)
{
    if (pages && pages->shooterPicker) {
        std::optional<ShooterPick> picked = co_await pages->shooterPicker(context, std::move(input));
        co_return picked;
    }
    // The caller gets no pick here, the same answer as when the user chooses nobody.
    pushNotAvailable(context, QStringLiteral("Shooter picker"));
    co_return std::nullopt;
}

QWidget* buildRelayResultsScreen(const CompetitionDashboardPages* pages,
    const competition::Competition& competition, const competition::Relay& relay)
{
    QWidget* screen = pages && pages->relayResults ? pages->relayResults(competition, relay) : nullptr;
    // The result is never null, so callers need no check of their own.
    return screen != nullptr ? screen : new shell::NotAvailablePage(QStringLiteral("Relay results"));
}

} // namespace tarvex::range
