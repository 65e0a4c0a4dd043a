#include "biometrics/data/focus_history.h"

#include "storage/database.h"
#include "storage/database_helper.h"

#include <stdexcept>

namespace tarvex::biometrics
{

namespace
{

const char* const kHistoryQuery = R"(
    SELECT
      sessionId,
      AVG(focus) AS avg_focus,
      COUNT(focus) AS sample_count,
      MAX(blink) AS total_blinks,
      MIN(ts) AS start_ms,
      MAX(ts) AS end_ms
    FROM biometric_samples
    WHERE playerId = ? AND focus IS NOT NULL
    GROUP BY sessionId
    ORDER BY MIN(ts) ASC
)";

std::optional<qint64> historyNumber(const Json& row, const char* key)
{
    const Json* value = jsonMember(row, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    return static_cast<qint64>(value->get<double>());
}

double historyScore(const std::optional<Json>& session)
{
    if (!session) {
        return 0.0;
    }
    for (const char* key : { "decimalTotalScore", "totalScore" }) {
        const Json* value = jsonMember(*session, key);
        if (value != nullptr && value->is_number()) {
            return value->get<double>();
        }
    }
    return 0.0;
}

} // namespace

QCoro::Task<QList<FocusHistoryEntry>> loadFocusHistory(
    QPointer<storage::DatabaseHelper> helper, QString playerId, std::optional<QString> eventFilter)
{
    if (!helper) {
        throw std::runtime_error("no database");
    }
    storage::Database& db = *co_await helper->database();
    const QList<Json> groups = db.rawQuery(QString::fromLatin1(kHistoryQuery), { Json(playerId) });
    QList<FocusHistoryEntry> entries;
    if (groups.isEmpty()) {
        co_return entries;
    }
    const QList<Json> sessions = db.query(QStringLiteral("sessions"), QStringLiteral("playerId = ?"), { Json(playerId) },
        {}, -1,
        { QStringLiteral("id"), QStringLiteral("startTime"), QStringLiteral("lastUpdated"), QStringLiteral("totalScore"),
            QStringLiteral("decimalTotalScore"), QStringLiteral("eventType"), QStringLiteral("matchType") });
    for (const Json& group : groups) {
        const qint64 start = historyNumber(group, "start_ms").value_or(0);
        const qint64 end = historyNumber(group, "end_ms").value_or(start);
        const std::optional<Json> session = sessionForTimeSpan(sessions, start, end);
        if (eventFilter && (!session || jsonString(*session, "eventType") != *eventFilter)) {
            continue;
        }
        FocusHistoryEntry entry;
        entry.sessionId = jsonString(group, "sessionId");
        entry.startedAt = QDateTime::fromMSecsSinceEpoch(start);
        entry.avgFocus = jsonDouble(group, "avg_focus");
        entry.score = historyScore(session);
        entry.sampleCount = static_cast<int>(jsonInt(group, "sample_count"));
        entries.append(entry);
    }
    co_return entries;
}

FocusSummary focusTrend(const QList<FocusHistoryEntry>& entries)
{
    QList<double> averages;
    for (const FocusHistoryEntry& entry : entries) {
        averages.append(entry.avgFocus);
    }
    return focusSummaryText(averages);
}

} // namespace tarvex::biometrics
