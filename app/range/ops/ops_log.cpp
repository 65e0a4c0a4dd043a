/*
 * Collects operations events in a bounded memory list and passes them on to listeners, the alert
 * notifier and the database. The log methods build an event with makeEvent and hand it to
 * addOpsEvent, which trims the list, raises the alert for a critical event, emits changed and
 * starts the database write. The readers derive the summary, recent alerts, CSV and JSON update
 * from that list and the counters. Saving a relay snapshot closes a period: once the file is
 * written, the list and the relay's counters start again, while the lanes with problems are
 * remembered across relays.
 */
#include "range/ops/ops_log.h"

#include "platform/csv_field.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "shell/shared_formatters.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace tarvex::range
{

namespace
{

constexpr const char* kOpsLogTag = "OpsLog";

// Lane, device and data may be null because many events have none. IF NOT EXISTS lets each new log
// run the statement against a database that already has the table.
const QString kOpsEventsTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS ops_events (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp INTEGER NOT "
    "NULL, "
    "type TEXT NOT NULL, severity TEXT NOT NULL, lane_number INTEGER, device_id TEXT, message TEXT NOT NULL, "
    "data TEXT)");

// Makes a message one quoted CSV cell. Inner double quotes become single ones so that they can't
// end the cell early: Lane 3, "late" is written as "Lane 3; 'late'" with the outer quotes added
// here.
QString csvMessage(const QString& message)
{
    QString text = message;
    text.replace(QLatin1Char(','), QLatin1Char(';'));
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + guardCsvCell(text) + QLatin1Char('"');
}

// The field is written without quotes, so a comma left in it would shift the columns after it; a,b
// becomes a;b.
QString csvPlain(const QString& field)
{
    QString text = guardCsvCell(field);
    text.replace(QLatin1Char(','), QLatin1Char(';'));
    return text;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failure leaves
// an earlier file at that path as it was. An error during write also makes commit fail, which is
// why the result is checked there. The error text is set only when false is returned.
bool writeTextFile(const QString& path, const QString& text, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

Json OpsSummary::toJson() const
{
    return Json { { "esp32Connected", esp32Connected }, { "esp32Total", esp32Total },
        { "displayConnected", displayConnected }, { "displayTotal", displayTotal },
        { "tvConnected", tvConnected }, { "tvTotal", tvTotal }, { "activeLanes", activeLanes },
        { "totalShots", totalShots }, { "disconnections", disconnections },
        { "shotsRecovered", shotsRecovered }, { "ackFailures", ackFailures },
        { "sensorRejections", sensorRejections } };
}

// A null database gives a log that lives in memory only: m_hasDatabase is settled here, and
// addOpsEvent then doesn't start persist. An empty clock or folder is replaced on use by now() and
// documentsFolder().
OpsLog::OpsLog(storage::DatabaseHelper* database, Clock now, QString documentsFolder, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_hasDatabase(database != nullptr)
    , m_now(std::move(now))
    , m_documentsFolder(std::move(documentsFolder))
{
}

OpsLog::~OpsLog() = default;

QDateTime OpsLog::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QString OpsLog::documentsFolder() const
{
    return m_documentsFolder.isEmpty() ? Paths::applicationDocuments() : m_documentsFolder;
}

// Stamps the event with the log's own clock, the same one that recentOpsEvents and the one-minute
// limits compare against.
OpsEvent OpsLog::makeEvent(OpsEventType type, OpsEventSeverity severity, std::optional<int> lane,
    std::optional<QString> deviceId, QString message, std::optional<Json> data) const
{
    OpsEvent event;
    event.timestamp = now();
    event.type = type;
    event.severity = severity;
    event.lane = lane;
    event.deviceId = std::move(deviceId);
    event.message = std::move(message);
    event.data = std::move(data);
    return event;
}

// Callers update their counters before calling this, because changed is emitted from here and a
// listener may read logFigures at once.
void OpsLog::addOpsEvent(OpsEvent event)
{
    m_events.append(event);
    // Drops the oldest entries first. Rows already stored stay in the database, and the critical
    // count is not lowered when a critical event falls out.
    if (m_events.size() > kMaxEvents) {
        m_events.remove(0, m_events.size() - kMaxEvents);
    }
    // Warnings and infos never reach the notifier. It is called directly, before changed is
    // emitted and before the database write starts.
    if (event.severity == OpsEventSeverity::critical) {
        ++m_criticalCount;
        if (m_alertNotifier) {
            m_alertNotifier(event.lane, event.message);
        }
    }
    Q_EMIT changed();
    // The returned task is not awaited, so callers don't depend on the outcome of the write. The
    // event is moved only here, after its last use above.
    if (m_hasDatabase) {
        persist(std::move(event));
    }
}

// Takes the event by value so that it lives in the coroutine while the database is being opened.
// Standard exceptions end here as a count and a log line; the event stays in the memory list
// either way.
QCoro::Task<> OpsLog::persist(OpsEvent event)
{
    QPointer<OpsLog> self(this);
    try {
        if (!m_database) {
            co_return;
        }
        storage::Database* db = co_await m_database->database();
        // The log may have been destroyed during the wait, so no member may be touched before this
        // check.
        if (!self) {
            co_return;
        }
        // The flag is set after the statement succeeds, so a failed creation is tried again with
        // the next event. Nothing suspends between the check and the insert.
        if (!m_tableReady) {
            db->execute(kOpsEventsTable);
            m_tableReady = true;
        }
        Json row = Json::object();
        row["timestamp"] = event.timestamp.toMSecsSinceEpoch();
        row["type"] = training::valueName(event.type);
        row["severity"] = training::valueName(event.severity);
        row["lane_number"] = event.lane ? Json(*event.lane) : Json(nullptr);
        row["device_id"] = event.deviceId ? Json(*event.deviceId) : Json(nullptr);
        row["message"] = event.message;
        // The extra data goes into its column as JSON text; an event without data stores null, one
        // with an empty object stores {}.
        row["data"] = event.data ? Json(event.data->dump()) : Json(nullptr);
        db->insert(QStringLiteral("ops_events"), row);
        ++m_persisted;
    } catch (const std::exception& e) {
        // The exception may come out of the wait after the log is gone, so the counter is guarded
        // while the debug line uses no member.
        if (self) {
            ++m_persistFailures;
        }
        debugLog(kOpsLogTag, QStringLiteral("Failed to persist event: ") + errorText(e));
    }
}

void OpsLog::logAckFailed(int lane, const QString& wireName)
{
    ++m_ackFailures;
    addOpsEvent(makeEvent(OpsEventType::ackFailed, OpsEventSeverity::warning, lane, std::nullopt,
        QStringLiteral("ACK failed for ") + wireName, Json { { "messageType", wireName } }));
}

void OpsLog::logDisplayConnected(int lane)
{
    addOpsEvent(makeEvent(OpsEventType::displayConnected, OpsEventSeverity::info, lane, std::nullopt,
        QStringLiteral("Display connected")));
}

void OpsLog::logDisplayLost(int lane)
{
    addOpsEvent(makeEvent(OpsEventType::displayLost, OpsEventSeverity::warning, lane, std::nullopt,
        QStringLiteral("Display heartbeat lost")));
}

void OpsLog::logTargetConnected(int lane, const QString& deviceId)
{
    addOpsEvent(makeEvent(OpsEventType::espConnected, OpsEventSeverity::info, lane, deviceId,
        QStringLiteral("Target connected")));
}

// Critical, so each disconnection reaches the alert notifier. A last RSSI of -71 gives "Target
// disconnected (RSSI: -71 dBm)" and the same number as data; without one, both the suffix and the
// data are left out.
void OpsLog::logTargetDisconnected(int lane, const QString& deviceId, std::optional<int> lastRssi)
{
    ++m_disconnections;
    QString message = QStringLiteral("Target disconnected");
    std::optional<Json> data;
    if (lastRssi) {
        message += QStringLiteral(" (RSSI: %1 dBm)").arg(*lastRssi);
        data = Json { { "rssiDbm", *lastRssi } };
    }
    addOpsEvent(
        makeEvent(OpsEventType::espDisconnected, OpsEventSeverity::critical, lane, deviceId, message, data));
}

void OpsLog::logTargetReconnected(int lane, const QString& deviceId)
{
    addOpsEvent(makeEvent(OpsEventType::espReconnected, OpsEventSeverity::info, lane, deviceId,
        QStringLiteral("Target reconnected"), Json::object()));
}

// Logged under the reconnect type, with both keys in the message and no device id. The
// two-argument arg fills both places in one pass, so a percent sign in the old key isn't taken for
// a placeholder.
void OpsLog::logTargetMoved(int lane, const QString& oldKey, const QString& newKey)
{
    addOpsEvent(makeEvent(OpsEventType::espReconnected, OpsEventSeverity::info, lane, std::nullopt,
        QStringLiteral("Target moved %1 → %2 (followed by MAC)").arg(oldKey, newKey), Json::object()));
}

// Limits the warning to one a minute for each lane. After one at second 0, a call at second 59 is
// dropped and one at second 60 is logged. A dropped call doesn't renew the stamp, so a signal that
// stays weak is still reported again.
void OpsLog::warnWeakRssi(int lane, int dbm)
{
    const QDateTime at = now();
    const auto last = m_lastRssiWarning.constFind(lane);
    if (last != m_lastRssiWarning.constEnd() && last->secsTo(at) <= 59) {
        return;
    }
    m_lastRssiWarning.insert(lane, at);
    addOpsEvent(makeEvent(OpsEventType::espRssiWarning, OpsEventSeverity::warning, lane, std::nullopt,
        QStringLiteral("RSSI weak: %1 dBm").arg(dbm), Json { { "rssiDbm", dbm } }));
}

void OpsLog::logRelayCompleted(int relayNumber)
{
    addOpsEvent(makeEvent(OpsEventType::relayCompleted, OpsEventSeverity::info, std::nullopt, std::nullopt,
        QStringLiteral("Relay %1 completed").arg(relayNumber), Json { { "relayNumber", relayNumber } }));
}

void OpsLog::logSessionPaused()
{
    addOpsEvent(makeEvent(OpsEventType::sessionPaused, OpsEventSeverity::info, std::nullopt, std::nullopt,
        QStringLiteral("Session paused")));
}

void OpsLog::logSessionResumed()
{
    addOpsEvent(makeEvent(OpsEventType::sessionResumed, OpsEventSeverity::info, std::nullopt, std::nullopt,
        QStringLiteral("Session resumed")));
}

// Keeps two counts: one for the whole range, shown in the summary, and one per lane, which picks
// the wording. The lane count starts at 0, so the first failure asks for a cable check and the
// second reads "2 sensor failures (...)". It runs across all sensors of the lane; the name shown
// is that of the latest.
void OpsLog::reportSensorFailures(int lane, const QString& sensor)
{
    ++m_sensorRejections;
    const int count = ++m_sensorFailures[lane];
    const QString message = count == 1
        ? QStringLiteral("Sensor ") + sensor + QStringLiteral(" not responding — check cable!")
        : QStringLiteral("%1 sensor failures (%2) — HARDWARE CHECK REQUIRED!").arg(count).arg(sensor);
    addOpsEvent(makeEvent(OpsEventType::shotRejected, OpsEventSeverity::critical, lane, std::nullopt, message,
        Json { { "sensor", sensor }, { "rejectCount", count } }));
}

void OpsLog::logBlackBoxSync(int lane, int recovered)
{
    m_shotsRecovered += recovered;
    addOpsEvent(makeEvent(OpsEventType::shotSynced, OpsEventSeverity::info, lane, std::nullopt,
        QStringLiteral("BlackBox sync: %1 shots recovered").arg(recovered), Json { { "count", recovered } }));
}

// A critical issue skips the one-minute limit but still renews the lane's stamp, so it also holds
// back ordinary issues on that lane for the next minute.
void OpsLog::logStressTest(int lane, const QString& text, bool critical)
{
    const QDateTime at = now();
    if (!critical) {
        const auto last = m_lastStressIssue.constFind(lane);
        if (last != m_lastStressIssue.constEnd() && last->secsTo(at) <= 59) {
            return;
        }
    }
    m_lastStressIssue.insert(lane, at);
    addOpsEvent(makeEvent(OpsEventType::stressTestIssue,
        critical ? OpsEventSeverity::critical : OpsEventSeverity::warning, lane, std::nullopt,
        QStringLiteral("Stress test: ") + text));
}

void OpsLog::logStressTestStarted(int laneCount, int intervalSeconds)
{
    addOpsEvent(makeEvent(OpsEventType::stressTestStarted, OpsEventSeverity::info, std::nullopt, std::nullopt,
        QStringLiteral("Stress test started — %1 lanes, %2s interval").arg(laneCount).arg(intervalSeconds),
        Json { { "laneCount", laneCount }, { "intervalSeconds", intervalSeconds } }));
}

void OpsLog::logStressTestCompleted(std::chrono::seconds elapsed, int totalCycles, int flaggedLanes)
{
    addOpsEvent(makeEvent(OpsEventType::stressTestCompleted,
        flaggedLanes > 0 ? OpsEventSeverity::warning : OpsEventSeverity::info, std::nullopt, std::nullopt,
        QStringLiteral("Stress test completed — ") + shell::formatDurationHms(elapsed)
            + QStringLiteral(", %1 cycles, %2 flagged lanes").arg(totalCycles).arg(flaggedLanes),
        Json { { "elapsedSeconds", static_cast<qint64>(elapsed.count()) }, { "totalCycles", totalCycles },
            { "flaggedLanes", flaggedLanes } }));
}

void OpsLog::logTvDisconnected(const QString& deviceId, const QString& name)
{
    addOpsEvent(makeEvent(OpsEventType::tvDisconnected, OpsEventSeverity::warning, std::nullopt, deviceId,
        name + QStringLiteral(" disconnected")));
}

void OpsLog::logUsbBackupSynced()
{
    addOpsEvent(makeEvent(OpsEventType::usbBackupSynced, OpsEventSeverity::info, std::nullopt, std::nullopt,
        QStringLiteral("USB backup synced")));
}

// Successful and failed writes share one event type; only the severity tells them apart.
void OpsLog::logPublishingWrite(const QString& message, bool failed)
{
    addOpsEvent(makeEvent(OpsEventType::publishingFailed,
        failed ? OpsEventSeverity::warning : OpsEventSeverity::info, std::nullopt, std::nullopt, message));
}

void OpsLog::logShotRecordsDisagree(int lane, int shotNumber, double heldScore, double otherScore)
{
    const QString message
        = QStringLiteral("Shot #%1 has two records (%2 and %3) — both kept, review the lane")
              .arg(shotNumber)
              .arg(heldScore, 0, 'f', 1)
              .arg(otherScore, 0, 'f', 1);
    addOpsEvent(makeEvent(OpsEventType::shotSynced, OpsEventSeverity::critical, lane, std::nullopt, message,
        Json { { "shotNumber", shotNumber }, { "scores", Json::array({ heldScore, otherScore }) },
            { "review", true } }));
}

// Shares the shotRejected type with sensor failures but leaves the sensor counters alone;
// "counted": false in the data marks the difference.
void OpsLog::logShotNotCounted(int lane, int shotNumber, double score, const QString& reason)
{
    const QString message = QStringLiteral("Shot #%1 (%2) stored, not counted — %3")
                                .arg(shotNumber)
                                .arg(score, 0, 'f', 1)
                                .arg(reason);
    addOpsEvent(makeEvent(OpsEventType::shotRejected, OpsEventSeverity::warning, lane, std::nullopt, message,
        Json { { "shotNumber", shotNumber }, { "score", score }, { "reason", reason.toStdString() },
            { "counted", false } }));
}

// Sighting and match shots of a lane share one count. From the second zero on, the message gives
// only the total, while shot number and phase remain in the data.
void OpsLog::logZeroScore(int lane, bool isSighting, int shotNumber)
{
    const int count = ++m_zeroScores[lane];
    const QString phase = isSighting ? QStringLiteral("sighting") : QStringLiteral("match");
    const QString message = count == 1
        ? QStringLiteral("Zero score on shot #%1 (%2) — verify with shooter!").arg(shotNumber).arg(phase)
        : QStringLiteral("%1 zero scores — HARDWARE CHECK REQUIRED!").arg(count);
    addOpsEvent(makeEvent(OpsEventType::zeroScore, OpsEventSeverity::critical, lane, std::nullopt, message,
        Json { { "zeroCount", count }, { "shotNumber", shotNumber }, { "phase", phase } }));
}

// Replaces the eight live figures without emitting changed, so listeners see them with the next
// event or the next read.
void OpsLog::setLiveCounts(int esp32Total, int esp32Connected, int displayTotal, int displayConnected,
    int tvTotal, int tvConnected, int activeLanes, int totalShots)
{
    m_live.esp32Total = esp32Total;
    m_live.esp32Connected = esp32Connected;
    m_live.displayTotal = displayTotal;
    m_live.displayConnected = displayConnected;
    m_live.tvTotal = tvTotal;
    m_live.tvConnected = tvConnected;
    m_live.activeLanes = activeLanes;
    m_live.totalShots = totalShots;
}

// Updates the TV figures alone and leaves the other live counts standing.
void OpsLog::setTvCounts(int tvTotal, int tvConnected)
{
    m_live.tvTotal = tvTotal;
    m_live.tvConnected = tvConnected;
}

// The last four fields of m_live are not set by the setters above; they are filled here from the
// log's counters, which restart with each saved relay.
OpsSummary OpsLog::logFigures() const
{
    OpsSummary summary = m_live;
    summary.disconnections = m_disconnections;
    summary.shotsRecovered = m_shotsRecovered;
    summary.ackFailures = m_ackFailures;
    summary.sensorRejections = m_sensorRejections;
    return summary;
}

// Warnings and critical events of the last five minutes, newest first; one exactly 300 seconds old
// still counts.
QList<OpsEvent> OpsLog::recentOpsEvents() const
{
    const QDateTime since = now().addSecs(-300);
    QList<OpsEvent> recent;
    for (auto it = m_events.crbegin(); it != m_events.crend(); ++it) {
        if (it->severity != OpsEventSeverity::info && it->timestamp >= since) {
            recent.append(*it);
        }
    }
    return recent;
}

// Reports lanes that had a warning or critical event in at least two saved relays. Problems on
// lane 4 in relays 1 and 3 give 4 with [1, 3]; saving one relay twice counts once, since the
// numbers form a set. A set has no order, hence the sort.
QMap<int, QList<int>> OpsLog::recurringIssues() const
{
    QMap<int, QList<int>> issues;
    for (auto it = m_recurring.constBegin(); it != m_recurring.constEnd(); ++it) {
        if (it->size() >= 2) {
            QList<int> relays = it->values();
            std::sort(relays.begin(), relays.end());
            issues.insert(it.key(), relays);
        }
    }
    return issues;
}

// Clears only the count; the events stay in the list and in the exports.
void OpsLog::acknowledgeCritical()
{
    m_criticalCount = 0;
    Q_EMIT changed();
}

// Writes the events in memory, oldest first, with the columns in the order of the header. The
// extra data is not exported.
QString OpsLog::buildOpsCsv() const
{
    QString csv = QStringLiteral("Timestamp,Type,Severity,Lane,Device,Message\n");
    for (const OpsEvent& event : m_events) {
        csv += event.timestamp.toString(Qt::ISODateWithMs);
        csv += QLatin1Char(',') + training::valueName(event.type);
        csv += QLatin1Char(',') + training::valueName(event.severity);
        csv += QLatin1Char(',') + (event.lane ? QString::number(*event.lane) : QString());
        csv += QLatin1Char(',') + (event.deviceId ? csvPlain(*event.deviceId) : QString());
        csv += QLatin1Char(',') + csvMessage(event.message);
        csv += QLatin1Char('\n');
    }
    return csv;
}

// Caps the update at 10 alerts and 50 events. Both run newest first, so the cap cuts the oldest;
// alerts are also bound to the five-minute window, while recentEvents takes any severity and age
// still in memory.
Json OpsLog::buildOpsUpdate() const
{
    const auto lane = [](const OpsEvent& event) { return event.lane ? Json(*event.lane) : Json(nullptr); };
    Json alerts = Json::array();
    for (const OpsEvent& event : recentOpsEvents()) {
        if (alerts.size() == 10) {
            break;
        }
        alerts.push_back(Json { { "severity", training::valueName(event.severity).toStdString() },
            { "lane", lane(event) }, { "message", event.message.toStdString() } });
    }
    Json events = Json::array();
    for (auto it = m_events.crbegin(); it != m_events.crend() && events.size() < 50; ++it) {
        events.push_back(Json { { "ts", it->timestamp.toMSecsSinceEpoch() },
            { "type", training::valueName(it->type).toStdString() },
            { "severity", training::valueName(it->severity).toStdString() }, { "lane", lane(*it) },
            { "deviceId", it->deviceId ? Json(it->deviceId->toStdString()) : Json(nullptr) },
            { "message", it->message.toStdString() } });
    }
    Json recurring = Json::array();
    const QMap<int, QList<int>> issues = recurringIssues();
    for (auto it = issues.constBegin(); it != issues.constEnd(); ++it) {
        Json relays = Json::array();
        for (const int relay : *it) {
            relays.push_back(relay);
        }
        recurring.push_back(Json { { "lane", it.key() }, { "relays", relays } });
    }
    return Json { { "summary", logFigures().toJson() }, { "alerts", alerts }, { "recentEvents", events },
        { "recurringIssues", recurring } };
}

// Each character of the label other than ASCII letters, digits, underscore and hyphen becomes an
// underscore, so the label can't add a folder to the path. "City Cup" and relay 3 give
// OpsLog_City_Cup_Relay03_ followed by the date and time; without a label that part is dropped.
QString OpsLog::relaySnapshotFileName(int relayNumber, const QDateTime& at) const
{
    QString name = QStringLiteral("OpsLog_");
    if (m_competitionLabel && !m_competitionLabel->isEmpty()) {
        QString label = *m_competitionLabel;
        static const QRegularExpression kUnsafe(QStringLiteral("[^A-Za-z0-9_-]"));
        label.replace(kUnsafe, QStringLiteral("_"));
        name += label + QLatin1Char('_');
    }
    name += QStringLiteral("Relay%1_").arg(relayNumber, 2, 10, QLatin1Char('0'));
    name += at.toString(QStringLiteral("yyyy-MM-dd_HHmm")) + QStringLiteral(".csv");
    return name;
}

// Nothing is cleared until the file is committed, so after a failure the events and counters are
// intact and the call can be repeated.
std::optional<QString> OpsLog::saveRelayOpsSnapshot(int relayNumber)
{
    const QString csv = buildOpsCsv();
    const QString folder = QDir(documentsFolder()).filePath(QStringLiteral("ops_logs"));
    const QString path = QDir(folder).filePath(relaySnapshotFileName(relayNumber, now()));
    QString error;
    if (!QDir().mkpath(folder)) {
        debugLog(kOpsLogTag, QStringLiteral("Failed to save relay snapshot: cannot create ") + folder);
        return std::nullopt;
    }
    if (!writeTextFile(path, csv, error)) {
        debugLog(kOpsLogTag, QStringLiteral("Failed to save relay snapshot: ") + error);
        return std::nullopt;
    }
    m_savedSnapshots.append(path);
    debugLog(kOpsLogTag, QStringLiteral("Relay %1 snapshot saved: ").arg(relayNumber) + path);
    // Must run before the list is cleared, as recurringIssues has no other source for the lanes of
    // this relay.
    for (const OpsEvent& event : std::as_const(m_events)) {
        if (event.lane && event.severity != OpsEventSeverity::info) {
            m_recurring[*event.lane].insert(relayNumber);
        }
    }
    // Starts the next relay afresh: the first sensor failure or zero score gets the milder wording
    // again, and a weak lane may warn at once. The live counts, the stress-test stamps and
    // m_recurring carry over.
    m_events.clear();
    m_criticalCount = 0;
    m_disconnections = 0;
    m_shotsRecovered = 0;
    m_ackFailures = 0;
    m_sensorRejections = 0;
    m_lastRssiWarning.clear();
    m_zeroScores.clear();
    m_sensorFailures.clear();
    // Resets the alert limits as well, so an alert from the finished relay doesn't hold back the
    // first one of the next.
    if (m_alertRateReset) {
        m_alertRateReset();
    }
    Q_EMIT changed();
    return path;
}

// Writes the current list to the documents folder without clearing anything. A failure leaves its
// reason in m_lastExportError, and a success empties it.
std::optional<QString> OpsLog::exportOpsCsv()
{
    QString stamp = now().toString(Qt::ISODateWithMs);
    // Cuts the milliseconds and whatever follows them, then swaps the colons, which Windows
    // forbids in file names: 14:05:09.123 becomes 14-05-09.
    const qsizetype dot = stamp.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        stamp.truncate(dot);
    }
    stamp.replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString folder = documentsFolder();
    QString error;
    if (!QDir().mkpath(folder)) {
        m_lastExportError = QStringLiteral("cannot create ") + folder;
        debugLog(kOpsLogTag, QStringLiteral("Failed to export: ") + m_lastExportError);
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("ops_log_") + stamp + QStringLiteral(".csv"));
    if (!writeTextFile(path, buildOpsCsv(), error)) {
        m_lastExportError = error;
        debugLog(kOpsLogTag, QStringLiteral("Failed to export: ") + error);
        return std::nullopt;
    }
    m_lastExportError.clear();
    return path;
}

} // namespace tarvex::range

#include "moc_ops_log.cpp"
