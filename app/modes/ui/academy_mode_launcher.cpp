/*
 * Maps Academy keys to coroutine pages and runs the one asked for. The page table is filled once
 * at installation, and the lane's mode views then get a callback that shares ownership of it. A
 * launch checks the key, then either awaits the registered page and passes on its result, or shows
 * a not-available page and reports false once that closes.
 */
#include "modes/ui/academy_mode_launcher.h"

#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/academy_modes.h"
#include "modes/ui/catch_me_lane_page.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/tx_challenge_lane_pages.h"
#include "platform/signal_wait.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "storage/database_helper.h"
#include "training/solo_mode_rules.h"

#include <QPointer>

namespace tarvex::modes
{

void AcademyModeLauncher::registerPage(const QString& key, AcademyModePage page)
{
    m_pages.insert(key, std::move(page));
}

// The context and key are taken by value because a coroutine keeps such parameters in its own
// frame across a wait. The navigator is only referenced, so it must outlive the task.
QCoro::Task<bool> AcademyModeLauncher::launch(
    shell::Navigator& navigator, lane_display::AcademySessionContext context, QString key) const
{
    if (!training::academyLauncherEntry(key)) {
        co_return false;
    }
    // The second test catches an empty std::function: a key registered with one counts as having
    // no page here, although hasPage still reports true.
    if (const auto page = m_pages.constFind(key); page != m_pages.constEnd() && *page) {
        // The copy keeps the callable alive through the await, even if the key's page is replaced
        // meanwhile.
        const AcademyModePage open = *page;
        co_return co_await open(navigator, context);
    }
    const std::optional<academy::AcademyModeEntry> entry
        = academy::academyModeEntry(key, context.event, academy::AcademyHost::laneDisplay);
    QPointer<QWidget> notAvailable(new shell::NotAvailablePage(entry ? entry->title : key));
    navigator.push(notAvailable);
    // The QPointer is null if the push already destroyed the page. Without this check the
    // unlimited wait would have no destroyed signal left to end it.
    if (notAvailable) {
        SignalWait closing = SignalWait::withoutLimit().on(notAvailable.data(), &QObject::destroyed);
        co_await closing;
    }
    co_return false;
}

namespace
{

// The page of a challenge chooser, over the database registered when it opens.
using ChallengeLanePage
    = QCoro::Task<bool> (*)(shell::Navigator& navigator, const lane_display::AcademySessionContext& context,
        std::shared_ptr<storage::DatabaseHelper> database, ModeTimerSource& timers);

AcademyModePage challengePage(ChallengeLanePage open, shell::ServiceLocator& locator, ModeTimerSource& timers)
{
    // Both the locator and the timer source are kept by address, so they must outlive the returned
    // page.
    return [open, &locator, source = &timers](
               shell::Navigator& navigator, const lane_display::AcademySessionContext& context) {
        return open(navigator, context, shell::lookupIfRegistered<storage::DatabaseHelper>(locator), *source);
    };
}

} // namespace

void registerAcademyModePages(AcademyModeLauncher& launcher, shell::ServiceLocator& locator,
    const historical::LaneHistoricalStarts& starts, const historical::ModeHistoryHooks& history,
    ModeTimerSource& timers)
{
    launcher.registerPage(QStringLiteral("shadowMatch"), historical::shadowMatchChooserPage(locator, starts));
    launcher.registerPage(
        QStringLiteral("shadowFinals"), historical::shadowFinalsChooserPage(locator, starts));
    launcher.registerPage(
        QStringLiteral("championshipSim"), historical::championshipSimChooserPage(locator, starts, history));
    launcher.registerPage(QStringLiteral("rankMe"), historical::rankMeChooserPage(locator, starts, history));
    launcher.registerPage(QStringLiteral("txFinals"), historical::txFinalsChooserPage(locator, starts));
    launcher.registerPage(QStringLiteral("catchMe"), challengePage(&openCatchMeLanePage, locator, timers));
    launcher.registerPage(QStringLiteral("spread"), challengePage(&openTxSpreadLanePage, locator, timers));
    launcher.registerPage(
        QStringLiteral("challenger"), challengePage(&openTxTrainerLanePage, locator, timers));
}

void installAcademyModeLauncher(shell::ServiceLocator& locator, lane_display::LaneModeViews& laneViews,
    const historical::LaneHistoricalStarts& starts, const historical::ModeHistoryHooks& history,
    ModeTimerSource& timers)
{
    auto launcher = std::make_shared<AcademyModeLauncher>();
    // Pages go in before the handover, because afterwards the callback alone holds the launcher.
    registerAcademyModePages(*launcher, locator, starts, history, timers);
    laneViews.setAcademyModeLauncher(
        [launcher](shell::Navigator& navigator, const lane_display::AcademySessionContext& context,
            const QString& key) { return launcher->launch(navigator, context, key); });
}

} // namespace tarvex::modes
