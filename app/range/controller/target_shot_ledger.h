#pragma once

#include <QHash>
#include <QList>

#include <optional>
#include <utility>

namespace tarvex::range
{

// One shot a relay lane holds, as its target knows it: the target's own number over the whole
// competition (none while that is not known), the stored number (match 1, 2, ...; sighters -1, -2,
// ...), and where it hit, in the stored frame.
struct LedgerShot {
    std::optional<int> targetN;
    int shotNumber = 0;
    double x = 0.0;
    double y = 0.0;
    double decimalScore = 0.0;
    bool sighter = false;
    // False for a shot kept aside (past the match's shots, or after the lane's end).
    bool counted = true;
};

// What the controller knows of one relay target's numbering of its shots. A live report names no
// shot, so its number comes from the target's last count (its answer to COMP_CHECK): the shots it
// reports after that answer are the count + 1, + 2, ... A Black Box record names its own number.
// The stored number of either follows from the target's numbers and kinds, never from how many
// shots the controller happened to hear.
class TargetShotLedger
{
public:
    void clear();
    void add(const LedgerShot& shot);
    // The shots held under the target's number (two only when two records disagreed).
    QList<LedgerShot> at(int targetN) const;
    // A held shot at this very position: the target reports one shot's position the same way on
    // every road, two shots practically never share one.
    std::optional<LedgerShot> atPosition(double x, double y) const;
    // The same, among the held shots of the kind whose target's number is not known.
    std::optional<LedgerShot> unnumberedAt(double x, double y, bool sighter) const;
    // Gives a held shot of the kind at this position without a target's number the number its
    // record named.
    void adoptNumber(double x, double y, bool sighter, int targetN);

    // Distinct shots held of one kind (two records of one number count once).
    int distinctCount(bool sighters) const;
    // The same, of the shots that count (those kept aside left out).
    int distinctCounted(bool sighters) const;
    // The first of the target's numbers 1 ... total (or the highest held) the lane does not hold.
    std::optional<int> firstMissing(int targetTotal) const;
    // The stored number of the target's shot N of this kind.
    int shotNumberFor(int targetN, bool sighter) const;
    // A stored number for a shot whose target number is not known: after every number held.
    int nextUnnumbered(bool sighter) const;

    // The target's counts as it answered them; live shots after the answer follow them.
    bool isCounted() const { return m_count.has_value(); }
    void counted(int match, int sight);
    void forgetCount() { m_count.reset(); }
    // The target's number of the next live shot and its stored number; only while counted.
    std::pair<int, int> takeLiveNumber(bool sighter);

private:
    static int distinctOf(const QList<LedgerShot>& shots, bool sighters, bool countedOnly);

    struct Count {
        int total = 0;
        int match = 0;
        int sight = 0;
        int next = 1;
    };

    QList<LedgerShot> m_shots;
    QHash<int, QList<qsizetype>> m_byNumber;
    std::optional<Count> m_count;
    // Live shots given numbers since the count (some wait in a review before they are held): target's
    // number to stored number and kind.
    QHash<int, std::pair<int, bool>> m_given;
};

} // namespace tarvex::range
