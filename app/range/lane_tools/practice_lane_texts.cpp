/*
 * Turns a lane's state into the ranking, counts and texts of the practice documents, without
 * changing the lane. Two rules run through it: useDecimal picks which score is shown, and
 * seriesSize() cuts matchShots into series, the last of which may be short. practiceSeriesCount
 * gives the number of valid indexes for practiceSeriesSum.
 */
#include "range/lane_tools/practice_lane_texts.h"

#include "shell/shared_formatters.h"

#include <QLocale>

#include <algorithm>

namespace tarvex::range
{

QList<range::LaneState> rankedPracticeLanes(QList<range::LaneState> lanes)
{
    std::stable_sort(lanes.begin(), lanes.end(),
        [](const range::LaneState& a, const range::LaneState& b) { return a.totalScore > b.totalScore; });
    return lanes;
}

QString practiceShooterName(const range::LaneState& lane)
{
    return lane.shooter ? lane.shooter->name : QStringLiteral("Unknown");
}

QString practiceShotText(const range::LaneState& lane, const training::Shot& shot)
{
    return lane.useDecimal ? QString::number(shot.decimalScore, 'f', 1) : QString::number(shot.score);
}

QString practiceTotalText(const range::LaneState& lane)
{
    return shell::formatScoreLabel(static_cast<int>(lane.totalScoreInt), lane.useDecimal, lane.totalScore);
}

int practiceInnerTenCount(const range::LaneState& lane)
{
    return static_cast<int>(std::count_if(lane.matchShots.begin(), lane.matchShots.end(),
        [](const training::Shot& shot) { return shot.isInnerTen; }));
}

int practiceSeriesCount(const range::LaneState& lane)
{
    const auto size = static_cast<std::size_t>(lane.seriesSize());
    // Rounds up, so a started series counts: with 10 shots to a series, 23 shots give (23 + 9) /
    // 10 = 3 and no shots give 0. The size must be above zero.
    return static_cast<int>((lane.matchShots.size() + size - 1) / size);
}

QString practiceSeriesSum(const range::LaneState& lane, int series)
{
    const auto size = static_cast<std::size_t>(lane.seriesSize());
    const std::size_t first = static_cast<std::size_t>(series) * size;
    // Cuts off a short last series: index 2 of 23 shots in tens covers shots 20 to 22. An index
    // past the end sums nothing; a negative one is not allowed.
    const std::size_t last = std::min(first + size, lane.matchShots.size());
    int integer = 0;
    double decimal = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        integer += lane.matchShots[i].score;
        decimal += lane.matchShots[i].decimalScore;
    }
    return lane.useDecimal ? QString::number(decimal, 'f', 1) : QString::number(integer);
}

QString practiceMomentText(const QDateTime& moment)
{
    // A fixed locale keeps the month names the same whatever language the system uses.
    return QLocale(QLocale::English).toString(moment, QStringLiteral("dd MMM yyyy \u00B7 HH:mm"));
}

QString practiceFileStem(const QString& title)
{
    QString stem = title;
    for (QChar& c : stem) {
        // Compares with the ASCII ranges, because QChar::isLetter() would also accept accented
        // letters. "Café 1/2" becomes "Caf__1_2".
        const char16_t u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
            || u == '_' || u == '-';
        if (!kept) {
            c = QLatin1Char('_');
        }
    }
    return stem;
}

} // namespace tarvex::range
