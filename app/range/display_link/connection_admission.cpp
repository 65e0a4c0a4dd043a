/*
 * Keeps each held connection as one entry in the list of its phase, with a hash of list iterators
 * to find it and a second list per address to count it. The caller asks judge first, which changes
 * nothing, then calls add; setPhase, touch and rekey move or rename the entry, and release takes
 * it out of every index. A third index groups addresses by how many connections they hold, so the
 * busiest address is found without a search.
 */
#include "range/display_link/connection_admission.h"

#include <algorithm>

namespace tarvex::range
{

// With 1024 descriptors and 600 kept, room is 424, so the total is 424 and one address may hold
// 212. With 100 and 200 kept, the floor gives a total of 16 and 8 per address.
AdmissionLimits admissionLimitsFor(long descriptorLimit, int kept)
{
    const AdmissionLimits defaults;
    if (descriptorLimit < 0) {
        return defaults;
    }
    // A floor, so that a process squeezed below what it keeps can still let a tablet in: it refuses
    // everything else rather than nothing.
    constexpr long kFewest = 16;
    const long room = std::max(kFewest, descriptorLimit - static_cast<long>(kept));
    AdmissionLimits limits;
    // Compared as long, so a huge descriptor limit is cut to the default before it is narrowed to
    // int.
    limits.total = static_cast<int>(std::min<long>(defaults.total, room));
    limits.perAddress = std::min(defaults.perAddress, std::max(1, limits.total / 2));
    return limits;
}

ConnectionAdmission::ConnectionAdmission(AdmissionLimits limits)
    : m_limits(limits)
{
}

// With limits of 4 in all and 3 per address, A holding 3 and B holding 1, a further connection
// from B is admitted and A's oldest gives way. At 2 and 2 the next one from B is refused. The swap
// is not made here: the one giving way counts until it is released.
ConnectionAdmission::Verdict ConnectionAdmission::judge(const QString& address) const
{
    Verdict verdict;
    verdict.own = countOf(address);
    verdict.total = count();
    if (verdict.own >= m_limits.perAddress) {
        return verdict;
    }
    if (verdict.total < m_limits.total) {
        verdict.admitted = true;
        return verdict;
    }
    // Only an address holding more than this one gives way, so two addresses at the total do not
    // take each other's places for ever.
    if (m_most <= verdict.own || m_most >= static_cast<int>(m_addressesHolding.size())) {
        return verdict;
    }
    const std::unordered_set<QString>& busiest = m_addressesHolding[static_cast<std::size_t>(m_most)];
    if (busiest.empty()) {
        return verdict;
    }
    const auto held = m_byAddress.find(*busiest.begin());
    if (held == m_byAddress.end() || held->second.empty()) {
        return verdict;
    }
    verdict.admitted = true;
    verdict.givesWay = held->second.front();
    return verdict;
}

// Bucket n holds the addresses with exactly n connections; a count of 0 has no bucket.
void ConnectionAdmission::moveBucket(const QString& address, int from, int to)
{
    if (from > 0) {
        m_addressesHolding[static_cast<std::size_t>(from)].erase(address);
    }
    if (to > 0) {
        if (static_cast<std::size_t>(to) >= m_addressesHolding.size()) {
            m_addressesHolding.resize(static_cast<std::size_t>(to) + 1);
        }
        m_addressesHolding[static_cast<std::size_t>(to)].insert(address);
    }
    if (to > m_most) {
        m_most = to;
    }
    // Runs after the insert: callers move an address by one, so when the top bucket empties, the
    // address itself stands one below and the loop stops there.
    while (m_most > 0 && m_addressesHolding[static_cast<std::size_t>(m_most)].empty()) {
        --m_most;
    }
}

void ConnectionAdmission::add(QObject* connection, const QString& address, Phase phase, qint64 nowMs)
{
    if (connection == nullptr || m_entries.contains(connection)) {
        return;
    }
    std::list<QObject*>& own = m_byAddress[address];
    own.push_back(connection);
    const int held = static_cast<int>(own.size());
    moveBucket(address, held - 1, held);
    Entries& list = listOf(phase);
    // The entry keeps its place in the address's list, so release can unlink it without searching.
    list.push_back(Entry { connection, address, phase, nowMs, std::prev(own.end()) });
    m_entries.insert(connection, std::prev(list.end()));
}

void ConnectionAdmission::setPhase(QObject* connection, Phase phase, qint64 nowMs)
{
    const auto found = m_entries.find(connection);
    if (found == m_entries.end()) {
        return;
    }
    const Entries::iterator entry = found.value();
    Entries& from = listOf(entry->phase);
    Entries& to = listOf(phase);
    entry->phase = phase;
    entry->touchedMs = nowMs;
    // Splicing keeps the iterators in m_entries valid, and within one list it moves the entry to
    // the end. The order by time holds as long as nowMs does not go back.
    to.splice(to.end(), from, entry);
}

void ConnectionAdmission::touch(QObject* connection, qint64 nowMs)
{
    const auto found = m_entries.find(connection);
    if (found != m_entries.end()) {
        setPhase(connection, found.value()->phase, nowMs);
    }
}

void ConnectionAdmission::rekey(QObject* from, QObject* to)
{
    const auto found = m_entries.find(from);
    if (found == m_entries.end() || from == to || m_entries.contains(to)) {
        return;
    }
    const Entries::iterator entry = found.value();
    m_entries.erase(found);
    entry->connection = to;
    *entry->inAddress = to;
    m_entries.insert(to, entry);
}

void ConnectionAdmission::release(QObject* connection)
{
    const auto found = m_entries.find(connection);
    if (found == m_entries.end()) {
        return;
    }
    const Entries::iterator entry = found.value();
    m_entries.erase(found);
    const auto own = m_byAddress.find(entry->address);
    if (own != m_byAddress.end()) {
        own->second.erase(entry->inAddress);
        const int held = static_cast<int>(own->second.size());
        // The address is read from the entry, so the entry itself is erased last.
        moveBucket(entry->address, held + 1, held);
        if (held == 0) {
            m_byAddress.erase(own);
        }
    }
    listOf(entry->phase).erase(entry);
}

void ConnectionAdmission::clear()
{
    for (Entries& list : m_phases) {
        list.clear();
    }
    m_entries.clear();
    m_byAddress.clear();
    m_addressesHolding.clear();
    m_most = 0;
}

std::optional<ConnectionAdmission::Phase> ConnectionAdmission::phaseOf(QObject* connection) const
{
    const auto found = m_entries.find(connection);
    return found == m_entries.end() ? std::nullopt : std::optional(found.value()->phase);
}

int ConnectionAdmission::count(Phase phase) const
{
    return static_cast<int>(listOf(phase).size());
}

int ConnectionAdmission::countOf(const QString& address) const
{
    const auto own = m_byAddress.find(address);
    return own == m_byAddress.end() ? 0 : static_cast<int>(own->second.size());
}

// A connection touched exactly at `before` counts as idle: of 100, 200 and 300, a `before` of 200
// returns the first two. The walk can stop at the first later one because the list is ordered by
// activity.
std::vector<QObject*> ConnectionAdmission::idleSince(Phase phase, qint64 before) const
{
    std::vector<QObject*> idle;
    for (const Entry& entry : listOf(phase)) {
        if (entry.touchedMs > before) {
            break;
        }
        idle.push_back(entry.connection);
    }
    return idle;
}

std::vector<QObject*> ConnectionAdmission::all() const
{
    std::vector<QObject*> connections;
    connections.reserve(static_cast<std::size_t>(count()));
    for (const Entries& list : m_phases) {
        for (const Entry& entry : list) {
            connections.push_back(entry.connection);
        }
    }
    return connections;
}

} // namespace tarvex::range
