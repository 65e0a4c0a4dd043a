#pragma once

#include "competition/competition_records.h"
#include "range/controller/competition_context.h"
#include "target/discovered_device.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::range
{

class LaneManager;

// Whether a relay lane has finished: out (dns, dnf) or completed, or its lane reached its shot
// limit. A lane whose target dropped has not: the officer ends such a relay by hand.
bool relayLaneDone(const Assignment& assignment, const LaneManager& lanes);

// The end-relay dialog's proposal for each lane, in assignment order: "dns", "dnf" or "completed".
QList<std::pair<int, QString>> laneCompletionReasons(
    const CompetitionContext& competition, const LaneManager& lanes);

// The relay set-up wizard's target list, filled from the connected lanes: each lane numbered 0
// or more whose address is not listed yet is added under that address as "LANE<n>", with the
// port after a ':' (else 10901), seen at now. Returns how many were added.
int addConnectedLanesToWizardTargets(
    QMap<QString, target::DiscoveredDevice>& targets, const LaneManager& lanes, const QDateTime& now);

// The officer's prompt once the match time has run out.
struct RelayTimeUpPrompt {
    QString title;
    QStringList lines;
    QString extendLabel;
    QString endLabel;
};
// expected: the match shots of the relay's event (60 without one).
RelayTimeUpPrompt relayTimeUpPrompt(const QList<Assignment>& assignments, int expected);

// One relay-end document as the summary shows it.
struct RelayReportEntry {
    QString name;
    std::optional<QString> file;
    std::optional<QString> error;
    // No file because the kind of document cannot be made yet, not because making it failed.
    bool unavailable = false;
};

// What the relay-complete summary is opened with.
struct RelayEndSummary {
    std::optional<QDateTime> completedAt;
    QString groupName;
    QList<RelayReportEntry> reports;
    int relayNumber = 0;
    int assignmentCount = 0;
    // Printed while the relay still runs: the reports hold the scores so far, not its result.
    bool inProgress = false;
};

} // namespace tarvex::range
