/*
 * Turns a snapshot of a final's stage into the line of text for the banner. The ISSF final and the
 * 3-positions final each have their own function, which picks the wording by phase first and then
 * by break, load and shot count. Series indexes are zero-based in the snapshot and shown from 1.
 */
#include "solo/views/finals_banner_texts.h"

namespace tarvex::solo
{

namespace
{

const QString kSeparator = QStringLiteral("  -  ");

} // namespace

QString issfFinalsBannerText(const IssfFinalsStage& stage)
{
    switch (stage.phase) {
    case FinalsPhase::sighting:
        return QStringLiteral("Sighting");
    case FinalsPhase::firstStage:
        return QStringLiteral("Series %1").arg(stage.seriesIndex + 1);
    case FinalsPhase::secondStage:
        return finalsStageLabel(stage);
    case FinalsPhase::completed:
        return QStringLiteral("Completed");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new phase is not handled.
    return {};
}

QString finalsStageLabel(const IssfFinalsStage& stage)
{
    const int series = stage.seriesIndex + 1;
    // In a break the index already names the series to come: index 3 reads "Break before Series
    // 4".
    if (stage.inBreak) {
        return QStringLiteral("Break before Series %1").arg(series);
    }
    return QStringLiteral("Elimination - Series %1 Shot %2")
        .arg(series)
        .arg(stage.shotsInSeries == 0 ? 1 : 2);
}

QString finals3PStageLabel(const Finals3PStage& stage)
{
    switch (stage.phase) {
    case Finals3PPhase::kneelingSighting:
        return QStringLiteral("Kneeling Sighting") + kSeparator + QStringLiteral("5 min");
    case Finals3PPhase::kneelingProneMatch:
        switch (stage.step) {
        case KneelingProneStep::kneelingMatch:
            // The match steps show the stored count as it is, without adding one, so four shots
            // read "4/10".
            return QStringLiteral("Kneeling Match") + kSeparator
                + QStringLiteral("%1/10").arg(stage.kneelingMatchShots);
        case KneelingProneStep::proneMatch:
            return QStringLiteral("Prone Match") + kSeparator
                + QStringLiteral("%1/10").arg(stage.proneMatchShots);
        case KneelingProneStep::proneSighting:
            return QStringLiteral("Prone") + kSeparator + QStringLiteral("Sighting");
        case KneelingProneStep::standingSighting:
            return QStringLiteral("Standing") + kSeparator + QStringLiteral("Sighting");
        }
        return {};
    case Finals3PPhase::standingSeries: {
        const int series = stage.standingSeriesIndex + 1;
        // A break wins over an active load, and both hide the shot count.
        if (stage.inBreak) {
            return QStringLiteral("Break before Series %1").arg(series);
        }
        if (stage.loadActive) {
            return QStringLiteral("Series %1").arg(series) + kSeparator + QStringLiteral("LOAD");
        }
        return QStringLiteral("Standing Series %1").arg(series) + kSeparator
            + QStringLiteral("%1/5").arg(stage.standingSeriesShots);
    }
    case Finals3PPhase::standingElimination:
        if (stage.inBreak) {
            return QStringLiteral("Elimination break");
        }
        if (stage.loadActive) {
            return QStringLiteral("Elimination") + kSeparator + QStringLiteral("LOAD");
        }
        // Here too the count is shown as stored: three shots read "Shot 3/5".
        return QStringLiteral("Elimination") + kSeparator
            + QStringLiteral("Shot %1/5").arg(stage.eliminationShots);
    case Finals3PPhase::completed:
        return QStringLiteral("Finals Completed");
    }
    return {};
}

} // namespace tarvex::solo
