#pragma once

#include "target/connection_event.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::target
{

// The per-lane record of range target links that dropped and came back: kept
// in memory for the whole process, each event also written to
// `connection_events`, every change told to observers and each new event to
// the one listener the range dashboard installs. Never raises to its callers.
class ConnectionHealth : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    using EventListener = std::function<void(const ConnectionEvent&)>;

    // Without a database nothing is stored; without a clock the local time is used.
    explicit ConnectionHealth(storage::DatabaseHelper* database, Clock now = {}, QObject* parent = nullptr);

    // A second drop before the lane came back is ignored.
    void logDisconnect(int lane, std::optional<QString> competitionId, std::optional<int> rssiDbm,
        std::optional<QString> relayId, bool sessionActive);
    // Ignored unless the lane is down.
    void logReconnect(int lane);
    // Attaches to the lane's newest return; the row already stored keeps 0.
    void logShotsRecovered(int lane, int shots);
    // Stores the event as one row, later on the event loop.
    void recordEvent(const ConnectionEvent& event);

    // Forgets every event, down lane, count, downtime and signal sample, and tells the observers.
    void clearAll();

    void setOnEvent(EventListener listener) { m_onEvent = std::move(listener); }

    QList<ConnectionEvent> events() const { return m_events; }
    QHash<int, QDateTime> downSince() const { return m_downSince; }
    QHash<int, int> disconnectCount() const { return m_disconnectCount; }
    QHash<int, std::chrono::milliseconds> totalDowntime() const { return m_totalDowntime; }
    QHash<int, std::optional<int>> lastRssi() const { return m_lastRssi; }
    QHash<int, QList<int>>& rssiSamples() { return m_rssiSamples; }
    QDateTime startedAt() const { return m_startedAt; }

Q_SIGNALS:
    void changed();

private:
    QDateTime now() const;
    void publish(const ConnectionEvent& event);
    QCoro::Task<> store(ConnectionEvent event);

    QPointer<storage::DatabaseHelper> m_database;
    bool m_hasDatabase = false;
    Clock m_now;
    EventListener m_onEvent;
    QList<ConnectionEvent> m_events;
    QHash<int, QDateTime> m_downSince;
    QHash<int, int> m_disconnectCount;
    QHash<int, std::chrono::milliseconds> m_totalDowntime;
    QHash<int, std::optional<int>> m_lastRssi;
    QHash<int, QList<int>> m_rssiSamples;
    QDateTime m_startedAt;
};

} // namespace tarvex::target
