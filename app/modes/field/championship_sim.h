#pragma once

#include "modes/field/field_engine_log.h"
#include "modes/historical/historical_records.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tarvex::field
{

struct ChampSimResult {
    int rank = 1;
    int totalCompetitors = 1;
    double userTotal = 0.0;
    int userInnerTens = 0;
    QString competitionName;
    QString competitionCity;
    // The event group code, not a display name.
    QString eventName;
    QList<historical::HistoricalAthleteEntry> field;
    double gapToFinals = 0.0;
    double percentileBeaten = 100.0;
    bool madeFinalsCut = true;
    bool isIntegerScoring = false;
    QString userName;
    QString userNation;
    QList<double> userSeries;

    bool operator==(const ChampSimResult&) const = default;
};

// The finals take the top eight of the qualification field.
inline constexpr int kChampSimFinalsSize = 8;

// A 60-shot qualification put into one real competition's field: the place, the finals cut, the
// gap to it and the share beaten, and a live projection for the lane. Plain values.
class ChampionshipSim : public QObject
{
    Q_OBJECT

public:
    explicit ChampionshipSim(FieldEngineLog log, QObject* parent = nullptr);

    // Refused (false, logged) for an empty field.
    bool startChampSim(const QString& competitionName, const QString& competitionCity,
        const QString& eventCode, const QList<historical::HistoricalAthleteEntry>& field);
    bool isChampSimActive() const { return m_active; }
    ChampSimResult computeChampSimResult(int userInnerTens, bool isIntegerScoring, const QString& userName,
        const QString& userNation, const QList<double>& userSeries, double userTotal) const;
    // 1 + the entries strictly above, compared in whole tenths.
    int champSimRankFor(double total) const;
    // The rank of the 60-shot projection of the shots fired so far.
    int projectedChampSimRank(int shotsFired, double runningTotal) const;
    void resetChampSim();

    // A fresh value on every successful start, none when idle: views rebuild on a change.
    std::optional<quint64> runMarker() const { return m_runMarker; }
    const QList<historical::HistoricalAthleteEntry>& field() const { return m_field; }
    const QString& competitionName() const { return m_competitionName; }
    const QString& competitionCity() const { return m_competitionCity; }
    const QString& eventCode() const { return m_eventCode; }

Q_SIGNALS:
    void runMarkerChanged();
    void activeChanged(bool active);

private:
    void setActive(bool active);

    FieldEngineLog m_log;
    std::optional<quint64> m_runMarker;
    quint64 m_runs = 0;
    bool m_active = false;
    QList<historical::HistoricalAthleteEntry> m_field;
    QString m_competitionName;
    QString m_competitionCity;
    QString m_eventCode;
};

} // namespace tarvex::field
