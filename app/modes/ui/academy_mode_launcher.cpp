#include "modes/ui/academy_mode_launcher.h"

#include "modes/academy/academy_modes.h"
#include "lane_display/ui/lane_academy_slots.h"
#include "modes/ui/catch_me_lane_page.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/tx_challenge_lane_pages.h"
#include "platform/signal_wait.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "training/solo_mode_rules.h"

#include <QPointer>

namespace tarvex::modes
{

void AcademyModeLauncher::registerPage(const QString& key, AcademyModePage page)
{
    m_pages.insert(key, std::move(page));
}

QCoro::Task<bool> AcademyModeLauncher::launch(
    shell::Navigator& navigator, lane_display::AcademySessionContext context, QString key) const
{
    if (!training::academyLauncherEntry(key)) {
        co_return false;
    }
    if (const auto page = m_pages.constFind(key); page != m_pages.constEnd() && *page) {
        const AcademyModePage open = *page;
        co_return co_await open(navigator, context);
    }
    const std::optional<academy::AcademyModeEntry> entry
        = academy::academyModeEntry(key, context.event, academy::AcademyHost::laneDisplay);
    QPointer<QWidget> notAvailable(new shell::NotAvailablePage(entry ? entry->title : key));
    navigator.push(notAvailable);
    if (notAvailable) {
        SignalWait closing = SignalWait::withoutLimit().on(notAvailable.data(), &QObject::destroyed);
        co_await closing;
    }
    co_return false;
}

void registerAcademyModePages(AcademyModeLauncher& launcher)
{
    launcher.registerPage(QStringLiteral("shadowMatch"), historical::shadowMatchChooserPage());
    launcher.registerPage(QStringLiteral("shadowFinals"), historical::shadowFinalsChooserPage());
    launcher.registerPage(QStringLiteral("championshipSim"), historical::championshipSimChooserPage());
    launcher.registerPage(QStringLiteral("rankMe"), historical::rankMeChooserPage());
    launcher.registerPage(QStringLiteral("txFinals"), historical::txFinalsChooserPage());
    launcher.registerPage(QStringLiteral("catchMe"), &openCatchMeLanePage);
    launcher.registerPage(QStringLiteral("spread"), &openTxSpreadLanePage);
    launcher.registerPage(QStringLiteral("challenger"), &openTxTrainerLanePage);
}

void installAcademyModeLauncher()
{
    auto launcher = std::make_shared<AcademyModeLauncher>();
    registerAcademyModePages(*launcher);
    lane_display::setAcademyModeLauncher(
        [launcher](shell::Navigator& navigator, const lane_display::AcademySessionContext& context,
            const QString& key) { return launcher->launch(navigator, context, key); });
}

void uninstallAcademyModeLauncher()
{
    lane_display::setAcademyModeLauncher({});
}

} // namespace tarvex::modes
