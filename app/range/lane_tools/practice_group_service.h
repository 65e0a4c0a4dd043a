#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::range
{

// A named, ordered list of shooters that train together, as the screens hold it.
struct Squad {
    std::optional<qint64> id;
    QString name;

    bool operator==(const Squad& other) const { return id == other.id && name == other.name; }
};

// The squads: practice_group rows and their members in practice_group_member, whose row order is
// the member order. Database errors reach the caller.
class PracticeGroupService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kListLimit = 200;

    explicit PracticeGroupService(storage::DatabaseHelper& database, QObject* parent = nullptr);

    // By name without regard to case, at most kListLimit.
    QCoro::Task<QList<Squad>> listGroups();
    // In the order the members were stored.
    QCoro::Task<QStringList> getMemberIds(qint64 groupId);
    QCoro::Task<qint64> createGroup(QString name);
    QCoro::Task<void> renameGroup(qint64 groupId, QString name);
    // Rows deleted; the members go with the squad.
    QCoro::Task<int> deleteGroup(qint64 groupId);
    // Replaces the members in one transaction; a repeated id is kept at its first place.
    QCoro::Task<void> setMembers(qint64 groupId, QStringList playerIds);

private:
    storage::DatabaseHelper& m_database;
};

} // namespace tarvex::range
