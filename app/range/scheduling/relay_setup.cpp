/*
 * Finds the players who match the filters and hold no lane, makes relay groups for them, deals
 * them onto lanes and keeps the groups' progress figures. A load collects its results in locals
 * and moves them into the members in one step, so the getters keep giving the previous state until
 * it ends. Creating and deleting groups finish with such a load, which also refreshes the
 * unassigned list the next creation starts from. Since the object or the repository can vanish
 * while a coroutine waits, both are held by QPointer and tested again before further use.
 */
#include "range/scheduling/relay_setup.h"

#include "competition/competition_labels.h"
#include "competition/competition_repository.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace tarvex::range::contest
{

// Other choices pass through unchanged: "Rifle" stays "Rifle", while "both" becomes an empty
// optional for the player query.
std::optional<QString> restrictingChoice(const QString& choice)
{
    return choice == QStringLiteral("both") ? std::nullopt : std::optional(choice);
}

// The player index runs on across relays, so 12 players on 5 lanes fill three relays with 5, 5 and
// 2. With only two relays the last 2 players get no row, so the result can be shorter than the
// player list. Lanes below 1 give no rows.
QList<competition::Assignment> dealOntoLanes(const QList<competition::Relay>& relays, const QList<competition::CompPlayer>& players, int lanes)
{
    QList<competition::Assignment> rows;
    qsizetype next = 0;
    for (const competition::Relay& relay : relays) {
        for (int lane = 1; lane <= lanes && next < players.size(); ++lane, ++next) {
            competition::Assignment assignment;
            assignment.relayId = relay.id;
            assignment.playerId = players[next].id;
            assignment.laneNumber = lane;
            assignment.bibNumber = players[next].bibNumber;
            rows.append(assignment);
        }
    }
    return rows;
}

RelaySetup::RelaySetup(competition::CompetitionRepository& repository, competition::Competition competition, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
    , m_competition(std::move(competition))
{
    // Works on its own copy, so the caller's list keeps its order. A replacement must be callable,
    // because createAndDeal() calls it without testing for an empty function.
    shuffle = [](QList<competition::CompPlayer> players) {
        std::shuffle(players.begin(), players.end(), *QRandomGenerator::global());
        return players;
    };
}

// The first signal announces the new choice before any query is made. The load is started without
// being waited for, so further changes can arrive while it runs; loadRelaySetup() sorts out the
// overlap.
void RelaySetup::setFilters(const RelayFilters& filters)
{
    m_filters = filters;
    Q_EMIT changed();
    loadRelaySetup();
}

void RelaySetup::setLanesText(const QString& text)
{
    m_lanesText = text;
}

// Only text that is no whole number falls back to 10, the empty field included. "0" and "-3" parse
// and are returned as they are, so callers must refuse values below 1 themselves.
int RelaySetup::lanesPerRelay() const
{
    bool ok = false;
    const int lanes = m_lanesText.trimmed().toInt(&ok);
    return ok ? lanes : 10;
}

// Rounds up so that a partly filled relay counts: 23 players on 10 lanes give (23 + 9) / 10 = 3.
// The check on lanes also keeps the division from meeting a zero.
int RelaySetup::plannedRelayCount() const
{
    const int lanes = lanesPerRelay();
    if (m_unassigned.isEmpty() || lanes < 1) {
        return 0;
    }
    return static_cast<int>((m_unassigned.size() + lanes - 1) / lanes);
}

int RelaySetup::totalRelays() const
{
    int total = 0;
    for (const competition::RelayGroupStats& stats : m_stats) {
        total += stats.relayCount;
    }
    return total;
}

int RelaySetup::totalAssigned() const
{
    int total = 0;
    for (const competition::RelayGroupStats& stats : m_stats) {
        total += stats.playerCount;
    }
    return total;
}

int RelaySetup::totalCompleted() const
{
    int total = 0;
    for (const competition::RelayGroupStats& stats : m_stats) {
        total += stats.completedRelays;
    }
    return total;
}

// Adds up the separate counts of the groups, so a player reported as unassigned by two groups
// counts twice. It can therefore differ from the size of unassignedMatching().
int RelaySetup::totalUnassigned() const
{
    int total = 0;
    for (const int count : m_unassignedByGroup) {
        total += count;
    }
    return total;
}

// Requires at least one relay, since a group with none would otherwise pass as done with 0 of 0
// completed.
bool RelaySetup::groupIsDone(const QString& groupId) const
{
    const competition::RelayGroupStats stats = statsOf(groupId);
    return stats.relayCount >= 1 && stats.completedRelays >= stats.relayCount;
}

// Walks groups, relays and assignments of the whole competition, not just one group; the set keeps
// a player with several lanes once. The repository must exist on entry. If it or this object goes
// away midway, the set returned is incomplete, so callers must test both again before relying on
// it.
QCoro::Task<QSet<QString>> RelaySetup::playersHoldingLanes()
{
    QPointer<RelaySetup> self(this);
    QSet<QString> holding;
    const QList<competition::RelayGroup> groups = co_await m_repository->getRelayGroups(m_competition.id);
    for (const competition::RelayGroup& group : groups) {
        if (!self || !m_repository) {
            co_return holding;
        }
        const QList<competition::Relay> relays = co_await m_repository->getRelaysForGroup(group.id);
        for (const competition::Relay& relay : relays) {
            if (!self || !m_repository) {
                co_return holding;
            }
            for (const competition::Assignment& assignment : co_await m_repository->getAssignmentsForRelay(relay.id)) {
                holding.insert(assignment.playerId);
            }
        }
    }
    co_return holding;
}

QCoro::Task<> RelaySetup::loadRelaySetup()
{
    QPointer<RelaySetup> self(this);
    if (!m_repository) {
        co_return;
    }
    // Quick filter changes overlap; the last load started is the one that fills the screen.
    const int serial = ++m_loadSerial;
    // Stays true when a newer load overtakes this one, because only the load that fills the
    // members clears it.
    m_loading = true;
    Q_EMIT changed();
    const RelayFilters filters = m_filters;
    const QList<competition::CompPlayer> filtered = co_await m_repository->getFilteredPlayers(m_competition.id,
        restrictingChoice(filters.gender), filters.includeDeaf, filters.includePara,
        restrictingChoice(filters.ruleSet), restrictingChoice(filters.weapon));
    if (!self || !m_repository) {
        co_return;
    }
    const QList<competition::RelayGroup> groups = co_await m_repository->getRelayGroups(m_competition.id);
    QHash<QString, competition::RelayGroupStats> stats;
    QHash<QString, int> unassignedByGroup;
    for (const competition::RelayGroup& group : groups) {
        if (!self || !m_repository) {
            co_return;
        }
        stats.insert(group.id, co_await m_repository->getRelayGroupStats(group.id));
        if (!self || !m_repository) {
            co_return;
        }
        // Asked for group by group, independently of the filters, unlike the list of matching
        // players built below.
        unassignedByGroup.insert(
            group.id, static_cast<int>((co_await m_repository->getUnassignedPlayers(group.id)).size()));
    }
    if (!self || !m_repository) {
        co_return;
    }
    const QSet<QString> holding = co_await playersHoldingLanes();
    if (!self || !m_repository) {
        co_return;
    }
    const int playerTotal = co_await m_repository->countCompPlayers(m_competition.id);
    // Two quick filter changes start loads 1 and 2. If load 1 ends last, it finds m_loadSerial at
    // 2 and drops its results, so old filters cannot overwrite new ones. The object is tested
    // first because the comparison reads a member.
    if (!self || serial != m_loadSerial) {
        co_return;
    }
    m_unassigned.clear();
    for (const competition::CompPlayer& player : filtered) {
        // A lane in any group of the competition takes the player off this list, whichever filters
        // that group was made with.
        if (!holding.contains(player.id)) {
            m_unassigned.append(player);
        }
    }
    m_groups = groups;
    m_stats = stats;
    m_unassignedByGroup = unassignedByGroup;
    m_playerTotal = playerTotal;
    m_loading = false;
    Q_EMIT changed();
    // Reached only by a load whose results were kept; overtaken or abandoned loads return earlier.
    publishing.syncUsbBackup();
}

// Creates the group, then its relays, then the assignments, as each step needs the ids of the one
// before. An empty result means that no group came back or that this object or the repository went
// away; a Dealt with zeros means the group exists but there was nobody to deal.
QCoro::Task<std::optional<RelaySetup::Dealt>> RelaySetup::createAndDeal(
    QString eventType, std::optional<QString> weapon, QList<competition::CompPlayer> players, int lanes)
{
    QPointer<RelaySetup> self(this);
    // The group receives the filter choices as written, "both" included, whereas the player
    // queries turn "both" into an empty optional.
    const std::optional<competition::RelayGroup> group = co_await m_repository->createFilteredRelayGroup(m_competition.id,
        eventType, m_filters.gender, m_filters.includeDeaf, m_filters.includePara, m_filters.ruleSet, weapon);
    if (!self || !m_repository || !group) {
        co_return std::nullopt;
    }
    if (players.isEmpty()) {
        co_return Dealt {};
    }
    const QList<competition::Relay> relays
        = co_await m_repository->createRelaysForGroup(static_cast<int>(players.size()), group->id, lanes);
    if (!self || !m_repository) {
        co_return std::nullopt;
    }
    const QList<competition::Assignment> rows = dealOntoLanes(relays, shuffle(players), lanes);
    // Counts what the repository returns from the insertion, not the rows handed in, so the notice
    // can report fewer assigned than were dealt.
    const auto assigned = static_cast<int>((co_await m_repository->insertAssignments(rows)).size());
    if (!self) {
        co_return std::nullopt;
    }
    // Started without waiting, so publishing does not hold up the result. publishGroup() takes the
    // group by value because this coroutine's copy is gone once it returns.
    publishGroup(*group);
    co_return Dealt { static_cast<int>(relays.size()), assigned };
}

// Reads the relays and lanes back from the repository, so what is pushed is the stored schedule. A
// relay without players still gets an entry, with an empty list. Without a publisher no query is
// made, and if the object or the repository goes away during the loop nothing is pushed.
QCoro::Task<> RelaySetup::publishGroup(competition::RelayGroup group)
{
    QPointer<RelaySetup> self(this);
    if (!publishing.publisher || !m_repository) {
        co_return;
    }
    const QList<competition::Relay> relays = co_await m_repository->getRelaysForGroup(group.id);
    QHash<QString, QList<competition::Assignment>> byRelay;
    for (const competition::Relay& relay : relays) {
        if (!self || !m_repository) {
            co_return;
        }
        byRelay.insert(relay.id, co_await m_repository->getAssignmentsForRelay(relay.id));
    }
    // Tested again because the publisher may have been taken away during the queries; the
    // repository is no longer needed here.
    if (self && publishing.publisher) {
        publishing.publisher->pushRelayGroupSchedule(m_competition.id, group, relays, byRelay);
    }
}

QCoro::Task<QList<ScheduleNotice>> RelaySetup::createRelaysFromFilters()
{
    QPointer<RelaySetup> self(this);
    const int lanes = lanesPerRelay();
    QList<ScheduleNotice> notices;
    if (!m_repository || m_unassigned.isEmpty() || lanes < 1) {
        co_return notices;
    }
    // One group has one event type, so "both" makes two groups, rifle first. The players are
    // queried again for each weapon because m_unassigned holds the two mixed together. Lane
    // holders are read afresh in each round: a shooter who matches both weapons and was just dealt
    // a rifle lane is left out of the pistol group.
    if (m_filters.weapon == QStringLiteral("both")) {
        const QList<std::pair<QString, QString>> weapons { { QStringLiteral("Rifle"),
                                                               QStringLiteral("airRifle10m") },
            { QStringLiteral("Pistol"), QStringLiteral("airPistol10m") } };
        for (const auto& [weapon, eventType] : weapons) {
            const QList<competition::CompPlayer> matching = co_await m_repository->getFilteredPlayers(m_competition.id,
                restrictingChoice(m_filters.gender), m_filters.includeDeaf, m_filters.includePara,
                restrictingChoice(m_filters.ruleSet), weapon);
            if (!self || !m_repository) {
                co_return notices;
            }
            // Only shooters without a lane anywhere, so none lands on both groups.
            const QSet<QString> holding = co_await playersHoldingLanes();
            if (!self || !m_repository) {
                co_return notices;
            }
            QList<competition::CompPlayer> free;
            for (const competition::CompPlayer& player : matching) {
                if (!holding.contains(player.id)) {
                    free.append(player);
                }
            }
            const std::optional<Dealt> dealt = co_await createAndDeal(eventType, weapon, free, lanes);
            if (!self) {
                co_return notices;
            }
            // A weapon with nobody free gives no notice, so the list can hold none, one or two.
            if (dealt && !free.isEmpty()) {
                notices.append(ScheduleNotice { QStringLiteral("%1: Created %2 relays — %3 of %4 assigned")
                                                    .arg(weapon)
                                                    .arg(dealt->relays)
                                                    .arg(dealt->assigned)
                                                    .arg(free.size()),
                    ScheduleNotice::Tone::success });
            }
        }
    } else {
        // Copied because a load that ends during the waits replaces m_unassigned; the dealing and
        // the total in the notice must refer to the same players.
        const QList<competition::CompPlayer> players = m_unassigned;
        const QString eventType = m_filters.weapon == QStringLiteral("Rifle")
            ? QStringLiteral("airRifle10m")
            : QStringLiteral("airPistol10m");
        const std::optional<Dealt> dealt
            = co_await createAndDeal(eventType, m_filters.weapon, players, lanes);
        if (!self) {
            co_return notices;
        }
        if (dealt) {
            notices.append(ScheduleNotice { QStringLiteral("Created %1 relays — %2 of %3 players assigned")
                                                .arg(dealt->relays)
                                                .arg(dealt->assigned)
                                                .arg(players.size()),
                ScheduleNotice::Tone::success });
        }
    }
    // Shows the new groups and takes the players just dealt off the unassigned list, so repeating
    // the action does not deal them again.
    co_await loadRelaySetup();
    co_return notices;
}

// The group is taken by value since its id and name are used after waits, and the reload replaces
// m_groups, where a caller's reference may point. A locked relay and a plain refusal both return
// an error notice without a reload.
QCoro::Task<ScheduleNotice> RelaySetup::deleteRelayGroup(competition::RelayGroup group)
{
    QPointer<RelaySetup> self(this);
    if (!m_repository) {
        co_return {};
    }
    bool deleted = false;
    try {
        deleted = co_await m_repository->deleteRelayGroup(group.id);
    } catch (const competition::RelaysLockedException& locked) {
        co_return ScheduleNotice { locked.message() + QStringLiteral(" Unlock the relays first."),
            ScheduleNotice::Tone::error };
    }
    if (!self) {
        co_return {};
    }
    if (!deleted) {
        // The group and its published schedule stay.
        co_return ScheduleNotice {
            QStringLiteral("Could not delete \"%1\"").arg(competition::relayGroupDisplayName(group)),
            ScheduleNotice::Tone::error
        };
    }
    // Comes after the stored group is gone, so a refused deletion never removes a schedule that is
    // still in force. Having no publisher does not prevent the deletion.
    if (publishing.publisher) {
        publishing.publisher->deleteRelayGroupFromWeb(m_competition.id, group.id);
    }
    co_await loadRelaySetup();
    co_return ScheduleNotice { QStringLiteral("Deleted \"%1\"").arg(competition::relayGroupDisplayName(group)),
        ScheduleNotice::Tone::error };
}

} // namespace tarvex::range::contest

#include "moc_relay_setup.cpp"
