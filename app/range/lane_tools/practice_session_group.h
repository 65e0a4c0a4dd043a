#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::range
{

// Lanes that start practice at about the same time: one practice_session_group row.
struct PracticeSessionGroup {
    std::optional<qint64> id;
    std::optional<QString> name;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    std::optional<QString> coachName;
    std::optional<QString> notes;
    std::optional<QString> livePin;
    std::optional<qint64> templateId;
    QDateTime createdAt;

    // "id" only when set; times as ISO-8601 text, absent values null.
    Json toMap() const;
    // Throws std::runtime_error for a missing time or a value of the wrong type.
    static PracticeSessionGroup fromMap(const Json& row);

    bool operator==(const PracticeSessionGroup& other) const { return id == other.id; }
};

// "2026-12-15 09:05 Group".
QString defaultGroupName(const QDateTime& time);

// The group rows. Database errors reach the caller.
class PracticeSessionGroupService : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    static constexpr int kJoinWindowSeconds = 120;

    explicit PracticeSessionGroupService(
        storage::DatabaseHelper& database, Clock clock = {}, QObject* parent = nullptr);

    // The newest open group started within the join window, else a new one starting now.
    QCoro::Task<qint64> joinOrCreateGroup();
    QCoro::Task<qint64> createGroup(QDateTime startTime);
    QCoro::Task<std::optional<PracticeSessionGroup>> getGroup(qint64 id);
    QCoro::Task<void> closeGroup(qint64 id);

private:
    QDateTime now() const;

    storage::DatabaseHelper& m_database;
    Clock m_clock;
};

} // namespace tarvex::range
