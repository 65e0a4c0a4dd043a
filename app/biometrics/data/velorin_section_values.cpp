/*
 * Turns analysis figures into labelled tiles, sentences and colours for display, without reading
 * data or keeping state of its own. Bands and wording are chosen from the raw numbers and rounding
 * is applied just to the printed text, so a figure can look as if it had reached a limit that it
 * missed. Figures that are absent or not ready are replaced by a placeholder, which keeps the tile
 * in its usual place.
 */
#include "biometrics/data/velorin_section_values.h"

#include "platform/decimal_text.h"

#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kSectionGreen(0x4C, 0xAF, 0x50);
const QColor kSectionAmber(0xFF, 0xC1, 0x07);
// Besides marking the low focus band, this red is the fixed colour of the Total Blinks and Avg
// Heart Rate tiles, where it says nothing about the value.
const QColor kSectionRed(0xF4, 0x43, 0x36);
const QColor kSectionLightRed(0xEF, 0x9A, 0x9A);
const QColor kSectionTeal(0x26, 0xA6, 0x9A);
const QColor kSectionGrey(0x9E, 0x9E, 0x9E);

QString textOrDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" - ") : text;
}

// An average of 0 or less is shown as a dash, the same as a missing one; 9.24 is shown as 9.2.
QString averageOrDash(std::optional<double> average)
{
    return average && *average > 0 ? fixedDecimalText(*average, 1) : QStringLiteral(" - ");
}

} // namespace

// Takes a percentage, not a fraction. The lower limits belong to the better band, so exactly 70 is
// green and exactly 50 is amber.
QColor focusBandColour(double focus)
{
    if (focus >= 70) {
        return kSectionGreen;
    }
    return focus >= 50 ? kSectionAmber : kSectionRed;
}

// The tilde marks a count derived from flags instead of read from a blink log.
QString formatBlinkCount(int count, bool exact)
{
    return exact ? QString::number(count) : QStringLiteral("~") + QString::number(count);
}

QList<StatTileValue> sessionSummaryTiles(const VelorinAnalysisState& state)
{
    // Without a session summary the defaults are used, so the nine fixed tiles are still present
    // and the focus figures read as zero in the red band.
    const SessionFocusSummary summary = state.sessionFocus.value_or(SessionFocusSummary {});
    QList<StatTileValue> tiles {
        { QStringLiteral("Session Focus"), fixedDecimalText(summary.sessionFocus, 1) + QLatin1Char('%'),
            focusBandColour(summary.sessionFocus) },
        { QStringLiteral("Focus at Shot"), fixedDecimalText(summary.meanFocusAtShots, 1) + QLatin1Char('%'),
            focusBandColour(summary.meanFocusAtShots) },
        { QStringLiteral("Focus Stability"), fixedDecimalText(summary.focusStability, 0) + QLatin1Char('%'),
            focusBandColour(summary.focusStability) },
        { QStringLiteral("High Focus Time"), QString::number(summary.highFocusSeconds) + QLatin1Char('s'), kSectionGreen },
        { QStringLiteral("Total Blinks"), formatBlinkCount(state.blinkCount, state.hasBlinkEvents), kSectionRed },
        { QStringLiteral("Best Focus Shot"), textOrDash(summary.bestFocusShot), kSectionGreen },
        { QStringLiteral("Worst Focus Shot"), textOrDash(summary.worstFocusShot), kSectionLightRed },
        { QStringLiteral("High Focus Avg"), averageOrDash(summary.highFocusAvgScore), kSectionGreen },
        { QStringLiteral("Low Focus Avg"), averageOrDash(summary.lowFocusAvgScore), kSectionLightRed },
    };
    // Only a recording with unreadable time says so; the figures above leave that time out.
    if (state.coverage.unreadable > 0) {
        const double share = state.coverage.unreadableShare();
        // The unreadable fraction of the span is converted from milliseconds to whole seconds: a
        // share of 0.25 over 120000 ms gives 30, shown as 30s (25%).
        const qint64 seconds = std::llround(share * double(state.coverage.spanMs) / 1000.0);
        // Appended last, so the positions of the fixed tiles do not shift.
        tiles.append({ QStringLiteral("Unreadable Signal"),
            QString::number(seconds) + QStringLiteral("s (") + fixedDecimalText(share * 100.0, 0) + QStringLiteral("%)"),
            kSectionLightRed });
    }
    return tiles;
}

QList<StatTileValue> triggerTiles(const TriggerSummary& summary)
{
    // This shade differs from kSectionAmber, so replacing it with the shared constant would change
    // the tile's colour.
    const QColor amber(0xFF, 0xB3, 0x00);
    return {
        { QStringLiteral("Shots (EMG)"), QString::number(summary.count), amber },
        summary.consistencyKnown
            ? StatTileValue { QStringLiteral("Consistency"), fixedDecimalText(summary.consistency * 100, 0) + QLatin1Char('%'),
                  kSectionTeal }
            : StatTileValue { QStringLiteral("Consistency"), QStringLiteral("collecting"), kSectionGrey },
        { QStringLiteral("Avg Smoothness"), fixedDecimalText(summary.meanSmoothness * 100, 0) + QLatin1Char('%'),
            QColor(0x26, 0xC6, 0xDA) },
        { QStringLiteral("Avg Time-to-Peak"),
            summary.meanTimeToPeakMs ? fixedDecimalText(*summary.meanTimeToPeakMs, 0) + QStringLiteral(" ms") : QStringLiteral(" - "),
            kSectionGrey },
    };
}

QList<StatTileValue> heartRateTiles(const HeartRateSummary& summary)
{
    // Both variability tiles depend on the one hrvReady flag. Until it is set, the millisecond
    // figure is ignored and the tile turns grey with a placeholder; the other tiles do not consult
    // the flag.
    const auto variability = [&summary](const QString& label, double ms) {
        return summary.hrvReady ? StatTileValue { label, fixedDecimalText(ms, 0) + QStringLiteral(" ms"), kSectionTeal }
                                : StatTileValue { label, QStringLiteral("collecting"), kSectionGrey };
    };
    return {
        { QStringLiteral("Avg Heart Rate"), fixedDecimalText(summary.meanBpm, 0) + QStringLiteral(" bpm"), kSectionRed },
        { QStringLiteral("HR Range"), fixedDecimalText(summary.minBpm, 0) + QStringLiteral("–") + fixedDecimalText(summary.maxBpm, 0),
            QColor(0xFF, 0x98, 0x00) },
        variability(QStringLiteral("HRV (RMSSD)"), summary.rmssdMs),
        variability(QStringLiteral("HRV (SDNN)"), summary.sdnnMs),
        { QStringLiteral("Beats"), QString::number(summary.beatCount), kSectionGrey },
    };
}

std::optional<QString> correlationSentence(qsizetype pointCount, double r)
{
    if (pointCount < 15) {
        return std::nullopt;
    }
    // The printed coefficient is rounded to two decimals but the branches compare r itself, so
    // 0.196 reads 0.20 and is still described as little correlation.
    const QString value = QStringLiteral("(r = ") + fixedDecimalText(r, 2) + QLatin1Char(')');
    if (r >= 0.4) {
        return QStringLiteral("Higher focus correlates with better scores ") + value;
    }
    if (r >= 0.2) {
        return QStringLiteral("Moderate link between focus and scores ") + value;
    }
    // A clear negative link is named, not denied.
    if (r <= -0.2) {
        // The label stands in mid-sentence, hence the lower case: -0.6 yields "a moderate negative
        // correlation". Values strictly between -0.2 and 0.2 fall through to the last sentence.
        return QStringLiteral("Focus and scores show a ") + correlationLabel(r).toLower() + QStringLiteral(" correlation ") + value;
    }
    return QStringLiteral("Focus and scores show little correlation ") + value;
}

QColor insightKindColour(BiometricInsightKind kind)
{
    switch (kind) {
    case BiometricInsightKind::positive:
        return kSectionGreen;
    case BiometricInsightKind::suggestion:
        return kSectionAmber;
    case BiometricInsightKind::warning:
        return kSectionRed;
    // Neutral leaves the switch for the grey below, as would a value outside the listed kinds.
    // With no default case, compilers that check enum switches can point out a newly added kind.
    case BiometricInsightKind::neutral:
        break;
    }
    return kSectionGrey;
}

} // namespace tarvex::biometrics
