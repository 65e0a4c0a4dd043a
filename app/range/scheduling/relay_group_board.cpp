/*
 * Keeps the relays of one group, their lane assignments and the eligible players in memory, and
 * answers the board's questions from these lists without a query. Operations that change the
 * schedule write to the repository and then reload everything and publish it, rather than patching
 * the lists. The data must therefore be loaded before relays are added, renumbered or dealt. Every
 * wait can outlive the board, so the coroutines hold a guarded pointer to it and test that before
 * using members again. Free functions at the top order ranking rows and format bibs and times.
 */
#include "range/scheduling/relay_group_board.h"

#include "competition/competition_labels.h"
#include "competition/relays_locked_exception.h"
#include "range/scheduling/relay_setup.h"
#include "platform/debug_log.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <set>

namespace tarvex::range::contest
{

namespace
{

// A missing key or a value that is not a JSON number counts as 0, so such a row sorts behind
// positive scores instead of throwing.
double rankingFigure(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number() ? found->get<double>() : 0.0;
}

} // namespace

// Sorts descending by the total that fits the rule set, then by inner tens: of two rows with 580,
// the one with 25 inner tens precedes the one with 20. Rows equal in both keep their incoming
// order.
QList<Json> combinedRankingOrder(QList<Json> rows, competition::RuleSet ruleSet)
{
    const char* total = ruleSet == competition::RuleSet::nr ? "totalScore" : "totalDecimalScore";
    std::stable_sort(rows.begin(), rows.end(), [total](const Json& a, const Json& b) {
        const double totalA = rankingFigure(a, total);
        const double totalB = rankingFigure(b, total);
        // The totals are compared exactly. A tolerance could make a equal b and b equal c but not
        // a equal c, which std::stable_sort does not allow.
        if (totalA != totalB) {
            return totalA > totalB;
        }
        return rankingFigure(a, "innerTens") > rankingFigure(b, "innerTens");
    });
    return rows;
}

// Pads to at least three digits and never cuts: 7 becomes #007 and 1234 becomes #1234.
QString relayBibText(std::optional<int> bib)
{
    if (!bib) {
        return QStringLiteral("\u2014");
    }
    return QLatin1Char('#') + QStringLiteral("%1").arg(*bib, 3, 10, QLatin1Char('0'));
}

// Text without exactly two parts falls back to 8:30 as a whole, so "10:30:00" does too. Within two
// parts each half falls back alone: "xx:15" gives 8:15. "25:10" parses but is no valid time, so it
// gives 8:30.
QTime relayTimePickerStart(const std::optional<QString>& scheduledTime)
{
    if (!scheduledTime) {
        return QTime(8, 30);
    }
    const QStringList parts = scheduledTime->split(QLatin1Char(':'));
    if (parts.size() != 2) {
        return QTime(8, 30);
    }
    bool hourOk = false;
    bool minuteOk = false;
    int hour = parts[0].trimmed().toInt(&hourOk);
    int minute = parts[1].trimmed().toInt(&minuteOk);
    hour = hourOk ? hour : 8;
    minute = minuteOk ? minute : 30;
    const QTime time(hour, minute);
    // A number outside the clock is as unreadable as text.
    return time.isValid() ? time : QTime(8, 30);
}

// Writes the two-part 24-hour form that relayTimePickerStart() can read back, such as 09:05.
QString relayTimeText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

RelayGroupBoard::RelayGroupBoard(
    competition::CompetitionRepository& repository, competition::Competition competition, competition::RelayGroup group, QObject* parent)
    : QObject(parent)
    , m_repository(&repository)
    , m_competition(std::move(competition))
    , m_group(std::move(group))
{
    // Held as a replaceable function, so the random order in autoAssignPlayers() can be exchanged
    // for a fixed one. It works on its own copy and leaves the caller's list alone.
    shuffle = [](QList<competition::CompPlayer> players) {
        std::shuffle(players.begin(), players.end(), *QRandomGenerator::global());
        return players;
    };
}

// Day 0 stands for all days. Any other value also blocks reorderRelays().
void RelayGroupBoard::setDayFilter(int day)
{
    m_dayFilter = day;
    Q_EMIT changed();
}

void RelayGroupBoard::cancelSwap()
{
    m_swapSource.reset();
    Q_EMIT changed();
}

QList<competition::Relay> RelayGroupBoard::visibleRelays() const
{
    if (m_dayFilter == 0) {
        return m_relays;
    }
    QList<competition::Relay> shown;
    for (const competition::Relay& relay : m_relays) {
        // An empty optional never equals a number, so a relay without a day shows up only under
        // day 0.
        if (relay.scheduledDay == m_dayFilter) {
            shown.append(relay);
        }
    }
    return shown;
}

// A player counts as placed when any relay of the group has them on a lane. The result keeps the
// order of the loaded players.
QList<competition::CompPlayer> RelayGroupBoard::unassignedPlayers() const
{
    QSet<QString> placed;
    for (const QList<competition::Assignment>& lanes : m_assignments) {
        for (const competition::Assignment& assignment : lanes) {
            placed.insert(assignment.playerId);
        }
    }
    QList<competition::CompPlayer> free;
    for (const competition::CompPlayer& player : m_players) {
        if (!placed.contains(player.id)) {
            free.append(player);
        }
    }
    return free;
}

// Counts lanes filled, not distinct players.
int RelayGroupBoard::assignedCount() const
{
    int count = 0;
    for (const QList<competition::Assignment>& lanes : m_assignments) {
        count += static_cast<int>(lanes.size());
    }
    return count;
}

QList<int> RelayGroupBoard::relayDaysInUse() const
{
    // The set both sorts and removes repeats: days 3, 1, 3 come out as 1, 3.
    std::set<int> days;
    for (const competition::Relay& relay : m_relays) {
        if (relay.scheduledDay) {
            days.insert(*relay.scheduledDay);
        }
    }
    return QList<int>(days.begin(), days.end());
}

int RelayGroupBoard::dayCount() const
{
    return competition::competitionDayCount(m_competition);
}

// Days that have relays come first, then the remaining competition days without a count. For three
// days and two relays, both on day 3, the chips read All (2), Day 3 (2), Day 1, Day 2. A used day
// beyond the competition's length still gets its chip.
QList<RelayDayChip> RelayGroupBoard::dayChips() const
{
    const auto label = [](const QString& name, qsizetype count) {
        return count > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(count) : name;
    };
    const auto relaysOn = [this](int day) {
        return std::count_if(m_relays.begin(), m_relays.end(),
            [day](const competition::Relay& relay) { return relay.scheduledDay == day; });
    };
    QList<RelayDayChip> chips { { label(QStringLiteral("All"), m_relays.size()), 0 } };
    const QList<int> inUse = relayDaysInUse();
    for (const int day : inUse) {
        chips.append({ label(QStringLiteral("Day %1").arg(day), relaysOn(day)), day });
    }
    for (int day = 1; day <= dayCount(); ++day) {
        if (!inUse.contains(day)) {
            chips.append({ QStringLiteral("Day %1").arg(day), day });
        }
    }
    return chips;
}

// An assignment whose player is not among the loaded, filtered players is skipped, so the fairness
// figures are worked out without that player.
QList<competition::CompPlayer> RelayGroupBoard::seatedPlayers(const competition::Relay& relay) const
{
    QList<competition::CompPlayer> seated;
    for (const competition::Assignment& assignment : m_assignments.value(relay.id)) {
        if (const auto found = m_playersById.constFind(assignment.playerId);
            found != m_playersById.constEnd()) {
            seated.append(*found);
        }
    }
    return seated;
}

FairnessScore RelayGroupBoard::relayFairness(const competition::Relay& relay) const
{
    return fairnessScore(seatedPlayers(relay));
}

QString RelayGroupBoard::relayFairnessSummary(const competition::Relay& relay) const
{
    return fairnessSummary(seatedPlayers(relay));
}

std::optional<int> RelayGroupBoard::nextFreeLane(const competition::Relay& relay) const
{
    QSet<int> used;
    for (const competition::Assignment& assignment : m_assignments.value(relay.id)) {
        used.insert(assignment.laneNumber);
    }
    // Finds the lowest gap: lanes 1, 2 and 4 taken give 3.
    int lane = 1;
    while (used.contains(lane)) {
        ++lane;
    }
    // A target count of 0 or less means no upper limit. With a count of 2 and both lanes taken,
    // the search ends at 3 and nothing is returned.
    if (relay.targetCount > 0 && lane > relay.targetCount) {
        return std::nullopt;
    }
    return lane;
}

QCoro::Task<> RelayGroupBoard::loadRelayGroupData()
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return;
    }
    m_loading = true;
    Q_EMIT changed();
    try {
        const QList<competition::CompPlayer> players = co_await m_repository->getFilteredPlayers(m_competition.id,
            m_group.filterGender, m_group.filterIncludeDeaf, m_group.filterIncludePara, m_group.filterRuleSet,
            m_group.filterWeapon);
        if (!self || !m_repository) {
            co_return;
        }
        m_players = players;
        // Rebuilt from the same list as m_players, so the lookup by id and the ordered list always
        // hold the same load.
        m_playersById.clear();
        for (const competition::CompPlayer& player : players) {
            m_playersById.insert(player.id, player);
        }
        QList<competition::Relay> relays = co_await m_repository->getRelaysForGroup(m_group.id);
        if (!self || !m_repository) {
            co_return;
        }
        // Other methods rely on this order: reorderRelays() takes positions in it and
        // renumberRelays() hands out numbers along it.
        std::stable_sort(relays.begin(), relays.end(),
            [](const competition::Relay& a, const competition::Relay& b) { return a.relayNumber < b.relayNumber; });
        m_relays = relays;
        // Filled aside and swapped in after the last query, so an error on the way keeps the
        // previous assignments. Until then a relay that is new in m_relays simply reads as having
        // no lanes.
        QHash<QString, QList<competition::Assignment>> byRelay;
        // Walks the local list, because m_relays could be replaced by another load while this one
        // waits.
        for (const competition::Relay& relay : relays) {
            QList<competition::Assignment> lanes = co_await m_repository->getAssignmentsForRelay(relay.id);
            if (!self || !m_repository) {
                co_return;
            }
            std::stable_sort(lanes.begin(), lanes.end(),
                [](const competition::Assignment& a, const competition::Assignment& b) { return a.laneNumber < b.laneNumber; });
            byRelay.insert(relay.id, lanes);
        }
        m_assignments = byRelay;
    } catch (const std::exception& error) {
        // Errors end here: callers get no exception, and the loading flag below is cleared in this
        // case as well.
        debugPrint(
            QStringLiteral("[RelayGroupScreen] Error loading data: ") + QString::fromUtf8(error.what()));
    }
    if (!self) {
        co_return;
    }
    m_loading = false;
    Q_EMIT changed();
    publishing.syncUsbBackup();
}

// The common last step of the writing operations. The reload has to finish first, since the
// publisher is given the member lists; with no publisher set, only the reload happens.
QCoro::Task<> RelayGroupBoard::reloadAndPublish()
{
    QPointer<RelayGroupBoard> self(this);
    co_await loadRelayGroupData();
    if (self && publishing.publisher) {
        publishing.publisher->pushRelayGroupSchedule(m_competition.id, m_group, m_relays, m_assignments);
    }
}

QCoro::Task<> RelayGroupBoard::addRelay(int targetCount, std::optional<int> day)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return;
    }
    // Numbers continue above the highest one and leave gaps open: 1, 2 and 5 lead to 6, and an
    // empty group starts at 1.
    int highest = 0;
    for (const competition::Relay& relay : m_relays) {
        highest = std::max(highest, relay.relayNumber);
    }
    competition::Relay relay = competition::newRelay(m_group.id, highest + 1);
    relay.targetCount = targetCount;
    relay.scheduledDay = day;
    co_await m_repository->insertRelay(relay);
    if (self) {
        co_await reloadAndPublish();
    }
}

QCoro::Task<ScheduleNotice> RelayGroupBoard::autoAssignPlayers(int targetCount)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return {};
    }
    if (m_players.isEmpty()) {
        co_return ScheduleNotice { QStringLiteral("No players registered for this event type"),
            ScheduleNotice::Tone::neutral };
    }
    m_loading = true;
    Q_EMIT changed();
    ScheduleNotice notice;
    try {
        // The relays must be stored before dealing, as the assignments are built from the relays
        // this call returns.
        const QList<competition::Relay> made = co_await m_repository->createRelaysForGroup(
            static_cast<int>(m_players.size()), m_group.id, targetCount);
        if (!self || !m_repository) {
            co_return {};
        }
        co_await m_repository->insertAssignments(dealOntoLanes(made, shuffle(m_players), targetCount));
    } catch (const competition::RelaysLockedException& locked) {
        debugPrint(QStringLiteral("[RelayGroupScreen] Auto-assign error: ") + locked.message());
        notice
            = { QStringLiteral("Error creating relays: ") + locked.message(), ScheduleNotice::Tone::error };
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        debugPrint(QStringLiteral("[RelayGroupScreen] Auto-assign error: ") + text);
        notice = { QStringLiteral("Error creating relays: ") + text, ScheduleNotice::Tone::error };
    }
    if (!self) {
        co_return {};
    }
    // Runs after a failure too: relays may have been created before the assignments failed, and
    // the reload shows what is really stored. It also clears the loading flag set above. On
    // success the returned notice is empty.
    co_await reloadAndPublish();
    co_return notice;
}

QCoro::Task<ScheduleNotice> RelayGroupBoard::shuffleRelayPlayers(DistributeBy by)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return {};
    }
    FairDistributor distributor(*m_repository);
    const ShuffleResult result = co_await distributor.shufflePlayers(by, m_group.id);
    if (!self) {
        co_return {};
    }
    // A refusal skips the reload and only reports the players behind it.
    if (result.refused()) {
        co_return ScheduleNotice { shuffleRefusalText(result.refusedPlayers), ScheduleNotice::Tone::error };
    }
    co_await reloadAndPublish();
    co_return ScheduleNotice { QStringLiteral("Shuffled %1 players across pending relays").arg(result.dealt),
        ScheduleNotice::Tone::neutral };
}

// Gives the relays consecutive numbers from base in list order and writes only those that change:
// numbers 4, 6, 5 with base 4 cause two writes. Callers must have checked the repository, since
// the first write does not. False means the board or repository vanished midway; writes done by
// then remain.
QCoro::Task<bool> RelayGroupBoard::storeNumbers(QList<competition::Relay> ordered, int base)
{
    QPointer<RelayGroupBoard> self(this);
    for (qsizetype j = 0; j < ordered.size(); ++j) {
        competition::Relay relay = ordered[j];
        const int number = base + static_cast<int>(j);
        if (relay.relayNumber == number) {
            continue;
        }
        relay.relayNumber = number;
        co_await m_repository->updateRelay(relay);
        if (!self || !m_repository) {
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<ScheduleNotice> RelayGroupBoard::renumberRelays(int start)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return {};
    }
    // Taken before the waits, because the reload replaces m_relays. Three relays starting at 10
    // are reported as 10 to 12.
    const auto count = static_cast<int>(m_relays.size());
    if (!co_await storeNumbers(m_relays, start) || !self) {
        co_return {};
    }
    co_await reloadAndPublish();
    co_return ScheduleNotice {
        QStringLiteral("Renumbered %1 relays: %2 \u2192 %3").arg(count).arg(start).arg(start + count - 1),
        ScheduleNotice::Tone::neutral
    };
}

QCoro::Task<bool> RelayGroupBoard::reorderRelays(int from, int to)
{
    QPointer<RelayGroupBoard> self(this);
    // The positions refer to the full list, so a day filter, which shows only part of it, rules a
    // move out. The m_reordering flag turns away a second move while the first is still writing.
    if (!m_repository || m_dayFilter != 0 || m_reordering || from < 0 || from >= m_relays.size() || to < 0
        || to >= m_relays.size()) {
        co_return false;
    }
    m_reordering = true;
    QList<competition::Relay> ordered = m_relays;
    const competition::Relay moved = ordered.takeAt(from);
    // The target position counts after the removal: moving index 0 to 2 in A, B, C, D gives B, C,
    // A, D.
    ordered.insert(to, moved);
    // The range checks above guarantee at least one relay here. Using the lowest number keeps the
    // group's start: with 3, 4, 5, moving the last to the front makes it 3 and the others 4 and 5.
    int base = m_relays.first().relayNumber;
    for (const competition::Relay& relay : m_relays) {
        base = std::min(base, relay.relayNumber);
    }
    const bool stored = co_await storeNumbers(ordered, base);
    if (!self) {
        co_return false;
    }
    if (stored) {
        co_await reloadAndPublish();
    }
    // Tested again because the reload waits as well.
    if (self) {
        m_reordering = false;
    }
    co_return true;
}

QCoro::Task<ScheduleNotice> RelayGroupBoard::changeRelayNumber(competition::Relay relay, int number)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository || number == relay.relayNumber) {
        co_return {};
    }
    // The relay itself is left out by id; the comparison uses the loaded list and does not query
    // the repository.
    for (const competition::Relay& other : m_relays) {
        if (other.id != relay.id && other.relayNumber == number) {
            co_return ScheduleNotice { QStringLiteral("Relay %1 already exists in this group").arg(number),
                ScheduleNotice::Tone::error };
        }
    }
    relay.relayNumber = number;
    co_await m_repository->updateRelay(relay);
    if (self) {
        co_await reloadAndPublish();
    }
    co_return {};
}

// An empty day takes the relay off its day. The relay is a copy, so the board's list changes only
// through the reload.
QCoro::Task<> RelayGroupBoard::changeRelayDay(competition::Relay relay, std::optional<int> day)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return;
    }
    relay.scheduledDay = day;
    co_await m_repository->updateRelay(relay);
    if (self) {
        co_await reloadAndPublish();
    }
}

QCoro::Task<> RelayGroupBoard::setRelayTime(competition::Relay relay, QTime time)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return;
    }
    relay.scheduledTime = relayTimeText(time);
    co_await m_repository->updateRelay(relay);
    if (self) {
        co_await reloadAndPublish();
    }
}

QCoro::Task<> RelayGroupBoard::addPlayerToRelay(
    competition::Relay relay, competition::CompPlayer player, int lane, std::optional<training::EventType> eventType)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_repository) {
        co_return;
    }
    // The lane is stored as given, without a check against the relay's other lanes; nextFreeLane()
    // can supply a free one. The bib number is copied from the player at this moment.
    competition::Assignment assignment;
    assignment.relayId = relay.id;
    assignment.playerId = player.id;
    assignment.laneNumber = lane;
    assignment.bibNumber = player.bibNumber;
    assignment.eventType = eventType;
    co_await m_repository->insertAssignment(assignment);
    if (self) {
        co_await reloadAndPublish();
    }
}

QCoro::Task<> RelayGroupBoard::removeAssignment(competition::Assignment assignment)
{
    QPointer<RelayGroupBoard> self(this);
    // Rows are deleted by id, so an assignment without one is ignored.
    if (!m_repository || !assignment.id) {
        co_return;
    }
    co_await m_repository->deleteAssignment(*assignment.id);
    if (self) {
        co_await reloadAndPublish();
    }
}

// A swap takes two taps. The first remembers the source, a second on the same assignment cancels,
// and a second on another one swaps their lanes.
QCoro::Task<ScheduleNotice> RelayGroupBoard::onAssignmentTap(competition::Assignment assignment)
{
    QPointer<RelayGroupBoard> self(this);
    if (!m_swapSource) {
        m_swapSource = assignment;
        Q_EMIT changed();
        co_return ScheduleNotice { QStringLiteral("Select another player to swap with, or tap empty lane"),
            ScheduleNotice::Tone::neutral };
    }
    if (m_swapSource->id == assignment.id) {
        cancelSwap();
        co_return {};
    }
    // Copied because m_swapSource can be cleared, for instance by cancelSwap(), while the
    // repository works.
    const competition::Assignment source = *m_swapSource;
    if (!m_repository || !source.id || !assignment.id) {
        co_return {};
    }
    const bool swapped = co_await m_repository->swapAssignmentLanes(
        *source.id, source.laneNumber, *assignment.id, assignment.laneNumber);
    if (!self) {
        co_return {};
    }
    // Cleared before the reload, so the signals it emits no longer show a selected player. A
    // failed swap clears and reloads in the same way.
    m_swapSource.reset();
    co_await reloadAndPublish();
    if (!swapped) {
        co_return ScheduleNotice { QStringLiteral("Could not swap the players"),
            ScheduleNotice::Tone::error };
    }
    co_return ScheduleNotice { QStringLiteral("Players swapped"), ScheduleNotice::Tone::neutral };
}

} // namespace tarvex::range::contest

#include "moc_relay_group_board.cpp"
