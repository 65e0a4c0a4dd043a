/*
 * Runs three operator actions as coroutines: adding a shooter to a live relay, marking a lane DNF,
 * and switching the lanes between sighting and match. Each one reads the controller's state, asks
 * in a dialog where needed, then acts through the competition session, the presenter's commands,
 * the controller or the repository. The dashboard can close during any wait, so a flow holds a
 * guarded pointer to its object and tests it after a co_await before it touches members again. A
 * flow that cannot go on ends quietly or with a notice.
 */
#include "range/dashboard/ui/lane_action_flows.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/range_dashboard_presenter.h"
#include "range/dashboard/relay_run_texts.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/relay_dialog_style.h"
#include "analysis/sessions/stored_session_dialogs.h"

#include <QWidget>

namespace tarvex::range
{

namespace
{

constexpr int kFlowNoticeMs = 4000;

} // namespace

// The screen is read from m_parts, since the parameter has been moved from; this needs m_parts to
// be declared before m_screen.
LaneActionFlows::LaneActionFlows(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_screen(m_parts.screen)
{
}

// An unset shown function counts as not shown, the same as a deleted screen.
bool LaneActionFlows::shown() const
{
    return m_screen && m_parts.shown && m_parts.shown();
}

void LaneActionFlows::notice(const QString& text, const QColor& colour) const
{
    if (m_parts.notice && shown()) {
        m_parts.notice(text, colour, kFlowNoticeMs);
    }
}

QCoro::Task<> LaneActionFlows::lateJoin(int lane)
{
    // A suspended coroutine does not keep its object alive. self turns null when the object is
    // deleted, and it must be tested before shown(), which reads members. The shared pointers
    // copied below keep the services alive across the waits.
    QPointer<LaneActionFlows> self(this);
    std::shared_ptr<ControllerService> controller = m_parts.controller;
    std::shared_ptr<competition::CompetitionRepository> repository = m_parts.competition;
    if (!controller || !repository || !controller->competitionContext().competition) {
        co_return;
    }
    // A copy and not a reference: the controller may change or drop its competition during the
    // waits, and the id and start date are still needed after them.
    const competition::Competition held = *controller->competitionContext().competition;
    const QString competitionId = held.id;
    const QList<competition::MovableShooter> movable
        = co_await repository->getMovableShootersForCompetition(competitionId);
    if (!self || !shown()) {
        co_return;
    }
    if (movable.isEmpty()) {
        notice(QStringLiteral("No eligible shooters to add (all have fired or are placed)."),
            relayColours::noticeGrey);
        co_return;
    }
    ShooterPickerInput input;
    input.shooters = movable;
    input.eventTypesByPlayer = co_await repository->getAvailableEventTypesByPlayer(competitionId);
    if (!self || !shown()) {
        co_return;
    }
    input.ruleSetsByPlayer = co_await repository->getRegisteredRuleSetsByPlayer(competitionId);
    if (!self || !shown()) {
        co_return;
    }
    // The year comes from the competition's start date, not from today's.
    input.referenceYear = held.startDate.date().year();
    QWidget* where = m_screen.data();
    const std::optional<ShooterPick> pick = co_await pickLateJoinShooter(m_parts.pages, where, input);
    if (!self || !shown() || !pick) {
        co_return;
    }
    std::optional<training::EventType> event = pick->eventType;
    const QString playerId = pick->shooter.player.id;
    const QString name = pick->shooter.player.name;
    // A pick may come without an event. It is filled in only when the shooter is entered for
    // exactly one; with none or with two, the notice below asks for a weapon and the flow ends.
    if (!event) {
        const QList<training::EventType> entered = input.eventTypesByPlayer.value(playerId);
        if (entered.size() == 1) {
            event = entered.first();
        }
    }
    if (!event) {
        notice(QStringLiteral("Pick a weapon for this shooter."), relayColours::noticeGrey);
        co_return;
    }
    // The phase is read after the picker has closed, because the relay can pass from sighting to
    // match while it is open.
    if (controller->relayClock().phase() == training::MatchPhase::match) {
        analysis::ConfirmTexts texts { QStringLiteral("Sighting has closed"),
            lateJoinMatchQuestion(name, lane), QStringLiteral("Cancel"), QStringLiteral("Add anyway"),
            false };
        QWidget* host = m_screen.data();
        const bool add = co_await analysis::askToConfirm(host, texts);
        if (!self || !shown() || !add) {
            co_return;
        }
    }
    std::shared_ptr<CompSession> session = m_parts.compSession;
    if (!session) {
        co_return;
    }
    const training::EventType chosen = *event;
    const bool added = co_await session->addShooterToLiveRelay(chosen, lane, playerId);
    // Only self is tested here, as the add has already been tried and notice() checks shown()
    // itself.
    if (!self) {
        co_return;
    }
    if (added) {
        notice(QStringLiteral("Added %1 to Lane %2").arg(name, QString::number(lane)), relayColours::green);
    } else {
        notice(QStringLiteral("Could not add to Lane %1 — target rejected.").arg(lane), relayColours::red);
    }
}

QCoro::Task<> LaneActionFlows::markDnf(int lane)
{
    QPointer<LaneActionFlows> self(this);
    std::shared_ptr<ControllerService> controller = m_parts.controller;
    if (!controller) {
        co_return;
    }
    const std::optional<LaneState> state = controller->lanes().getLane(lane);
    if (!state) {
        co_return;
    }
    const std::optional<QString> name
        = state->shooter ? std::optional<QString>(state->shooter->name) : std::nullopt;
    analysis::ConfirmTexts texts { QStringLiteral("Mark DNF?"), dnfQuestion(name, lane),
        QStringLiteral("Cancel"), QStringLiteral("MARK DNF"), true };
    QWidget* where = m_screen.data();
    const bool confirmed = co_await analysis::askToConfirm(where, texts);
    if (!self || !shown() || !confirmed) {
        co_return;
    }
    // Looked up after the confirmation, so it is the lane's assignment at that moment. Without an
    // assignment or its id the flow ends with nothing changed.
    const std::optional<Assignment> assignment = controller->assignmentForLane(lane);
    if (!assignment || !assignment->id) {
        co_return;
    }
    const qint64 id = *assignment->id;
    // The lane's session is stopped before the status changes. Without a presenter this step is
    // skipped and the lane is still marked.
    if (m_parts.presenter != nullptr) {
        co_await m_parts.presenter->commands().stopSessionOnLane(lane);
        if (!self) {
            co_return;
        }
    }
    // The controller is updated first, then the repository if there is one. Both use the id saved
    // above, so they mark the same assignment even if the lane's assignment changes during a wait.
    controller->setAssignmentStatus(id, competition::AssignmentStatus::dnf);
    if (std::shared_ptr<competition::CompetitionRepository> repository = m_parts.competition) {
        const competition::AssignmentStatus dnf = competition::AssignmentStatus::dnf;
        const std::optional<QString> noReason;
        co_await repository->updateAssignmentStatus(id, dnf, noReason);
        if (!self) {
            co_return;
        }
    }
    debugPrint(QStringLiteral("[Dashboard] Lane %1 marked DNF").arg(lane));
    // Comes last, when the controller already holds the DNF status; it is not reached if this
    // object was deleted during one of the waits.
    controller->completeRelay();
}

// Only the exact text "MATCH" takes the first branch; any other value is treated as a switch to
// sighting. The text goes on to the session unchanged.
QCoro::Task<> LaneActionFlows::allLanesToPhase(QString phase)
{
    QPointer<LaneActionFlows> self(this);
    std::shared_ptr<ControllerService> controller = m_parts.controller;
    if (!controller) {
        co_return;
    }
    const QList<LaneState> active = controller->lanes().getActiveLanes();
    if (phase == QStringLiteral("MATCH")) {
        // The first lane still in sighting decides for all, and the loop stops there, so at most
        // one question is asked. With lanes in match, sighting and sighting, the second one is
        // used; with none in sighting, no question comes up.
        for (const LaneState& lane : active) {
            if (lane.phase != training::MatchPhase::sighting) {
                continue;
            }
            const qint64 now = m_parts.clockUs ? m_parts.clockUs() : nowMicros();
            // An empty result means no confirmation is needed, and the switch goes ahead.
            if (const std::optional<QString> question
                = switchToMatchQuestion(lane.remainingTime(now) / 1000)) {
                analysis::ConfirmTexts texts { QStringLiteral("Switch to Match?"), *question,
                    QStringLiteral("Cancel"), QStringLiteral("Switch to Match"), false };
                QWidget* where = m_screen.data();
                const bool confirmed = co_await analysis::askToConfirm(where, texts, switchToMatchNote());
                if (!self || !shown() || !confirmed) {
                    co_return;
                }
            }
            break;
        }
    } else {
        // Shots are summed over the lanes in match, so lanes with 10 and 5 pass 15 to the
        // question. The flag is separate because a lane in match with no shots yet must still
        // bring up the question.
        qint64 matchShots = 0;
        bool anyInMatch = false;
        for (const LaneState& lane : active) {
            if (lane.phase == training::MatchPhase::match) {
                anyInMatch = true;
                matchShots += lane.matchShotCount;
            }
        }
        if (anyInMatch) {
            analysis::ConfirmTexts texts { QStringLiteral("Switch back to Sighting?"),
                switchToSightQuestion(matchShots), QStringLiteral("Cancel"),
                QStringLiteral("Switch to Sighting"), false };
            QWidget* where = m_screen.data();
            const bool confirmed = co_await analysis::askToConfirm(where, texts);
            if (!self || !shown() || !confirmed) {
                co_return;
            }
        }
    }
    std::shared_ptr<CompSession> session = m_parts.compSession;
    // shown() is tested here again because the paths without a question arrive with no earlier
    // check.
    if (!session || !shown()) {
        co_return;
    }
    // Left empty to address all lanes instead of one. The list of active lanes above served only
    // the questions and does not limit this call.
    const std::optional<int> everyLane;
    co_await session->setTargetPhase(phase, everyLane);
}

} // namespace tarvex::range

#include "moc_lane_action_flows.cpp"
