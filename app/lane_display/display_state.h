#pragma once

#include "platform/json.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"
#include "training/shot.h"
#include "training/stored_names.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::lane_display
{

// What the lane display's screens show.
enum class DisplayMode {
    connecting,
    waiting,
    configured,
    sighting,
    match,
    paused,
    results,
    disconnected,
    error
};

// What the tablet shows after a session ended.
enum class EndStage { none, frozenLive, review };

// Who the tablet is linked to; replaced whole.
struct DisplayConnectionInfo {
    QString host;
    int port = 10901;
    QString name;
    int lane = 0;
    QString version;

    bool operator==(const DisplayConnectionInfo&) const = default;
};

struct ShooterConfig {
    QString id;
    QString name;
    std::optional<QString> club;
    std::optional<QString> district;
    std::optional<QString> state;
    std::optional<QString> category;
    std::optional<int> bibNumber;

    bool operator==(const ShooterConfig&) const = default;
};

struct EventConfig {
    QString type;
    QString name;
    int distance = 10;
    QString targetType;

    bool operator==(const EventConfig&) const = default;
};

struct SessionTypeConfig {
    QString type;
    QString name;
    int totalShots = 60;
    int shotsPerSeries = 10;
    // Seconds.
    int sightingDuration = 900;
    int matchDuration = 4500;

    bool operator==(const SessionTypeConfig&) const = default;
};

// The tablet's view options; replaced whole.
struct DisplayOptions {
    bool voiceOn = false;
    double zoom = 1.0;
    bool autoZoom = true;
    bool showSightingShots = false;
    // Fixed values that nothing here changes.
    bool fixedFlag = true;
    QString language = QStringLiteral("en");
    double fixedScale = 1.0;
    int fixedCount = 5;
    bool fixedOffA = false;
    bool fixedOffB = false;

    bool operator==(const DisplayOptions&) const = default;
};

// One finalist row of the live standings.
struct FinalsStandingEntry {
    int rank = 0;
    QString name;
    double score = 0.0;
    bool eliminated = false;
    // The row of the lane the standings were sent to.
    bool isMe = false;

    bool operator==(const FinalsStandingEntry&) const = default;
};

struct DisplayStateChange;

// The tablet's picture of its lane. Times are milliseconds since the epoch,
// durations milliseconds. Shot lists are implicitly shared: a state replaced
// by a moved-out copy appends without copying the shots it holds.
struct DisplayState {
    DisplayMode mode = DisplayMode::connecting;
    std::optional<DisplayConnectionInfo> connection;
    bool controllerVerified = false;
    std::optional<ShooterConfig> shooter;
    std::optional<EventConfig> event;
    std::optional<SessionTypeConfig> session;
    training::MatchPhase phase = training::MatchPhase::preparation;
    std::optional<qint64> phaseStartedAt;
    qint64 phaseDuration = 0;
    qint64 pausedElapsed = 0;
    bool isPaused = false;
    QList<training::Shot> sightingShots;
    QList<training::Shot> matchShots;
    DisplayOptions options;
    std::optional<qint64> lastSyncAt;
    bool syncInProgress = false;
    int lastSyncShotCount = 0;
    bool isNationalRules = false;
    bool useDecimalScoringForAR = false;
    bool isCompetition = false;
    std::optional<QString> rejectReason;
    bool zeroReviewActive = false;
    std::optional<int> zeroReviewShotNumber;
    std::optional<QString> zeroReviewDecision;
    int positionRank = 0;
    int positionTotal = 0;
    EndStage endStage = EndStage::none;
    double gapNext = -1.0;
    double gapLeader = -1.0;
    int finalsTimerRemaining = -1;
    QString finalsTimerLabel;
    QList<FinalsStandingEntry> finalsStandings;
    bool finalsBetweenSeries = true;
    QList<Json> shootOffs;
    std::optional<QString> errorMessage;

    // Fields given in the change replace the old ones; a given none does not
    // clear, only the four clear flags do.
    DisplayState copyWith(const DisplayStateChange& change) const&;
    DisplayState copyWith(const DisplayStateChange& change) &&;

    int shotCount() const { return static_cast<int>(sightingShots.size() + matchShots.size()); }
    training::EventType displayEventType() const;
    training::MatchMode displayMatchMode() const;
    int displaySeriesCount() const;
    // Elapsed and remaining phase time at the given instant.
    qint64 elapsedTime(qint64 nowMs) const;
    qint64 displayRemaining(qint64 nowMs) const;
    bool hasTimedMode() const;
    // "mm:ss" of the shown time; empty in the finals modes.
    QString displayTimerText(qint64 nowMs) const;
    QString toDebugText(qint64 nowMs) const;
    // The match shots of the current series, or of the finals stage.
    QList<training::Shot> displayFinalsShots() const;
    // Decimal or integer total of the match shots, as the session scores.
    double displayTotal() const;
};

// The arguments of DisplayState::copyWith.
struct DisplayStateChange {
    std::optional<DisplayMode> mode;
    std::optional<DisplayConnectionInfo> connection;
    std::optional<bool> controllerVerified;
    std::optional<ShooterConfig> shooter;
    std::optional<EventConfig> event;
    std::optional<SessionTypeConfig> session;
    std::optional<training::MatchPhase> phase;
    std::optional<qint64> phaseStartedAt;
    std::optional<qint64> phaseDuration;
    std::optional<qint64> pausedElapsed;
    std::optional<bool> isPaused;
    std::optional<QList<training::Shot>> sightingShots;
    std::optional<QList<training::Shot>> matchShots;
    std::optional<DisplayOptions> options;
    std::optional<qint64> lastSyncAt;
    std::optional<bool> syncInProgress;
    std::optional<int> lastSyncShotCount;
    std::optional<bool> isNationalRules;
    std::optional<bool> useDecimalScoringForAR;
    std::optional<bool> isCompetition;
    std::optional<QString> rejectReason;
    std::optional<bool> zeroReviewActive;
    std::optional<int> zeroReviewShotNumber;
    std::optional<QString> zeroReviewDecision;
    std::optional<int> positionRank;
    std::optional<int> positionTotal;
    std::optional<EndStage> endStage;
    std::optional<double> gapNext;
    std::optional<double> gapLeader;
    std::optional<int> finalsTimerRemaining;
    std::optional<QString> finalsTimerLabel;
    std::optional<QList<FinalsStandingEntry>> finalsStandings;
    std::optional<bool> finalsBetweenSeries;
    std::optional<QList<Json>> shootOffs;
    std::optional<QString> errorMessage;
    bool clearPhaseStartedAt = false;
    bool clearRejectReason = false;
    bool clearZeroReviewShotNumber = false;
    bool clearZeroReviewDecision = false;
};

// Sighting and match time of a session the tablet runs itself, in seconds.
struct SessionDurations {
    int sightingSeconds = 0;
    int matchSeconds = 0;

    bool operator==(const SessionDurations&) const = default;
};

// The session's own durations where it sets them, else the mode's.
SessionDurations localSessionDurations(training::MatchMode mode,
    std::optional<int> sightingSeconds = std::nullopt, std::optional<int> matchSeconds = std::nullopt);

// Zoom for the shots: 1.0 without shots, 3.5 for a tight group, else within 1.0 to 3.5.
double displayAutoZoom(const QList<training::Shot>& shots, training::EventType event);
// The largest total of consecutive blocks of seriesSize shots (the last may be shorter).
double bestSeriesTotal(const QList<training::Shot>& shots, int seriesSize);

} // namespace tarvex::lane_display

template <> struct tarvex::training::StoredNames<tarvex::lane_display::DisplayMode> {
    static constexpr std::string_view prefix { "DisplayMode" };
    static constexpr std::array<std::string_view, 9> names { "connecting", "waiting", "configured",
        "sighting", "match", "paused", "results", "disconnected", "error" };
    static constexpr tarvex::lane_display::DisplayMode fallback
        = tarvex::lane_display::DisplayMode::connecting;
};

template <> struct tarvex::training::StoredNames<tarvex::lane_display::EndStage> {
    static constexpr std::string_view prefix { "EndStage" };
    static constexpr std::array<std::string_view, 3> names { "none", "frozenLive", "review" };
    static constexpr tarvex::lane_display::EndStage fallback = tarvex::lane_display::EndStage::none;
};
