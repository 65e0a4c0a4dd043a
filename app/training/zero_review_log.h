#pragma once

#include "platform/json.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::training
{

// The review queue's decision on a held 0.0 shot, in this order.
enum class ZeroReviewAction { acceptZero, deleteReshoot };

// "ACCEPT_ZERO" or "RESHOOT", as the table stores it.
QString zeroReviewDecisionText(ZeroReviewAction action);

// The sensor timings and temperature of a target's raw shot ("N", "E", "S", "W", "T", "ts").
struct SensorTimings {
    std::optional<qint64> n;
    std::optional<qint64> e;
    std::optional<qint64> s;
    std::optional<qint64> w;
    std::optional<double> t;
    std::optional<qint64> ts;
};

// Each value none when missing or not a number; all none without a raw object.
SensorTimings parseSensorTimings(const std::optional<Json>& raw);
// A held shot's coordinate for the review dialogs: millimetres with two decimals, and one far off
// any target face (a broken reading such as 1e308) in powers of ten, so the dialog keeps its width.
QString reviewCoordinateText(double millimetres);

// A shooter's id read as an integer; none when absent or not a number.
std::optional<qint64> integerId(const std::optional<QString>& id);

// One held shot as its writer gives it.
struct ZeroReviewEntry {
    QString mode;
    int lane = 0;
    int shotNumber = 0;
    bool isSighting = false;
    std::optional<double> x;
    std::optional<double> y;
    SensorTimings sensors;
    std::optional<QString> sessionId;
    std::optional<QString> playerName;
    std::optional<qint64> playerId;
    std::optional<qint64> competitionId;
    std::optional<qint64> relayNumber;
    std::optional<QString> eventType;
    std::optional<QString> paperMode;
    std::optional<qint64> paperTimeMs;
    std::optional<qint64> stepTime;
    std::optional<qint64> stepCount;
};

// The one writer of zero_review_log: the range controller's holds, the solo
// screen's review and the lane display's own holds all go through it.
class ZeroReviewLog : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    // Without a clock the wall clock in milliseconds is used.
    explicit ZeroReviewLog(storage::DatabaseHelper* database, Clock nowMs = {}, QObject* parent = nullptr);

    // A PENDING row with heldTs now; its id. Raises on failure.
    QCoro::Task<qint64> insertPendingReview(ZeroReviewEntry entry);
    // The decision and decisionTs on the row while it is PENDING; the number of rows changed. Raises on
    // failure.
    QCoro::Task<int> decidePendingReview(qint64 rowId, ZeroReviewAction action);
    // As decidePendingReview; raises "zero_review_log row <id> is not PENDING (already decided or missing)"
    // when no row changed.
    QCoro::Task<> recordReviewDecision(qint64 rowId, ZeroReviewAction action);

    // Newest held first (heldTs, then id, descending). Raise on failure.
    QCoro::Task<QList<Json>> listPendingReviews();
    QCoro::Task<QList<Json>> listReviewsForSession(QString sessionId);
    QCoro::Task<QList<Json>> listReviewsForCompetition(qint64 competitionId);

private:
    QCoro::Task<QList<Json>> listWhere(QString where, QList<Json> args);
    qint64 now() const;

    QPointer<storage::DatabaseHelper> m_database;
    Clock m_now;
};

} // namespace tarvex::training
