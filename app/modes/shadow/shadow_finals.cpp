/*
 * Keeps the score of a race between the user's live shots and a recorded series of 24. start()
 * checks and stores the opponent, after which processUserShot() and revealNextOpponentShot() move
 * two separate counters, so either side may be ahead. Each gap therefore compares the user's total
 * with what has been revealed so far, not with the same shot number. computeResult() reads both
 * sides without changing them, and reset() empties the race.
 */
#include "modes/shadow/shadow_finals.h"

#include <QDateTime>

#include <cmath>

namespace tarvex::shadow
{

namespace
{

// Fifteen significant digits hide binary noise and drop trailing zeros: 0.1 + 0.2 prints as 0.3,
// and 250.0 as 250.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

QList<QList<training::Shot>> nineEmptyStages()
{
    return QList<QList<training::Shot>>(mode_records::kShadowStageCount);
}

} // namespace

QString shadowFinalsTitle(training::EventType event)
{
    return event == training::EventType::airRifle10m ? QStringLiteral("10m Air Rifle Finals")
                                                     : QStringLiteral("10m Air Pistol Finals");
}

ShadowFinals::ShadowFinals(LogSink log, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
    , m_userStageShots(nineEmptyStages())
    , m_opponentStageShots(nineEmptyStages())
{
}

// Leaves the opponent, the config and the active flag alone, so start() can store the opponent
// before calling this.
void ShadowFinals::clearRace()
{
    m_revealed = 0;
    m_userTotal = 0.0;
    m_opponentTotal = 0.0;
    m_userShots = 0;
    m_userScores.clear();
    m_opponentScores.clear();
    m_userStageShots = nineEmptyStages();
    m_opponentStageShots = nineEmptyStages();
    m_closestMargin = std::numeric_limits<double>::infinity();
    m_closestMarginShot = 0;
}

bool ShadowFinals::start(const QString& title, training::EventType event,
    const historical::HistoricalAthleteEntry& opponent, const QString& tier, const QString& userName,
    const QString& userNation)
{
    // Tested before any state changes, so a refused start leaves an earlier race as it was. Later
    // code relies on the exact count when it indexes the shots and stages.
    if (opponent.shots.size() != mode_records::kShadowFinalShots) {
        m_log(QStringLiteral("Cannot start Rizuro Vorize: opponent has %1 shots, expected %2")
                  .arg(opponent.shots.size())
                  .arg(mode_records::kShadowFinalShots),
            LogLevel::error);
        return false;
    }
    try {
        m_opponent = opponent;
        clearRace();
        m_config = ShadowFinalsConfig { tier, event, title, userName, userNation };
        // Sent before m_active is set: a slot on configChanged sees the new config and opponent
        // with zeroed totals, but not yet the new active state.
        Q_EMIT configChanged();
        m_active = true;
        Q_EMIT activeChanged(true);
        m_log(QStringLiteral("Rizuro Vorize started: vs ") + opponent.name + QStringLiteral(" (")
                + opponent.nation + QStringLiteral(") total ") + plainNumber(opponent.totalNumeric)
                + QStringLiteral(" @ ") + opponent.competition,
            LogLevel::info);
        return true;
    } catch (const std::exception& e) {
        m_log(
            QStringLiteral("Failed to start Rizuro Vorize: ") + QString::fromUtf8(e.what()), LogLevel::error);
        return false;
    }
}

std::optional<ShadowFinalsShotOutcome> ShadowFinals::processUserShot(const training::Shot& shot)
{
    if (!m_opponent || !m_config) {
        return std::nullopt;
    }
    if (m_userShots >= mode_records::kShadowFinalShots) {
        m_log(QStringLiteral("processUserShot: exceeded 24 shots, ignoring extra shot"), LogLevel::warning);
        return std::nullopt;
    }
    // The count is raised before use, so n runs from 1 to 24. The limit above keeps the stage
    // index valid for the list access below.
    m_userTotal += shot.decimalScore;
    const int n = ++m_userShots;
    m_userScores.append(shot.decimalScore);
    const int stage = mode_records::stageIndexOfShot(n);
    m_userStageShots[stage].append(shot);
    // The score of the medalist's latest revealed shot, whatever its number, or 0.0 before the
    // first reveal.
    const double opponentScore = m_revealed > 0 ? m_opponent->shots[m_revealed - 1].score : 0.0;
    const double gap = m_userTotal - m_opponentTotal;
    // Strictly smaller, so when two shots give the same margin the earlier one is kept. The
    // infinite starting value lets the first shot set it.
    if (std::abs(gap) < m_closestMargin) {
        m_closestMargin = std::abs(gap);
        m_closestMarginShot = n;
    }
    return ShadowFinalsShotOutcome { shot.decimalScore, opponentScore, gap, n, stage,
        mode_records::shotInStage(n) };
}

std::optional<historical::HistoricalShot> ShadowFinals::revealNextOpponentShot()
{
    if (!m_opponent || m_revealed >= m_opponent->shots.size()) {
        return std::nullopt;
    }
    // m_revealed is the index of the next shot before the increment and the count of shown shots
    // after it. With 5 shown, shots[5] is read and becomes shot 6, converted with index 5.
    const historical::HistoricalShot shot = m_opponent->shots[m_revealed];
    const int m = ++m_revealed;
    m_opponentTotal += shot.score;
    m_opponentScores.append(shot.score);
    const int stage = mode_records::stageIndexOfShot(m);
    if (stage >= 0) {
        m_opponentStageShots[stage].append(historicalShotToShot(shot, m - 1));
    }
    return shot;
}

std::optional<mode_records::ShadowFinalsResult> ShadowFinals::computeResult() const
{
    if (!m_opponent || !m_config) {
        return std::nullopt;
    }
    mode_records::ShadowFinalsResult result;
    int offset = 0;
    for (int stage = 0; stage < mode_records::kShadowStageCount; ++stage) {
        const int size = mode_records::kShadowStageSizes[stage];
        double user = 0.0;
        double opponent = 0.0;
        // Walks the flat score lists stage by stage: sizes 5, 5, 2 cover indexes 0-4, 5-9 and
        // 10-11. A shot not fired or not revealed counts as 0.0, so an unfinished race still
        // yields a full table.
        for (int i = offset; i < offset + size; ++i) {
            user += i < m_userScores.size() ? m_userScores[i] : 0.0;
            opponent += i < m_opponentScores.size() ? m_opponentScores[i] : 0.0;
        }
        result.stageResults.append({ stage, size, user, opponent });
        offset += size;
    }
    result.margin = m_userTotal - m_opponentTotal;
    // Sums of decimal scores carry rounding noise, so an exact comparison with zero could miss a
    // tie. Half a tenth is the limit: a margin of 0.1 is a win, -0.1 a loss, and anything nearer
    // zero a tie.
    result.isTied = std::abs(result.margin) < 0.05;
    result.isWin = !result.isTied && result.margin > 0;
    result.userTotal = m_userTotal;
    result.opponentTotal = m_opponentTotal;
    // Still infinite when the user fired no shot; it becomes 0.0 with shot number 0.
    result.closestMargin = std::isinf(m_closestMargin) ? 0.0 : m_closestMargin;
    result.closestMarginShot = m_closestMarginShot;
    result.opponent = *m_opponent;
    result.tier = m_config->tier;
    result.event = m_config->event;
    result.title = m_config->title;
    result.userName = m_config->userName;
    result.userNation = m_config->userNation;
    result.userStageShots = m_userStageShots;
    result.opponentStageShots = m_opponentStageShots;
    m_log(QStringLiteral("Rizuro Vorize complete: User ") + QString::number(m_userTotal, 'f', 1)
            + QStringLiteral(" vs ") + m_opponent->name + QLatin1Char(' ')
            + QString::number(m_opponentTotal, 'f', 1) + QStringLiteral(" (") + result.outcomeWord()
            + QStringLiteral(", margin ") + QString::number(result.margin, 'f', 1) + QLatin1Char(')'),
        LogLevel::info);
    return result;
}

void ShadowFinals::reset()
{
    // Both signals go out before the opponent and totals are cleared, so slots can still read the
    // race's last figures, though the config is already gone.
    m_config.reset();
    Q_EMIT configChanged();
    m_active = false;
    Q_EMIT activeChanged(false);
    m_opponent.reset();
    clearRace();
}

training::Shot ShadowFinals::historicalShotToShot(const historical::HistoricalShot& shot, int index)
{
    training::Shot converted;
    // A shot at x 0.002, y 0.001 becomes x 2, y -1 with a radius of about 2.24. A score of 10.7 is
    // stored as the whole ring 10 beside the decimal 10.7. The timestamp is the time of
    // conversion, not that of the recorded shot.
    converted.x = shot.x * 1000.0;
    converted.y = -(shot.y * 1000.0);
    converted.score = static_cast<int>(std::trunc(shot.score));
    converted.decimalScore = shot.score;
    converted.isInnerTen = shot.innerTen.value_or(false);
    converted.timestamp = QDateTime::currentDateTime();
    converted.type = training::ShotType::match;
    converted.index = index;
    converted.radius = std::sqrt(converted.x * converted.x + converted.y * converted.y);
    converted.angle = 0.0;
    converted.miss = false;
    converted.wasUndone = false;
    return converted;
}

} // namespace tarvex::shadow

#include "moc_shadow_finals.cpp"
