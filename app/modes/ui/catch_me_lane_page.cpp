/*
 * Shows the level chooser, waits for a choice or for the page to go away, and starts a solo
 * session with the chosen stage. The result is true only when the session start was reached.
 */
#include "modes/ui/catch_me_lane_page.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/ui/catch_me_level_chooser.h"
#include "platform/signal_wait.h"
#include "shell/ui/navigator.h"
#include "storage/database_helper.h"
#include "training/stored_names.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace tarvex::modes
{

QCoro::Task<bool> openCatchMeLanePage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, std::shared_ptr<storage::DatabaseHelper> database,
    ModeTimerSource& timers)
{
    // The navigator may be destroyed during the wait, so it is watched here. The context arrives
    // by reference, so its values are copied out before the coroutine suspends.
    QPointer<shell::Navigator> nav(&navigator);
    lane_display::DisplayStateService* service = context.host;
    const std::optional<QString> playerId = context.playerId;
    const QString shooterId = context.athleteId;
    const QString shooterName = context.athleteName;
    const training::EventType event = context.event;
    const std::function<void(const QString&)> shotSound = context.playShotSound;
    QPointer<CatchMeLevelChooser> chooser(
        new CatchMeLevelChooser(database.get(), playerId, event, shooterName));
    auto stage = std::make_shared<std::optional<CatchMeStage>>();
    // Connected before the wait below, and Qt calls slots in connection order, so the stage is
    // already stored when the wait resumes.
    QObject::connect(chooser.data(), &CatchMeLevelChooser::chosen, chooser.data(),
        [stage](CatchMeStage chosen) { *stage = chosen; });
    QObject::connect(chooser.data(), &CatchMeLevelChooser::backRequested, chooser.data(), [nav, chooser] {
        // Pops only while the chooser is on top; otherwise another page would be closed in its
        // place.
        if (nav && chooser && nav->top() == chooser) {
            nav->pop();
        }
    });
    navigator.push(chooser);
    if (chooser) {
        SignalWait closing = SignalWait::withoutLimit()
                                 .on(chooser.data(), &CatchMeLevelChooser::chosen)
                                 .on(chooser.data(), &QObject::destroyed);
        co_await closing;
    }
    // Still empty when the chooser was destroyed without a choice, as after going back.
    if (!*stage) {
        co_return false;
    }
    if (nav && chooser && nav->top() == chooser) {
        nav->pop();
    }
    // Checked after the wait, so the standalone mode that counts is the one in force when the
    // choice was made.
    if (service == nullptr || !database || !service->standaloneMode()) {
        co_return false;
    }
    lane_display::SoloSessionStart start;
    start.event = event;
    start.mode = training::MatchMode::catchMe;
    start.withSighting = true;
    start.playerId = playerId;
    start.shooterId = shooterId;
    start.shooterName = shooterName;
    start.metadata = Json::object();
    start.metadata["catchMeStage"] = training::valueName(**stage);
    start.adapter = std::make_unique<SoloCatchMe>(
        *database, timers, unseededCatchMeRandom(), SoloCatchMe::BurnDraw {}, shotSound);
    lane_display::startSoloSession(*service, std::move(start));
    co_return true;
}

} // namespace tarvex::modes
