#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/shot.h"
#include "training/stored_names.h"

#include <QString>

#include <optional>

namespace tarvex::lane_display
{

// Why a lane mode was detached from the lane.
enum class SoloModeStopReason { stopped, replaced, takeover, reset, disposed };

class SoloModeHost;

// What a mode is told when its lane session starts.
struct SoloModeStartContext {
    training::EventType event = training::EventType::airRifle10m;
    training::MatchMode mode = training::MatchMode::practice;
    bool startsInSighting = false;
    QString shooterName;
    std::optional<QString> playerId;
    Json metadata = Json::object();
};

// A solo mode running on the lane: the lane asks it about every target shot and
// tells it what it shows. The modes plug in through this one interface.
class LaneModeAdapter
{
public:
    virtual ~LaneModeAdapter() = default;

    virtual QString soloModeKey() const = 0;
    virtual void attach(SoloModeHost* host) = 0;
    // After attach, once the lane runs the mode's session.
    virtual void start(const SoloModeStartContext& context) { Q_UNUSED(context); }
    // True while the mode fires or stages shots itself: target shots are dropped.
    virtual bool drivesTarget() const { return false; }
    // The shot to apply; none keeps the given one.
    virtual std::optional<training::Shot> transformShot(const training::Shot& shot, bool isSighting)
    {
        Q_UNUSED(shot);
        Q_UNUSED(isSighting);
        return std::nullopt;
    }
    virtual bool listensToShots() const { return false; }
    virtual void onShot(const training::Shot& shot, bool isSighting)
    {
        Q_UNUSED(shot);
        Q_UNUSED(isSighting);
    }
    virtual void onShowSightingShotsChanged(bool show) { Q_UNUSED(show); }
    // True when the mode took the stand-alone skip over; the lane then does nothing more.
    virtual bool handleSkipPhase() { return false; }
    virtual void stop(SoloModeStopReason reason) = 0;
    virtual void dispose() = 0;
};

// The lane as an attached mode sees it. One host per attachment; it is
// invalidated once, when the lane detaches its adapter, and stays so.
class SoloModeHost
{
public:
    explicit SoloModeHost(LaneModeAdapter* adapter)
        : m_adapter(adapter)
        , m_key(adapter != nullptr ? adapter->soloModeKey() : QString())
    {
    }

    // Only while valid: the lane drops the adapter when it invalidates the host.
    LaneModeAdapter* adapter() const { return m_valid ? m_adapter : nullptr; }
    QString soloModeKey() const { return m_key; }
    bool valid() const { return m_valid; }
    void invalidate() { m_valid = false; }

private:
    LaneModeAdapter* m_adapter;
    QString m_key;
    bool m_valid = true;
};

} // namespace tarvex::lane_display

template <> struct tarvex::training::StoredNames<tarvex::lane_display::SoloModeStopReason> {
    static constexpr std::string_view prefix { "SoloModeStopReason" };
    static constexpr std::array<std::string_view, 5> names { "stopped", "replaced", "takeover", "reset",
        "disposed" };
    static constexpr tarvex::lane_display::SoloModeStopReason fallback
        = tarvex::lane_display::SoloModeStopReason::stopped;
};
