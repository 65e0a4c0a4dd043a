#pragma once

#include "range/ops/ops_event.h"

#include <QColor>
#include <QList>
#include <QString>

namespace tarvex::range
{

namespace opsColours
{
inline const QColor good { 0x3F, 0xB9, 0x50 };
inline const QColor partial { 0xD2, 0x99, 0x22 };
inline const QColor critical { 0xF8, 0x51, 0x49 };
inline const QColor neutral { 0x6E, 0x76, 0x81 };
} // namespace opsColours

// "L7", else the device identifier, else "System".
QString eventSourceLabel(const OpsEvent& event);
// The local time as "09:30:05".
QString eventTimeLabel(const OpsEvent& event);
QColor severityColour(OpsEventSeverity severity);
// "L4  Target lost"
QString alertLine(const OpsEvent& event);
// "Lane 3: issues in Relays 1, 2"
QString recurringIssueLine(int lane, const QList<int>& relays);
// "(250)"
QString eventLogCount(int events);

// One row of the health section.
struct OpsHealthCell {
    QString value;
    QColor colour;
    enum class Status { none, ok, warning } status = Status::none;
};
OpsHealthCell opsHealthCell(int connected, int total);

// The operations button's badge: red with the number of critical events, or an amber
// dot while a recent warning or critical event is left, or nothing.
struct OpsBadge {
    bool shown = false;
    bool critical = false;
    QString text;
};
OpsBadge opsBadge(int criticalCount, int recentAlerts);

// The monitor's event list: the newest first, at most this many rows.
constexpr int kOpsMonitorRows = 100;
constexpr int kOpsAlertRows = 5;
QList<OpsEvent> newestOpsEvents(const QList<OpsEvent>& events, int rows = kOpsMonitorRows);

} // namespace tarvex::range
