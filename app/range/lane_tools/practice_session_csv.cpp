/*
 * Builds the text of a practice ranking as CSV: two comment lines, a blank line, the column header
 * and a row per lane. practiceSessionCsv first finds the highest series count among the lanes, so
 * that header and rows get the same number of columns, and sends the lines with content through
 * csvLine for quoting.
 */
#include "range/lane_tools/practice_session_csv.h"

#include "platform/csv_field.h"
#include "players/player_labels.h"
#include "range/lane_tools/practice_lane_texts.h"

#include <algorithm>

namespace tarvex::range
{

QString csvLine(const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields) {
        quoted.append(quoteCsvField(field));
    }
    return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
}

QString practiceSessionCsv(
    const QList<range::LaneState>& lanes, const QDateTime& moment, const QString& title)
{
    // The guard is applied to the raw text before csvLine adds quotes, since it has to judge the
    // cell's own first characters.
    QString csv = csvLine({ QStringLiteral("# Practice Session"), guardCsvCell(title) });
    csv += csvLine({ QStringLiteral("# Date"), moment.toString(QStringLiteral("yyyy-MM-dd HH:mm")) });
    csv += QLatin1Char('\n');
    // With lanes of 6 and 4 series the header runs from S1 to S6 and the second lane ends in two
    // empty fields. Without lanes there are no series columns.
    int seriesColumns = 0;
    for (const range::LaneState& lane : lanes) {
        seriesColumns = std::max(seriesColumns, practiceSeriesCount(lane));
    }
    QStringList header { QStringLiteral("Rank"), QStringLiteral("Lane"), QStringLiteral("Player"),
        QStringLiteral("Event"), QStringLiteral("Session Type"), QStringLiteral("Shots"),
        QStringLiteral("Total"), QStringLiteral("X-Count") };
    for (int s = 1; s <= seriesColumns; ++s) {
        header.append(QStringLiteral("S%1").arg(s));
    }
    csv += csvLine(header);
    // Rank is the position in the list, so equal totals still get different ranks.
    int rank = 0;
    for (const range::LaneState& lane : lanes) {
        // These eight fields must keep the order of the header's first eight names.
        QStringList fields { QString::number(++rank), QStringLiteral("L%1").arg(lane.lane),
            guardCsvCell(practiceShooterName(lane)),
            lane.eventType ? players::eventShortCode(*lane.eventType) : QString(),
            lane.sessionType ? range::sessionTypeLabel(*lane.sessionType) : QString(),
            QString::number(lane.matchShots.size()), practiceTotalText(lane),
            QString::number(practiceInnerTenCount(lane)) };
        const int series = practiceSeriesCount(lane);
        // Series are counted from 0 here but from 1 in the header, so s = 0 fills column S1.
        for (int s = 0; s < seriesColumns; ++s) {
            fields.append(s < series ? practiceSeriesSum(lane, s) : QString());
        }
        csv += csvLine(fields);
    }
    return csv;
}

} // namespace tarvex::range
