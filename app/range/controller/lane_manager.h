#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/controller_seams.h"
#include "range/controller/lane_state.h"
#include "range/controller/observable_value.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tarvex::range
{

// The controller's one registry of lanes (0 to 500). Every change of a lane
// runs through updateLane: the new record is stored, the lane's observable and
// the summary observables are set, listeners are told, and only then do the
// operations journal and call back. A shot costs the same whatever the number
// of lanes or of shots already held: duplicates are found by hash, totals and
// summary counts move by differences.
class LaneManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxLane = 500;

    using ChangeFunction = std::function<LaneState(const LaneState&)>;
    using ShotCallback = std::function<void(int lane, const training::Shot& shot, bool isSighting)>;
    using PhaseCallback = std::function<void(int lane, training::MatchPhase phase)>;
    using TimerCallback
        = std::function<void(int lane, bool paused, qint64 elapsedSeconds, training::MatchPhase phase)>;
    using MessageCallback = std::function<void(int lane, const Json& message)>;

    explicit LaneManager(QObject* parent = nullptr);
    ~LaneManager() override;

    std::optional<LaneState> getLane(int lane) const;
    // The current record without a copy; null when the lane is missing. Valid until the next change.
    const LaneState* lanePointer(int lane) const;
    bool hasLane(int lane) const { return m_lanes.count(lane) > 0; }
    QList<int> laneNumbers() const;
    int laneCount() const { return static_cast<int>(m_lanes.size()); }
    // Grows whenever a lane comes or goes, so a listener of changed() tells a new lane set from a
    // lane's own change without reading every lane.
    quint64 laneSetVersion() const { return m_laneSetVersion; }
    QList<LaneState> allLanes() const;
    QList<LaneState> getConnectedLanes() const;
    QList<LaneState> getActiveLanes() const;
    QList<LaneState> getConfiguredLanes() const;

    // False when the lane is missing (logged).
    bool updateLane(int lane, const ChangeFunction& change);
    bool addOrUpdateLane(int lane, std::optional<QString> targetIp = std::nullopt);
    void configureLane(int lane, const players::Player& shooter, training::EventType event,
        SessionType sessionType, RuleSet ruleSet, bool requestedDecimal);
    // defaultPin is the range's default shooter PIN setting (no built-in value).
    static players::Player shooterFromPlayer(
        const CompPlayer& player, const QString& defaultPin, QDate today = QDate::currentDate());
    void startLaneSession(int lane, training::MatchPhase phase = training::MatchPhase::sighting,
        std::optional<qint64> startUs = std::nullopt);
    void changeLanePhase(int lane, training::MatchPhase phase);
    void completeLaneSession(int lane);
    void restoreLaneTimer(int lane, qint64 elapsedUs, training::MatchPhase phase, bool paused);
    // The lane's clock stops or runs on; lane_timer is journalled and the timer callback told.
    void pauseLaneTimer(int lane);
    void resumeLaneTimer(int lane);
    // The range's stop: complete, inactive and not paused, with lane_phase "complete".
    void stopLaneSession(int lane);
    void setLaneSessionType(int lane, SessionType type);
    void setLaneEvent(int lane, training::EventType event);
    void toggleDecimalScoring(int lane);
    // Replaces the match shot at index (an index outside the list changes nothing); the
    // lane_shot_override message is journalled and handed on only for a shot that was replaced.
    bool overrideShot(int lane, int index, const training::Shot& newShot);
    // A lane without a target, connected and active from the start; false for a bad or taken number.
    bool registerVirtualLane(int lane, training::EventType event, SessionType sessionType,
        const players::Player& shooter, bool useDecimal);
    void clearAllLanes();
    void setLaneConnected(int lane, bool connected);
    void removeLane(int lane);
    void clearLaneConfig(int lane);
    void rollbackShooterConfig(const QList<int>& lanes);

    // Shot intake.
    bool addShot(int lane, const training::Shot& shot, bool isSighting = false);
    // A shot every listener already counted (a restart puts it back): journalled like any other,
    // but not handed to the shot tap again.
    bool addStoredShot(int lane, const training::Shot& shot, bool isSighting);
    std::optional<int> voidMatchShot(int lane, int index);
    std::optional<int> voidLastShot(int lane, bool isSighting);
    void restoreLaneState(
        int lane, const QList<training::Shot>& matchShots, const QList<training::Shot>& sightingShots);

    void setJournal(LaneJournalSink* journal) { m_journal = journal; }
    LaneJournalSink* journal() const { return m_journal; }
    void setOnShot(ShotCallback callback) { m_onShot = std::move(callback); }
    // The installed shot tap, so that a second listener can chain to it and put it back.
    const ShotCallback& onShot() const { return m_onShot; }
    void setOnPhase(PhaseCallback callback) { m_onPhase = std::move(callback); }
    void setOnTimer(TimerCallback callback) { m_onTimer = std::move(callback); }
    void setOnShotVoid(MessageCallback callback) { m_onShotVoid = std::move(callback); }
    void setOnShotOverride(MessageCallback callback) { m_onShotOverride = std::move(callback); }

    ObservableValue<int>& connectedLaneCount() { return m_connectedLaneCount; }
    ObservableValue<int>& activeLaneCount() { return m_activeLaneCount; }
    ObservableValue<bool>& allConfiguredConnected() { return m_allConfiguredConnected; }
    // Null when the lane is missing.
    ObservableValue<LaneState>* laneObservable(int lane);

    void dispose();

    // The duplicate rule of addShot: the same millisecond and the same position.
    static bool isSameShot(const training::Shot& a, const training::Shot& b);

Q_SIGNALS:
    // After every change of the lane table.
    void changed();

private:
    struct ShotKey {
        qint64 ms = 0;
        quint64 x = 0;
        quint64 y = 0;
        auto operator<=>(const ShotKey&) const = default;
    };
    // The (millisecond, x, y) keys of one version of a shot list, in order. Shots come in time
    // order, so a key almost always goes at the end: one contiguous array a lane, where a hash set
    // took a node per shot and every lane's table grew again at the same shot counts together.
    struct ShotKeyIndex {
        ShotList indexed;
        std::vector<ShotKey> keys;
        bool covers(const ShotList& list) const
        {
            return list.backingId() == indexed.backingId() && list.size() == indexed.size();
        }
        bool contains(const ShotKey& key) const;
        void insert(const ShotKey& key);
        void rebuild(const ShotList& list);
    };
    struct Entry {
        LaneState state;
        std::unique_ptr<ObservableValue<LaneState>> observable;
        ShotKeyIndex matchKeys;
        ShotKeyIndex sightingKeys;
    };
    struct Counts {
        int connected = 0;
        int active = 0;
        int configured = 0;
        int configuredPassing = 0;
    };

    static ShotKey keyOf(const training::Shot& shot);
    QList<LaneState> lanesWhere(const std::function<bool(const LaneState&)>& keep) const;
    static bool isValidLane(int lane);
    void countIn(const LaneState& state, int sign);
    void publishSummary();
    // Stores the record and runs the observable, summary and notification steps.
    void store(Entry& entry, LaneState next);
    std::optional<qint64> journal(Json entry);
    // The lane_timer journal entry, then onTimer.
    void announceTimer(const LaneState& state);
    // The lane_phase journal entry, then onPhase.
    void announcePhase(int lane, training::MatchPhase phase);
    bool addShotTapped(int lane, const training::Shot& shot, bool isSighting, bool tap);
    LaneState addShotTo(Entry& entry, const training::Shot& shot, bool isSighting, bool& added);

    std::unordered_map<int, Entry> m_lanes;
    std::vector<int> m_order;
    quint64 m_laneSetVersion = 0;
    Counts m_counts;
    ObservableValue<int> m_connectedLaneCount { 0 };
    ObservableValue<int> m_activeLaneCount { 0 };
    ObservableValue<bool> m_allConfiguredConnected { false };
    LaneJournalSink* m_journal = nullptr;
    ShotCallback m_onShot;
    PhaseCallback m_onPhase;
    TimerCallback m_onTimer;
    MessageCallback m_onShotVoid;
    MessageCallback m_onShotOverride;
};

} // namespace tarvex::range
