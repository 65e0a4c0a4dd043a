/*
 * Holds one competition's field and places a shooter's total in it. startChampSim stores the field
 * sorted from best to worst, and that order lets computeChampSimResult find the finals cut by
 * index. Ranks, both final and projected, come from champSimRankFor. Views follow the run through
 * runMarker and the active flag until resetChampSim clears both.
 */
#include "modes/field/championship_sim.h"

#include "competition/finals/finals_engine_state.h"
#include "platform/decimal_text.h"
#include "platform/error_text.h"
#include "training/record_values.h"

#include <algorithm>

namespace tarvex::field
{

ChampionshipSim::ChampionshipSim(FieldEngineLog log, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
{
}

bool ChampionshipSim::startChampSim(const QString& competitionName, const QString& competitionCity,
    const QString& eventCode, const QList<historical::HistoricalAthleteEntry>& field)
{
    if (field.isEmpty()) {
        m_log(QStringLiteral("No competitors in field for ") + eventCode, LogLevel::error);
        return false;
    }
    try {
        QList<historical::HistoricalAthleteEntry> sorted = field;
        // Equal totals keep the order they came in. The work is done on a copy, so if it throws,
        // the previous run is still intact.
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const historical::HistoricalAthleteEntry& left,
                const historical::HistoricalAthleteEntry& right) {
                return finals::scoreTenths(left.totalNumeric) > finals::scoreTenths(right.totalNumeric);
            });
        m_field = std::move(sorted);
        m_competitionName = competitionName;
        m_competitionCity = competitionCity;
        m_eventCode = eventCode;
        // m_runs is not reset by resetChampSim, so a marker does not come back within the object's
        // life. The field and names are set before the signal, so its receivers read the new run.
        m_runMarker = ++m_runs;
        emit runMarkerChanged();
        // Starting again during an active run emits runMarkerChanged but not activeChanged, since
        // the flag stays true.
        setActive(true);
        m_log(QStringLiteral("Championship Sim started: ") + competitionName + QStringLiteral("  -  ")
                + eventCode + QStringLiteral(" (") + QString::number(m_field.size())
                + QStringLiteral(" competitors)"),
            LogLevel::info);
        return true;
    } catch (const std::exception& error) {
        m_log(QStringLiteral("Failed to start Championship Sim: ") + errorText(error), LogLevel::error);
    }
    return false;
}

ChampSimResult ChampionshipSim::computeChampSimResult(int userInnerTens, bool isIntegerScoring,
    const QString& userName, const QString& userNation, const QList<double>& userSeries,
    double userTotal) const
{
    ChampSimResult result;
    result.userTotal = userTotal;
    result.userInnerTens = userInnerTens;
    result.competitionName = m_competitionName;
    result.competitionCity = m_competitionCity;
    result.eventName = m_eventCode;
    result.isIntegerScoring = isIntegerScoring;
    result.userName = userName;
    result.userNation = userNation;
    result.userSeries = userSeries;
    const qsizetype n = m_field.size();
    // Without a field the defaults stand: rank 1 of 1, cut made, 100 percent beaten. The shooter's
    // own values are already filled in.
    if (n == 0) {
        return result;
    }
    result.field = m_field;
    result.rank = champSimRankFor(userTotal);
    // Index 7 is the eighth best total because m_field is sorted. A field of fewer than eight has
    // no cut to measure against, so the gap is 0.
    result.gapToFinals
        = n < kChampSimFinalsSize ? 0.0 : userTotal - m_field.at(kChampSimFinalsSize - 1).totalNumeric;
    const qint64 userTenths = finals::scoreTenths(userTotal);
    const auto beaten = std::count_if(
        m_field.begin(), m_field.end(), [userTenths](const historical::HistoricalAthleteEntry& entry) {
            return finals::scoreTenths(entry.totalNumeric) < userTenths;
        });
    // Level totals do not count as beaten: with ten entries, four below and one level, the share
    // is 40.0.
    result.percentileBeaten = static_cast<double>(beaten) / static_cast<double>(n) * 100.0;
    result.madeFinalsCut = result.rank <= kChampSimFinalsSize;
    // The shooter is not in m_field, hence the extra one.
    result.totalCompetitors = static_cast<int>(n + 1);
    m_log(QStringLiteral("Championship Sim result: Rank ") + QString::number(result.rank) + QLatin1Char('/')
            + QString::number(result.totalCompetitors) + QStringLiteral(", Score ")
            + training::realText(userTotal) + QStringLiteral(", Finals gap: ")
            + fixedDecimalText(result.gapToFinals, 1),
        LogLevel::info);
    return result;
}

int ChampionshipSim::champSimRankFor(double total) const
{
    // Whole tenths keep tiny floating-point differences from splitting equal scores. Against
    // 630.1, 628.4, 628.4 and 627.0, a total of 628.4 has one entry above it and ranks 2.
    const qint64 tenths = finals::scoreTenths(total);
    const auto above = std::count_if(
        m_field.begin(), m_field.end(), [tenths](const historical::HistoricalAthleteEntry& entry) {
            return finals::scoreTenths(entry.totalNumeric) > tenths;
        });
    return static_cast<int>(above) + 1;
}

int ChampionshipSim::projectedChampSimRank(int shotsFired, double runningTotal) const
{
    if (m_field.isEmpty()) {
        return 0;
    }
    if (shotsFired <= 0) {
        return static_cast<int>(m_field.size());
    }
    // 208.0 after 20 shots averages 10.4 and projects to 624.0. The guard above keeps the divisor
    // positive.
    return champSimRankFor(runningTotal / shotsFired * 60.0);
}

void ChampionshipSim::resetChampSim()
{
    if (m_runMarker) {
        m_runMarker.reset();
        emit runMarkerChanged();
    }
    setActive(false);
    m_field.clear();
    m_competitionName.clear();
    m_competitionCity.clear();
    m_eventCode.clear();
}

void ChampionshipSim::setActive(bool active)
{
    if (m_active != active) {
        m_active = active;
        emit activeChanged(active);
    }
}

} // namespace tarvex::field

#include "moc_championship_sim.cpp"
