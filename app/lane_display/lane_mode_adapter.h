#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"
#include "training/shot.h"
#include "training/stored_names.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tarvex::lane_display
{

// Why a lane mode was detached from the lane.
enum class SoloModeStopReason { stopped, replaced, takeover, reset, disposed };

class DisplayStateService;
struct DisplayState;
class SoloModeHost;

// A mode's published result: empty, or one result that the screen presents once and then clears.
// Listeners hear of every change.
class ModeResultNotifier
{
public:
    const std::optional<Json>& value() const { return m_value; }
    void set(std::optional<Json> value)
    {
        m_value = std::move(value);
        // A copy: a listener may stop listening while it is told.
        const auto listeners = m_listeners;
        for (const auto& [id, listener] : listeners) {
            if (m_listeners.contains(id)) {
                listener();
            }
        }
    }
    void clear() { set(std::nullopt); }
    int listen(std::function<void()> listener)
    {
        m_listeners.emplace(++m_nextId, std::move(listener));
        return m_nextId;
    }
    void unlisten(int id) { m_listeners.erase(id); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

private:
    std::optional<Json> m_value;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextId = 0;
};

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
    LaneModeAdapter() = default;
    // A copy is another mode: it has a life of its own.
    LaneModeAdapter(const LaneModeAdapter&) { }
    LaneModeAdapter& operator=(const LaneModeAdapter&) { return *this; }
    virtual ~LaneModeAdapter() = default;

    // Expires when the adapter is destroyed. The lane destroys a mode as soon as it ends it, so
    // whoever keeps a mode's address past the current call checks this before each use.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    virtual QString soloModeKey() const = 0;
    virtual void attach(SoloModeHost* host) = 0;
    // After attach, once the lane runs the mode's session.
    virtual void start(const SoloModeStartContext& context) { Q_UNUSED(context); }
    // True while the mode fires or stages shots itself: target shots are dropped.
    virtual bool drivesTarget() const { return false; }
    // Why the mode does not take a target shot now (a final between its firing windows), or
    // empty when it does. A refused shot is never applied: the lane logs it as ignored and shows
    // the reason, so the lane holds exactly the shots the mode counted.
    virtual QString ignoresShot(bool isSighting) const
    {
        Q_UNUSED(isSighting);
        return {};
    }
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
    // True when the mode runs its own phases: the lane's skip goes to skipModePhase instead.
    virtual bool takesPhaseSkip() const { return false; }
    virtual void skipModePhase() { }
    virtual void stop(SoloModeStopReason reason) = 0;
    virtual void dispose() = 0;

    // What the shooting screen uses of a mode: its result notifiers (two for the finals trainer),
    // whether it was disposed, and the action that goes on after its first result.
    virtual QList<ModeResultNotifier*> resultNotifiers() { return {}; }
    virtual bool isDisposed() const { return false; }
    virtual std::function<void()> continuation() { return {}; }

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<const char>('\0');
};

// The lane as an attached mode sees it. One host per attachment; it is
// invalidated once, when the lane detaches its adapter, and stays so. Every
// action passes the lane's guard first, so a late timer of a detached mode
// never reaches the next session; the reads answer on a stale host too.
class SoloModeHost
{
public:
    SoloModeHost(DisplayStateService& service, LaneModeAdapter* adapter);

    // Only while valid: the lane drops the adapter when it invalidates the host.
    LaneModeAdapter* adapter() const { return m_valid ? m_adapter : nullptr; }
    QString soloModeKey() const { return m_key; }
    bool valid() const { return m_valid; }
    void invalidate() { m_valid = false; }

    // ---- guarded ----
    void announce(const QString& text);
    // A match shot as if the target sent it, neither spoken nor handed back to the mode.
    void injectShot(const training::Shot& shot);
    // seconds -1: no countdown.
    void publishClockBadge(const QString& text, int seconds);
    // Ends the lane session; the mode stays attached to show its outcome.
    void finishSession();
    // The lane has one phase change for modes: into the match.
    void changePhase(training::MatchPhase phase, qint64 durationMs);
    void pauseTimer();
    void resumeTimer();
    void setPhaseElapsed(qint64 elapsedMs);
    void notifyChanged();
    void setShowSightingShots(bool show);

    // ---- unguarded reads ----
    std::optional<QString> currentSessionIdOf() const;
    // Every write queued on the session recorder has run.
    QCoro::Task<> awaitSessionRecorded() const;
    const DisplayState& displayStateOf() const;
    // Whole seconds; a lane without a session config reports a 60-shot match.
    int matchDurationOf() const;

private:
    bool guard(const char* operation) const;

    DisplayStateService& m_service;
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
