#pragma once

#include "platform/json.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tarvex::display_protocol
{

// The records a TV builds from the controller's data messages. Each reader takes the decoded
// message object and returns the whole record or throws std::invalid_argument naming the key at
// fault; a record is never half filled. Integers are truncated from any JSON number; a missing key
// or a null gives the default; a value of another JSON type fails the message.

struct TvShot {
    double x = 0.0;
    double y = 0.0;
    int score = 0;
    double decimalScore = 0.0;
    bool isInnerTen = false;
};

struct TvSeriesScore {
    double score = 0.0;
    int scoreInt = 0;
    std::optional<int> durationSecs;
};

// A lane's live biometric values.
struct LaneBioStatus {
    int focus = 0;
    std::optional<int> bpm;
    bool ok = false;
    std::optional<int> blinks;
};

// The biometric values around the lane's last shot.
struct ShotBioSnapshot {
    int shot = 0;
    std::optional<int> focusAtShot;
    std::optional<int> blinkMsBefore;
    std::optional<int> bpmAtShot;
    std::optional<bool> emgOk;
    QList<int> focusCurve;
    std::optional<QList<int>> heartCurve;
    std::optional<QList<double>> triggerCurve;
};

struct TvTimerUpdate {
    int elapsed = 0;
    std::optional<int> duration;
    bool isPaused = false;
    QString phase;
};

struct TvRankingEntry {
    int lane = 0;
    QString name;
    std::optional<QString> club;
    std::optional<int> bibNumber;
    double score = 0.0;
    int scoreInt = 0;
    bool useDecimal = true;
    int innerTens = 0;
    std::optional<QString> status;
    std::optional<QString> eventType;
    QList<TvSeriesScore> seriesScores;
    QList<TvShot> shots;
    int shotCount = 0;
    int shotsInSeries = 0;
    bool isSighting = false;
    std::optional<LaneBioStatus> bio;
};

struct TvLeaderboardData {
    QString event;
    int relay = 0;
    QList<TvRankingEntry> rankings;
    std::optional<TvTimerUpdate> timer;
    bool isFinals = false;
};

struct TvGridLane {
    int lane = 0;
    QString shooter;
    QString event;
    std::optional<QString> eventType;
    double score = 0.0;
    int scoreInt = 0;
    bool useDecimal = true;
    double lastShot = 0.0;
    int lastShotInt = 0;
    int shotsInSeries = 0;
    int shotCount = 0;
    QString status = QStringLiteral("waiting");
    bool isSighting = false;
    QList<TvShot> shots;
    QList<TvSeriesScore> seriesScores;
    std::optional<LaneBioStatus> bio;
};

struct TvGridData {
    QString event;
    int relay = 0;
    QList<TvGridLane> lanes;
    std::optional<TvTimerUpdate> timer;
};

// One series of the single-lane view; its shots stay plain objects.
struct TvSeries {
    int seriesNum = 0;
    double score = 0.0;
    QList<Json> shots;
};

struct TvLaneFocusData {
    QString event;
    std::optional<QString> eventType;
    int lane = 0;
    QString shooter;
    double score = 0.0;
    int scoreInt = 0;
    bool useDecimal = true;
    std::optional<QString> phase;
    std::optional<QString> status;
    QList<TvSeries> series;
    QList<TvShot> matchShots;
    QList<TvShot> sightingShots;
    int sightingDurationSecs = 0;
    int rank = 0;
    int totalShooters = 0;
    std::optional<LaneBioStatus> bio;
    std::optional<ShotBioSnapshot> bioShot;
};

// A finalist's competition shot; `d` marks a zero filled in for a shot the lane did not fire.
struct FinalsLaneShot {
    double s = 0.0;
    double x = 0.0;
    double y = 0.0;
    bool d = false;
};

struct TvFinalsEntry {
    QString name;
    int lane = 0;
    double cumulative = 0.0;
    bool eliminated = false;
    std::optional<int> finalRank;
    std::optional<QString> club;
    int shotsFired = 0;
    std::optional<double> lastShot;
    QList<FinalsLaneShot> seriesShots;
    std::optional<double> s1;
    std::optional<double> s2;
    QList<Json> shootOffs;
    std::optional<LaneBioStatus> bio;
    std::optional<ShotBioSnapshot> bioShot;
};

struct TvFinalsChampion {
    QString goldName;
    QString silverName;
};

struct TvFinalsState {
    QString stage = QStringLiteral("setup");
    int shotNumber = 0;
    QString commandLine;
    QList<TvFinalsEntry> ranking;
    QList<int> shootOffLanes;
    std::optional<QList<int>> medalDuel;
    std::optional<TvFinalsChampion> champion;
    int v = 1;
    int countdown = -1;
    QString countdownLabel;
    bool windowOpen = false;
    bool sightingClosed = false;
    QString weapon;
    QString competitionName;
    int holdSeconds = 6;
};

// One lane of the range as the TVs list it.
struct TvConfigLane {
    std::optional<int> lane;
    std::optional<QString> shooter;
    std::optional<QString> event;
    std::optional<QString> session;
};

struct TvConfigUpdate {
    std::optional<QString> competitionName;
    std::optional<QString> event;
    std::optional<int> relay;
    QList<TvConfigLane> lanes;
    std::optional<bool> isCompetition;
};

// A shot message: checked, nothing kept.
struct TvShotNotice {
};

TvLeaderboardData tvLeaderboardDataFromJson(const Json& message);
TvGridData tvGridDataFromJson(const Json& message);
TvLaneFocusData tvLaneFocusDataFromJson(const Json& message);
TvTimerUpdate tvTimerUpdateFromJson(const Json& message);
TvFinalsState tvFinalsStateFromJson(const Json& message);
TvConfigUpdate tvConfigUpdateFromJson(const Json& message);
// {"type", "event", "relay", "lanes", "isCompetition", "competitionName"}, each where it is known.
Json tvConfigUpdateToJson(const TvConfigUpdate& update);
TvShotNotice tvShotNoticeFromJson(const Json& message);
// A bare number is a shot of that value at the centre; an object needs its "s".
FinalsLaneShot finalsLaneShotFromJson(const Json& value);
// A value that is not an object gives none.
std::optional<LaneBioStatus> laneBioStatusFromJson(const Json& value);
std::optional<ShotBioSnapshot> shotBioSnapshotFromJson(const Json& value);

// 585 without decimals, else the total with one decimal (104.7, 0.0).
QString tvScoreText(const TvRankingEntry& entry);
QString tvScoreText(const TvGridLane& lane);
QString tvScoreText(const TvLaneFocusData& lane);
// Whether the event's views show inner tens: the 50 m rifle events.
bool showsInnerTens(const std::optional<QString>& eventType);
// Seconds left (0 .. duration); none for an open clock.
std::optional<int> tvClockSeconds(const TvTimerUpdate& timer);
// "04:35": the seconds left, or those run for an open clock; minutes are not capped.
QString tvClockText(const TvTimerUpdate& timer);

} // namespace tarvex::display_protocol

Q_DECLARE_METATYPE(tarvex::display_protocol::TvLeaderboardData)
Q_DECLARE_METATYPE(tarvex::display_protocol::TvGridData)
Q_DECLARE_METATYPE(tarvex::display_protocol::TvLaneFocusData)
Q_DECLARE_METATYPE(tarvex::display_protocol::TvConfigUpdate)
Q_DECLARE_METATYPE(tarvex::display_protocol::TvTimerUpdate)
Q_DECLARE_METATYPE(tarvex::display_protocol::TvFinalsState)
