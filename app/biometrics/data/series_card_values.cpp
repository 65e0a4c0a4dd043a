/*
 * Turns loaded focus samples, beat intervals and film frames into what one series card shows. The
 * heart-rate text is an input of the heading, which appends it unchanged after the mean focus.
 * Missing data gives an empty result or a fixed text, not an error.
 */
#include "biometrics/data/series_card_values.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

QString seriesAverageHeartRateText(
    const QList<SeriesWindow>& windows, const QList<RrInterval>& beatIntervals, const QString& seriesId)
{
    const auto window = std::find_if(
        windows.cbegin(), windows.cend(), [&seriesId](const SeriesWindow& one) { return one.seriesId == seriesId; });
    if (window == windows.cend()) {
        return {};
    }
    double sum = 0.0;
    int count = 0;
    for (const RrInterval& beat : beatIntervals) {
        // Both ends of the window count, and the check on rrMs also guards the division below.
        if (beat.timeMs >= window->startMs && beat.timeMs <= window->endMs && beat.rrMs > 0.0) {
            // Rates are averaged, not intervals: 1000 ms and 500 ms give 60 and 120, so 90, where
            // the mean interval of 750 ms would give 80.
            sum += 60000.0 / beat.rrMs;
            ++count;
        }
    }
    if (count == 0) {
        return {};
    }
    return QStringLiteral(" · Avg HR: ") + QString::number(std::lround(sum / count));
}

SeriesCardHeading seriesCardHeading(const QList<FocusSample>& points, const QString& heartRateText)
{
    // Without focus points the heart-rate text is dropped as well.
    if (points.isEmpty()) {
        return { std::nullopt, QStringLiteral("No focus data") };
    }
    double sum = 0.0;
    for (const FocusSample& point : points) {
        sum += point.focus;
    }
    const double mean = sum / double(points.size());
    return { mean, QStringLiteral("Avg Focus: ") + QString::number(std::lround(mean)) + QStringLiteral("%") + heartRateText };
}

QList<FrameSpec> seriesReviewFrames(
    const QList<FrameSpec>& filmFrames, const QList<training::Series>& series, qsizetype seriesIndex)
{
    if (seriesIndex < 0 || seriesIndex >= series.size()) {
        return {};
    }
    qsizetype offset = 0;
    for (qsizetype i = 0; i < seriesIndex; ++i) {
        // Each earlier series moves the start by its film shots: after two series with 10 each,
        // the third begins at frame 20.
        offset += filmShots({ series.at(i) }).size();
    }
    QList<FrameSpec> frames;
    const qsizetype own = filmShots({ series.at(seriesIndex) }).size();
    for (qsizetype i = 0; i < own && offset + i < filmFrames.size(); ++i) {
        frames.append(filmFrames.at(offset + i));
    }
    return frames;
}

QString perShotReviewUnavailableText(const std::optional<players::Player>& player)
{
    if (!player || !player->eventType) {
        return QStringLiteral("Per-shot review needs a player event.");
    }
    return QStringLiteral("Per-shot review is not available for this event.");
}

} // namespace tarvex::biometrics
