#pragma once

#include "range/controller/competition_context.h"
#include "range/controller/relay_end.h"
#include "training/match_mode.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tarvex::range
{

class LaneManager;

// Match shots each lane of a relay is expected to fire in the event's mode (60 without an event).
int relayExpectedShots(std::optional<training::MatchMode> mode);

// The lanes of the range by what the relay bar's buttons can do with them.
struct RelayLaneCounts {
    QList<int> connected;
    QList<int> ready;
    QList<int> running;
    QList<int> paused;
    QList<int> sighting;
    QList<int> active;
    // Connected lanes whose match shots reached their limit.
    QList<int> complete;
};
RelayLaneCounts relayLaneCounts(const LaneManager& lanes);

// The relay bar's first row; none without a competition, an event and a relay.
struct RelayBarSummary {
    // "Relay 2 of 3"
    QString relayText;
    // "AR 10m"
    QString eventCode;
    // "4 active • 100/480 shots"
    QString progressText;
};
std::optional<RelayBarSummary> relayBarSummary(
    const CompetitionContext& competition, const LaneManager& lanes, int activeLanes);

// The relay's assignments with each one's fired shots at least its lane's match-shot count: the
// loaded copies are not refreshed shot by shot.
QList<Assignment> liveAssignments(const CompetitionContext& competition, const LaneManager& lanes);

// The selection after a Select menu entry ("all", "none", "active", "paused", "complete").
QSet<int> relaySelection(const QString& value, const QSet<int>& current, const RelayLaneCounts& counts);

// "Start Sel" while lanes are selected, else "Start All".
QString bulkLabel(const QString& verb, bool anySelected);

// "Sighter time remaining: 4:05\nSwitch to match phase?"; none under one whole second.
std::optional<QString> switchToMatchQuestion(qint64 remainingMs);
// Under that question: the lanes change phase only once the officer confirms.
QString switchToMatchNote();
// "This is unusual. 10 match shots already fired.\nSwitch back to sighting?"
QString switchToSightQuestion(qint64 matchShots);
// "Mark <name> on Lane <n> as Did Not Finish? ..." ("this player" without a name).
QString dnfQuestion(const std::optional<QString>& shooterName, int lane);
// "<name> will join Lane <n> in the MATCH phase — ..."
QString lateJoinMatchQuestion(const QString& shooterName, int lane);

// One row of the End Relay dialog.
struct EndRelayRow {
    int lane = 0;
    // The bib number, "-" without one.
    QString badge;
    // The lane's shooter, "Lane <n>" without one.
    QString name;
    // "<match shots> shots · <integer total> pts"
    QString shotsText;
    // "completed", "dns", "dnf", ...
    QString status;
};
QList<EndRelayRow> endRelayRows(const CompetitionContext& competition, const LaneManager& lanes);

// The lane end choices (label, value) and the relay end reasons (label, stored value).
QList<std::pair<QString, QString>> laneEndChoices();
QList<std::pair<QString, QString>> relayEndReasons();

// The relay complete summary's lines.
// "8 shooters  ·  Air Rifle Men", "1 shooter  ·  ..."
QString relayShooterLine(int count, const QString& groupLabel);
// "Completed at 09:05"
QString relayCompletedAtLine(const QDateTime& at);
// The summary's title and time line for the relay as it stands: complete, or still shooting.
QString relaySummaryTitle(int relayNumber, bool inProgress);
QString relaySummaryTimeLine(const QDateTime& at, bool inProgress);
bool anyReportHasFile(const QList<RelayReportEntry>& reports);
// True when no entry has a file and each lacks it only because its kind cannot be made yet.
bool everyReportUnavailable(const QList<RelayReportEntry>& reports);
// "PDFs saved to Tarvex Results:", "PDF generation failed:", or, when every entry is unavailable,
// "PDF documents are not available yet.".
QString relayReportsHeading(const QList<RelayReportEntry>& reports);
// "Safety Record — relay_2.pdf", "Relay Summary FAILED — No events" ("unknown error" without text),
// or "Safety Record — not available yet".
QString relayReportLine(const RelayReportEntry& entry);

} // namespace tarvex::range
