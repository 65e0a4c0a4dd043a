/*
 * Pairs a lane's drop with its return and turns both into connection events. logDisconnect marks
 * the lane as down, and logReconnect removes that mark to measure the downtime. Both pass their
 * event to publish, which lists it, queues its database row, calls the listener and emits the
 * change signal. A write that fails ends as a debug line and leaves the record in memory as it
 * was.
 */
#include "target/connection_health.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_exception.h"
#include "storage/database_helper.h"

#include <QTimer>

#include <exception>

namespace tarvex::target
{

namespace
{

constexpr const char* kConnectionHealthTag = "ConnectionHealth";
const QString kConnectionEventsTable = QStringLiteral("connection_events");

// Rethrows the held exception to get its type back, so the pointer must not be null.
QString healthErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const storage::DatabaseException& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

// m_hasDatabase stays true after the QPointer clears, so store can tell a database that has gone
// from one never given. m_now must stay declared before m_startedAt, whose initializer already
// reads the clock.
ConnectionHealth::ConnectionHealth(storage::DatabaseHelper* database, Clock now, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_hasDatabase(database != nullptr)
    , m_now(std::move(now))
    , m_startedAt(this->now())
{
}

QDateTime ConnectionHealth::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void ConnectionHealth::logDisconnect(int lane, std::optional<QString> competitionId,
    std::optional<int> rssiDbm, std::optional<QString> relayId, bool sessionActive)
{
    // The first drop's time is kept, so the downtime runs from there and the count rises once per
    // outage.
    if (m_downSince.contains(lane)) {
        return;
    }
    const QDateTime time = now();
    m_downSince.insert(lane, time);
    m_lastRssi.insert(lane, rssiDbm);
    m_disconnectCount[lane] += 1;

    ConnectionEvent event;
    event.laneNumber = lane;
    event.eventType = ConnectionEventType::disconnected;
    event.timestamp = time;
    event.rssiDbm = rssiDbm;
    event.reason = QStringLiteral("Connection lost");
    event.sessionActive = sessionActive;
    event.competitionId = std::move(competitionId);
    event.relayId = std::move(relayId);
    publish(event);

    debugLog(kConnectionHealthTag,
        QStringLiteral("Lane ") + QString::number(lane) + QStringLiteral(" DISCONNECTED (RSSI: ")
            + (rssiDbm ? QString::number(*rssiDbm) : QStringLiteral("unknown"))
            + QStringLiteral(" dBm, session: ")
            + (sessionActive ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')'));
}

void ConnectionHealth::logReconnect(int lane)
{
    const auto down = m_downSince.constFind(lane);
    if (down == m_downSince.cend()) {
        return;
    }
    const QDateTime time = now();
    // A drop at 12:00:00.000 and a return at 12:00:07.900 add 7900 ms to the total; the log line
    // divides by 1000 and shows 7s.
    const std::chrono::milliseconds downtime(down.value().msecsTo(time));
    // The mark goes before publish runs, so a listener that asks for the down lanes no longer
    // finds this one.
    m_downSince.erase(down);
    m_totalDowntime[lane] += downtime;

    ConnectionEvent event;
    event.laneNumber = lane;
    event.eventType = ConnectionEventType::reconnected;
    event.timestamp = time;
    event.downtime = downtime;
    publish(event);

    debugLog(kConnectionHealthTag,
        QStringLiteral("Lane ") + QString::number(lane) + QStringLiteral(" RECONNECTED (downtime: ")
            + QString::number(downtime.count() / 1000) + QStringLiteral("s)"));
}

void ConnectionHealth::publish(const ConnectionEvent& event)
{
    // Listed first, so the listener and the observers already find the event in events().
    m_events.append(event);
    recordEvent(event);
    if (m_onEvent) {
        m_onEvent(event);
    }
    Q_EMIT changed();
}

void ConnectionHealth::logShotsRecovered(int lane, int shots)
{
    if (shots <= 0) {
        return;
    }
    // Searches from the newest event back; when the lane has no return listed, nothing changes and
    // no signal goes out.
    for (qsizetype i = m_events.size() - 1; i >= 0; --i) {
        ConnectionEvent& event = m_events[i];
        if (event.laneNumber != lane || event.eventType != ConnectionEventType::reconnected) {
            continue;
        }
        event.shotsRecovered = shots;
        Q_EMIT changed();
        debugLog(kConnectionHealthTag,
            QStringLiteral("Lane ") + QString::number(lane) + QStringLiteral(": ") + QString::number(shots)
                + QStringLiteral(" shots recovered via sync"));
        return;
    }
}

void ConnectionHealth::recordEvent(const ConnectionEvent& event)
{
    if (!m_hasDatabase) {
        return;
    }
    // The lambda holds its own copy of the event because it runs after the caller has returned.
    // With this object as context, the timer call is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this, event] { QCoro::connect(store(event), this, [] {}); });
}

QCoro::Task<> ConnectionHealth::store(ConnectionEvent event)
{
    QPointer<ConnectionHealth> self(this);
    try {
        if (!m_database) {
            throw std::runtime_error("the database is gone");
        }
        storage::Database* db = co_await m_database->database();
        // The object may be destroyed during the wait; the row is then not written.
        if (!self) {
            co_return;
        }
        db->insert(kConnectionEventsTable, event.toMap());
    } catch (...) {
        debugLog(kConnectionHealthTag,
            QStringLiteral("DB persist error: ") + healthErrorText(std::current_exception()));
    }
}

void ConnectionHealth::clearAll()
{
    // A lane that is down now is forgotten too, so its next logReconnect is ignored. The start
    // time and the listener stay.
    m_events.clear();
    m_downSince.clear();
    m_disconnectCount.clear();
    m_totalDowntime.clear();
    m_lastRssi.clear();
    m_rssiSamples.clear();
    Q_EMIT changed();
}

} // namespace tarvex::target

#include "moc_connection_health.cpp"
