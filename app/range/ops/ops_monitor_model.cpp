/*
 * Turns ops events and plain counts into the labels, colours and rows an operations monitor
 * displays. The functions are free and keep no state, so they can be called in any order and the
 * caller passes in the current figures each time. alertLine builds on eventSourceLabel, so a
 * change to the source wording shows in the alert lines too.
 */
#include "range/ops/ops_monitor_model.h"

namespace tarvex::range
{

QString eventSourceLabel(const OpsEvent& event)
{
    // The lane wins, so an event that carries both a lane and a device reads as its lane.
    if (event.lane) {
        return QStringLiteral("L%1").arg(*event.lane);
    }
    if (event.deviceId && !event.deviceId->isEmpty()) {
        return *event.deviceId;
    }
    return QStringLiteral("System");
}

QString eventTimeLabel(const OpsEvent& event)
{
    return event.timestamp.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QColor severityColour(OpsEventSeverity severity)
{
    switch (severity) {
    case OpsEventSeverity::critical:
        return opsColours::critical;
    case OpsEventSeverity::warning:
        return opsColours::partial;
    case OpsEventSeverity::info:
        break;
    }
    return opsColours::neutral;
}

QString alertLine(const OpsEvent& event)
{
    return eventSourceLabel(event) + QStringLiteral("  ") + event.message;
}

QString recurringIssueLine(int lane, const QList<int>& relays)
{
    QStringList numbers;
    for (int relay : relays) {
        numbers << QString::number(relay);
    }
    return QStringLiteral("Lane %1: issues in Relays ").arg(lane) + numbers.join(QStringLiteral(", "));
}

QString eventLogCount(int events)
{
    return QStringLiteral("(%1)").arg(events);
}

OpsHealthCell opsHealthCell(int connected, int total)
{
    OpsHealthCell cell;
    // With nothing expected, 0 of 0 would otherwise count as equal below and turn green.
    if (total == 0) {
        cell.value = QStringLiteral("--");
        cell.colour = opsColours::neutral;
        return cell;
    }
    cell.value = QStringLiteral("%1/%2").arg(connected).arg(total);
    // 4/4 is ok and 3/4 a warning; 5/4, more than expected, is also a warning but keeps the
    // neutral colour.
    if (connected == total) {
        cell.colour = opsColours::good;
        cell.status = OpsHealthCell::Status::ok;
    } else if (connected < total) {
        cell.colour = opsColours::partial;
        cell.status = OpsHealthCell::Status::warning;
    } else {
        cell.colour = opsColours::neutral;
        cell.status = OpsHealthCell::Status::warning;
    }
    return cell;
}

OpsBadge opsBadge(int criticalCount, int recentAlerts)
{
    OpsBadge badge;
    // (0, 2) gives a badge without text, (3, 2) one that reads "3".
    badge.shown = criticalCount >= 1 || recentAlerts > 0;
    badge.critical = criticalCount >= 1;
    badge.text = badge.critical ? QString::number(criticalCount) : QString();
    return badge;
}

QList<OpsEvent> newestOpsEvents(const QList<OpsEvent>& events, int rows)
{
    QList<OpsEvent> newest;
    newest.reserve(std::min<qsizetype>(rows, events.size()));
    // Walks back from the end, so the input must be oldest first: 250 events and 100 rows give
    // indexes 249 down to 150.
    for (qsizetype i = events.size() - 1; i >= 0 && newest.size() < rows; --i) {
        newest.append(events[i]);
    }
    return newest;
}

} // namespace tarvex::range
