/*
 * Holds one tier's athletes between start and reset, and on request ranks a shooter's total among
 * them. startRankMe stores the tier, the event name and the athletes, which computeRankMeResult
 * later reads to build a fresh leaderboard. Since computing changes none of that, it can be
 * repeated with other totals until resetRankMe clears the tier.
 */
#include "modes/field/rank_me.h"

#include "competition/finals/field_ranking.h"
#include "platform/error_text.h"
#include "training/record_values.h"
#include "training/solo_mode_rules.h"

#include <cmath>

namespace tarvex::field
{

RankMe::RankMe(FieldEngineLog log, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
{
}

bool RankMe::startRankMe(const QList<historical::TierAthlete>& athletes, const QString& tier,
    const QString& eventCode, const QString& eventName)
{
    // The refusal comes before any member is touched, so a tier that is already running stays in
    // place.
    if (athletes.isEmpty()) {
        m_log(QStringLiteral("Cannot start Zive Da: no athletes in tier"), LogLevel::error);
        return false;
    }
    try {
        m_tier = tier;
        m_eventName = eventName;
        m_athletes = athletes;
        // The members are filled first, because a slot connected directly to activeChanged runs
        // inside this call and may read them. Starting again while active swaps the tier without a
        // signal.
        setActive(true);
        m_log(QStringLiteral("Zive Da started: ") + tier + QStringLiteral(" tier, ") + eventCode
                + QStringLiteral(" (") + QString::number(athletes.size()) + QStringLiteral(" athletes)"),
            LogLevel::info);
        return true;
    } catch (const std::exception& error) {
        m_log(QStringLiteral("Failed to start Zive Da: ") + errorText(error), LogLevel::error);
    }
    return false;
}

// The active flag is not checked. Without stored athletes the board holds the shooter alone and
// the field size is 1.
RankMeResult RankMe::computeRankMeResult(training::EventType eventType, int userInnerTens,
    const QString& userName, const QString& userNation, const QList<double>& userSeriesTotals,
    double userTotal) const
{
    RankMeResult result;
    result.isIntegerScoring = training::fieldModeScoresWholeRings(eventType);
    result.userTotal = userTotal;
    result.userInnerTens = userInnerTens;
    result.userName = userName;
    result.userNation = userNation;
    result.eventName = m_eventName;
    result.eventType = eventType;
    result.difficultyLevel = m_tier;

    QList<RankMeEntry>& board = result.leaderboard;
    board.reserve(m_athletes.size() + 1);
    for (const historical::TierAthlete& athlete : m_athletes) {
        // The athlete's total text is taken as stored, while the shooter's is built by
        // fieldTotalText below. The closing 0 is a placeholder rank until rankField reports one.
        board.append(RankMeEntry { athlete.name, athlete.nation, athlete.totalNumeric, athlete.innerTens,
            athlete.total, athlete.series, false, 0 });
    }
    RankMeEntry user { userName, userNation, userTotal, userInnerTens,
        finals::fieldTotalText(userTotal, userInnerTens, result.isIntegerScoring), userSeriesTotals, true,
        0 };
    board.append(user);

    // The two readers supply the total and the inner tens; the last callback writes each reported
    // rank into its entry and copies the shooter's own into the result.
    finals::rankField(
        board, [](const RankMeEntry& entry) { return entry.totalNumeric; },
        [](const RankMeEntry& entry) { return entry.innerTens; },
        [&result](RankMeEntry& entry, int rank) {
            entry.displayRank = rank;
            if (entry.isUser) {
                result.userRank = rank;
            }
        });
    // The shooter counts as part of the field, so 40 athletes give 41.
    result.fieldSize = static_cast<int>(board.size());
    m_log(QStringLiteral("Zive Da result: Rank ") + QString::number(result.userRank) + QLatin1Char('/')
            + QString::number(result.fieldSize) + QStringLiteral(" in ") + m_tier + QStringLiteral(", Score ")
            + training::realText(userTotal),
        LogLevel::info);
    return result;
}

// The flag drops before the members are cleared, so a directly connected slot can still read the
// old tier.
void RankMe::resetRankMe()
{
    setActive(false);
    m_tier.clear();
    m_eventName.clear();
    m_athletes.clear();
}

// The signal is sent on a real change only, so resetting an idle engine is silent. The flag is
// already updated when slots run.
void RankMe::setActive(bool active)
{
    if (m_active != active) {
        m_active = active;
        emit activeChanged(active);
    }
}

} // namespace tarvex::field

#include "moc_rank_me.cpp"
