/*
 * Turns the counts kept for each lane into a verdict, a one-line summary and a CSV report.
 * stressVerdict() is the base: isFlagged() compares its text with "OK", and both the summary and
 * the report's last column take their wording from it. The functions keep no state and write no
 * file; they return text for the caller to store or show.
 */
#include "range/stress/stress_report.h"

#include "platform/csv_field.h"

#include <QStringList>

#include <algorithm>

namespace tarvex::range::stress
{

// The order of the rules is part of the result, as a lane may meet several. With 25 phantom109 and
// 7 rejects the first rule wins and the cable is not named.
QString stressVerdict(const StressLaneStats& stats)
{
    if (stats.phantom109 >= 21) {
        return QStringLiteral("MOTOR VIBRATION (check mounting)");
    }
    if (stats.rejects >= 6) {
        return QStringLiteral("SENSOR CABLE ISSUE");
    }
    if (stats.disconnects >= 4) {
        return QStringLiteral("WIFI INSTABILITY");
    }
    if (stats.phantom00 >= 6) {
        return QStringLiteral("PARTIAL SENSOR FAILURE");
    }
    // Catches mixtures in which no single count is high enough: 3 + 3 + 5 gives 11 and matches, 3
    // + 2 + 5 gives 10 and does not. 20 of phantom109 alone also end here, one short of the first
    // rule.
    if (stats.phantomTotal >= 11) {
        return QStringLiteral("SENSOR NOISE / EMI");
    }
    return QStringLiteral("OK");
}

bool isFlagged(const StressLaneStats& stats)
{
    return stressVerdict(stats) != QStringLiteral("OK");
}

bool hasEvents(const StressLaneStats& stats)
{
    return stats.rejects > 0 || stats.phantomTotal > 0 || stats.disconnects > 0 || stats.ackFailures > 0;
}

bool hasActivity(const StressLaneStats& stats)
{
    return hasEvents(stats) || stats.reconnects > 0;
}

QString stressDetailsLine(const StressLaneStats& stats)
{
    QStringList parts;
    if (stats.rejects > 0) {
        QStringList sides;
        // Sorted so that the line reads the same whatever order keys() gives. The sides need not
        // add up to the rejects: 6 rejects can read E:6 N:6 NE:1.
        QStringList names = stats.rejectsBySide.keys();
        std::sort(names.begin(), names.end());
        for (const QString& side : std::as_const(names)) {
            sides << QStringLiteral("%1:%2").arg(side).arg(stats.rejectsBySide.value(side));
        }
        parts << QStringLiteral("%1 rejects (%2)").arg(stats.rejects).arg(sides.join(QLatin1Char(' ')));
    }
    if (stats.phantom109 > 0) {
        parts << QStringLiteral("%1× 10.9").arg(stats.phantom109);
    }
    if (stats.phantom00 > 0) {
        parts << QStringLiteral("%1× 0.0").arg(stats.phantom00);
    }
    if (stats.phantomOther > 0) {
        parts << QStringLiteral("%1× other").arg(stats.phantomOther);
    }
    if (stats.disconnects > 0) {
        parts << QStringLiteral("%1 disconnects").arg(stats.disconnects);
    }
    if (stats.ackFailures > 0) {
        parts << QStringLiteral("%1 ACK fails").arg(stats.ackFailures);
    }
    if (isFlagged(stats)) {
        parts << QStringLiteral("→ ") + stressVerdict(stats);
    }
    return parts.join(QStringLiteral(" · "));
}

QString formatElapsedHms(std::chrono::milliseconds elapsed)
{
    // Whole seconds, cut off and never below 0. 5405 s gives 5405 / 3600 = 1, 90 % 60 = 30 and
    // 5405 % 60 = 5, so 01:30:05. Hours do not wrap at 24; 100 hours print as 100:00:00.
    const qint64 seconds = std::max<qint64>(0, elapsed.count() / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString stressReportTimestamp(const QDateTime& at)
{
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd_HHmm"));
}

QString stressReportFileName(const QDateTime& from, const QDateTime& to, bool final)
{
    return QStringLiteral("StressTest_") + stressReportTimestamp(from) + QStringLiteral("_to_")
        + stressReportTimestamp(to) + (final ? QStringLiteral("_FINAL") : QString()) + QStringLiteral(".csv");
}

QString writeStressReport(const StressReportFacts& facts, const QMap<int, StressLaneStats>& stats)
{
    QStringList lines;
    lines << QStringLiteral("# Tarvex Stress Test Report");
    lines << QStringLiteral("# Started: ")
            + (facts.startedAt
                    ? facts.startedAt->toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                    : QString());
    lines << QStringLiteral("# Interval: %1s").arg(facts.interval.count());
    lines << QStringLiteral("# Elapsed: ") + formatElapsedHms(facts.elapsed);
    lines << QStringLiteral("# Total cycles: %1").arg(facts.totalCycles);
    lines << QStringLiteral("# Target lanes: %1").arg(facts.laneCount);
    lines << QStringLiteral("# Final: ") + (facts.final ? QStringLiteral("true") : QStringLiteral("false"));
    lines << QString();
    lines << QStringLiteral(
        "Lane,Cycles,ACK_Failures,Rejects,Reject_N,Reject_S,Reject_E,Reject_W,Phantom_10.9,"
        "Phantom_0.0,Phantom_Other,Phantom_Total,Disconnects,Reconnects,RSSI_Min,RSSI_Max,Verdict");
    // QMap iterates by ascending key, so lane 3 comes before lane 12. The cells must follow the
    // order of the 17 column names above.
    for (auto it = stats.constBegin(); it != stats.constEnd(); ++it) {
        const StressLaneStats& s = it.value();
        QStringList row;
        row << QString::number(it.key()) << QString::number(s.cycles) << QString::number(s.ackFailures)
            << QString::number(s.rejects);
        // Only these four sides have columns; a count under another key, such as NE, is left out
        // of the row.
        for (const char* side : { "N", "S", "E", "W" }) {
            row << QString::number(s.rejectsBySide.value(QString::fromLatin1(side)));
        }
        // An rssiMin of 0 and an rssiMax of -100, as in a record with no signal reading, become
        // empty cells instead of numbers.
        row << QString::number(s.phantom109) << QString::number(s.phantom00)
            << QString::number(s.phantomOther) << QString::number(s.phantomTotal)
            << QString::number(s.disconnects) << QString::number(s.reconnects)
            << (s.rssiMin == 0 ? QString() : QString::number(s.rssiMin))
            << (s.rssiMax == -100 ? QString() : QString::number(s.rssiMax))
            << quoteCsvField(stressVerdict(s));
        lines << row.join(QLatin1Char(','));
    }
    QString text;
    for (const QString& line : std::as_const(lines)) {
        text += line + QLatin1Char('\n');
    }
    return text;
}

} // namespace tarvex::range::stress
