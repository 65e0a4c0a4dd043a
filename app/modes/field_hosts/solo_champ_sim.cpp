/*
 * Ranks a lane session inside a competition's field through the ChampionshipSim engine. The base
 * class decides when to start, check and complete; the overrides here hand its totals to the
 * engine, keep the live rank and the final result, and return the result as Json.
 */
#include "modes/field_hosts/solo_champ_sim.h"

#include "modes/field/field_details.h"
#include "platform/debug_log.h"

namespace tarvex::field
{

QString champSimResultLine(const ChampSimResult& result)
{
    QString text = QStringLiteral("Ranked %1 of %2.").arg(result.rank).arg(result.totalCompetitors);
    if (result.madeFinalsCut) {
        text += QStringLiteral(" You made the finals cut.");
    }
    return text;
}

SoloChampSim::SoloChampSim(historical::ChampSimCompetition competition,
    QList<historical::HistoricalAthleteEntry> field, QString eventCode)
    : SoloFieldMode(QStringLiteral("SoloChampSim"))
    , m_competition(std::move(competition))
    , m_field(std::move(field))
    , m_eventCode(std::move(eventCode))
    , m_engine([](const QString& text, LogLevel) { debugPrint(QStringLiteral("[ChampionshipSim] ") + text); })
{
}

bool SoloChampSim::startEngine()
{
    // False makes the base call logInert and leave the session unstarted, so later shots queue no
    // checks.
    return m_engine.startChampSim(m_competition.name, m_competition.city, m_eventCode, m_field);
}

void SoloChampSim::logInert()
{
    line(QStringLiteral("no competitors for ") + m_eventCode
        + QStringLiteral(" — mode inert for this session"));
}

void SoloChampSim::onChecked(const SeriesStats& stats, int matchShots)
{
    // The rank is stored before the notice, so a listener reading liveRank() from it gets the new
    // value.
    m_liveRank = m_engine.projectedChampSimRank(matchShots, stats.total);
    if (host() != nullptr) {
        host()->notifyChanged();
    }
}

Json SoloChampSim::completeWith(const SeriesStats& stats, const QString& name, QString& spoken)
{
    // Kept as a member because the base asks historyColumns() right after this call, and that
    // reads m_result.
    m_result = m_engine.computeChampSimResult(
        stats.innerTens, isIntegerScoring(), name, userNation(), stats.seriesTotals, stats.total);
    spoken = champSimResultLine(*m_result);
    return champSimResultToDetail(*m_result);
}

} // namespace tarvex::field
