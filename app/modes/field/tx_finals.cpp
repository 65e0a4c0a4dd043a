/*
 * Runs the elimination bookkeeping of one final: startTxFinal seats the opponents and fixes the
 * order in which they drop out, advanceFinalists adds recorded shots to the totals, and
 * resolveEliminationRound takes one entry out per round. Totals and eliminations share one entry
 * numbering, with 0 for the user and seat + 1 for a finalist, while consumed shots and the
 * schedule go by seat. At a break the caller must bring both sides up to date, through
 * advanceFinalists and setUserTotal, before it resolves the round, because the round compares the
 * totals as they stand. An eliminated entry keeps its total and still appears in the standings.
 */
#include "modes/field/tx_finals.h"

#include "competition/finals/finals_engine_state.h"
#include "platform/decimal_text.h"
#include "platform/error_text.h"

#include <algorithm>

namespace tarvex::field
{

QString placeOrdinal(int place)
{
    // The last digit picks the suffix unless the place is 11 to 13: 3 gives "3rd", 12 gives "12th"
    // and 22 gives "22nd".
    const int last = place % 10;
    const char* suffix = "th";
    if (place < 11 || place > 13) {
        suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    }
    return QString::number(place) + QLatin1String(suffix);
}

TXFinals::TXFinals(FieldEngineLog log, QObject* parent)
    : QObject(parent)
    , m_log(std::move(log))
{
}

bool TXFinals::startTxFinal(const QList<historical::HistoricalFinalist>& opponents, const QString& userName,
    const QString& userNation)
{
    // The refusal comes before any member is touched, so a final already running carries on
    // unchanged.
    if (opponents.size() < kSeats) {
        m_log(
            QStringLiteral("TX Finals needs at least 7 opponents, got ") + QString::number(opponents.size()),
            LogLevel::error);
        return false;
    }
    try {
        m_finalists = opponents.mid(0, kSeats);
        m_eliminated.clear();
        m_schedule.clear();
        m_userShots.clear();
        m_userName = userName;
        m_userNation = userNation;
        // One slot more than there are seats, for the user's entry 0. The list is empty until a
        // start and again after a reset, which the total accessors use as their test for no final.
        m_totals = QList<double>(kSeats + 1, 0.0);
        m_shotsConsumed = QList<int>(kSeats, 0);
        for (int seat = 0; seat < kSeats; ++seat) {
            m_schedule.append(seat);
        }
        // Sorts the worst historical rank to the front. With ranks 1 to 7 in seats 0 to 6 the
        // schedule is 6, 5, 4, 3, 2, 1, 0, and as there are only six rounds, seat 0 is never
        // called. Equal ranks keep their seating order.
        std::stable_sort(m_schedule.begin(), m_schedule.end(),
            [this](int left, int right) { return m_finalists.at(left).rank > m_finalists.at(right).rank; });
        // Each start gets a new number, so a restart during an active final is still announced
        // here even though setActive then emits nothing. The lists are filled first, so a directly
        // connected slot reads the new final.
        m_stateMarker = ++m_starts;
        emit stateMarkerChanged();
        setActive(true);
        QStringList order;
        for (int seat : m_schedule) {
            const historical::HistoricalFinalist& finalist = m_finalists.at(seat);
            order.append(finalist.name + QStringLiteral(" (rank ") + QString::number(finalist.rank)
                + QLatin1Char(')'));
        }
        m_log(QStringLiteral("TX Finals started with ") + QString::number(m_finalists.size())
                + QStringLiteral(" opponents. Elimination schedule: ") + order.join(QStringLiteral(" → ")),
            LogLevel::info);
        return true;
    } catch (const std::exception& error) {
        m_log(QStringLiteral("Failed to start TX Finals: ") + errorText(error), LogLevel::error);
    }
    return false;
}

void TXFinals::addUserShot(double decimalScore)
{
    // Keeps the shot for the standings row only; the user's total changes solely through
    // setUserTotal.
    m_userShots.append(decimalScore);
}

void TXFinals::setUserTotal(double total)
{
    if (m_totals.isEmpty()) {
        return;
    }
    m_totals[kUserEntry] = total;
}

double TXFinals::currentUserTotal() const
{
    return m_totals.isEmpty() ? 0.0 : m_totals.at(kUserEntry);
}

void TXFinals::advanceFinalists(int count)
{
    for (int seat = 0; seat < m_finalists.size(); ++seat) {
        const int entry = entryOfSeat(seat);
        if (isEliminated(entry)) {
            continue;
        }
        const QList<historical::HistoricalShot>& shots = m_finalists.at(seat).shots;
        const int consumed = m_shotsConsumed.at(seat);
        for (int i = 0; i < count; ++i) {
            // A finalist whose recorded shots have run out scores nothing more, but the counter
            // below still moves by the full count. With 10 shots recorded, 8 consumed and a count
            // of 5, two are added and the counter becomes 13.
            if (consumed + i < shots.size()) {
                m_totals[entry] += shots.at(consumed + i).score;
            }
        }
        m_shotsConsumed[seat] = consumed + count;
    }
}

bool TXFinals::isUserEliminated() const
{
    return isEliminated(kUserEntry);
}

QString TXFinals::nameOf(int entry) const
{
    return entry == kUserEntry ? m_userName : m_finalists.at(entry - 1).name;
}

std::optional<TXFinalsEliminationRound> TXFinals::resolveEliminationRound(int round)
{
    // The schedule is empty before a start and after a reset, so its size check also turns away
    // rounds asked for without a final.
    if (round < 1 || round > kRounds || round > m_schedule.size()) {
        return std::nullopt;
    }
    int candidate = entryOfSeat(m_schedule.at(round - 1));
    if (isEliminated(candidate)) {
        return std::nullopt;
    }
    // Once the user is out, the schedule alone decides. If the user goes in round 2, the finalist
    // scheduled for that round is passed over for good, because round 3 reads the next schedule
    // slot; two finalists then remain after round 6 instead of one finalist and the user.
    if (!isUserEliminated()) {
        // An equal total later in the table takes the lowest place, so a tie for last spares the user.
        std::optional<int> lowest;
        for (int entry = 0; entry < m_totals.size(); ++entry) {
            if (!isEliminated(entry)
                && (!lowest
                    || finals::scoreTenths(m_totals.at(entry))
                        <= finals::scoreTenths(m_totals.at(*lowest)))) {
                lowest = entry;
            }
        }
        if (lowest == kUserEntry) {
            candidate = kUserEntry;
        }
    }
    // The append must precede the place calculation, which counts this elimination too: the first
    // one out gets 9 - 1 = 8, the sixth gets 3.
    m_eliminated.append(candidate);
    const TXFinalsEliminationRound outcome { nameOf(candidate), 9 - static_cast<int>(m_eliminated.size()),
        candidate == kUserEntry };
    m_log(QStringLiteral("Elimination round ") + QString::number(round)
            + QStringLiteral(" (Timeline Override): ") + outcome.name + QStringLiteral(" eliminated (")
            + fixedDecimalText(m_totals.at(candidate), 1) + QStringLiteral(" pts, ")
            + placeOrdinal(outcome.place) + QStringLiteral(" place). ")
            + (outcome.isUser ? QStringLiteral("User eliminated!")
                              : QStringLiteral("Historical timeline preserved.")),
        LogLevel::info);
    return outcome;
}

void TXFinals::completeFullCompetition()
{
    // All remaining shots are added before any round is resolved, so the outstanding rounds
    // compare final totals. The user's total is not touched here and must already be final.
    for (int seat = 0; seat < m_finalists.size(); ++seat) {
        const int entry = entryOfSeat(seat);
        if (isEliminated(entry)) {
            continue;
        }
        const QList<historical::HistoricalShot>& shots = m_finalists.at(seat).shots;
        for (qsizetype i = m_shotsConsumed.at(seat); i < shots.size(); ++i) {
            m_totals[entry] += shots.at(i).score;
        }
        m_shotsConsumed[seat] = static_cast<int>(shots.size());
    }
    // Continues after the rounds already resolved: with two entries out, it runs rounds 3 to 6.
    for (int round = static_cast<int>(m_eliminated.size()) + 1; round <= kRounds; ++round) {
        resolveEliminationRound(round);
    }
    QStringList rows;
    for (const TXFinalsStandingRow& row : buildStandings()) {
        rows.append(row.name + QStringLiteral(": ") + fixedDecimalText(row.total, 1));
    }
    m_log(QStringLiteral("Full competition completed: ") + QString::number(m_eliminated.size())
            + QStringLiteral(" eliminated, standings: ") + rows.join(QStringLiteral(", ")),
        LogLevel::info);
}

QList<int> TXFinals::entriesByTotal(bool remainingOnly) const
{
    QList<int> entries;
    for (int entry = 0; entry < m_totals.size(); ++entry) {
        if (!remainingOnly || !isEliminated(entry)) {
            entries.append(entry);
        }
    }
    // Compares through scoreTenths, as the elimination and the win check do, so all three agree on
    // what counts as a tie. The stable sort leaves the user, entry 0, ahead of finalists with an
    // equal total.
    std::stable_sort(entries.begin(), entries.end(), [this](int left, int right) {
        return finals::scoreTenths(m_totals.at(left)) > finals::scoreTenths(m_totals.at(right));
    });
    return entries;
}

QList<TXFinalsStandingRow> TXFinals::buildStandings() const
{
    QList<TXFinalsStandingRow> rows;
    const QList<int> entries = entriesByTotal(false);
    for (int entry : entries) {
        TXFinalsStandingRow row;
        row.total = m_totals.at(entry);
        // Ranks follow the row position, so equal totals still get consecutive ranks, and
        // eliminated entries are ranked by total like the others.
        row.rank = static_cast<int>(rows.size()) + 1;
        row.isUser = entry == kUserEntry;
        const qsizetype round = m_eliminated.indexOf(entry);
        row.isEliminated = round >= 0;
        if (round >= 0) {
            row.eliminatedInRound = static_cast<int>(round) + 1;
        }
        if (row.isUser) {
            row.name = m_userName;
            row.nation = m_userNation;
            row.shots = m_userShots;
        } else {
            const historical::HistoricalFinalist& finalist = m_finalists.at(entry - 1);
            row.name = finalist.name;
            row.nation = finalist.nation;
            for (const historical::HistoricalShot& shot : finalist.shots) {
                row.shots.append(shot.score);
            }
        }
        rows.append(row);
    }
    return rows;
}

int TXFinals::computeUserPlacement() const
{
    const qsizetype round = m_eliminated.indexOf(kUserEntry);
    if (round >= 0) {
        // Index 0 in the elimination list is eighth place and index 5 is third. A user still in is
        // placed among the remaining entries only, whatever total an eliminated finalist holds.
        return 8 - static_cast<int>(round);
    }
    return static_cast<int>(entriesByTotal(true).indexOf(kUserEntry)) + 1;
}

bool TXFinals::computeUserWon() const
{
    if (isUserEliminated()) {
        return false;
    }
    const qint64 user = finals::scoreTenths(currentUserTotal());
    for (int entry = 1; entry < m_totals.size(); ++entry) {
        // Only a strictly higher total denies the win, so a tie at the top counts for the user.
        if (!isEliminated(entry) && finals::scoreTenths(m_totals.at(entry)) > user) {
            return false;
        }
    }
    return true;
}

int TXFinals::activeFinalistCount() const
{
    int count = 0;
    for (int seat = 0; seat < m_finalists.size(); ++seat) {
        count += isEliminated(entryOfSeat(seat)) ? 0 : 1;
    }
    return count;
}

void TXFinals::resetTxFinals()
{
    // The marker is cleared and announced while the lists are still filled. The start counter is
    // left alone, so the next final gets a number not used before by this object.
    if (m_stateMarker) {
        m_stateMarker.reset();
        emit stateMarkerChanged();
    }
    setActive(false);
    m_finalists.clear();
    m_shotsConsumed.clear();
    m_totals.clear();
    m_eliminated.clear();
    m_schedule.clear();
    m_userShots.clear();
}

void TXFinals::setActive(bool active)
{
    if (m_active != active) {
        m_active = active;
        emit activeChanged(active);
    }
}

} // namespace tarvex::field

#include "moc_tx_finals.cpp"
