#pragma once

#include "modes/field/field_engine_log.h"
#include "modes/historical/historical_records.h"
#include "training/event_type.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tarvex::field
{

struct RankMeEntry {
    QString name;
    QString nation;
    double totalNumeric = 0.0;
    int innerTens = 0;
    QString totalDisplay;
    QList<double> series;
    bool isUser = false;
    int displayRank = 0;

    bool operator==(const RankMeEntry&) const = default;
};

struct RankMeResult {
    int userRank = 0;
    int fieldSize = 0;
    double userTotal = 0.0;
    int userInnerTens = 0;
    QString userName;
    QString userNation;
    QString eventName;
    training::EventType eventType = training::EventType::airPistol10m;
    QString difficultyLevel;
    bool isIntegerScoring = false;
    QList<RankMeEntry> leaderboard;

    bool operator==(const RankMeResult&) const = default;
};

// Where a 60-shot score would have placed among one difficulty tier's athletes. Plain values: the
// hosts start it, hand it the shooter's totals and keep their own completed flag.
class RankMe : public QObject
{
    Q_OBJECT

public:
    explicit RankMe(FieldEngineLog log, QObject* parent = nullptr);

    // Refused (false, logged) for an empty tier.
    bool startRankMe(const QList<historical::TierAthlete>& athletes, const QString& tier,
        const QString& eventCode, const QString& eventName);
    bool isRankMeActive() const { return m_active; }
    // The shooter put into the tier's field and everyone ranked; the engine is left as it was.
    RankMeResult computeRankMeResult(training::EventType eventType, int userInnerTens,
        const QString& userName, const QString& userNation, const QList<double>& userSeriesTotals,
        double userTotal) const;
    void resetRankMe();

    const QString& tier() const { return m_tier; }
    const QString& eventName() const { return m_eventName; }
    const QList<historical::TierAthlete>& athletes() const { return m_athletes; }

Q_SIGNALS:
    void activeChanged(bool active);

private:
    void setActive(bool active);

    FieldEngineLog m_log;
    bool m_active = false;
    QString m_tier;
    QString m_eventName;
    QList<historical::TierAthlete> m_athletes;
};

} // namespace tarvex::field
