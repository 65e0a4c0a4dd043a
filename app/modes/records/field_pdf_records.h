#pragma once

#include "training/event_type.h"

#include <QList>
#include <QString>

// What the three field-ranking result documents print, handed over by the result pages; plain values
// so that the documents never see the engines.
namespace tarvex::mode_records
{

struct ChampSimPdfRow {
    QString name;
    QString nation;
    QString totalText;
    QList<double> series;
    int rank = 0;
    bool isUser = false;

    bool operator==(const ChampSimPdfRow&) const = default;
};

struct ChampSimPdfRecord {
    QString competitionName;
    QString competitionCity;
    // The event group code, as the file name carries it.
    QString eventName;
    bool isIntegerScoring = false;
    // In table order, ranks shared as the page shows them.
    QList<ChampSimPdfRow> rows;

    bool operator==(const ChampSimPdfRecord&) const = default;
};

struct TxFinalsPdfRow {
    QString name;
    QString nation;
    double total = 0.0;
    int rank = 0;
    bool isUser = false;
    bool isEliminated = false;
    QList<double> shots;

    bool operator==(const TxFinalsPdfRow&) const = default;
};

struct TxFinalsPdfRecord {
    training::EventType event = training::EventType::airPistol10m;
    QString competitionName;
    QString competitionCity;
    QList<TxFinalsPdfRow> standings;

    bool operator==(const TxFinalsPdfRecord&) const = default;
};

struct RankMePdfRow {
    int displayRank = 0;
    QString name;
    QString nation;
    QList<double> series;
    QString totalDisplay;
    bool isUser = false;

    bool operator==(const RankMePdfRow&) const = default;
};

struct RankMePdfRecord {
    QString difficultyLevel;
    QString eventName;
    int userRank = 0;
    int fieldSize = 0;
    QList<RankMePdfRow> leaderboard;
    // Series without decimals when set, else with one.
    bool isIntegerScoring = false;

    bool operator==(const RankMePdfRecord&) const = default;
};

} // namespace tarvex::mode_records
