/*
 * Collects the results of the relay just shot and of its event, finds the next pending relay in
 * the same group, and either takes it onto the range or hands it to the wizard. The competition,
 * event and relay are copied from the controller once, at construction. loadResults fills the rows
 * that the CSV export writes and picks the relay that loadNextRelay starts, so it has to run
 * before either is useful. The methods are coroutines that the object may not outlive, so a
 * QPointer to it is tested after a suspension before members are touched again. A separate closed
 * flag stops prompts and navigation while the object still exists.
 */
#include "range/relay_run/relay_results_flow.h"

#include "competition/competition_documents.h"
#include "competition/competition_labels.h"
#include "competition/competition_repository.h"
#include "competition/exchange/results_exports.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

void relayResultsLog(const QString& text)
{
    debugLog("RelayResults", text);
}

} // namespace

RelayResultsFlow::RelayResultsFlow(
    RelayResultsServices services, RelayResultsPrompts prompts, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_prompts(std::move(prompts))
{
    // Without a controller the optionals stay empty, and the methods below that need them return
    // early. The values are copies, so a later change of the controller's context does not reach
    // them.
    if (m_services.controller) {
        const range::CompetitionContext& context = m_services.controller->competitionContext();
        m_competition = context.competition;
        m_event = context.event;
        m_relay = context.relay;
        m_totalRelays = context.relayCount;
    }
}

// The wording depends on the next relay found by loadResults, not on the relay count: with relay 2
// just shot and relay 3 pending it reads "Relay 2 Complete", and with no pending relay left it
// reads "Final Results".
QString RelayResultsFlow::title() const
{
    if (!m_nextRelay) {
        return QStringLiteral("Final Results");
    }
    return QStringLiteral("Relay %1 Complete")
        .arg(m_relay ? QString::number(m_relay->relayNumber) : QString());
}

QCoro::Task<> RelayResultsFlow::loadResults()
{
    QPointer<RelayResultsFlow> self(this);
    m_loading = true;
    Q_EMIT changed();
    // Nothing can be queried without these three, so the loading state is ended and signalled at
    // once; otherwise the screen would keep waiting.
    if (!m_relay || !m_event || !m_services.repository) {
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    // The reference stays valid across the awaits because this object shares ownership of the
    // repository and each resumption first checks that the object still exists.
    competition::CompetitionRepository& repository = *m_services.repository;
    m_relayResults = co_await repository.getScoreboard(m_relay->id);
    if (!self) {
        co_return;
    }
    m_eventResults = co_await repository.getEventResults(m_event->id);
    if (!self) {
        co_return;
    }
    m_groupRelays = co_await repository.getRelaysForGroup(m_relay->relayGroupId);
    if (!self) {
        co_return;
    }
    // Cleared first so that a reload after the last pending relay has been shot leaves no next
    // relay behind.
    m_nextRelay.reset();
    for (const competition::Relay& relay : std::as_const(m_groupRelays)) {
        // Picks the lowest relay number among the pending ones, whatever order the repository
        // returns: with 2 finished and 4 and 3 pending, 4 is taken first and then replaced by 3.
        if (relay.status == competition::RelayStatus::pending
            && (!m_nextRelay || relay.relayNumber < m_nextRelay->relayNumber)) {
            m_nextRelay = relay;
        }
    }
    if (m_nextRelay) {
        m_nextAssignments = co_await repository.getAssignmentsForRelay(m_nextRelay->id);
        if (!self) {
            co_return;
        }
        // Lane order for display; a stable sort keeps the repository's order for assignments with
        // the same lane number.
        std::stable_sort(m_nextAssignments.begin(), m_nextAssignments.end(),
            [](const competition::Assignment& a, const competition::Assignment& b) { return a.laneNumber < b.laneNumber; });
        if (m_competition) {
            m_playersById = co_await repository.getCompPlayerMap(m_competition->id);
            if (!self) {
                co_return;
            }
        }
    }
    if (!m_closed) {
        m_loading = false;
        Q_EMIT changed();
    }
}

// Reads all the data the relay needs, then resets the controller, then configures the lanes and
// loads the relay. With this order, a failed read leaves the running session untouched. An early
// return gives a default result, which the caller classifies like any other.
QCoro::Task<range::RelayLoadResult> RelayResultsFlow::startSpecificRelay(competition::Relay relay)
{
    QPointer<RelayResultsFlow> self(this);
    // A shared pointer of its own keeps the controller alive while the coroutine is suspended,
    // even if this object is destroyed meanwhile.
    std::shared_ptr<range::ControllerService> controller = m_services.controller;
    range::CompSession* session = m_services.session ? m_services.session() : nullptr;
    if (!m_competition || !m_event || !controller || session == nullptr || !m_services.repository) {
        co_return range::RelayLoadResult {};
    }
    // The session is not owned here and may be deleted during any of the awaits, so it is tested
    // together with the flow itself after each one.
    QPointer<range::CompSession> sessionGuard(session);
    const competition::Competition competition = *m_competition;
    const competition::CompEvent event = *m_event;
    const int total = m_totalRelays;
    competition::CompetitionRepository& repository = *m_services.repository;
    const QList<competition::Assignment> assignments = co_await repository.getAssignmentsForRelay(relay.id);
    if (!self || !sessionGuard) {
        co_return range::RelayLoadResult {};
    }
    const QHash<QString, competition::CompPlayer> players = co_await repository.getCompPlayerMap(competition.id);
    if (!self || !sessionGuard) {
        co_return range::RelayLoadResult {};
    }
    const QHash<QString, competition::CompEvent> perPlayer
        = co_await session->resolveMixedWeapon(assignments, competition.id, event.eventType);
    if (!self || !sessionGuard) {
        co_return range::RelayLoadResult {};
    }
    co_await controller->resetForNewSession();
    if (!self || !sessionGuard) {
        co_return range::RelayLoadResult {};
    }
    range::LaneManager& lanes = controller->lanes();
    for (const competition::Assignment& assignment : assignments) {
        const auto player = players.constFind(assignment.playerId);
        const range::LaneState* lane = lanes.lanePointer(assignment.laneNumber);
        // Assignments with no known player, no lane or a disconnected lane are not configured, but
        // the full list is still passed to loadRelayIntoLanes, which reports the outcome.
        if (player == players.constEnd() || lane == nullptr || !lane->connected) {
            continue;
        }
        // A shooter with an entry in perPlayer gets that event; the others fall back to the
        // relay's own event.
        session->configureLaneFor(
            assignment.laneNumber, *player, perPlayer.value(assignment.playerId, event), competition);
    }
    co_return co_await session->loadRelayIntoLanes(assignments, event, competition, perPlayer, relay, total);
}

QCoro::Task<> RelayResultsFlow::loadNextRelay()
{
    QPointer<RelayResultsFlow> self(this);
    // The flag turns away a second request while a load is in progress.
    if (!m_nextRelay || m_loadingRelay) {
        co_return;
    }
    const competition::Relay next = *m_nextRelay;
    const int number = next.relayNumber;
    if (!m_competition || !m_event) {
        relayResultsLog(QStringLiteral("Load Relay %1 aborted — activeCompetition=%2 activeCompEvent=%3")
                            .arg(number)
                            .arg(m_competition ? QStringLiteral("true") : QStringLiteral("false"))
                            .arg(m_event ? QStringLiteral("true") : QStringLiteral("false")));
        if (!m_closed && m_prompts.notice) {
            co_await m_prompts.notice(QStringLiteral("Cannot load Relay %1").arg(number),
                QStringLiteral("The live competition context was lost, so the next relay can't continue from "
                               "here.\n\nGo back to the competition and use GO LIVE → Start on this relay "
                               "instead."));
        }
        co_return;
    }
    const std::optional<competition::RelayGroup> group = co_await m_services.repository->getRelayGroup(next.relayGroupId);
    if (!self || m_closed) {
        co_return;
    }
    // A combined group is not loaded from here: the wizard takes over with the competition, group
    // and relay already chosen. If the group is not found, the direct load goes ahead.
    if (group && group->isCombined) {
        if (m_prompts.openWizard) {
            m_prompts.openWizard(*m_competition, *group, next);
        }
        co_return;
    }
    m_loading = true;
    m_loadingRelay = true;
    Q_EMIT changed();
    range::RelayLoadResult result;
    // The error text is stored because C++ does not allow co_await inside a catch block, and the
    // notice shown further down has to be awaited.
    std::optional<QString> failure;
    try {
        result = co_await startSpecificRelay(next);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self) {
        co_return;
    }
    // Cleared before the outcome is handled; if it were still set, the retry below would return at
    // the guard at the top without loading anything.
    m_loadingRelay = false;
    if (failure) {
        relayResultsLog(
            QStringLiteral("startSpecificRelay threw for Relay %1: %2\n").arg(number).arg(*failure));
        if (!m_closed) {
            m_loading = false;
            Q_EMIT changed();
            if (m_prompts.notice) {
                co_await m_prompts.notice(QStringLiteral("Relay %1 could not load").arg(number),
                    QStringLiteral("Something went wrong starting the next relay:\n\n%1").arg(*failure));
            }
        }
        co_return;
    }
    // The load has finished, but with the screen gone there is nobody to ask and nothing to
    // navigate.
    if (m_closed) {
        co_return;
    }
    m_loading = false;
    Q_EMIT changed();
    switch (classifyRelayLoad(result)) {
    case RelayLoadOutcome::blockedNothingStarted:
        if (m_prompts.notice) {
            co_await m_prompts.notice(QStringLiteral("No lanes started"),
                QStringLiteral(
                    "No lane could be loaded for this relay — every shooter is DNS, unassigned, or on "
                    "a disconnected lane.\n\nCheck target connections and shooter assignments, then "
                    "retry."));
        }
        co_return;
    case RelayLoadOutcome::blockedAllFailed: {
        bool retry = false;
        if (m_prompts.offerRetry) {
            retry = co_await m_prompts.offerRetry(number, result.failures);
        }
        if (self && !m_closed && retry) {
            // Retrying runs the whole method again, so the group, assignments and players are read
            // afresh and corrections made in the meantime are picked up.
            co_await loadNextRelay();
        }
        co_return;
    }
    case RelayLoadOutcome::confirmPartial: {
        QStringList lanes;
        // The keys of the failures become the text for the question, so failures on 2 and 5 are
        // listed as those two numbers separated by a comma.
        for (auto it = result.failures.constBegin(); it != result.failures.constEnd(); ++it) {
            lanes.append(QString::number(it.key()));
        }
        // Stays false when no prompt is installed, so a partly loaded relay never opens the
        // dashboard without consent. Declining only stops the navigation; no lane is unloaded
        // here.
        bool proceed = false;
        if (m_prompts.confirmPartial) {
            proceed = co_await m_prompts.confirmPartial(lanes.join(QStringLiteral(", ")));
        }
        if (!self || !proceed) {
            co_return;
        }
        break;
    }
    case RelayLoadOutcome::goLive:
        break;
    }
    if (m_closed) {
        co_return;
    }
    // Asks the controller itself rather than the copies held here, since those say nothing about
    // whether the load made the competition context active.
    if (!m_services.controller || !m_services.controller->competitionContext().active) {
        relayResultsLog(QStringLiteral("Navigation blocked: competition context not live after relay load"));
        co_return;
    }
    if (m_prompts.openDashboard) {
        m_prompts.openDashboard();
    }
}

// Competition mode is left before the role choice appears; without a leave callback the choice is
// shown directly.
QCoro::Task<> RelayResultsFlow::finishEvent()
{
    QPointer<RelayResultsFlow> self(this);
    if (m_services.leaveCompetitionMode) {
        co_await m_services.leaveCompetitionMode();
    }
    if (self && !m_closed && m_prompts.showRoleChoice) {
        m_prompts.showRoleChoice();
    }
}

QCoro::Task<> RelayResultsFlow::printScoresheets()
{
    QPointer<RelayResultsFlow> self(this);
    if (!m_competition || !m_relay || !m_services.repository || !m_services.documents) {
        co_return;
    }
    const competition::Competition competition = *m_competition;
    const competition::Relay relay = *m_relay;
    const QList<competition::RelayGroup> groups = co_await m_services.repository->getRelayGroups(competition.id);
    if (!self) {
        co_return;
    }
    std::optional<competition::RelayGroup> group;
    // The relay carries only its group's id while the documents need the whole group, so it is
    // looked up among the competition's groups. No match ends the method without a message.
    for (const competition::RelayGroup& one : groups) {
        if (one.id == relay.relayGroupId) {
            group = one;
            break;
        }
    }
    if (!group) {
        co_return;
    }
    try {
        // The local copy keeps the document generator alive until its coroutine finishes, even if
        // this object goes away first.
        std::shared_ptr<competition::CompetitionDocuments> documents = m_services.documents;
        const QString file = co_await documents->relayScoresheets(competition, relay, *group);
        if (self && !m_closed && m_prompts.share) {
            m_prompts.share(file,
                QStringLiteral("%1 — Relay %2 Scoresheets").arg(competition.name).arg(relay.relayNumber));
        }
    } catch (const std::exception& e) {
        if (self && !m_closed && m_prompts.error) {
            m_prompts.error(QStringLiteral("Error generating scoresheets: ") + errorText(e));
        }
    }
}

// Returns the path of the saved file, or an empty string when data is missing, the object is gone
// or the export failed. The path is returned even if the screen has closed; only the sharing is
// skipped.
QCoro::Task<QString> RelayResultsFlow::exportResultsCsv(bool combined)
{
    QPointer<RelayResultsFlow> self(this);
    if (!m_competition || !m_event || !m_services.repository) {
        co_return QString();
    }
    const competition::Competition competition = *m_competition;
    const competition::CompEvent event = *m_event;
    // Without a current relay the export falls back to the whole event, so the relay branch below
    // can rely on m_relay being set.
    const bool wholeEvent = combined || !m_relay;
    // A copy, because the loop suspends while iterating and a reload could replace the member list
    // in between.
    const QList<Json> rows = wholeEvent ? m_eventResults : m_relayResults;
    try {
        competition::SeriesMap series;
        for (const Json& row : rows) {
            // A row without a numeric assignment id still goes into the CSV, only without a series
            // breakdown. The map is keyed by the id as text, so 42 is stored under "42".
            if (row.contains("assignmentId") && row["assignmentId"].is_number()) {
                const qint64 id = row["assignmentId"].get<qint64>();
                series.insert(QString::number(id), co_await m_services.repository->getSeriesBreakdown(id));
                if (!self) {
                    co_return QString();
                }
            }
        }
        const QString longName = competition::eventTypeDisplayName(event.eventType);
        const QString matchType = competition::matchTypeLabel(event.matchType);
        const bool decimal = decimalDisplay();
        QString text;
        QString suffix;
        if (wholeEvent) {
            text = competition::buildCompetitionResultsCsv(competition.startDate, competition.name, longName, matchType,
                rows, series, decimal, competition.venue);
            suffix = QStringLiteral("Combined");
        } else {
            text = competition::buildRelayResultsCsv(competition.name, longName, matchType, m_relay->relayNumber, rows,
                series, m_totalRelays, decimal, competition.venue);
            suffix = QStringLiteral("Relay%1").arg(m_relay->relayNumber);
        }
        const QString shortCode = competition::eventTypeShortCode(event.eventType);
        const QString path = competition::saveCsvExport(text, competition.name, shortCode, suffix);
        // Nothing suspends between the last check in the loop and this point, so the object needs
        // no further test here.
        if (!m_closed && m_prompts.share) {
            m_prompts.share(path, QStringLiteral("%1 — %2 Results").arg(competition.name, shortCode));
        }
        co_return path;
    } catch (const std::exception& e) {
        if (self && !m_closed && m_prompts.error) {
            m_prompts.error(QStringLiteral("Export failed: ") + errorText(e));
        }
    }
    co_return QString();
}

} // namespace tarvex::range::contest

#include "moc_relay_results_flow.cpp"
