/*
 * Keeps the score of a race against an athlete's recorded shots. start() stores the opponent and
 * event, after which processUserShot() and revealNextOpponentShot() each add to their own side, in
 * whatever order the host calls them. The sums run in integer tenths, with doubles derived from
 * them for reading. computeResultOver() builds the verdict from the collected scores without
 * altering them, and reset() empties the race.
 */
#include "modes/shadow/shadow_match.h"

#include "modes/shadow/shadow_finals.h"
#include "training/solo_mode_rules.h"

#include <charconv>
#include <cmath>

namespace tarvex::shadow
{

namespace
{

constexpr int kSeriesSize = 10;

// Rounds rather than truncates, because a product such as 10.4 * 10 may land a hair beside the
// whole number; it has to become 104, not 103.
qint64 tenthsOf(double value)
{
    return static_cast<qint64>(std::llround(value * 10.0));
}

double fromTenths(qint64 tenths)
{
    return static_cast<double>(tenths) / 10.0;
}

} // namespace

QString shortestNumber(double value)
{
    char buffer[32];
    // to_chars writes no terminator, so the length comes from the returned end pointer. The
    // shortest form of a double needs at most 24 characters, which fits the buffer.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
}

ShadowMatch::ShadowMatch(LogSink log, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
{
}

bool ShadowMatch::isIntegerScoring() const
{
    // Without a config, before start() or after reset(), this is false and scores count as
    // decimals.
    return m_config && training::fieldModeScoresWholeRings(m_config->event);
}

void ShadowMatch::clearRace()
{
    m_revealed = 0;
    m_userTenths = 0;
    m_opponentTenths = 0;
    m_userTotal = 0.0;
    m_opponentTotal = 0.0;
    m_userShots = 0;
    m_userScores.clear();
    m_opponentScores.clear();
    // Infinity lets the first user shot set the closest margin whatever its gap is.
    m_closestMargin = std::numeric_limits<double>::infinity();
    m_closestMarginShot = 0;
}

bool ShadowMatch::start(training::EventType event, const historical::HistoricalAthleteEntry& opponent)
{
    // Refused before anything is changed, so a race already under way keeps its state.
    if (opponent.shots.isEmpty()) {
        m_log(QStringLiteral("Cannot start Vidovu Rizod: opponent has no shot data"), LogLevel::error);
        return false;
    }
    try {
        m_opponent = opponent;
        clearRace();
        m_config = ShadowMatchConfig { event };
        // The opponent and the cleared totals are in place before the signal, so a directly
        // connected slot reads the new race. isActive() follows one step later.
        Q_EMIT configChanged();
        m_active = true;
        Q_EMIT activeChanged(true);
        m_log(QStringLiteral("Vidovu Rizod started: vs ") + opponent.name + QStringLiteral(" (")
                + opponent.nation + QStringLiteral(") rank ") + QString::number(opponent.rank)
                + QStringLiteral(", total ") + shortestNumber(opponent.totalNumeric),
            LogLevel::info);
        return true;
    } catch (const std::exception& e) {
        m_log(
            QStringLiteral("Failed to start Vidovu Rizod: ") + QString::fromUtf8(e.what()), LogLevel::error);
        return false;
    }
}

double ShadowMatch::countedOpponentScore(const historical::HistoricalShot& shot) const
{
    // Whole-number scoring counts the recorded shot by the whole score it is shown with.
    return isIntegerScoring() ? static_cast<double>(ShadowFinals::historicalShotToShot(shot, 0).score)
                              : shot.score;
}

// The gap compares running totals, not the two latest shots. With user scores 10.4 and 9.8 (202
// tenths) against revealed 10.1 and 10.3 (204 tenths), it is -0.2.
std::optional<ShadowMatchShotOutcome> ShadowMatch::processUserShot(const training::Shot& shot)
{
    if (!m_opponent || !m_config) {
        return std::nullopt;
    }
    const double value = isIntegerScoring() ? static_cast<double>(shot.score) : shot.decimalScore;
    m_userTenths += tenthsOf(value);
    m_userTotal = fromTenths(m_userTenths);
    const int n = ++m_userShots;
    m_userScores.append(value);
    // This is the latest revealed score, which belongs to an earlier shot number when the reveals
    // lag behind. It is 0.0 before the first reveal.
    const double opponentScore = m_revealed > 0 ? m_opponentScores.value(m_revealed - 1, 0.0) : 0.0;
    const double gap = fromTenths(m_userTenths - m_opponentTenths);
    // The strict comparison keeps the earliest shot when the same margin comes up again.
    if (std::abs(gap) < m_closestMargin) {
        m_closestMargin = std::abs(gap);
        m_closestMarginShot = n;
    }
    return ShadowMatchShotOutcome { value, opponentScore, gap, n };
}

std::optional<historical::HistoricalShot> ShadowMatch::revealNextOpponentShot()
{
    if (!m_opponent || m_revealed >= m_opponent->shots.size()) {
        return std::nullopt;
    }
    const historical::HistoricalShot shot = m_opponent->shots[m_revealed];
    ++m_revealed;
    const double counted = countedOpponentScore(shot);
    m_opponentTenths += tenthsOf(counted);
    m_opponentTotal = fromTenths(m_opponentTenths);
    m_opponentScores.append(counted);
    // The caller gets the shot as recorded, while m_opponentScores holds the value that was
    // counted.
    return shot;
}

std::optional<mode_records::ShadowMatchResult> ShadowMatch::computeResult() const
{
    return computeResultOver(m_revealed);
}

std::optional<mode_records::ShadowMatchResult> ShadowMatch::computeResultOver(int opponentShots) const
{
    if (!m_opponent || !m_config) {
        return std::nullopt;
    }
    qint64 opponentTenths = 0;
    // A count beyond the revealed shots is capped. For scores 10.1, 9.9 and 10.5 and a count of 2,
    // the sum is 200 tenths, or 20.0.
    for (int i = 0; i < std::min<int>(opponentShots, m_opponentScores.size()); ++i) {
        opponentTenths += tenthsOf(m_opponentScores[i]);
    }
    const double opponentTotal = fromTenths(opponentTenths);
    mode_records::ShadowMatchResult result;
    // Both totals are whole tenths, so neither test depends on the order the scores came in.
    result.userWon = m_userTotal > opponentTotal;
    // Different totals are at least 0.1 apart, so 0.01 accepts only equal ones and still absorbs
    // floating-point noise.
    result.isTied = std::abs(m_userTotal - opponentTotal) < 0.01;
    result.userTotal = m_userTotal;
    result.opponentTotal = opponentTotal;
    result.opponent = *m_opponent;
    // The last series may be short: 23 shots give sums over 10, 10 and 3.
    for (int i = 0; i < m_userScores.size(); i += kSeriesSize) {
        qint64 tenths = 0;
        for (int j = i; j < std::min<int>(i + kSeriesSize, m_userScores.size()); ++j) {
            tenths += tenthsOf(m_userScores[j]);
        }
        result.userSeries.append(fromTenths(tenths));
    }
    result.opponentSeries = m_opponent->series;
    // The margin is still infinite when the user never fired; the result then carries 0.0 with
    // shot number 0.
    result.closestMargin = std::isinf(m_closestMargin) ? 0.0 : m_closestMargin;
    result.closestMarginShot = m_closestMarginShot;
    result.totalShots = m_userShots;
    result.isIntegerScoring = isIntegerScoring();
    m_log(QStringLiteral("Vidovu Rizod complete: User ") + shortestNumber(m_userTotal)
            + QStringLiteral(" vs ") + m_opponent->name + QLatin1Char(' ') + shortestNumber(opponentTotal)
            + QStringLiteral(" (") + (result.userWon ? QStringLiteral("WIN") : QStringLiteral("LOSS"))
            + QLatin1Char(')'),
        LogLevel::info);
    return result;
}

void ShadowMatch::reset()
{
    m_config.reset();
    Q_EMIT configChanged();
    m_active = false;
    Q_EMIT activeChanged(false);
    m_opponent.reset();
    clearRace();
}

} // namespace tarvex::shadow

#include "moc_shadow_match.cpp"
