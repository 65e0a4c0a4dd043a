#pragma once

#include "training/event_type.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvex::range
{

// The least of the competition records that the controller's shot road reads;
// the competition module completes them.
struct CompPlayer {
    QString id;
    QString competitionId;
    QString name;
    std::optional<QDate> dateOfBirth;
    QString gender;
    std::optional<QString> club;
    std::optional<QString> district;
    std::optional<QString> state;
    std::optional<QString> country;
};

struct CompetitionInfo {
    QString id;
    QString name;
    bool decimalScoring = false;
};

struct RelayInfo {
    QString id;
    int number = 0;
};

struct Assignment {
    std::optional<QString> id;
    int laneNumber = 0;
    std::optional<QString> bibNumber;
    std::optional<training::EventType> eventType;
    QString status;
};

// A competition shot as saved.
struct CompShot {
    QString assignmentId;
    int shotNumber = 0;
    int seriesNumber = 0;
    double x = 0.0;
    double y = 0.0;
    double score = 0.0;
    double decimalScore = 0.0;
    bool isInnerTen = false;
    bool isSighter = false;
    bool voided = false;
    QDateTime timestamp;
};

} // namespace tarvex::range
