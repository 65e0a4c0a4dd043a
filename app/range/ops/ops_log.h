#pragma once

#include "range/ops/ops_event.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::range
{

// The controller's record of what happened on the range: at most 10,000
// events in memory, the monitor's figures, every event written to ops_events
// (created on first write), and a CSV snapshot at the end of each relay.
// Nothing here raises to its callers.
class OpsLog : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxEvents = 10000;

    using Clock = std::function<QDateTime()>;
    // Critical events go to the operators' alerts; empty until the alert channels exist.
    using AlertNotifier = std::function<void(std::optional<int> lane, const QString& message)>;

    // Without a database nothing is persisted; without a clock the local time is used;
    // without a folder the application's documents folder is used.
    explicit OpsLog(storage::DatabaseHelper* database, Clock now = {}, QString documentsFolder = {},
        QObject* parent = nullptr);
    ~OpsLog() override;

    void addOpsEvent(OpsEvent event);

    void logAckFailed(int lane, const QString& wireName);
    void logDisplayConnected(int lane);
    void logDisplayLost(int lane);
    void logTargetConnected(int lane, const QString& deviceId);
    void logTargetDisconnected(int lane, const QString& deviceId, std::optional<int> lastRssi);
    void logTargetReconnected(int lane, const QString& deviceId);
    void logTargetMoved(int lane, const QString& oldKey, const QString& newKey);
    void warnWeakRssi(int lane, int dbm);
    void logRelayCompleted(int relayNumber);
    void logSessionPaused();
    void logSessionResumed();
    void reportSensorFailures(int lane, const QString& sensor);
    void logBlackBoxSync(int lane, int recovered);
    // Two records of one shot number with different scores: both are kept, the lane needs review.
    void logShotRecordsDisagree(int lane, int shotNumber, double heldScore, double otherScore);
    // A shot stored aside and not counted (past the lane's match shots, or after its end).
    void logShotNotCounted(int lane, int shotNumber, double score, const QString& reason);
    void logStressTest(int lane, const QString& text, bool critical = false);
    void logStressTestStarted(int laneCount, int intervalSeconds);
    void logStressTestCompleted(std::chrono::seconds elapsed, int totalCycles, int flaggedLanes);
    void logTvDisconnected(const QString& deviceId, const QString& name);
    void logUsbBackupSynced();
    // A write to the live results database failed: a warning while it is retried or given up,
    // an info line once a retry delivered it.
    void logPublishingWrite(const QString& message, bool failed);
    void logZeroScore(int lane, bool isSighting, int shotNumber);

    void setLiveCounts(int esp32Total, int esp32Connected, int displayTotal, int displayConnected,
        int tvTotal, int tvConnected, int activeLanes, int totalShots);
    void setTvCounts(int tvTotal, int tvConnected);
    OpsSummary logFigures() const;

    QList<OpsEvent> allOpsEvents() const { return m_events; }
    QList<OpsEvent> recentOpsEvents() const;
    QMap<int, QList<int>> recurringIssues() const;
    int criticalCount() const { return m_criticalCount; }
    void acknowledgeCritical();

    void setCompetitionLabel(std::optional<QString> label) { m_competitionLabel = std::move(label); }
    const std::optional<QString>& competitionLabel() const { return m_competitionLabel; }
    QStringList savedSnapshots() const { return m_savedSnapshots; }

    QString buildOpsCsv() const;
    // The operations TVs' push: summary, the last 5 minutes' alerts (10 newest), the 50 newest
    // events and the lanes with trouble in two or more relays.
    Json buildOpsUpdate() const;
    // "OpsLog_<label>_Relay03_2026-12-17_0930.csv"
    QString relaySnapshotFileName(int relayNumber, const QDateTime& at) const;
    // The path written, or none on failure (logged; nothing reset).
    std::optional<QString> saveRelayOpsSnapshot(int relayNumber);
    // The monitor's "Export CSV": the path written, or none.
    std::optional<QString> exportOpsCsv();
    // Why the last export failed; empty after a success.
    QString lastExportError() const { return m_lastExportError; }
    // Where the snapshots and the relay documents go.
    QString documentsFolder() const;

    void setAlertNotifier(AlertNotifier notifier) { m_alertNotifier = std::move(notifier); }
    // Clears the alert channels' rate-limit times on a relay snapshot; empty until they exist.
    void setAlertRateReset(std::function<void()> reset) { m_alertRateReset = std::move(reset); }

    // Rows the persist path wrote or failed (tests and the monitor's health).
    int persistedCount() const { return m_persisted; }
    int persistFailures() const { return m_persistFailures; }

Q_SIGNALS:
    void changed();

private:
    QDateTime now() const;
    OpsEvent makeEvent(OpsEventType type, OpsEventSeverity severity, std::optional<int> lane,
        std::optional<QString> deviceId, QString message, std::optional<Json> data = std::nullopt) const;
    QCoro::Task<> persist(OpsEvent event);

    QPointer<storage::DatabaseHelper> m_database;
    bool m_hasDatabase = false;
    Clock m_now;
    QString m_documentsFolder;
    QList<OpsEvent> m_events;
    int m_criticalCount = 0;
    int m_disconnections = 0;
    int m_shotsRecovered = 0;
    int m_ackFailures = 0;
    int m_sensorRejections = 0;
    OpsSummary m_live;
    std::optional<QString> m_competitionLabel;
    QHash<int, QSet<int>> m_recurring;
    QStringList m_savedSnapshots;
    QHash<int, QDateTime> m_lastRssiWarning;
    QHash<int, QDateTime> m_lastStressIssue;
    QHash<int, int> m_sensorFailures;
    QHash<int, int> m_zeroScores;
    bool m_tableReady = false;
    int m_persisted = 0;
    int m_persistFailures = 0;
    AlertNotifier m_alertNotifier;
    std::function<void()> m_alertRateReset;
    QString m_lastExportError;
};

} // namespace tarvex::range
