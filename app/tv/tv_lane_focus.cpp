/*
 * Picks the shots a lane's target shows and derives the two values the single-lane view keeps
 * between messages, the zoom and the focus trend. show() swaps in the new data, recomputes the
 * zoom from it, then compares it with the previous data to decide whether the trend goes on or
 * starts afresh. The free functions hold no state and settle which list counts: the sighters, the
 * last series or the whole match.
 */
#include "tv/tv_lane_focus.h"

#include <algorithm>
#include <cmath>

namespace tarvex::tv
{

std::optional<training::EventType> eventTypeByName(const QString& name)
{
    return training::tryFromValueName<training::EventType>(name);
}

bool hasAnyShots(const display_protocol::TvLaneFocusData& lane)
{
    return !lane.matchShots.isEmpty() || !lane.sightingShots.isEmpty();
}

bool isSightingPhase(const display_protocol::TvLaneFocusData& lane)
{
    return lane.sightingDurationSecs >= 1
        && lane.phase.value_or(QString()).toUpper() == QLatin1String("SIGHTING");
}

bool isCompleteStatus(const display_protocol::TvLaneFocusData& lane)
{
    return lane.status.value_or(QString()).toLower() == QLatin1String("complete");
}

QList<display_protocol::TvShot> tvSeriesShots(const display_protocol::TvLaneFocusData& lane)
{
    if (isSightingPhase(lane)) {
        return lane.sightingShots;
    }
    if (lane.matchShots.isEmpty() || lane.series.isEmpty()) {
        return lane.matchShots;
    }
    // The match shots come as one flat list, so the last series is cut from its end by count: with
    // 23 match shots and 3 in the last series, mid(20) gives the final 3. If the series claims
    // more shots than the list holds, the whole list is returned, which keeps the start index from
    // going negative.
    const qsizetype k = lane.series.last().shots.size();
    return lane.matchShots.size() >= k ? lane.matchShots.mid(lane.matchShots.size() - k) : lane.matchShots;
}

QList<display_protocol::TvShot> shotsOnTarget(const display_protocol::TvLaneFocusData& lane)
{
    return isCompleteStatus(lane) ? lane.matchShots : tvSeriesShots(lane);
}

TvLaneFocusState::TvLaneFocusState(std::shared_ptr<const display_protocol::TvLaneFocusData> data)
    : m_data(std::move(data))
{
    computeLaneAutoZoom();
    recordFocusHistory(nullptr);
}

void TvLaneFocusState::show(std::shared_ptr<const display_protocol::TvLaneFocusData> data)
{
    // Compares pointers, not contents: equal data in a new object still counts as a new message
    // and adds a focus reading.
    if (data == m_data) {
        return;
    }
    // Keeps the old data alive until recordFocusHistory has compared its lane.
    const std::shared_ptr<const display_protocol::TvLaneFocusData> previous
        = std::exchange(m_data, std::move(data));
    computeLaneAutoZoom();
    recordFocusHistory(previous.get());
}

void TvLaneFocusState::computeLaneAutoZoom()
{
    // Reset first, so that each early return below leaves the target unzoomed instead of keeping
    // the last message's zoom.
    m_laneZoom = kMinZoom;
    if (!m_data || !hasAnyShots(*m_data)) {
        return;
    }
    const std::optional<training::EventType> event = eventTypeByName(m_data->eventType.value_or(QString()));
    const QList<display_protocol::TvShot> shots = shotsOnTarget(*m_data);
    // hasAnyShots looks at both lists, so the chosen one can still be empty, as when a sighting
    // lane holds match shots only.
    if (!event || shots.isEmpty()) {
        return;
    }
    double r = 0.0;
    for (const display_protocol::TvShot& shot : shots) {
        r = std::max(r, std::hypot(shot.x, shot.y));
    }
    // r is the distance of the farthest shot from the centre. Below 0.5 the zoom is fixed, which
    // also avoids a division by zero. With an outer radius of 50, r = 10 gives 50 / 25 = 2.0, r =
    // 4 gives 5.0 cut to 3.5, and r = 40 gives 0.5 raised to 1.0.
    m_laneZoom
        = r < 0.5 ? 3.0 : std::clamp(training::outerScoringRadius(*event) / (r * 2.5), kMinZoom, kMaxZoom);
}

void TvLaneFocusState::recordFocusHistory(const display_protocol::TvLaneFocusData* previous)
{
    if (!m_data) {
        return;
    }
    // Readings of different lanes must not mix in one trend, so a lane change clears the list
    // before the new reading goes in.
    if (previous != nullptr && previous->lane != m_data->lane) {
        m_focusHistory.clear();
    }
    // A message without a bio adds no reading; the trend then simply keeps its length.
    if (m_data->bio) {
        m_focusHistory.append(m_data->bio->focus);
    }
    while (m_focusHistory.size() > kFocusHistoryLimit) {
        m_focusHistory.removeFirst();
    }
}

} // namespace tarvex::tv
