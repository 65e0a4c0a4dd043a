/*
 * Turns lane and competition state into the counts, selections and sentences shown by the relay
 * bar and its dialogs. The functions are free and keep no state, so a result is only as fresh as
 * the LaneManager and CompetitionContext passed in. The lists built by relayLaneCounts are what
 * relaySelection picks from, and liveAssignments supplies the shot total for relayBarSummary.
 * endRelayRows joins the relay's assignments to their completion reasons by position. The
 * remaining functions build questions, choices and report lines from plain values.
 */
#include "range/dashboard/relay_run_texts.h"

#include "competition/competition_labels.h"
#include "range/controller/lane_manager.h"
#include "training/event_type.h"

#include <algorithm>

namespace tarvex::range
{

int relayExpectedShots(std::optional<training::MatchMode> mode)
{
    return mode ? competition::shotCountForMatch(*mode) : 60;
}

// A lane can appear in several lists: one that is connected, unpaused and in an active sighting
// session is in active, connected, running and sighting. Each list keeps the order of
// laneNumbers().
RelayLaneCounts relayLaneCounts(const LaneManager& lanes)
{
    RelayLaneCounts counts;
    for (int number : lanes.laneNumbers()) {
        const LaneState* lane = lanes.lanePointer(number);
        if (lane == nullptr) {
            continue;
        }
        // This test comes before the connection check, so a lane that loses its target during a
        // session still counts as active while it drops out of the other lists.
        if (lane->isSessionActive) {
            counts.active.append(number);
        }
        if (!lane->connected) {
            continue;
        }
        counts.connected.append(number);
        if (lane->isConfigured() && !lane->isSessionActive) {
            counts.ready.append(number);
        }
        // Running and paused split the connected lanes with an active session between them; a lane
        // is in at most one of the two.
        if (lane->isSessionActive && !lane->isPaused) {
            counts.running.append(number);
        }
        if (lane->isSessionActive && lane->isPaused) {
            counts.paused.append(number);
        }
        if (lane->isSessionActive && lane->phase == training::MatchPhase::sighting) {
            counts.sighting.append(number);
        }
        // The session flag is not tested here, so a connected lane at its limit counts as complete
        // whether its session is active or not.
        if (lane->shotLimitReached()) {
            counts.complete.append(number);
        }
    }
    return counts;
}

QList<Assignment> liveAssignments(const CompetitionContext& competition, const LaneManager& lanes)
{
    // Works on a copy, so the loaded assignments in the context keep their stored counts.
    QList<Assignment> live = competition.assignments;
    for (Assignment& assignment : live) {
        if (const LaneState* lane = lanes.lanePointer(assignment.laneNumber)) {
            // The larger count wins, so the figure cannot fall below the stored one: stored 12
            // with 15 on the lane gives 15, stored 20 with 0 on the lane gives 20. The cast is
            // there because std::max needs both arguments to have one type.
            assignment.shotsFired = std::max(assignment.shotsFired, static_cast<int>(lane->matchShotCount));
        }
    }
    return live;
}

std::optional<RelayBarSummary> relayBarSummary(
    const CompetitionContext& competition, const LaneManager& lanes, int activeLanes)
{
    if (!competition.competition || !competition.event || !competition.relay) {
        return std::nullopt;
    }
    int fired = 0;
    for (const Assignment& assignment : liveAssignments(competition, lanes)) {
        fired += assignment.shotsFired;
    }
    // Both totals cover every assignment, whatever its status, so they stay comparable: 8
    // assignments at 60 shots give 480.
    const int expected
        = relayExpectedShots(competition.event->matchType) * static_cast<int>(competition.assignments.size());
    RelayBarSummary summary;
    summary.relayText
        = QStringLiteral("Relay %1 of %2").arg(competition.relay->relayNumber).arg(competition.relayCount);
    summary.eventCode = training::eventShortName(competition.event->eventType);
    summary.progressText
        = QStringLiteral("%1 active • %2/%3 shots").arg(activeLanes).arg(fired).arg(expected);
    return summary;
}

// "all" adds to the current selection and so keeps selected lanes that are not connected, while
// the other known entries replace the selection.
QSet<int> relaySelection(const QString& value, const QSet<int>& current, const RelayLaneCounts& counts)
{
    const auto setOf = [](const QList<int>& lanes) { return QSet<int>(lanes.cbegin(), lanes.cend()); };
    if (value == QStringLiteral("all")) {
        return current + setOf(counts.connected);
    }
    if (value == QStringLiteral("none")) {
        return {};
    }
    if (value == QStringLiteral("active")) {
        // Uses running rather than active, which leaves out paused and disconnected lanes.
        return setOf(counts.running);
    }
    if (value == QStringLiteral("paused")) {
        return setOf(counts.paused);
    }
    if (value == QStringLiteral("complete")) {
        return setOf(counts.complete);
    }
    // An unknown entry leaves the selection as it was.
    return current;
}

QString bulkLabel(const QString& verb, bool anySelected)
{
    return verb + (anySelected ? QStringLiteral(" Sel") : QStringLiteral(" All"));
}

std::optional<QString> switchToMatchQuestion(qint64 remainingMs)
{
    // Integer division drops the part second: 245000 ms gives 245 s, shown as 4:05, while 999 ms
    // gives 0 and so no question. A negative remainder gives none either.
    const qint64 seconds = remainingMs / 1000;
    if (seconds < 1) {
        return std::nullopt;
    }
    return QStringLiteral("Sighter time remaining: %1:%2\nSwitch to match phase?")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString switchToMatchNote()
{
    return QStringLiteral(
        "Until you switch, the lanes stay in sighting: shots fired meanwhile count as sighters.");
}

QString switchToSightQuestion(qint64 matchShots)
{
    return QStringLiteral("This is unusual. %1 match shots already fired.\nSwitch back to sighting?")
        .arg(matchShots);
}

QString dnfQuestion(const std::optional<QString>& shooterName, int lane)
{
    const QString who = shooterName && !shooterName->isEmpty() ? *shooterName : QStringLiteral("this player");
    // Both values go in through one arg call, so a name that itself contains "%2" is not taken for
    // a placeholder.
    return QStringLiteral("Mark %1 on Lane %2 as Did Not Finish? Their partial score will be saved.")
        .arg(who, QString::number(lane));
}

QString lateJoinMatchQuestion(const QString& shooterName, int lane)
{
    return QStringLiteral(
        "%1 will join Lane %2 in the MATCH phase — they will NOT get sighting shots. Add anyway?")
        .arg(shooterName, QString::number(lane));
}

QList<EndRelayRow> endRelayRows(const CompetitionContext& competition, const LaneManager& lanes)
{
    // The reasons are matched to the assignments by index below, so both lists must keep the same
    // order.
    const QList<std::pair<int, QString>> reasons = laneCompletionReasons(competition, lanes);
    QList<EndRelayRow> rows;
    for (qsizetype i = 0; i < competition.assignments.size(); ++i) {
        const Assignment& assignment = competition.assignments.at(i);
        EndRelayRow row;
        row.lane = assignment.laneNumber;
        row.badge = assignment.bibNumber ? QString::number(*assignment.bibNumber) : QStringLiteral("-");
        const LaneState* lane = lanes.lanePointer(row.lane);
        row.name = lane != nullptr && lane->shooter && !lane->shooter->name.isEmpty()
            ? lane->shooter->name
            : QStringLiteral("Lane %1").arg(row.lane);
        // A lane missing from the registry still gets a row, with 0 shots and 0 points.
        row.shotsText = QStringLiteral("%1 shots · %2 pts")
                            .arg(lane != nullptr ? lane->matchShotCount : 0)
                            .arg(lane != nullptr ? lane->totalScoreInt : 0);
        // An assignment beyond the end of the reasons list falls back to "dns".
        row.status = i < reasons.size() ? reasons.at(i).second : QStringLiteral("dns");
        rows.append(row);
    }
    return rows;
}

QList<std::pair<QString, QString>> laneEndChoices()
{
    return { { QStringLiteral("DNS"), QStringLiteral("dns") },
        { QStringLiteral("DNF"), QStringLiteral("dnf") },
        { QStringLiteral("Withdrawn"), QStringLiteral("withdrawn") },
        { QStringLiteral("Equipment"), QStringLiteral("equipment") },
        { QStringLiteral("Medical"), QStringLiteral("medical") },
        { QStringLiteral("Disqualified"), QStringLiteral("disqualified") } };
}

QList<std::pair<QString, QString>> relayEndReasons()
{
    // Label and value differ in the last entry, where "Weather/Other" stands for "Weather", so use
    // the second member for storing or comparing.
    return { { QStringLiteral("Normal Completion"), QStringLiteral("Normal Completion") },
        { QStringLiteral("Time Expired"), QStringLiteral("Time Expired") },
        { QStringLiteral("Range Officer Decision"), QStringLiteral("Range Officer Decision") },
        { QStringLiteral("Safety Issue"), QStringLiteral("Safety Issue") },
        { QStringLiteral("Weather/Other"), QStringLiteral("Weather") } };
}

QString relayShooterLine(int count, const QString& groupLabel)
{
    // Only exactly 1 is singular; 0 reads "0 shooters".
    const QString plural = count == 1 ? QString() : QStringLiteral("s");
    return QStringLiteral("%1 shooter%2  ·  %3").arg(QString::number(count), plural, groupLabel);
}

QString relayCompletedAtLine(const QDateTime& at)
{
    // The time is converted first, so a UTC timestamp shows as the local clock time.
    return QStringLiteral("Completed at ") + at.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString relaySummaryTitle(int relayNumber, bool inProgress)
{
    return inProgress ? QStringLiteral("Relay %1 in progress").arg(relayNumber)
                      : QStringLiteral("Relay %1 Complete").arg(relayNumber);
}

QString relaySummaryTimeLine(const QDateTime& at, bool inProgress)
{
    return inProgress ? QStringLiteral("Scores as of ") + at.toLocalTime().toString(QStringLiteral("HH:mm"))
                      : relayCompletedAtLine(at);
}

bool anyReportHasFile(const QList<RelayReportEntry>& reports)
{
    for (const RelayReportEntry& entry : reports) {
        if (entry.file) {
            return true;
        }
    }
    return false;
}

bool everyReportUnavailable(const QList<RelayReportEntry>& reports)
{
    // std::all_of is true for an empty list, so the isEmpty test is what makes no reports at all
    // answer false.
    return !reports.isEmpty()
        && std::all_of(reports.cbegin(), reports.cend(),
            [](const RelayReportEntry& entry) { return !entry.file && entry.unavailable; });
}

QString relayReportsHeading(const QList<RelayReportEntry>& reports)
{
    // One file is enough for this heading even when other reports failed; their own lines then
    // tell of the failure.
    if (anyReportHasFile(reports)) {
        return QStringLiteral("PDFs saved to Tarvex Results:");
    }
    return everyReportUnavailable(reports) ? QStringLiteral("PDF documents are not available yet.")
                                           : QStringLiteral("PDF generation failed:");
}

// A file takes precedence over the unavailable flag, and that flag over any error text.
QString relayReportLine(const RelayReportEntry& entry)
{
    if (entry.file) {
        // Keeps only what follows the last slash, so "results/relay_2.pdf" shows as "relay_2.pdf";
        // a path without a slash is shown whole.
        return entry.name + QStringLiteral(" — ") + entry.file->section(QLatin1Char('/'), -1);
    }
    if (entry.unavailable) {
        return entry.name + QStringLiteral(" — not available yet");
    }
    const QString error
        = entry.error && !entry.error->isEmpty() ? *entry.error : QStringLiteral("unknown error");
    return entry.name + QStringLiteral(" FAILED — ") + error;
}

} // namespace tarvex::range
