/*
 * Connects the shadow race to the desktop solo screens and to the lane by handing callbacks to the
 * registries it is given. A lane start turns the chooser's choice into a solo session whose race
 * files its result and, once stopped, has its verdict announced and its result page opened. On the
 * desktop the result page replaces the shooting screen, while on the lane it is pushed on top.
 * Callbacks can run long after they were made, so they hold navigators through guarded pointers
 * and look the database up when they need it.
 */
#include "modes/shadow/ui/shadow_screens.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "modes/historical/chooser_loads.h"
#include "modes/records/documents/mode_result_pdf_parts.h"
#include "modes/shadow/shadow_desktop_presenters.h"
#include "modes/shadow/shadow_finals_options.h"
#include "modes/shadow/shadow_finals_store.h"
#include "modes/shadow/shadow_registration.h"
#include "modes/shadow/solo_shadow_finals.h"
#include "modes/shadow/ui/shadow_finals_history_screen.h"
#include "modes/shadow/ui/shadow_finals_result_screen.h"
#include "modes/shadow/ui/shadow_finals_track_record_screen.h"
#include "modes/shadow/ui/shadow_lane_target.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/signal_wait.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "solo/screen/home_screen_controller.h"
#include "storage/database_helper.h"

#include <QPointer>
#include <QTimer>

namespace tarvex::shadow
{

namespace
{

// Looked up afresh on each call, so a database registered later is the one used. The pointer can
// be empty, and fileLaneRace checks for that before it writes.
std::shared_ptr<storage::DatabaseHelper> databaseOf(shell::ServiceLocator& locator)
{
    return shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
}

// The history and track record screens take the database registered when they open.
QWidget* historyScreenFor(const QString& playerId, shell::ServiceLocator& locator)
{
    return new ShadowFinalsHistoryScreen(playerId, databaseOf(locator));
}

QWidget* laneTrackRecordFor(
    const QString& playerId, const QString& displayName, shell::ServiceLocator& locator)
{
    return new ShadowFinalsTrackRecordScreen(playerId, displayName, databaseOf(locator));
}

// The result page in place of the shooting screen; "Academy" then goes back to what lay beneath.
void showDesktopResult(solo::HomeScreenController& screen, const mode_records::ShadowFinalsResult& result,
    std::optional<QString> playerId, shell::ServiceLocator& locator)
{
    // The navigator is found through the controller's parent widget. Without either there is
    // nowhere to put a page, and no result is shown.
    auto* shooting = qobject_cast<QWidget*>(screen.parent());
    shell::Navigator* navigator = shooting ? shell::Navigator::of(shooting) : nullptr;
    if (navigator == nullptr) {
        return;
    }
    QPointer<shell::Navigator> held(navigator);
    std::function<void()> history;
    // Without a player the function stays empty and the page gets no history action. With one, the
    // id is copied, since playerId is gone when the action runs; the locator is held by reference
    // and has to outlive the page.
    if (playerId) {
        history = [held, id = *playerId, &locator] {
            if (held) {
                held->push(historyScreenFor(id, locator));
            }
        };
    }
    navigator->replace(new ShadowFinalsResultScreen(result, ShadowResultFlow::training, history));
}

QCoro::Task<> fileLaneRace(std::shared_ptr<storage::DatabaseHelper> database, QString sessionId,
    QString playerId, QString eventCode, mode_records::ShadowFinalsResult result)
{
    // The exception is kept in the task and reaches whoever awaits it, so an unfiled race does not
    // pass for a saved one.
    if (!database) {
        throw std::runtime_error("no database");
    }
    // The store is given the database itself, not the shared pointer. That pointer is a by-value
    // parameter living in the coroutine's frame, which keeps the database alive until the insert
    // has finished.
    ShadowFinalsStore store(*database);
    co_await store.insertShadowFinalsResult(
        ShadowFinalsRow::fromResult(result, sessionId, playerId, eventCode));
}

// The result page over the lane's shooting screen, once; closing it clears the published result.
QCoro::Task<> presentLaneResult(QWidget* screen, Json published, shell::ServiceLocator& locator)
{
    // The adapter may be gone by now (a stopped session); the published map carries everything.
    const std::optional<mode_records::ShadowFinalsResult> result
        = mode_records::ShadowFinalsResult::fromJson(published.value("result", Json()));
    shell::Navigator* navigator = screen ? shell::Navigator::of(screen) : nullptr;
    if (!result || navigator == nullptr) {
        co_return;
    }
    QPointer<shell::Navigator> held(navigator);
    std::function<void()> trackRecord;
    // A race without a player is published with a null playerId, so finding the key is not enough:
    // the value has to be a string before it is read as one. Otherwise the track record action
    // stays empty.
    if (const auto id = published.find("playerId"); id != published.end() && id->is_string()) {
        trackRecord = [held, playerId = QString::fromStdString(id->get<std::string>()),
                          name = result->userName, &locator] {
            if (held) {
                held->push(laneTrackRecordFor(playerId, name, locator));
            }
        };
    }
    QPointer<QWidget> page(new ShadowFinalsResultScreen(
        *result, ShadowResultFlow::lane, trackRecord, shell::registeredSystemActions(locator)));
    navigator->push(page);
    // The task stays open until the page is destroyed, which tells an awaiting caller that the
    // page has closed. A page already gone would not signal again, hence the check.
    if (page) {
        SignalWait closing = SignalWait::withoutLimit().on(page.data(), &QObject::destroyed);
        co_await closing;
    }
}

// The chooser's choice as a lane session of the final with the race on it.
QCoro::Task<bool> startLaneRace(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::ShadowFinalsChoice choice,
    shell::ServiceLocator& locator, modes::ModeTimerSource& timers)
{
    (void)navigator;
    lane_display::DisplayStateService* service = context.host;
    // Without a lane in standalone mode nothing is started, and the caller is told so by false.
    // Nothing in this coroutine suspends, so the references passed in are read before the call
    // returns.
    if (service == nullptr || !service->standaloneMode()) {
        co_return false;
    }
    lane_display::SoloSessionStart start;
    start.event = context.event;
    start.mode = training::MatchMode::shadowFinals;
    start.withSighting = true;
    start.playerId = context.playerId;
    start.shooterId = context.athleteId;
    start.shooterName = context.athleteName;
    start.metadata = Json::object();
    // The race is a simulation against a real final: the recorded session says so, and from which.
    start.metadata["simSourceRef"] = QStringLiteral("10m_finals_") + choice.eventCode;
    start.metadata["isSimulation"] = true;
    start.metadata["shadowFinalsTier"] = historical::toStoredName(choice.tier);
    start.metadata["shadowFinalsEventCode"] = choice.eventCode;
    start.metadata["shadowFinalsNation"] = choice.nation;
    // The race is filed into the database registered when it ends.
    auto race = std::make_unique<SoloShadowFinals>(
        athleteEntryOfFinalist(choice.opponent),
        [&locator](
            QString sessionId, QString playerId, QString eventCode, mode_records::ShadowFinalsResult result) {
            return fileLaneRace(databaseOf(locator), std::move(sessionId), std::move(playerId),
                std::move(eventCode), std::move(result));
        },
        timers);
    QPointer<shell::Navigator> held(&navigator);
    QPointer<lane_display::DisplayStateService> lane(service);
    // The sink has to be set before race is moved into start.adapter below, as the pointer is
    // empty afterwards. The navigator or the lane may be gone when it runs, so both are checked
    // through their guards.
    race->setStoppedSink([held, lane, &locator](const mode_records::ShadowFinalsResult& result,
                             const QString& verdict, std::optional<QString> playerId) {
        if (lane) {
            lane->runWhenReady([verdict](audio::SoloAnnouncer& announcer) -> QCoro::Task<> {
                co_await announcer.announce(verdict);
            });
        }
        // Packed under the keys presentLaneResult reads, with an explicit null for a race without
        // a player.
        Json published = Json::object();
        published["result"] = result.toJson();
        published["playerId"] = playerId ? Json(*playerId) : Json(nullptr);
        // The zero timer lets the code that stopped the race return to the event loop before a
        // page is pushed. The top screen is asked for when the timer fires, so the page goes over
        // whatever is showing then.
        QTimer::singleShot(0, held.data(), [held, published, &locator] {
            if (held && held->top() != nullptr) {
                presentLaneResult(held->top(), published, locator);
            }
        });
    });
    start.adapter = std::move(race);
    lane_display::startSoloSession(*service, std::move(start));
    co_return true;
}

} // namespace

// The callbacks installed here keep the locator and the timer source without owning them, so both
// have to outlive the callbacks.
void installShadowFinalsScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, ShadowDesktopPresenters& presenters,
    historical::LaneHistoricalStarts& starts, historical::ModeHistoryHooks& history,
    modes::ModeTimerSource& timers)
{
    starts.shadowFinals
        = [&locator, source = &timers](shell::Navigator& navigator,
              const lane_display::AcademySessionContext& context, historical::ShadowFinalsChoice choice) {
              return startLaneRace(navigator, context, std::move(choice), locator, *source);
          };
    starts.shadowFinalsHistory
        = [&locator](shell::Navigator& navigator, QString playerId, QString displayName) {
              navigator.push(laneTrackRecordFor(playerId, displayName, locator));
          };
    views.setPresenter(QStringLiteral("shadowFinals"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter*, int, Json published) {
            return presentLaneResult(screen, std::move(published), locator);
        });
    // The engines get a lookup instead of a database, so installing does not fix which database is
    // used.
    registerShadowFinals(
        engines, [&locator] { return databaseOf(locator); }, presenters, timers);
    presenters.finals.showResult
        = [&locator](solo::HomeScreenController& screen, const mode_records::ShadowFinalsResult& result,
              std::optional<QString> playerId) {
              showDesktopResult(screen, result, std::move(playerId), locator);
          };
    history.setLobbyHistoryPage(training::MatchMode::shadowFinals,
        [&locator](const QString& playerId) { return historyScreenFor(playerId, locator); });
    history.setLobbyModeEngine(training::MatchMode::shadowFinals, true);
    installShadowLaneTargetView(views, timers);
}

} // namespace tarvex::shadow
