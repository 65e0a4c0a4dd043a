/*
 * Fills two slots of the finals screens with PDF exports of a final. A filled slot starts a
 * coroutine that shows a progress snack, builds a report on the repositories found through the
 * locator, waits for the saved file's path and hands it to the system's share action. The screen
 * can go away during that wait, so both exports look at it again before they share or report an
 * error.
 */
#include "range/finals_documents/finals_pdf_actions.h"

#include "competition/competition_repository.h"
#include "competition/finals/finals_repository.h"
#include "platform/error_text.h"
#include "range/finals_ui/finals_screens.h"
#include "reports/competition/finals_report_pdf.h"
#include "reports/ui/status_snack.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"

#include <QPointer>
#include <QWidget>

namespace tarvex::range
{

namespace
{

// The final is taken by value, since the caller's reference may be gone once the coroutine
// suspends; the locator stays a reference and must outlive the wait.
QCoro::Task<> exportFinalsResultPdf(shell::ServiceLocator& locator, QWidget* context, finals::Final final)
{
    // Turns null when the widget is destroyed, which a raw pointer held across the co_await would
    // not show.
    QPointer<QWidget> screen(context);
    if (!screen || !shell::isOnNavigator(screen)) {
        co_return;
    }
    reports::showStatusSnack(screen, QStringLiteral("Generating results PDF\u2026"));
    try {
        const auto competitions = locator.lookup<competition::CompetitionRepository>();
        const auto finalsRepository = locator.lookup<finals::FinalsRepository>();
        competition_reports::FinalsReportPdf report(*competitions, *finalsRepository);
        const QString path = co_await report.saveFinalsResultPdf(final.id);
        if (screen && shell::isOnNavigator(screen)) {
            const std::shared_ptr<shell::SystemActions> actions = shell::registeredSystemActions(locator);
            // Absent actions and a refused share both throw to the handler below, which shows the
            // error on the screen.
            if (!actions || !actions->share(path, QStringLiteral("Finals Result PDF"))) {
                throw std::runtime_error("the share sheet could not be opened");
            }
        }
    } catch (const std::exception& error) {
        if (screen && shell::isOnNavigator(screen)) {
            reports::showStatusSnack(screen, QStringLiteral("PDF generation failed: ") + errorText(error), true);
        }
    }
}

QCoro::Task<> exportFinalsDetailedReport(
    shell::ServiceLocator& locator, QWidget* context, finals::Final final)
{
    QPointer<QWidget> screen(context);
    if (!screen || !shell::isOnNavigator(screen)) {
        co_return;
    }
    reports::showStatusSnack(screen, QStringLiteral("Generating detailed report PDF\u2026"));
    try {
        const auto competitions = locator.lookup<competition::CompetitionRepository>();
        const auto finalsRepository = locator.lookup<finals::FinalsRepository>();
        competition_reports::FinalsShooterReport report(*competitions, *finalsRepository);
        const QString path = co_await report.saveFinalsDetailedReport(final.id);
        // When the screen was left during the wait, the export ends silently: the path is not
        // shared and no snack appears.
        if (screen && shell::isOnNavigator(screen)) {
            const std::shared_ptr<shell::SystemActions> actions = shell::registeredSystemActions(locator);
            if (!actions || !actions->share(path, QStringLiteral("Finals Detailed Report PDF"))) {
                throw std::runtime_error("the share sheet could not be opened");
            }
        }
    } catch (const std::exception& error) {
        if (screen && shell::isOnNavigator(screen)) {
            reports::showStatusSnack(screen, QStringLiteral("PDF generation failed: ") + errorText(error), true);
        }
    }
}

} // namespace

// Both slots keep a reference to the locator, so it must live as long as they can be called.
void registerFinalsDocuments(shell::ServiceLocator& locator, range::finals_ui::FinalsScreens& screens)
{
    // The slots are filled before the registry holds the repositories; each export finds them there.
    screens.resultPdf = [&locator](QWidget* context, const finals::Final& final) {
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle, so the slot returns at the first suspension.
        exportFinalsResultPdf(locator, context, final);
    };
    screens.detailedReport = [&locator](QWidget* context, const finals::Final& final) {
        exportFinalsDetailedReport(locator, context, final);
    };
}

} // namespace tarvex::range
