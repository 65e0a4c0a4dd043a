/*
 * Wires the head-to-head race into the desktop and lane screens by filling slots that other
 * modules call later. A lane start builds a session around a new race, hands the race to the lane
 * service, and shows a result page when the race reports that it stopped. The desktop goes from a
 * finished race straight to its own result page. Gap bars on both sides hold no race data: each
 * refresh asks a callback, which returns nothing while its race is not running. Stored results
 * pass through one detail format, so both lane display and history reopening parse the same shape.
 */
#include "modes/shadow/ui/shadow_match_screens.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/mode_status_panel_mount.h"
#include "modes/records/academy_history_row.h"
#include "modes/shadow/shadow_desktop_presenters.h"
#include "modes/shadow/shadow_finals_desktop.h"
#include "modes/shadow/shadow_match_desktop.h"
#include "modes/shadow/shadow_registration.h"
#include "modes/shadow/solo_shadow_finals.h"
#include "modes/shadow/solo_shadow_match.h"
#include "modes/shadow/ui/race_gap_bar.h"
#include "modes/shadow/ui/shadow_lane_target.h"
#include "modes/shadow/ui/shadow_match_result_screen.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/signal_wait.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"
#include "storage/database_helper.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::shadow
{

namespace
{

// Details written in an older form, or damaged, give no page: the history shows their raw columns.
QWidget* reopenMatchResult(const Json& detail)
{
    // The parser throws on detail it cannot read, and the exception must not reach the history
    // page; the null return tells the caller that there is no page to open.
    try {
        return new ShadowMatchResultScreen(
            mode_records::shadowMatchResultFromDetail(detail), ShadowResultFlow::training, {});
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The controller's parent must be a widget under a navigator; with neither, the result is not
// shown and nothing is reported.
void showDesktopMatchResult(solo::HomeScreenController& screen, const mode_records::ShadowMatchResult& result,
    std::optional<QString> playerId, const historical::ModeHistoryHooks& hooks)
{
    auto* shooting = qobject_cast<QWidget*>(screen.parent());
    shell::Navigator* navigator = shooting ? shell::Navigator::of(shooting) : nullptr;
    if (navigator == nullptr) {
        return;
    }
    // The history callback lives on in the result page, so it watches the navigator through a
    // QPointer instead of trusting a raw pointer.
    QPointer<shell::Navigator> held(navigator);
    std::function<void()> history;
    if (playerId) {
        // The id is copied out of the optional, but hooks is held by reference and so must outlive
        // the page. Without a player id the callback stays empty.
        history = [held, id = *playerId, &hooks] {
            if (held) {
                held->push(hooks.lobbyHistoryPageFor(training::MatchMode::shadowMatch, id));
            }
        };
    }
    navigator->replace(new ShadowMatchResultScreen(result, ShadowResultFlow::training, history));
}

// The pointer, JSON and actions are taken by value because the coroutine suspends until the page
// closes, long after the caller's arguments may be gone. The screen itself is used only before
// that suspension.
QCoro::Task<> presentLaneMatchResult(
    QWidget* screen, Json published, std::shared_ptr<shell::SystemActions> actions)
{
    std::optional<mode_records::ShadowMatchResult> result;
    // A missing "result" key reaches the parser as null JSON. A parse failure is logged and leaves
    // the optional empty, which ends the coroutine below without a page.
    try {
        result = mode_records::shadowMatchResultFromDetail(published.value("result", Json()));
    } catch (const std::exception& e) {
        mode_records::logUnreadableDetail(QStringLiteral("shadowMatch"), QString::fromUtf8(e.what()));
    }
    shell::Navigator* navigator = screen ? shell::Navigator::of(screen) : nullptr;
    if (!result || navigator == nullptr) {
        co_return;
    }
    QPointer<QWidget> page(
        new ShadowMatchResultScreen(*result, ShadowResultFlow::lane, {}, std::move(actions)));
    navigator->push(page);
    // The pointer is checked again after the push, as waiting on a page already destroyed would
    // never finish. The task completes when the page is destroyed, so an awaiting caller resumes
    // only after the result has been closed.
    if (page) {
        SignalWait closing = SignalWait::withoutLimit().on(page.data(), &QObject::destroyed);
        co_await closing;
    }
}

// Returns false, with nothing created, unless the lane has a service in standalone mode. The body
// never awaits, so its reference parameters are read during the call; the locator is also kept by
// the stopped sink and must outlive the race.
QCoro::Task<bool> startLaneMatch(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::ShadowMatchChoice choice,
    shell::ServiceLocator& locator, modes::ModeTimerSource& timers)
{
    lane_display::DisplayStateService* service = context.host;
    if (service == nullptr || !service->standaloneMode()) {
        co_return false;
    }
    lane_display::SoloSessionStart start;
    start.event = context.event;
    start.mode = training::MatchMode::shadowMatch;
    start.withSighting = true;
    start.playerId = context.playerId;
    start.shooterId = context.athleteId;
    start.shooterName = context.athleteName;
    start.metadata = Json::object();
    // Only the tier is lowercased: event code "AP" with tier "Gold" gives "10m_shadow_AP_gold",
    // while shadowMatchTier below keeps "Gold".
    start.metadata["simSourceRef"]
        = (QStringLiteral("10m_shadow_") + choice.eventCode + QLatin1Char('_') + choice.tier.toLower())
              .toStdString();
    start.metadata["isSimulation"] = true;
    start.metadata["shadowMatchTier"] = choice.tier.toStdString();
    start.metadata["shadowMatchEventCode"] = choice.eventCode.toStdString();
    start.metadata["shadowMatchNation"] = choice.nation.toStdString();
    auto race = std::make_unique<SoloShadowMatch>(choice.opponent, timers);
    QPointer<shell::Navigator> held(&navigator);
    // Wraps the result under the same "result" key that presentLaneMatchResult reads, so a stopped
    // race takes the same path as one published through the lane views.
    race->setStoppedSink([held, &locator](const mode_records::ShadowMatchResult& result) {
        Json published = Json::object();
        published["result"] = mode_records::shadowMatchDetailMap(result);
        // The zero timer lets the race finish its stop handling before a page is pushed, and the
        // page goes over whatever is on top by then. With the navigator as context, the call is
        // dropped if the navigator is destroyed first.
        QTimer::singleShot(0, held.data(), [held, published, &locator] {
            if (held && held->top() != nullptr) {
                presentLaneMatchResult(held->top(), published, shell::registeredSystemActions(locator));
            }
        });
    });
    // A kept athlete's race leaves its mode-history row where the athlete's results live, as the
    // desktop's does.
    const std::shared_ptr<storage::DatabaseHelper> database
        = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    // Both a database and a kept athlete are needed; otherwise the race runs without a history
    // sink and leaves no row.
    if (const std::optional<QString> athlete = historical::laneHistoryAthlete(context); database && athlete) {
        // The sink owns copies of the database handle, athlete and event code, since it fires
        // after this function has returned.
        race->setHistorySink([database, athlete = *athlete, eventCode = choice.eventCode](
                                 const mode_records::ShadowMatchResult& result, const QString& sessionId) {
            mode_records::saveAcademyHistoryRow(
                database, mode_records::buildShadowMatchSessionRow(result, eventCode, athlete, sessionId));
        });
    }
    // Both sinks must be set before this move, which leaves race null.
    start.adapter = std::move(race);
    lane_display::startSoloSession(*service, std::move(start));
    co_return true;
}

// The desktop side column's bars: Vidovu Rizod's, and below it Rizuro Vorize's, each while its race runs.
QWidget* desktopRaceCard(solo::HomeScreenController& screen, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("shadowRaceCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<solo::HomeScreenController> held(&screen);
    // The steps object is looked up by name on each refresh, so the card can be built before a
    // race exists and can outlast one. The QPointer covers the controller going away first.
    auto* match = new RaceGapBar(RaceGapBar::Layout::responsive, [held]() -> std::optional<RaceGap> {
        auto* steps
            = held ? held->findChild<ShadowMatchDesktop*>(QStringLiteral("shadowMatchSteps")) : nullptr;
        if (steps == nullptr || !steps->running()) {
            return std::nullopt;
        }
        return shadowMatchGap(steps->engine());
    });
    match->setObjectName(QStringLiteral("shadowMatchGapBar"));
    auto* finals = new RaceGapBar(RaceGapBar::Layout::responsive, [held]() -> std::optional<RaceGap> {
        auto* steps
            = held ? held->findChild<ShadowFinalsDesktop*>(QStringLiteral("shadowFinalsSteps")) : nullptr;
        // The finals bar also needs the controller's own finals flag, so an active engine alone
        // does not show it.
        if (steps == nullptr || !held->state.isShadowFinals || !steps->engine().isActive()) {
            return std::nullopt;
        }
        return shadowFinalsGap(steps->engine());
    });
    finals->setObjectName(QStringLiteral("shadowFinalsGapBar"));
    column->addWidget(match);
    column->addWidget(finals);
    // The card is the connection's context, so the link ends with the card, which owns both bars
    // through its layout.
    QObject::connect(&screen, &solo::HomeScreenController::changed, card, [match, finals] {
        match->refresh();
        finals->refresh();
    });
    return card;
}

// A compact bar on the lane's mode panels, read anew whenever the lane changes.
QWidget* laneGapBar(lane_display::DisplayStateService& service, RaceGapBar::Source source, const QString& key,
    QWidget* parent)
{
    auto* bar = new RaceGapBar(RaceGapBar::Layout::compact, std::move(source), parent);
    bar->setObjectName(key);
    bar->setMinimumWidth(220);
    // Either of the service's two signals triggers a refresh; the bar is the receiver, so both
    // connections end when it is destroyed.
    QObject::connect(&service, &lane_display::DisplayStateService::changed, bar, &RaceGapBar::refresh);
    QObject::connect(&service, &lane_display::DisplayStateService::stateChanged, bar, &RaceGapBar::refresh);
    return bar;
}

// An adapter of another type gets no bar. The callback keeps a raw pointer to the race, so the
// adapter must still exist whenever the bar refreshes.
QWidget* laneMatchGapBar(
    lane_display::DisplayStateService& service, lane_display::LaneModeAdapter& adapter, QWidget* parent)
{
    auto* race = dynamic_cast<SoloShadowMatch*>(&adapter);
    if (race == nullptr) {
        return nullptr;
    }
    return laneGapBar(
        service,
        [race]() -> std::optional<RaceGap> {
            if (!race->active() || !race->engine().isActive()) {
                return std::nullopt;
            }
            return shadowMatchGap(race->engine());
        },
        QStringLiteral("solo_shadow_gap"), parent);
}

// Works as the match bar does, but the finals adapter is gated on its race alone, with no separate
// check of the adapter.
QWidget* laneFinalsGapBar(
    lane_display::DisplayStateService& service, lane_display::LaneModeAdapter& adapter, QWidget* parent)
{
    auto* race = dynamic_cast<SoloShadowFinals*>(&adapter);
    if (race == nullptr) {
        return nullptr;
    }
    return laneGapBar(
        service,
        [race]() -> std::optional<RaceGap> {
            if (!race->race().isActive()) {
                return std::nullopt;
            }
            return shadowFinalsGap(race->race());
        },
        QStringLiteral("solo_shadow_finals_gap"), parent);
}

} // namespace

// The stored callbacks keep the locator, history hooks and timer source by address, so these three
// must outlive the slots filled here.
void installShadowMatchScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, ShadowDesktopPresenters& presenters,
    historical::LaneHistoricalStarts& starts, historical::ModeHistoryHooks& history,
    modes::ModeTimerSource& timers)
{
    starts.shadowMatch
        = [&locator, source = &timers](shell::Navigator& navigator,
              const lane_display::AcademySessionContext& context, historical::ShadowMatchChoice choice) {
              return startLaneMatch(navigator, context, std::move(choice), locator, *source);
          };
    // The result page shares through the locator's actions when a result is shown.
    views.setPresenter(QStringLiteral("shadowMatch"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter*, int, Json published) {
            return presentLaneMatchResult(
                screen, std::move(published), shell::registeredSystemActions(locator));
        });
    views.setStatusPanel(QStringLiteral("shadowMatch"), &laneMatchGapBar);
    views.setStatusPanel(QStringLiteral("shadowFinals"), &laneFinalsGapBar);
    // The database is passed as a lookup, not a handle, so one registered after this call is still
    // found.
    registerShadowMatch(
        engines, [&locator] { return shell::lookupIfRegistered<storage::DatabaseHelper>(locator); },
        presenters, timers);
    presenters.match.showResult
        = [&history](solo::HomeScreenController& screen, const mode_records::ShadowMatchResult& result,
              std::optional<QString> playerId) {
              showDesktopMatchResult(screen, result, std::move(playerId), history);
          };
    engines.shadowRaceCard = &desktopRaceCard;
    history.setLobbyModeEngine(training::MatchMode::shadowMatch, true);
    history.setModeSessionReopener(training::MatchMode::shadowMatch, &reopenMatchResult);
    installShadowMatchLaneTargetView(views, timers);
}

} // namespace tarvex::shadow
