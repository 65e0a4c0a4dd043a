/*
 * Turns finished analyses into table cards of ready-made text, and supplies the cells, columns and
 * score text of the table that lists every shot. Each card builder returns nothing when its
 * analysis is absent or covers no shots; otherwise it starts from patternCard and adds
 * description, rows and notes. Four builders hand their bins to addBinnedRows, while the heartbeat
 * card makes its own rows from two groups of shots. The scoring kind is passed all the way down,
 * since it decides which score comes first and whether averages show one figure or two.
 */
#include "biometrics/analysis/pattern_table_cards.h"

#include "platform/decimal_text.h"

namespace tarvex::biometrics
{

namespace
{

const QString kGreyedNote = QStringLiteral("Greyed rows come from fewer than 5 shots — too few to read a pattern into.");

QString patternOneDecimal(double value)
{
    return fixedDecimalText(value, 1);
}

QString analysedText(int analysed, int total)
{
    return QString::number(analysed) + QStringLiteral(" of ") + QString::number(total);
}

// The bins in their order, empty ones left out; the greyed-rows note when one is greyed.
void addBinnedRows(PatternTableCard& card, const QList<MeasureBucket>& buckets, const ScoringKind& display,
    bool listAllShots, bool withAlpha, const QString& noneLabel)
{
    // Follows the rows really added, so the note appears at most once and only when a greyed row
    // can be seen.
    bool anyGreyed = false;
    for (const MeasureBucket& bucket : buckets) {
        if (bucket.shotCount == 0) {
            continue;
        }
        PatternTableRow row;
        row.label = bucket.label;
        row.count = bucket.shotCount;
        const bool none = bucket.label == noneLabel;
        // When only low shots are listed, the row for shots without a measurement shows a dash and
        // is never greyed. It has no average that too few shots could distort, and so it cannot
        // bring in the note by itself.
        row.greyed = bucket.fewShots && !(none && !listAllShots);
        if (none && !listAllShots) {
            row.averageText = QStringLiteral("—");
        } else {
            row.averageText = formatAverage(display, bucket.meanScore, bucket.meanDecimalScore);
        }
        if (withAlpha) {
            row.extraValue = bucket.meanAlpha ? patternOneDecimal(*bucket.meanAlpha) + QLatin1Char('%') : QStringLiteral("—");
        }
        if (listAllShots) {
            row.shotsText = formatShotEntries(display, bucket.shotNumbers, bucket.shotScores);
        } else {
            // Splits the low shots into the two parallel lists that formatShotEntries takes. A bin
            // without low shots still gets its row, with no shots listed.
            QList<int> numbers;
            QList<ShotScores> scores;
            for (const LowShot& low : bucket.lowShots) {
                numbers.append(low.shotNumber);
                scores.append(low.scores);
            }
            row.shotsText = formatShotEntries(display, numbers, scores);
        }
        anyGreyed = anyGreyed || row.greyed;
        card.rows.append(row);
    }
    if (anyGreyed) {
        card.notes.append(kGreyedNote);
    }
}

// Fills what the cards have in common. The average header comes from the same scoring kind that
// formatAverage reads, so header and figures agree.
PatternTableCard patternCard(const QString& title, const QString& icon, const QString& labelHeader, const ScoringKind& display)
{
    PatternTableCard card;
    card.title = title;
    card.icon = icon;
    card.labelHeader = labelHeader;
    card.averageHeader = averageHeaderFor(display);
    return card;
}

} // namespace

QString formatShotEntry(const ScoringKind& display, int shotNumber, const ShotScores& scores)
{
    // The score the discipline counts in goes first, the other in brackets. Shot 7 with 10 and
    // 10.4 reads "7 10.4 (10.0)" with decimal scoring and "7 10.0 (10.4)" without.
    const double primary = display.usesDecimalScores ? scores.decimalScore : scores.integerScore;
    const double secondary = display.usesDecimalScores ? scores.integerScore : scores.decimalScore;
    return QString::number(shotNumber) + QLatin1Char(' ') + patternOneDecimal(primary) + QStringLiteral(" (")
        + patternOneDecimal(secondary) + QLatin1Char(')');
}

QString formatShotEntries(const ScoringKind& display, const QList<int>& shotNumbers, const QList<ShotScores>& scores)
{
    QStringList entries;
    // Stops at the shorter list, so a number without scores is left out.
    for (qsizetype i = 0; i < shotNumbers.size() && i < scores.size(); ++i) {
        entries << formatShotEntry(display, shotNumbers[i], scores[i]);
    }
    return entries.join(QStringLiteral("   ·   "));
}

QString formatAverage(const ScoringKind& display, std::optional<double> primary, std::optional<double> decimal)
{
    if (!primary) {
        return QStringLiteral("—");
    }
    // Only pistol shows both averages, as in "9.2 / 9.6"; elsewhere the decimal argument is
    // ignored. A missing decimal average repeats the primary one, so the text keeps the two parts
    // its header announces.
    if (!display.isPistol) {
        return patternOneDecimal(*primary);
    }
    return patternOneDecimal(*primary) + QStringLiteral(" / ") + patternOneDecimal(decimal.value_or(*primary));
}

QString averageHeaderFor(const ScoringKind& display)
{
    return display.isPistol ? QStringLiteral("Avg (int / dec)") : QStringLiteral("Avg");
}

std::optional<PatternTableCard> buildBlinkTimingCard(const std::optional<BlinkTimingAnalysis>& analysis, const ScoringKind& display)
{
    if (!analysis || analysis->analysedCount <= 0) {
        return std::nullopt;
    }
    PatternTableCard card = patternCard(QStringLiteral("Blink Timing"), QStringLiteral("blink"), QStringLiteral("Blink → shot"), display);
    card.description = QStringLiteral("Time from your last blink to the shot breaking. ")
        + analysedText(analysis->analysedCount, analysis->shotCount) + QStringLiteral(" shots analysed.");
    // The limit is named only when there is one; the rows list the low shots either way.
    if (analysis->lowQuartileScore) {
        card.description += QStringLiteral(" Listed shots are your lowest 25% this session (at or below ")
            + patternOneDecimal(*analysis->lowQuartileScore) + QStringLiteral(").");
    }
    if (!analysis->fromBlinkLog) {
        card.notes.append(QStringLiteral(
            "This session predates the blink event log, so intervals come from the 10 Hz flag and are approximate."));
    }
    // Lists only the low shots and has no alpha column. The label must match the bin's label
    // exactly, because addBinnedRows recognises the bin without a measurement by its text.
    addBinnedRows(card, analysis->buckets, display, false, false, QStringLiteral("No blink recorded"));
    return card;
}

std::optional<PatternTableCard> buildRecoveryCard(const std::optional<RecoveryAnalysis>& analysis, const ScoringKind& display)
{
    if (!analysis || analysis->analysedCount <= 0) {
        return std::nullopt;
    }
    PatternTableCard card = patternCard(QStringLiteral("Recovery Between Shots"), QStringLiteral("recovery"), QStringLiteral("Recovery"), display);
    card.extraHeader = QStringLiteral("Alpha");
    // The sentence is left open here, because the skipped breaks may still follow; its full stop
    // is added after them.
    card.description = QStringLiteral("How long you rested before the next shot, and how much alpha you had while resting. ")
        + analysedText(analysis->analysedCount, analysis->shotCount) + QStringLiteral(" shots analysed");
    if (analysis->breaksSkipped > 0) {
        card.description += QStringLiteral(", ") + QString::number(analysis->breaksSkipped)
            + QStringLiteral(" skipped as a break between series rather than a rest");
    }
    card.description += QLatin1Char('.');
    // Lists every shot of a bin and fills the alpha column, which belongs with the extra header
    // set above.
    addBinnedRows(card, analysis->buckets, display, true, true, {});
    return card;
}

std::optional<PatternTableCard> buildFocusConsistencyCard(
    const std::optional<FocusDeviationAnalysis>& analysis, const ScoringKind& display)
{
    if (!analysis || analysis->analysedCount <= 0) {
        return std::nullopt;
    }
    PatternTableCard card = patternCard(QStringLiteral("Focus Consistency"), QStringLiteral("consistency"), QStringLiteral("Variation"), display);
    // A missing median would read as 0%.
    card.description = QStringLiteral("Session median focus: ") + fixedDecimalText(analysis->medianFocus.value_or(0.0), 0)
        + QStringLiteral("%. ") + analysedText(analysis->analysedCount, analysis->shotCount) + QStringLiteral(" shots analysed.");
    addBinnedRows(card, analysis->buckets, display, true, false, {});
    return card;
}

std::optional<PatternTableCard> buildHeartRateElevationCard(
    const std::optional<HeartElevationAnalysis>& analysis, const ScoringKind& display)
{
    if (!analysis || analysis->analysedCount == 0) {
        return std::nullopt;
    }
    PatternTableCard card = patternCard(QStringLiteral("Heart Rate Elevation"), QStringLiteral("heartMonitor"), QStringLiteral("Above session low"), display);
    card.description = QStringLiteral("Your lowest heart rate this session: ") + fixedDecimalText(analysis->baselineBpm.value_or(0.0), 0)
        + QStringLiteral(" bpm. ") + analysedText(analysis->analysedCount, analysis->shotCount)
        + QStringLiteral(" shots analysed. Each row is how far above that the shot sat.");
    addBinnedRows(card, analysis->buckets, display, true, false, {});
    return card;
}

std::optional<PatternTableCard> buildReleaseVsHeartbeatCard(
    const std::optional<HeartbeatTimingAnalysis>& analysis, const ScoringKind& display)
{
    // Needs at least one shot placed in or between beats; shots without ECG data alone make no
    // card.
    if (!analysis || (analysis->duringBeatShots.isEmpty() && analysis->betweenBeatsShots.isEmpty())) {
        return std::nullopt;
    }
    PatternTableCard card = patternCard(QStringLiteral("Shot Release vs Heartbeat"), QStringLiteral("heart"), QString(), display);
    const qsizetype between = analysis->betweenBeatsShots.size();
    const qsizetype during = analysis->duringBeatShots.size();
    card.description = QStringLiteral("Measured from your last detected heartbeat. ")
        + analysedText(static_cast<int>(between + during), analysis->shotCount) + QStringLiteral(" shots analysed.");
    const auto groupRow = [&display](const QString& label, qsizetype count, std::optional<double> mean, std::optional<double> decimal) {
        PatternTableRow row;
        row.label = label;
        row.count = static_cast<int>(count);
        row.averageText = formatAverage(display, mean, decimal);
        // One to four shots grey the row. An empty group is not greyed, though its row is still
        // shown, unlike an empty bin in addBinnedRows.
        row.greyed = count >= 1 && count <= 4;
        return row;
    };
    card.rows.append(groupRow(QStringLiteral("Between beats"), between, analysis->meanScoreBetween, analysis->meanDecimalBetween));
    card.rows.append(groupRow(QStringLiteral("During beat"), during, analysis->meanScoreDuring, analysis->meanDecimalDuring));
    if (!analysis->unclassifiedShots.isEmpty()) {
        // Added only when such shots exist. It is greyed whatever its count, as it carries no
        // average.
        PatternTableRow none;
        none.label = QStringLiteral("No ECG data");
        none.count = static_cast<int>(analysis->unclassifiedShots.size());
        none.averageText = QStringLiteral("—");
        none.greyed = true;
        card.rows.append(none);
    }
    // Only the smaller group is listed shot by shot, which keeps the note short; on a tie it is
    // the shots during a beat. With 12 between and 3 during, the note starts "During beat (3): ".
    // If the smaller group is empty, no note is added.
    const bool betweenSmaller = between < during;
    const QList<int>& numbers = betweenSmaller ? analysis->betweenBeatsShots : analysis->duringBeatShots;
    const QList<ShotScores>& scores = betweenSmaller ? analysis->scoresBetween : analysis->scoresDuring;
    if (!numbers.isEmpty()) {
        QStringList entries;
        for (qsizetype i = 0; i < numbers.size() && i < scores.size(); ++i) {
            entries << formatShotEntry(display, numbers[i], scores[i]);
        }
        card.notes.append((betweenSmaller ? QStringLiteral("Between beats") : QStringLiteral("During beat")) + QStringLiteral(" (")
            + QString::number(numbers.size()) + QStringLiteral("): ") + entries.join(QStringLiteral(", ")));
    }
    return card;
}

// Links a column position to its field. The positions 1 to 6 are shared with visibleMeasureColumns
// and the headers in measureColumnHeader, so a new column has to be added in all three. Anything
// outside 1 to 5 gives the last field. The result refers into the row and is valid only as long as
// the row is.
const MeasureCell& measureCellAt(const ShotMeasureRow& row, int position)
{
    switch (position) {
    case 1:
        return row.blink;
    case 2:
        return row.rest;
    case 3:
        return row.restAlpha;
    case 4:
        return row.focusDeviation;
    case 5:
        return row.heartElevation;
    default:
        return row.msSinceBeat;
    }
}

QList<int> visibleMeasureColumns(const ShotMeasureTable& rows)
{
    QList<int> columns;
    for (int position = 1; position <= 6; ++position) {
        for (const ShotMeasureRow& row : rows) {
            // One row in any state other than notRun is enough to show the column, and the search
            // for that column ends there. An empty table shows no columns.
            if (measureCellAt(row, position).state != MeasureCell::State::notRun) {
                columns.append(position);
                break;
            }
        }
    }
    return columns;
}

QString measureColumnHeader(int position)
{
    static const char* const headers[] = { "Blink (s)", "Rest (s)", "Alpha (%)", "Focus dev", "HR (+bpm)", "Beat (ms)" };
    // Positions count from 1 and the array from 0, so position 3 reads index 2, "Alpha (%)".
    // Positions outside the range give an empty header.
    return position >= 1 && position <= 6 ? QString::fromUtf8(headers[position - 1]) : QString();
}

QString everyShotScoreText(const ScoringKind& display, const ShotMeasureRow& row)
{
    const QString entry = formatShotEntry(display, row.shotNumber, row.scores);
    const QString prefix = QString::number(row.shotNumber) + QLatin1Char(' ');
    // Drops the leading shot number, so "7 10.4 (10.0)" becomes "10.4 (10.0)". Cutting the shared
    // text keeps the score format in one place, but the prefix must match how formatShotEntry
    // begins; if it does not, the whole entry is returned.
    return entry.startsWith(prefix) ? entry.mid(prefix.size()) : entry;
}

} // namespace tarvex::biometrics
