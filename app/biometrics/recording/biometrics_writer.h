#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <array>
#include <functional>
#include <optional>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::biometrics
{

// Headband rows gathered in memory, in the shapes of the lane messages, and written to the ten
// biometric tables in flushes that its user times. A flush writes synchronously on the calling
// thread, so two flushes never overlap. A batch that fails goes back in front of its list once and
// is written with the next flush; failing again it is dropped, so a bad row cannot block the writer.
class BiometricsWriter
{
public:
    using SessionIdSource = std::function<QString()>;
    using SeriesIdSource = std::function<std::optional<QString>()>;
    using PlayerOfLane = std::function<std::optional<QString>(int lane)>;

    struct PairingEvent {
        int lane = 0;
        QString state;
        std::optional<QString> device;
        std::optional<QString> playerId;
        QDateTime at;
    };

    BiometricsWriter(QPointer<storage::DatabaseHelper> helper, SessionIdSource sessionId,
        SeriesIdSource seriesId = {});

    // A lane_biometric_stream message; throws BiometricMessageError (taking none of its rows) when a
    // value has the wrong type.
    void ingestBiometricStream(const Json& message);
    void addBiometricSample(int lane, const std::optional<QString>& playerId, qint64 ts, std::optional<double> focus,
        std::optional<double> distraction, qint64 blinks, std::optional<double> bpm, std::optional<double> ecgQuality,
        std::optional<double> emgEnvelope, std::optional<double> emgQuality, qint64 battery);
    // A lane_biometric_window message; ignored without "lane" or "shot_ts", throws
    // BiometricMessageError (taking nothing, counting nothing) when a value has the wrong type.
    void addShotWindow(const Json& message, const PlayerOfLane& playerOfLane);
    void addPairingEvent(const QDateTime& at, const std::optional<QString>& device, int lane,
        const std::optional<QString>& playerId, const QString& state);

    bool hasPendingRows() const;
    // Never fails to its caller: a database that cannot be opened keeps the rows pending.
    QCoro::Task<> flushBiometricBuffers();
    // The flush on an open connection.
    void flushInto(storage::Database& db);

    int pendingCount() const;

private:
    enum List { laneSamples, laneWindows, focusRows, blinkRows, rpeakRows, ecgRows, emgRows, emgWindows, ecgWindows, listCount };
    struct Pending {
        Json row;
        bool retried = false;
    };
    struct PendingPairing {
        PairingEvent event;
        bool retried = false;
    };

    std::optional<QString> seriesId() const;
    void putBack(List list, QList<Pending> rows);
    void writeLanePhase(storage::Database& db, const QList<Pending>& samples, const QList<Pending>& windows,
        const QList<PendingPairing>& pairings);
    bool writeBatch(storage::Database& db, List list, const QList<Pending>& rows);

    QPointer<storage::DatabaseHelper> m_helper;
    SessionIdSource m_sessionId;
    SeriesIdSource m_seriesId;
    std::array<QList<Pending>, listCount> m_lists;
    QList<PendingPairing> m_pairings;
    QHash<QString, int> m_shotCounts;
};

} // namespace tarvex::biometrics
