#pragma once

#include "training/match_mode.h"
#include "training/session_enums.h"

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

struct PersonalRecordResult {
    double current = 0.0;
    std::optional<double> previous;
    bool isPR = false;
};

// One row of the "New Personal Records" card.
struct PersonalRecordEntry {
    QString name;
    // "AR 10m 60-Shot".
    QString label;
    double current = 0.0;
    std::optional<double> previous;
};

// "104.3  (+1.2)", "98.0  (debut)".
QString personalRecordScoreText(const PersonalRecordEntry& entry);

// Whether a total just shot on the range beats the player's best completed session of the same
// target type and match mode. Keeps no state; every call reads the sessions table.
class PracticeProgressService : public QObject
{
    Q_OBJECT

public:
    explicit PracticeProgressService(storage::DatabaseHelper& database, QObject* parent = nullptr);

    // The best earlier decimal total, none without a matching completed session. The sessions of
    // the practice being checked, stored as it ended, are left out, else a total would be compared
    // with itself. Database errors reach the caller.
    QCoro::Task<std::optional<double>> previousBestTotal(training::MatchMode mode, QString playerId,
        training::TargetType target, QStringList excludedSessions = {});
    QCoro::Task<PersonalRecordResult> checkPersonalRecord(training::MatchMode mode, QString playerId,
        training::TargetType target, double current, QStringList excludedSessions = {});

private:
    storage::DatabaseHelper& m_database;
};

} // namespace tarvex::range
