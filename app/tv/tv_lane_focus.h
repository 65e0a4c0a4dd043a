#pragma once

#include "training/event_type.h"
#include "display_protocol/tv_view_data.h"

#include <memory>
#include <optional>

namespace tarvex::tv
{

// The event whose stored name is exactly the text (letter case included).
std::optional<training::EventType> eventTypeByName(const QString& name);
bool hasAnyShots(const display_protocol::TvLaneFocusData& lane);
// A sighting duration of at least 1 s and the phase "SIGHTING" in any letter case.
bool isSightingPhase(const display_protocol::TvLaneFocusData& lane);
bool isCompleteStatus(const display_protocol::TvLaneFocusData& lane);
// The sighters while sighting, else the last series' worth of match shots.
QList<display_protocol::TvShot> tvSeriesShots(const display_protocol::TvLaneFocusData& lane);
// Every match shot once the lane is complete, else the running series.
QList<display_protocol::TvShot> shotsOnTarget(const display_protocol::TvLaneFocusData& lane);

// What the single-lane view keeps across its lane's messages: the automatic zoom of its target and
// the trend of the shooter's focus, one reading per message.
class TvLaneFocusState
{
public:
    static constexpr int kFocusHistoryLimit = 120;
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 3.5;

    // The view starts with the lane's latest data, or none.
    explicit TvLaneFocusState(std::shared_ptr<const display_protocol::TvLaneFocusData> data = nullptr);

    // A new message of the lane; the same one handed again changes nothing.
    void show(std::shared_ptr<const display_protocol::TvLaneFocusData> data);

    double laneZoom() const { return m_laneZoom; }
    const QList<int>& focusHistory() const { return m_focusHistory; }
    const display_protocol::TvLaneFocusData* data() const { return m_data.get(); }

    void computeLaneAutoZoom();
    void recordFocusHistory(const display_protocol::TvLaneFocusData* previous);

private:
    std::shared_ptr<const display_protocol::TvLaneFocusData> m_data;
    double m_laneZoom = kMinZoom;
    QList<int> m_focusHistory;
};

} // namespace tarvex::tv
