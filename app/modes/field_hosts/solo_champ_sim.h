#pragma once

#include "modes/field/championship_sim.h"
#include "modes/field_hosts/solo_field_mode.h"

#include <optional>

namespace tarvex::field
{

// "Ranked 12 of 57." and, inside the cut, " You made the finals cut."
QString champSimResultLine(const ChampSimResult& result);

// Championship Sim on a lane display: the lane's 60-shot session ranked inside a real
// competition's field, with a live projected rank after every match shot.
class SoloChampSim : public SoloFieldMode
{
public:
    SoloChampSim(historical::ChampSimCompetition competition, QList<historical::HistoricalAthleteEntry> field,
        QString eventCode);

    QString soloModeKey() const override { return QStringLiteral("championshipSim"); }
    ChampionshipSim& engine() { return m_engine; }
    const std::optional<ChampSimResult>& result() const { return m_result; }
    // Empty until the first handled shot.
    const std::optional<int>& liveRank() const { return m_liveRank; }

protected:
    bool startEngine() override;
    void logInert() override;
    bool engineActive() const override { return m_engine.isChampSimActive(); }
    void onChecked(const SeriesStats& stats, int matchShots) override;
    Json completeWith(const SeriesStats& stats, const QString& name, QString& spoken) override;
    const char* nationKey() const override { return "champSimNation"; }
    training::MatchMode historyMode() const override { return training::MatchMode::championshipSim; }
    QString historyEventCode() const override { return m_eventCode; }
    std::optional<FieldRowColumns> historyColumns() const override
    {
        return m_result ? std::optional<FieldRowColumns>(champSimRowColumns(*m_result)) : std::nullopt;
    }

private:
    historical::ChampSimCompetition m_competition;
    QList<historical::HistoricalAthleteEntry> m_field;
    QString m_eventCode;
    ChampionshipSim m_engine;
    std::optional<ChampSimResult> m_result;
    std::optional<int> m_liveRank;
};

} // namespace tarvex::field
