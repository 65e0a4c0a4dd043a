#pragma once

#include "players/player.h"
#include "range/controller/controller_enums.h"
#include "range/controller/open_tail_list.h"
#include "range/controller/shared_list.h"
#include "range/controller/target_motor_settings.h"
#include "target/device_info.h"
#include "training/event_type.h"
#include "training/series.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tarvex::range
{

using ShotList = SharedList<training::Shot>;
using SeriesPtr = std::shared_ptr<const training::Series>;
using SeriesList = OpenTailList<SeriesPtr>;
using PlayerPtr = std::shared_ptr<const players::Player>;

constexpr qint64 kDefaultTargetPort = 10901;

struct LaneChanges;

// The controller's picture of one lane: an immutable value. Every change makes
// a new record (with()); versions share their shot lists and every series that
// did not change. Times and durations are microseconds.
struct LaneState {
    qint64 lane = 0;
    std::optional<QString> targetIp;
    qint64 targetPort = kDefaultTargetPort;
    target::DeviceInfoPtr deviceInfo;
    PlayerPtr shooter;
    std::optional<training::EventType> eventType;
    std::optional<SessionType> sessionType;
    ShotList matchShots;
    ShotList sightingShots;
    SeriesList series;
    qint64 currentSeriesIndex = 0;
    bool connected = false;
    bool targetIdentified = false;
    bool isSessionActive = false;
    bool isPaused = false;
    training::MatchPhase phase = training::MatchPhase::preparation;
    double totalScore = 0.0;
    qint64 totalScoreInt = 0;
    qint64 matchShotCount = 0;
    // Shots of this session stored aside and not counted (fired past the match's shots or after the
    // lane's end): the range officer sees how many.
    qint64 uncountedShots = 0;
    std::optional<qint64> sessionStartedAt;
    std::optional<qint64> sessionEndedAt;
    std::optional<QString> statusMessage;
    bool useDecimal = false;
    std::optional<qint64> timerStartedAt;
    qint64 phaseDuration = 0;
    qint64 accumulatedElapsed = 0;
    QHash<QString, qint64> sensorFailureCounts;
    std::optional<QString> sensorWarning;
    TargetMotorSettings motorSettings;
    std::optional<qint64> rssi;
    bool displayConnected = false;
    std::optional<qint64> lastDisplayContact;

    static LaneState forLane(qint64 lane);

    // A new record with the given fields changed; an absent change keeps the
    // field, so no optional field can be cleared here.
    LaneState with(const LaneChanges& changes) const;

    // "LaneState(lane: 3, connected: true, shooter: Anna)"
    QString toString() const;

    bool isConfigured() const { return shooter && eventType && sessionType; }
    std::optional<int> shotLimit() const;
    bool shotLimitReached() const;
    bool isTimedSession() const;
    qint64 elapsedTime(qint64 nowUs) const;
    qint64 remainingTime(qint64 nowUs) const;
    bool isTimeUp(qint64 nowUs) const;
    // The event's shots per series, 10 without an event; finals are not looked at.
    int seriesSize() const;
    int currentSeriesNumber() const;
    std::vector<training::Shot> currentSeriesShots() const;
};

// Optional arguments of LaneState::with, fields 2 and 4 to 32.
struct LaneChanges {
    std::optional<QString> targetIp;
    std::optional<target::DeviceInfoPtr> deviceInfo;
    std::optional<PlayerPtr> shooter;
    std::optional<training::EventType> eventType;
    std::optional<SessionType> sessionType;
    std::optional<ShotList> matchShots;
    std::optional<ShotList> sightingShots;
    std::optional<SeriesList> series;
    std::optional<qint64> currentSeriesIndex;
    std::optional<bool> connected;
    std::optional<bool> targetIdentified;
    std::optional<bool> isSessionActive;
    std::optional<bool> isPaused;
    std::optional<training::MatchPhase> phase;
    std::optional<double> totalScore;
    std::optional<qint64> totalScoreInt;
    std::optional<qint64> matchShotCount;
    std::optional<qint64> uncountedShots;
    std::optional<qint64> sessionStartedAt;
    std::optional<qint64> sessionEndedAt;
    std::optional<QString> statusMessage;
    std::optional<bool> useDecimal;
    std::optional<qint64> timerStartedAt;
    std::optional<qint64> phaseDuration;
    std::optional<qint64> accumulatedElapsed;
    std::optional<QHash<QString, qint64>> sensorFailureCounts;
    std::optional<QString> sensorWarning;
    std::optional<TargetMotorSettings> motorSettings;
    std::optional<qint64> rssi;
    std::optional<bool> displayConnected;
    std::optional<qint64> lastDisplayContact;
};

// What pause-all collects of an active lane: its elapsed time (microseconds) and its number.
struct LaneTimerEntry {
    qint64 elapsedUs = 0;
    int lane = 0;
};
LaneTimerEntry laneTimerEntry(const LaneState& state, qint64 nowUs);

// The wall clock in microseconds since the epoch.
qint64 nowMicros();

} // namespace tarvex::range
