#pragma once

#include "modes/historical/historical_records.h"

#include <QList>
#include <QString>

namespace tarvex::historical
{

// What each lane chooser hands the launcher when the shooter enters. eventCode is the event group
// ("APM", "ARW", ...); nation is the shooter's country, empty when unknown.

struct TxFinalsChoice {
    // Exactly seven, in rank order.
    QList<HistoricalFinalist> finalists;
    QString eventCode;
    QString nation;
};

struct RankMeChoice {
    QString tier;
    QList<TierAthlete> athletes;
    QString eventCode;
    QString nation;
};

struct ChampSimChoice {
    ChampSimCompetition competition;
    QList<HistoricalAthleteEntry> field;
    QString eventCode;
    QString nation;
};

struct ShadowMatchChoice {
    HistoricalAthleteEntry opponent;
    QString tier;
    QString eventCode;
    QString nation;
};

struct ShadowFinalsChoice {
    HistoricalFinalist opponent;
    FinalsCompetitionTier tier = FinalsCompetitionTier::international;
    QString eventCode;
    QString nation;
};

} // namespace tarvex::historical
