/*
 * Keeps a lane's shots in arrival order and works out stored numbers from the target's own
 * numbering. Lookups by number go through an index into the shot list, lookups by position scan
 * the list. For live shots, counted() must come first: it sets where numbering continues, and
 * takeLiveNumber() then hands out one number per call and remembers it. Both the held shots and
 * those remembered numbers feed shotNumberFor(), so a number handed out is taken into account
 * before its shot is added.
 */
#include "range/controller/target_shot_ledger.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace tarvex::range
{

namespace
{

bool samePosition(const LedgerShot& shot, double x, double y)
{
    // A tolerance instead of ==, so that a difference in the last digits does not make one
    // position look like two.
    return std::abs(shot.x - x) < 1e-9 && std::abs(shot.y - y) < 1e-9;
}

} // namespace

void TargetShotLedger::clear()
{
    m_shots.clear();
    m_byNumber.clear();
    m_count.reset();
    m_given.clear();
}

void TargetShotLedger::add(const LedgerShot& shot)
{
    m_shots.append(shot);
    if (shot.targetN) {
        // The map holds indexes, which stay valid because shots are only appended or all cleared;
        // removing or reordering single shots would break them.
        m_byNumber[*shot.targetN].append(m_shots.size() - 1);
    }
}

QList<LedgerShot> TargetShotLedger::at(int targetN) const
{
    QList<LedgerShot> shots;
    for (const qsizetype index : m_byNumber.value(targetN)) {
        shots.append(m_shots.at(index));
    }
    return shots;
}

std::optional<LedgerShot> TargetShotLedger::atPosition(double x, double y) const
{
    for (const LedgerShot& shot : m_shots) {
        if (samePosition(shot, x, y)) {
            return shot;
        }
    }
    return std::nullopt;
}

std::optional<LedgerShot> TargetShotLedger::unnumberedAt(double x, double y, bool sighter) const
{
    for (const LedgerShot& shot : m_shots) {
        if (!shot.targetN && shot.sighter == sighter && samePosition(shot, x, y)) {
            return shot;
        }
    }
    return std::nullopt;
}

void TargetShotLedger::adoptNumber(double x, double y, bool sighter, int targetN)
{
    for (qsizetype i = 0; i < m_shots.size(); ++i) {
        if (!m_shots[i].targetN && m_shots[i].sighter == sighter && samePosition(m_shots[i], x, y)) {
            m_shots[i].targetN = targetN;
            // The shot and the index change together, or at() and firstMissing() would still treat
            // the number as not held.
            m_byNumber[targetN].append(i);
            return;
        }
    }
}

int TargetShotLedger::distinctCount(bool sighters) const
{
    return distinctOf(m_shots, sighters, false);
}

int TargetShotLedger::distinctCounted(bool sighters) const
{
    return distinctOf(m_shots, sighters, true);
}

// Numbered and unnumbered shots go into separate sets, because a target's 3 and a stored 3 can be
// different shots.
int TargetShotLedger::distinctOf(const QList<LedgerShot>& shots, bool sighters, bool countedOnly)
{
    QSet<int> numbers;
    QSet<int> unnumbered;
    for (const LedgerShot& shot : shots) {
        if (shot.sighter != sighters || (countedOnly && !shot.counted)) {
            continue;
        }
        if (shot.targetN) {
            numbers.insert(*shot.targetN);
        } else {
            unnumbered.insert(shot.shotNumber);
        }
    }
    return static_cast<int>(numbers.size() + unnumbered.size());
}

std::optional<int> TargetShotLedger::firstMissing(int targetTotal) const
{
    int top = targetTotal;
    for (auto it = m_byNumber.cbegin(); it != m_byNumber.cend(); ++it) {
        // A held number above the total extends the search: with a total of 5 and 1 to 5 and 7
        // held, the answer is 6.
        top = std::max(top, it.key());
    }
    for (int n = 1; n <= top; ++n) {
        if (!m_byNumber.contains(n)) {
            return n;
        }
    }
    return std::nullopt;
}

// A held shot's stored number wins, then one already handed out, so asking again for the same N
// does not renumber it. Only an unknown N is computed.
int TargetShotLedger::shotNumberFor(int targetN, bool sighter) const
{
    if (const auto held = m_byNumber.constFind(targetN); held != m_byNumber.cend() && !held->isEmpty()) {
        return m_shots.at(held->first()).shotNumber;
    }
    if (const auto given = m_given.constFind(targetN); given != m_given.cend()) {
        return given->first;
    }
    // Shots after the target's last count follow its count of their kind; shots up to it follow the
    // held shots of their kind with lower numbers (a lane takes them from its first missing one on).
    const bool afterCount = m_count && targetN > m_count->total;
    // After a count of 10 match and 5 sighters the floor is 15. Live shot 16, a match shot, finds
    // 10 before it and gets 11; a sighter as 17 gets -6; a match shot as 18 also counts 16 and
    // gets 12.
    const int floor = afterCount ? m_count->total : 0;
    int before = afterCount ? (sighter ? m_count->sight : m_count->match) : 0;
    QSet<int> counted;
    for (auto it = m_byNumber.cbegin(); it != m_byNumber.cend(); ++it) {
        if (it.key() > floor && it.key() < targetN && !it->isEmpty()
            && m_shots.at(it->first()).sighter == sighter) {
            // A set, since a number can be both held and handed out and must count once.
            counted.insert(it.key());
        }
    }
    for (auto it = m_given.cbegin(); it != m_given.cend(); ++it) {
        if (it.key() > floor && it.key() < targetN && it->second == sighter) {
            counted.insert(it.key());
        }
    }
    before += static_cast<int>(counted.size());
    return sighter ? -(before + 1) : before + 1;
}

// Sighters run downwards: with -1 and -3 held the next is -4, and with none held it is -1.
int TargetShotLedger::nextUnnumbered(bool sighter) const
{
    int next = sighter ? -1 : 1;
    for (const LedgerShot& shot : m_shots) {
        if (sighter && shot.shotNumber < 0) {
            next = std::min(next, shot.shotNumber - 1);
        } else if (!sighter && shot.shotNumber > 0) {
            next = std::max(next, shot.shotNumber + 1);
        }
    }
    return next;
}

void TargetShotLedger::counted(int match, int sight)
{
    Count count;
    count.match = std::max(0, match);
    count.sight = std::max(0, sight);
    count.total = count.match + count.sight;
    count.next = count.total + 1;
    m_count = count;
    // Numbers given up to the count are the target's own now; later ones stand.
    for (auto it = m_given.begin(); it != m_given.end();) {
        it = it.key() <= count.total ? m_given.erase(it) : std::next(it);
    }
}

std::pair<int, int> TargetShotLedger::takeLiveNumber(bool sighter)
{
    if (!m_count) {
        // 0 is neither a match nor a sighter number, so the pair tells the caller that no count is
        // known.
        return { 0, 0 };
    }
    const int n = m_count->next++;
    const int number = shotNumberFor(n, sighter);
    m_given.insert(n, { number, sighter });
    return { n, number };
}

} // namespace tarvex::range
