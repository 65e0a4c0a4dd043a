#pragma once

#include <QHash>
#include <QString>

#include <list>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QObject;

namespace tarvex::range
{

// How many connections may be held that are not (yet) a registered tablet or TV: in all, and from
// one address.
struct AdmissionLimits {
    int total = 1024;
    int perAddress = 512;
};

// The limits a process of descriptorLimit descriptors can afford (-1: no limit known) when `kept`
// of them stay for what the controller holds anyway: targets, registered tablets and TVs, the
// database, its logs and files. Never more than the defaults: each held connection costs memory too.
AdmissionLimits admissionLimitsFor(long descriptorLimit, int kept);

// The connections a server holds that are not a registered tablet or TV yet, by address and by
// phase. Every operation costs the same however many are held, so a storm of connections is
// turned away at the price of each one alone.
class ConnectionAdmission
{
public:
    enum class Phase {
        // Its request head is still coming.
        head,
        // A connection to the operations page, between requests or answered.
        page,
        // Upgraded to a WebSocket that has not registered as a tablet or TV.
        hello,
    };

    struct Verdict {
        bool admitted = false;
        // At the total, the oldest connection of the busiest other address: the caller ends it.
        QObject* givesWay = nullptr;
        int own = 0;
        int total = 0;
    };

    explicit ConnectionAdmission(AdmissionLimits limits = {});
    // Its entries point into its own lists.
    ConnectionAdmission(const ConnectionAdmission&) = delete;
    ConnectionAdmission& operator=(const ConnectionAdmission&) = delete;

    void setLimits(AdmissionLimits limits) { m_limits = limits; }
    const AdmissionLimits& limits() const { return m_limits; }

    // Whether one more connection from the address may be held.
    Verdict judge(const QString& address) const;
    void add(QObject* connection, const QString& address, Phase phase, qint64 nowMs);
    // Into another phase, as if just active.
    void setPhase(QObject* connection, Phase phase, qint64 nowMs);
    void touch(QObject* connection, qint64 nowMs);
    // The same connection under another object (a socket upgraded to a WebSocket).
    void rekey(QObject* from, QObject* to);
    void release(QObject* connection);
    void clear();

    bool contains(QObject* connection) const { return m_entries.contains(connection); }
    std::optional<Phase> phaseOf(QObject* connection) const;
    int count() const { return static_cast<int>(m_entries.size()); }
    int count(Phase phase) const;
    int countOf(const QString& address) const;
    // The connections of the phase not active since `before`, oldest first.
    std::vector<QObject*> idleSince(Phase phase, qint64 before) const;
    std::vector<QObject*> all() const;

private:
    struct Entry {
        QObject* connection = nullptr;
        QString address;
        Phase phase = Phase::head;
        qint64 touchedMs = 0;
        std::list<QObject*>::iterator inAddress;
    };
    using Entries = std::list<Entry>;

    Entries& listOf(Phase phase) { return m_phases[static_cast<int>(phase)]; }
    const Entries& listOf(Phase phase) const { return m_phases[static_cast<int>(phase)]; }
    void moveBucket(const QString& address, int from, int to);

    AdmissionLimits m_limits;
    // Each phase oldest activity first: every entry of a phase shares one deadline length.
    Entries m_phases[3];
    QHash<QObject*, Entries::iterator> m_entries;
    // Each address's connections, oldest admission first.
    std::unordered_map<QString, std::list<QObject*>> m_byAddress;
    // The addresses holding each count of connections, and the largest count held.
    std::vector<std::unordered_set<QString>> m_addressesHolding;
    int m_most = 0;
};

} // namespace tarvex::range
