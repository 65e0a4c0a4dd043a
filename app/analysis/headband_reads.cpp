/*
 * Reads focus and blink figures for headband recordings and boils them down to summaries. Three of
 * the coroutines query the records database through recordsDatabase and turn an exception into an
 * empty answer, so their callers see no throw from a failed read. sessionBlinkTotal runs them
 * session by session, preferring stored blink events over the summary's count.
 * analysisBiometricSummary touches no database: it works from analyses already in memory and takes
 * the finished blink total as an argument.
 */
#include "analysis/headband_reads.h"

#include "analysis/records/records_database.h"
#include "platform/debug_log.h"
#include "storage/database.h"

#include <exception>

namespace tarvex::analysis
{

QCoro::Task<std::optional<Json>> querySessionFocusSummary(
    QPointer<storage::DatabaseHelper> helper, QString sessionKey)
{
    try {
        storage::Database& db = *co_await recordsDatabase(helper);
        const QList<Json> rows = db.rawQuery(
            QStringLiteral("SELECT AVG(focus) AS avg_focus, MIN(focus) AS min_focus, MAX(focus) AS max_focus, "
                           "SUM(CASE WHEN blink_detected = 1 THEN 1 ELSE 0 END) AS total_blinks, "
                           "SUM(CASE WHEN focus >= 70 THEN 1 ELSE 0 END) AS high_focus_samples, "
                           "COUNT(*) AS total_samples FROM focus_samples WHERE session_id = ?"),
            { Json(sessionKey) });
        // An aggregate query without GROUP BY gives one row even when no sample matches, so an
        // empty result is not how a recording without samples shows up. The count in total_samples
        // tells that case apart; in such a row the averages and sums are null.
        if (rows.isEmpty()) {
            co_return std::nullopt;
        }
        const Json& row = rows.first();
        const auto samples = row.find("total_samples");
        if (samples == row.end() || !samples->is_number() || samples->get<qint64>() == 0) {
            co_return std::nullopt;
        }
        co_return row;
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("❌ Velorin: Error getting session focus summary: %1")
                       .arg(QString::fromUtf8(error.what())));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> hasBlinkEvents(QPointer<storage::DatabaseHelper> helper, QString sessionKey)
{
    try {
        storage::Database& db = *co_await recordsDatabase(helper);
        const QList<Json> rows = db.rawQuery(
            QStringLiteral("SELECT id FROM blink_events WHERE session_id = ? LIMIT 1"), { Json(sessionKey) });
        co_return !rows.isEmpty();
    } catch (const std::exception&) {
    }
    // A failed read looks the same as a recording without events, so sessionBlinkTotal then turns
    // to the focus summary.
    co_return false;
}

QCoro::Task<int> countBlinkEvents(QPointer<storage::DatabaseHelper> helper, QString sessionKey)
{
    try {
        storage::Database& db = *co_await recordsDatabase(helper);
        const Json value
            = db.queryValue(QStringLiteral("SELECT COUNT(*) FROM blink_events WHERE session_id = ?"), { Json(sessionKey) });
        co_return value.is_number() ? static_cast<int>(value.get<qint64>()) : 0;
    } catch (const std::exception&) {
    }
    co_return 0;
}

QCoro::Task<BlinkTotal> sessionBlinkTotal(QPointer<storage::DatabaseHelper> helper, QStringList sessionIds)
{
    BlinkTotal blinks;
    // The list is a by-value parameter and so lives in the coroutine frame; the loop keeps using
    // it after each co_await, where a reference to a caller's temporary could dangle.
    for (const QString& id : sessionIds) {
        if (co_await hasBlinkEvents(helper, id)) {
            blinks.total += co_await countBlinkEvents(helper, id);
            continue;
        }
        // One session without stored events is enough to make the whole total inexact, even if its
        // summary adds nothing.
        blinks.exact = false;
        const std::optional<Json> summary = co_await querySessionFocusSummary(helper, id);
        if (summary && summary->contains("total_blinks") && summary->at("total_blinks").is_number()) {
            blinks.total += static_cast<int>(summary->at("total_blinks").get<double>());
        }
    }
    co_return blinks;
}

std::optional<Json> analysisBiometricSummary(const QList<SessionAnalysis>& analyses, BlinkTotal blinks)
{
    int samples = 0;
    int high = 0;
    double sum = 0.0;
    for (const SessionAnalysis& analysis : analyses) {
        for (const ShotPoint& shot : analysis.shots) {
            if (shot.focus) {
                ++samples;
                sum += *shot.focus;
                // The bound of 70 is inclusive, as in the query of querySessionFocusSummary.
                high += *shot.focus >= 70.0 ? 1 : 0;
            }
        }
    }
    // Leaving here also keeps the average below from dividing by zero. Shots without a focus value
    // do not count: 80, none and 60 average 70.
    if (samples == 0) {
        return std::nullopt;
    }
    return Json::object({ { "avg_focus", sum / samples }, { "total_blinks", blinks.total },
        { "blinks_exact", blinks.exact }, { "high_focus_samples", high }, { "total_samples", 10 * samples } });
}

} // namespace tarvex::analysis
