/*
 * Ranks a lane session inside one tier's athletes through the RankMe engine. The base class drives
 * the calls: startEngine() first, then completeWith() once with the final totals.
 */
#include "modes/field_hosts/solo_rank_me.h"

#include "modes/field/field_details.h"
#include "platform/debug_log.h"

namespace tarvex::field
{

SoloRankMe::SoloRankMe(QList<historical::TierAthlete> athletes, QString tier, QString eventCode)
    : SoloFieldMode(QStringLiteral("SoloRankMe"))
    , m_athletes(std::move(athletes))
    , m_tier(std::move(tier))
    , m_eventCode(std::move(eventCode))
    , m_engine([](const QString& text, LogLevel) { debugPrint(QStringLiteral("[RankMe] ") + text); })
{
}

bool SoloRankMe::startEngine()
{
    return m_engine.startRankMe(m_athletes, m_tier, m_eventCode, training::eventFullName(eventType()));
}

void SoloRankMe::logInert()
{
    line(QStringLiteral("no athletes in ") + m_tier + QLatin1Char('/') + m_eventCode
        + QStringLiteral(" — mode inert for this session"));
}

Json SoloRankMe::completeWith(const SeriesStats& stats, const QString& name, QString& spoken)
{
    // Stored before returning, because the history row is built from m_result straight after this
    // call.
    m_result = m_engine.computeRankMeResult(
        eventType(), stats.innerTens, name, userNation(), stats.seriesTotals, stats.total);
    // Each arg() fills the lowest marker left. The tier goes last, so a percent sign in its name
    // cannot be taken for a marker.
    spoken = QStringLiteral("Ranked %1 of %2 in the %3 tier.")
                 .arg(m_result->userRank)
                 .arg(m_result->fieldSize)
                 .arg(m_tier);
    return rankMeResultToDetail(*m_result);
}

} // namespace tarvex::field
