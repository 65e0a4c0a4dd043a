/*
 * Turns the choices made in a lane's choosers into running solo sessions for three simulated-field
 * modes. Each start refuses a lane without a standalone display service, fills a common session
 * description, adds its mode's metadata, builds the mode object and hands both to the session
 * starter. Two sinks are hung on the mode first: one shows a stopped run's result on the lane, the
 * other writes a history row when there is both a database and an athlete to keep it for. They
 * have to be set before the mode is moved into the session.
 */
#include "modes/field_hosts/field_lane_starts.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "modes/field_hosts/solo_champ_sim.h"
#include "modes/field_hosts/solo_rank_me.h"
#include "modes/field_hosts/solo_tx_finals.h"
#include "modes/records/academy_history_row.h"
#include "shell/ui/navigator.h"

#include <QPointer>
#include <QTimer>

namespace tarvex::field
{

namespace
{

// Fills what the three starts have in common and marks the session as a simulation. The adapter is
// left unset, so the caller has to put its mode there before starting the session.
lane_display::SoloSessionStart laneFieldStart(
    const lane_display::AcademySessionContext& context, training::MatchMode mode)
{
    lane_display::SoloSessionStart start;
    start.event = context.event;
    start.mode = mode;
    start.withSighting = true;
    start.playerId = context.playerId;
    start.shooterId = context.athleteId;
    start.shooterName = context.athleteName;
    start.metadata = Json::object();
    start.metadata["isSimulation"] = true;
    return start;
}

// A stopped session's result goes to the screen the lane shows then, through its kind's presenter.
FieldStoppedSink laneStoppedSink(
    shell::Navigator& navigator, const lane_display::LaneModeViews* views, const QString& kind)
{
    // The sink can be called long after the start, so the navigator is held weakly. The views stay
    // a plain pointer and have to outlive the sink.
    QPointer<shell::Navigator> held(&navigator);
    return [held, views, kind](const Json& published) {
        // Waits for the next turn of the event loop, so top() is read after the code that stopped
        // the session has returned. With the navigator as context, Qt drops the call if the
        // navigator is destroyed first.
        QTimer::singleShot(0, held.data(), [held, views, kind, published] {
            if (held && held->top() != nullptr) {
                lane_display::presentModeResultOfKind(views, kind, held->top(), published);
            }
        });
    };
}

// Without a database or an athlete the sink is left unset, and the run goes on without history.
void keepHistory(SoloFieldMode& mode, const lane_display::AcademySessionContext& context,
    std::shared_ptr<storage::DatabaseHelper> database)
{
    const std::optional<QString> athlete = historical::laneHistoryAthlete(context);
    if (!database || !athlete) {
        return;
    }
    // The lambda owns a share of the database, which keeps it alive for as long as the mode holds
    // the sink.
    mode.setHistorySink(*athlete, [database](Json row) {
        mode_records::saveAcademyHistoryRow(database, std::move(row));
    });
}

} // namespace

// Nothing is awaited in the body, so it runs to its end inside the call, while the reference
// parameters are still valid. A co_await added before their last use would call for copies.
QCoro::Task<bool> startLaneRankMe(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::RankMeChoice choice,
    const lane_display::LaneModeViews* views, std::shared_ptr<storage::DatabaseHelper> database)
{
    lane_display::DisplayStateService* service = context.host;
    if (service == nullptr || !service->standaloneMode()) {
        co_return false;
    }
    lane_display::SoloSessionStart start = laneFieldStart(context, training::MatchMode::rankMe);
    // The source is a fixed prefix and the tier: a tier "elite" gives "difficulty_levels:elite".
    start.metadata["simSourceRef"] = (QStringLiteral("difficulty_levels:") + choice.tier).toStdString();
    start.metadata["rankMeTier"] = choice.tier.toStdString();
    start.metadata["rankMeEventCode"] = choice.eventCode.toStdString();
    start.metadata["rankMeNation"] = choice.nation.toStdString();
    auto mode = std::make_unique<SoloRankMe>(choice.athletes, choice.tier, choice.eventCode);
    mode->setStoppedSink(laneStoppedSink(navigator, views, QStringLiteral("rankMe")));
    keepHistory(*mode, context, std::move(database));
    // The local pointer is empty from here on, so anything that configures the mode belongs above.
    start.adapter = std::move(mode);
    lane_display::startSoloSession(*service, std::move(start));
    co_return true;
}

QCoro::Task<bool> startLaneChampSim(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::ChampSimChoice choice,
    const lane_display::LaneModeViews* views, std::shared_ptr<storage::DatabaseHelper> database)
{
    lane_display::DisplayStateService* service = context.host;
    if (service == nullptr || !service->standaloneMode()) {
        co_return false;
    }
    lane_display::SoloSessionStart start = laneFieldStart(context, training::MatchMode::championshipSim);
    // A competition id "c1" gives "10m_championship_sim:c1"; the bare id is also stored under its
    // own key below.
    start.metadata["simSourceRef"]
        = (QStringLiteral("10m_championship_sim:") + choice.competition.id).toStdString();
    start.metadata["champSimCompetitionId"] = choice.competition.id.toStdString();
    start.metadata["champSimEventCode"] = choice.eventCode.toStdString();
    start.metadata["champSimNation"] = choice.nation.toStdString();
    auto mode = std::make_unique<SoloChampSim>(choice.competition, choice.field, choice.eventCode);
    mode->setStoppedSink(laneStoppedSink(navigator, views, QStringLiteral("championshipSim")));
    keepHistory(*mode, context, std::move(database));
    start.adapter = std::move(mode);
    lane_display::startSoloSession(*service, std::move(start));
    co_return true;
}

QCoro::Task<bool> startLaneTxFinals(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::TxFinalsChoice choice,
    const lane_display::LaneModeViews* views, modes::ModeTimerSource& timers,
    std::shared_ptr<storage::DatabaseHelper> database)
{
    lane_display::DisplayStateService* service = context.host;
    if (service == nullptr || !service->standaloneMode()) {
        co_return false;
    }
    lane_display::SoloSessionStart start = laneFieldStart(context, training::MatchMode::txFinalsComp);
    // The finals file of the event group the seven come from, as every lane final names its source.
    start.metadata["simSourceRef"] = (QStringLiteral("10m_finals_") + choice.eventCode).toStdString();
    start.metadata["txFinalsNation"] = choice.nation.toStdString();
    auto mode = std::make_unique<SoloTxFinals>(choice.finalists, context.playShotSound, timers);
    mode->setStoppedSink(laneStoppedSink(navigator, views, QStringLiteral("txFinals")));
    // keepHistory does not fit here, because this mode's setter takes the event code as well. The
    // condition is the same: both a database and an athlete.
    const std::optional<QString> athlete = historical::laneHistoryAthlete(context);
    if (database && athlete) {
        mode->setHistorySink(*athlete, choice.eventCode, [database](Json row) {
            mode_records::saveAcademyHistoryRow(database, std::move(row));
        });
    }
    start.adapter = std::move(mode);
    lane_display::startSoloSession(*service, std::move(start));
    // True says that the session was handed to the starter, not how the run ends.
    co_return true;
}

} // namespace tarvex::field
