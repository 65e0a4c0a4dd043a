/*
 * Drives the setup of a relay as numbered steps: 0 picks a competition, 1 a relay, 2 connects
 * targets and 3 shows the roster from which the relay is started. Every step writes to one shared
 * state and calls update() so that the screen redraws, while questions to the user go through
 * optional prompt callbacks. An unfinished relay found on opening is dealt with first, either
 * resumed through crash recovery or closed off. Most work is done in coroutines, and since the
 * object can be destroyed during an await, they hold a QPointer to it and test that before
 * touching members again.
 */
#include "range/relay_run/comp_setup_flow.h"

#include "range/relay_run/relay_start_sequence.h"

#include "competition/competition_repository.h"
#include "competition/relays_locked_exception.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lost_lane_hosts.h"
#include "range/controller/relay_end.h"
#include "range/controller/relay_resume.h"
#include "range/controller/target_links.h"
#include "range/display_link/lane_display_registry.h"
#include "range/relay_run/relay_run_texts.h"
#include "target/network_scan.h"
#include "training/stored_names.h"

#include <QDateTime>

#include <algorithm>

namespace tarvex::range::contest
{

namespace
{

void compSetupLog(const QString& text)
{
    debugLog("CompSetup", text);
}

// The lane number comes from the device itself. A negative result means no usable lane, which
// openLaneAssignment filters out.
int laneOfDevice(const target::DiscoveredDevice& device)
{
    return range::TargetLinks::parseLaneNumber(device);
}

// Reads a field as text whatever its JSON type: a string comes back without quotes, a number such
// as 12 as "12", and a missing or null field as an empty string.
QString jsonText(const Json& row, const char* key)
{
    // The key has to be tested first, as reading a missing key from a const object is not allowed.
    if (!row.contains(key) || row[key].is_null()) {
        return {};
    }
    if (row[key].is_string()) {
        return QString::fromStdString(row[key].get<std::string>());
    }
    // dump() would put quotes round a string, which is why strings are handled above and only
    // other types get here.
    return QString::fromStdString(row[key].dump());
}

} // namespace

CompSetupFlow::CompSetupFlow(CompSetupServices services, CompSetupPrompts prompts, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_prompts(std::move(prompts))
{
    RelayStartSequence::Parts start;
    // Taken from the members, because the constructor's own parameters have already been moved
    // from.
    start.services = m_services;
    start.prompts = m_prompts;
    start.focusRelay = [this] { return focusRelay(); };
    start.relayCount = [this](const competition::Relay& relay) { return relayCountFor(relay); };
    // The start sequence asks through this callback whether the screen has closed, so it sees the
    // flag's present value and not the one at construction.
    start.closed = [this] { return m_closed; };
    start.message = [this](const QString& text, SetupMessageKind kind) { message(text, kind); };
    m_startSequence = std::make_unique<RelayStartSequence>(std::move(start), m_state);
}

CompSetupFlow::~CompSetupFlow()
{
    // Recovery is told even when screenClosed() was never called, so it hears of the end of the
    // screen on either path.
    if (m_recovery) {
        m_recovery->screenClosed();
    }
}

// Closing is separate from destruction: the object may live on while its coroutines finish, and
// the flag keeps them from moving the steps on or showing messages.
void CompSetupFlow::screenClosed()
{
    m_closed = true;
    if (m_recovery) {
        m_recovery->screenClosed();
    }
}

void CompSetupFlow::message(const QString& text, SetupMessageKind kind, int durationMs)
{
    // After closing, or with no message prompt set, the text is dropped silently.
    if (!m_closed && m_prompts.message) {
        m_prompts.message(text, kind, durationMs);
    }
}

QString CompSetupFlow::title() const
{
    return compSetupStepTitle(m_state.currentStep, !m_state.relayChoices.isEmpty());
}

QString CompSetupFlow::stepLabel() const
{
    return compSetupStepLabel(m_state.currentStep);
}

// The relay the user picked wins; otherwise it is the first of the loaded relays. It is empty
// until one of the two exists.
std::optional<competition::Relay> CompSetupFlow::focusRelay() const
{
    if (m_state.selectedRelay) {
        return m_state.selectedRelay;
    }
    if (!m_state.relays.isEmpty()) {
        return m_state.relays.first();
    }
    return std::nullopt;
}

// Entry point of the screen. An unfinished relay takes precedence over the inputs: once one is
// found, the preselected competition and relay are not used, whichever answer the user gives.
QCoro::Task<> CompSetupFlow::open(CompSetupInputs inputs)
{
    QPointer<CompSetupFlow> self(this);
    if (!m_services.repository) {
        m_state.isLoading = false;
        update();
        co_return;
    }
    const std::optional<Json> active = co_await m_services.repository->getActiveRelay();
    if (!self || m_closed) {
        co_return;
    }
    if (active) {
        // The default is no, so without an askResume prompt the stored relay goes to startFresh
        // and is ended.
        bool resume = false;
        if (m_prompts.askResume) {
            resume = co_await m_prompts.askResume(*active);
            if (!self || m_closed) {
                co_return;
            }
        }
        if (resume) {
            co_await resumeAndReconnect();
        } else {
            co_await startFresh(*active);
        }
        co_return;
    }
    co_await loadCompetitions();
    if (!self || m_closed || !inputs.competition) {
        co_return;
    }
    competition::Competition chosen = *inputs.competition;
    // The freshly loaded copy replaces the one passed in, which may be older. A completed
    // competition is not in the list, so the passed copy is then kept.
    for (const competition::Competition& one : std::as_const(m_state.competitions)) {
        if (one.id == chosen.id) {
            chosen = one;
            break;
        }
    }
    // Group and relay are needed together to jump straight to the targets; with one of them
    // missing, the user starts at the relay list.
    if (inputs.relayGroup && inputs.relay) {
        co_await openPreselected(chosen, *inputs.relayGroup, *inputs.relay);
    } else {
        co_await chooseCompetition(chosen);
    }
}

QCoro::Task<> CompSetupFlow::loadCompetitions()
{
    QPointer<CompSetupFlow> self(this);
    m_state.isLoading = true;
    update();
    const QList<competition::Competition> all = co_await m_services.repository->getCompetitions();
    if (!self) {
        co_return;
    }
    // The old list is cleared only after the await, so it stays on screen until the new one is
    // ready.
    m_state.competitions.clear();
    for (const competition::Competition& competition : all) {
        if (competition.status != competition::CompetitionStatus::completed) {
            m_state.competitions.append(competition);
        }
    }
    m_state.isLoading = false;
    update();
}

QCoro::Task<> CompSetupFlow::chooseCompetition(competition::Competition competition)
{
    m_state.selectedCompetition = competition;
    // Anything chosen below the competition belongs to the previous one and must go before its
    // relays are loaded.
    m_state.selectedGroup.reset();
    m_state.selectedRelay.reset();
    m_state.selectedEvent.reset();
    m_state.currentStep = 1;
    update();
    co_await loadRelayGroups();
}

// Fills the relay list of the chosen competition: groups that fit the range, their relays in
// schedule order, and the players and events needed to describe them. Without a chosen competition
// it does nothing.
QCoro::Task<> CompSetupFlow::loadRelayGroups()
{
    QPointer<CompSetupFlow> self(this);
    if (!m_state.selectedCompetition) {
        co_return;
    }
    competition::CompetitionRepository& repository = *m_services.repository;
    const QString competitionId = m_state.selectedCompetition->id;
    m_state.isLoading = true;
    update();
    QList<competition::RelayGroup> groups = co_await repository.getRelayGroups(competitionId);
    if (!self) {
        co_return;
    }
    const QList<competition::CompEvent> events = co_await repository.getCompEvents(competitionId);
    if (!self) {
        co_return;
    }
    // With no groups yet, one is asked for per distinct event type: three events of which two
    // share a type lead to two calls. The returned values are dropped, as the whole list is read
    // again afterwards.
    if (groups.isEmpty()) {
        QStringList types;
        for (const competition::CompEvent& event : events) {
            const QString name = training::valueName(event.eventType);
            if (!types.contains(name)) {
                types.append(name);
            }
        }
        for (const QString& type : std::as_const(types)) {
            try {
                co_await repository.getRelayGroupForEvent(competitionId, type);
            } catch (const std::exception& e) {
                // One type that fails is logged and the others still get their turn.
                compSetupLog(QStringLiteral("Relay group for %1 failed: %2").arg(type, errorText(e)));
            }
            if (!self) {
                co_return;
            }
        }
        groups = co_await repository.getRelayGroups(competitionId);
        if (!self) {
            co_return;
        }
    }
    const std::optional<shell::RangeType> range
        = m_services.controller ? m_services.controller->selectedRange() : std::nullopt;
    m_state.relayGroups.clear();
    for (const competition::RelayGroup& group : std::as_const(groups)) {
        // Groups that do not suit the range selected in the controller are left out here, so their
        // relays never reach the list.
        if (groupFitsRange(groupEventType(group), range)) {
            m_state.relayGroups.append(group);
        }
    }
    m_state.relayChoices.clear();
    // The cached lane previews are dropped with the old relays; toggleRelayDetails loads them
    // again when a row is opened.
    m_state.expandedRelayIds.clear();
    m_state.previewAssignments.clear();
    for (const competition::RelayGroup& group : std::as_const(m_state.relayGroups)) {
        const QList<competition::Relay> relays = co_await repository.getRelaysForGroup(group.id);
        if (!self) {
            co_return;
        }
        for (const competition::Relay& relay : relays) {
            m_state.relayChoices.append({ group, relay });
        }
    }
    std::stable_sort(
        m_state.relayChoices.begin(), m_state.relayChoices.end(), [](const auto& a, const auto& b) {
            // A relay without a day counts as day 0 and sorts ahead of day 1. Within a day an
            // empty time comes first.
            const int dayA = a.second.scheduledDay.value_or(0);
            const int dayB = b.second.scheduledDay.value_or(0);
            if (dayA != dayB) {
                return dayA < dayB;
            }
            const QString timeA = a.second.scheduledTime.value_or(QString());
            const QString timeB = b.second.scheduledTime.value_or(QString());
            if (timeA != timeB) {
                // Times compare as text, so "09:30" comes before "10:00" thanks to its leading
                // zero. Equal times fall back to the relay number.
                return timeA < timeB;
            }
            return a.second.relayNumber < b.second.relayNumber;
        });
    m_state.competitionPlayers.clear();
    m_state.playerEvents.clear();
    // Players and registrations are read only when there are relays to show them for.
    if (!m_state.relayChoices.isEmpty()) {
        m_state.competitionPlayers = co_await repository.getCompPlayerMap(competitionId);
        if (!self) {
            co_return;
        }
        const QList<competition::CompRegistration> registrations
            = co_await repository.getRegistrations(competitionId);
        if (!self) {
            co_return;
        }
        for (const competition::CompRegistration& registration : registrations) {
            for (const competition::CompEvent& event : events) {
                // Finds the registration's event by id and files it under the player. A
                // registration whose event is not in the list adds nothing.
                if (event.id == registration.compEventId) {
                    m_state.playerEvents[registration.playerId].append(event);
                    break;
                }
            }
        }
    }
    m_state.isLoading = false;
    update();
}

// Needs both a selected competition and a selected group, as it reads them unchecked;
// enterTargetStep and its callers set them first.
QCoro::Task<> CompSetupFlow::loadGroupPlayers()
{
    QPointer<CompSetupFlow> self(this);
    competition::CompetitionRepository& repository = *m_services.repository;
    const QString competitionId = m_state.selectedCompetition->id;
    const QString eventTypeName = m_state.selectedGroup->eventType;
    m_state.selectedEvent.reset();
    const QList<competition::CompEvent> events = co_await repository.getCompEvents(competitionId);
    if (!self) {
        co_return;
    }
    const training::EventType type = groupEventType(*m_state.selectedGroup);
    for (const competition::CompEvent& event : events) {
        if (event.eventType == type) {
            // The first event of the group's type becomes the selected one. If none matches, the
            // selection stays empty from the reset above.
            m_state.selectedEvent = event;
            break;
        }
    }
    m_state.groupPlayers = co_await repository.getPlayersForRelayGroup(competitionId, eventTypeName);
    if (!self) {
        co_return;
    }
    m_state.playersById = co_await repository.getCompPlayerMap(competitionId);
}

// Common part of both ways into step 2. It returns false when the screen was closed or destroyed
// meanwhile, and the step changes only once the players are loaded. On success the caller must
// call update() to show it.
QCoro::Task<bool> CompSetupFlow::enterTargetStep(
    competition::RelayGroup group, std::optional<competition::Relay> relay)
{
    QPointer<CompSetupFlow> self(this);
    m_state.selectedGroup = group;
    m_state.selectedRelay = relay;
    m_state.isLoading = true;
    update();
    co_await loadGroupPlayers();
    if (!self || m_closed) {
        co_return false;
    }
    m_state.currentStep = 2;
    m_state.isLoading = false;
    co_return true;
}

// Used when the screen is opened for a given relay. Targets already connected are taken over, and
// a scan starts only if there are none.
QCoro::Task<> CompSetupFlow::openPreselected(
    competition::Competition competition, competition::RelayGroup group, competition::Relay relay)
{
    m_state.selectedCompetition = competition;
    const bool shown = co_await enterTargetStep(group, relay);
    // False can also mean that this object is gone, so nothing may be touched after it.
    if (!shown) {
        co_return;
    }
    useCurrentConnections();
    if (m_state.connectedTargets.isEmpty()) {
        startScan();
    }
    update();
}

// Used when the user picks from the list. An empty relay stands for the whole group, which
// continueWithTargets treats differently from a single relay. A scan is requested here even if
// lanes are already connected.
QCoro::Task<> CompSetupFlow::chooseRelay(
    competition::RelayGroup group, std::optional<competition::Relay> relay)
{
    if (!m_state.selectedCompetition) {
        co_return;
    }
    const bool shown = co_await enterTargetStep(group, relay);
    if (!shown) {
        co_return;
    }
    update();
    startScan();
}

// Opens or closes the lane preview of a relay. Its lanes are read the first time and kept, so
// opening it again needs no query.
QCoro::Task<> CompSetupFlow::toggleRelayDetails(competition::Relay relay)
{
    QPointer<CompSetupFlow> self(this);
    if (m_state.expandedRelayIds.contains(relay.id)) {
        m_state.expandedRelayIds.remove(relay.id);
        update();
        co_return;
    }
    if (!m_state.previewAssignments.contains(relay.id)) {
        QList<competition::Assignment> lanes
            = co_await m_services.repository->getAssignmentsForRelay(relay.id);
        if (!self) {
            co_return;
        }
        std::stable_sort(lanes.begin(), lanes.end(),
            [](const competition::Assignment& a, const competition::Assignment& b) {
                return a.laneNumber < b.laneNumber;
            });
        m_state.previewAssignments.insert(relay.id, lanes);
    }
    if (!m_closed) {
        m_state.expandedRelayIds.insert(relay.id);
        update();
    }
}

// Builds the line under a relay group, for example "24 players | 3 relays (1 done)". With nobody
// assigned yet it falls back to the number of registered players.
QCoro::Task<QString> CompSetupFlow::relayGroupSummary(competition::RelayGroup group)
{
    QPointer<CompSetupFlow> self(this);
    const competition::RelayGroupStats stats = co_await m_services.repository->getRelayGroupStats(group.id);
    if (!self) {
        co_return QString();
    }
    if (stats.playerCount < 1) {
        const QList<competition::CompPlayer> players
            = co_await m_services.repository->getPlayersForRelayGroup(group.competitionId, group.eventType);
        if (players.isEmpty()) {
            co_return QStringLiteral("No players registered");
        }
        co_return QStringLiteral("%1 registered · not yet assigned").arg(players.size());
    }
    QString text = QStringLiteral("%1 players").arg(stats.playerCount);
    if (stats.relayCount >= 1) {
        text += QStringLiteral(" | %1 relays (%2 done)").arg(stats.relayCount).arg(stats.completedRelays);
    }
    co_return text;
}

QCoro::Task<QHash<QString, int>> CompSetupFlow::loadRelayLaneCounts()
{
    QPointer<CompSetupFlow> self(this);
    QHash<QString, int> counts;
    // Works on a copy, because the member list can be replaced while the loop waits for the
    // repository.
    const auto choices = m_state.relayChoices;
    for (const auto& choice : choices) {
        const QList<competition::Assignment> lanes
            = co_await m_services.repository->getAssignmentsForRelay(choice.second.id);
        if (!self) {
            // If the screen goes away, the counts gathered so far are returned.
            co_return counts;
        }
        counts.insert(choice.second.id, static_cast<int>(lanes.size()));
    }
    co_return counts;
}

// Must match the first test in back(), which refuses to leave under the same condition.
bool CompSetupFlow::canPop() const
{
    return !(m_state.isResumeMode && m_state.currentStep >= 2);
}

// Goes one step back and returns false only when recovery forbids it. At step 0 it asks for the
// screen to be closed instead, so the step never drops below 0 here.
bool CompSetupFlow::back()
{
    if (m_state.isResumeMode && m_state.currentStep >= 2) {
        message(QStringLiteral("Recovery in progress — reconnect targets to continue"),
            SetupMessageKind::warning);
        return false;
    }
    if (m_state.currentStep == 0) {
        if (m_prompts.close) {
            m_prompts.close();
        }
        return true;
    }
    // Leaving the target step gives up the connections, both the sockets and the lists that mirror
    // them. Going from 3 back to 2 keeps them.
    if (m_state.currentStep == 2) {
        if (m_services.controller) {
            m_services.controller->links().closeAllTargetSockets();
        }
        m_state.selectedTargetIps.clear();
        m_state.connectedTargets.clear();
    }
    m_state.currentStep -= 1;
    update();
    return true;
}

QList<target::DiscoveredDevice> CompSetupFlow::devices() const
{
    if (!m_services.scanner) {
        return {};
    }
    const QList<target::DiscoveredDevice> found = m_services.scanner->devices();
    if (!m_services.controller) {
        return found;
    }
    // A lane's target on two links answers the scan on the other one too: listed, Select All would
    // take it for a free target and connect the target in use a second time.
    return range::withoutConnectedLanesOtherLinks(found, m_services.controller->lanes());
}

void CompSetupFlow::startScan()
{
    // A scan already running is left to finish, so callers may ask without checking.
    if (m_services.scanner && !m_services.scanner->isScanning()) {
        m_services.scanner->startScan();
    }
}

void CompSetupFlow::toggleTargetSelection(const target::DiscoveredDevice& device)
{
    // The selection is keyed by host and port, despite the name of the set, while connectedTargets
    // is keyed by the address alone. The two keys must not be mixed.
    const QString key = target::hostPortLabel(device.ip, device.port);
    if (m_state.selectedTargetIps.contains(key)) {
        m_state.selectedTargetIps.remove(key);
    } else {
        m_state.selectedTargetIps.insert(key);
    }
    update();
}

void CompSetupFlow::selectAllTargets()
{
    for (const target::DiscoveredDevice& device : devices()) {
        // Targets already connected are passed over, so Select All adds only those that still need
        // a connection.
        if (!m_state.connectedTargets.contains(device.ip)) {
            m_state.selectedTargetIps.insert(target::hostPortLabel(device.ip, device.port));
        }
    }
    update();
}

void CompSetupFlow::deselectAllTargets()
{
    m_state.selectedTargetIps.clear();
    update();
}

// Counts the connected lanes that useCurrentConnections could still add: they need a target
// address, a lane number of 0 or more, and must not be in the list already.
int CompSetupFlow::useCurrentCount() const
{
    if (!m_services.controller) {
        return 0;
    }
    int count = 0;
    for (const range::LaneState& lane : m_services.controller->lanes().getConnectedLanes()) {
        if (lane.targetIp && !lane.targetIp->isEmpty() && lane.lane >= 0
            && !m_state.connectedTargets.contains(*lane.targetIp)) {
            ++count;
        }
    }
    return count;
}

// Returns the size of the whole list afterwards, not the number added: with two targets listed and
// one more lane taken over, the answer is 3.
int CompSetupFlow::useCurrentConnections()
{
    if (m_services.controller) {
        range::addConnectedLanesToWizardTargets(
            m_state.connectedTargets, m_services.controller->lanes(), QDateTime::currentDateTime());
    }
    update();
    return static_cast<int>(m_state.connectedTargets.size());
}

QCoro::Task<> CompSetupFlow::connectOneTarget(target::DiscoveredDevice device)
{
    QPointer<CompSetupFlow> self(this);
    // The local shared pointer keeps the controller alive during the await, even if this object
    // and its services are destroyed.
    std::shared_ptr<range::ControllerService> controller = m_services.controller;
    if (!controller) {
        co_return;
    }
    m_state.isConnecting = true;
    update();
    try {
        const bool ok = co_await controller->links().registerTargetSocket(device);
        if (!self) {
            co_return;
        }
        if (ok) {
            m_state.connectedTargets.insert(device.ip, device);
            m_state.selectedTargetIps.remove(target::hostPortLabel(device.ip, device.port));
        }
    } catch (const std::exception& e) {
        // Logging uses no member, so it may come before the self test that follows.
        compSetupLog(QStringLiteral("Connect error: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    m_state.isConnecting = false;
    update();
}

// Connects the selected targets one after another. A failure is counted and does not stop the
// rest.
QCoro::Task<> CompSetupFlow::connectSelectedTargets()
{
    QPointer<CompSetupFlow> self(this);
    std::shared_ptr<range::ControllerService> controller = m_services.controller;
    if (!controller || m_state.selectedTargetIps.isEmpty()) {
        co_return;
    }
    m_state.isConnecting = true;
    update();
    // The devices are collected before the first await, since the scan result and the selection
    // may change while connections are being made.
    QList<target::DiscoveredDevice> candidates;
    for (const target::DiscoveredDevice& device : devices()) {
        if (m_state.selectedTargetIps.contains(target::hostPortLabel(device.ip, device.port))) {
            candidates.append(device);
        }
    }
    int succeeded = 0;
    int failed = 0;
    for (const target::DiscoveredDevice& candidate : std::as_const(candidates)) {
        // Tested inside the loop because the list grows as it runs: if one address was selected on
        // two ports, the second is skipped once the first has connected.
        if (m_state.connectedTargets.contains(candidate.ip)) {
            continue;
        }
        const int lane = laneOfDevice(candidate);
        QPointer<CompSetupFlow> guard(this);
        // The callback may be called after the screen has gone, so it holds a guarded pointer and
        // its own copy of the lane number.
        range::TargetLinks::UserMessage onError = [guard, lane](const QString& reason) {
            if (guard) {
                guard->message(QStringLiteral("Lane %1: %2").arg(lane).arg(reason), SetupMessageKind::error);
            }
        };
        try {
            const std::optional<int> noOverride;
            const bool ok = co_await controller->links().registerTargetSocket(candidate, noOverride, onError);
            if (!self) {
                co_return;
            }
            if (ok) {
                m_state.connectedTargets.insert(candidate.ip, candidate);
                ++succeeded;
            } else {
                ++failed;
            }
        } catch (const std::exception& e) {
            compSetupLog(QStringLiteral("Connect failed for %1: %2").arg(candidate.ip, errorText(e)));
            ++failed;
        }
        if (!self) {
            co_return;
        }
    }
    // The whole selection is cleared, failed targets included, so a retry begins with selecting
    // them again.
    m_state.selectedTargetIps.clear();
    m_state.isConnecting = false;
    // A summary appears only if something connected: two successes and one failure give a warning.
    // When all fail, the user sees just the messages passed through onError.
    if (succeeded > 0) {
        message(connectSummary(succeeded, failed),
            failed == 0 ? SetupMessageKind::success : SetupMessageKind::warning);
    }
    update();
}

QCoro::Task<> CompSetupFlow::loadAssignments()
{
    QPointer<CompSetupFlow> self(this);
    // Collected in a local map and stored at the end, so the state never shows a half-loaded set
    // of relays.
    QHash<QString, QList<competition::Assignment>> byRelay;
    const QList<competition::Relay> relays = m_state.relays;
    for (const competition::Relay& relay : relays) {
        QList<competition::Assignment> lanes
            = co_await m_services.repository->getAssignmentsForRelay(relay.id);
        if (!self) {
            co_return;
        }
        byRelay.insert(relay.id, lanes);
    }
    m_state.assignmentsByRelay = byRelay;
}

// Deals the sorted players out over the connected lanes, relay by relay. With lanes 1, 2 and 3 and
// seven players, the relays get 3, 3 and 1. Players left over when the relays run out get no lane.
QCoro::Task<> CompSetupFlow::distributePlayersToLanes()
{
    QPointer<CompSetupFlow> self(this);
    if (m_state.relays.isEmpty() || m_state.groupPlayers.isEmpty()) {
        co_return;
    }
    QList<int> lanes;
    for (const target::DiscoveredDevice& device : std::as_const(m_state.connectedTargets)) {
        lanes.append(laneOfDevice(device));
    }
    std::sort(lanes.begin(), lanes.end());
    const QList<competition::CompPlayer> players = sortPlayersForLanes(m_state.groupPlayers);
    qsizetype next = 0;
    const QList<competition::Relay> relays = m_state.relays;
    for (const competition::Relay& relay : relays) {
        // Old assignments go first, even for a relay that receives no players this time.
        co_await m_services.repository->deleteAssignments(relay.id);
        if (!self) {
            co_return;
        }
        for (int lane : std::as_const(lanes)) {
            if (next >= players.size()) {
                break;
            }
            competition::Assignment assignment;
            assignment.relayId = relay.id;
            assignment.playerId = players[next].id;
            assignment.laneNumber = lane;
            assignment.status = competition::AssignmentStatus::assigned;
            assignment.bibNumber = players[next].bibNumber;
            co_await m_services.repository->insertAssignment(assignment);
            if (!self) {
                co_return;
            }
            ++next;
        }
    }
}

// Moves from targets to roster. It first settles which relays to use: the stored ones on a resume,
// the single chosen relay, or all relays of the group, which may have to be built for the number
// of connected targets.
QCoro::Task<> CompSetupFlow::continueWithTargets()
{
    QPointer<CompSetupFlow> self(this);
    if (m_state.connectedTargets.isEmpty()) {
        message(QStringLiteral("Connect at least one target first"), SetupMessageKind::error);
        co_return;
    }
    if (!m_state.selectedGroup) {
        co_return;
    }
    competition::CompetitionRepository& repository = *m_services.repository;
    const QString groupId = m_state.selectedGroup->id;
    m_state.isLoading = true;
    update();
    const int targets = static_cast<int>(m_state.connectedTargets.size());
    const int players = static_cast<int>(m_state.groupPlayers.size());
    // Ends the loading state while staying on the target step. It uses this directly, so self has
    // to be tested before it is called.
    const auto stopHere = [this] {
        m_state.isLoading = false;
        update();
    };
    const QList<competition::Relay> existing = co_await repository.getRelaysForGroup(groupId);
    if (!self || m_closed) {
        co_return;
    }
    // The size of the full group is kept separately, because the state may hold only one chosen
    // relay further down.
    m_groupRelayCount = static_cast<int>(existing.size());
    // A resumed relay keeps its stored plan; the number of connected targets is not compared with
    // it.
    if (m_state.isResumeMode) {
        m_state.relays = existing;
        co_await loadAssignments();
    } else if (!m_state.selectedRelay) {
        const int expected = existing.isEmpty() ? 0 : existing.first().targetCount;
        bool rebuild = false;
        // A stored plan is kept if it was made for this many targets or names no target count.
        // Planned for 10 with 8 connected, it goes to the mismatch question below.
        if (!existing.isEmpty() && (expected < 1 || expected == targets)) {
            m_state.relays = existing;
        } else if (existing.isEmpty()) {
            const int relays = relaysNeeded(players, targets);
            std::optional<QString> choice;
            if (m_prompts.noRelays) {
                choice = co_await m_prompts.noRelays(players, relays, targets);
                if (!self || m_closed) {
                    co_return;
                }
            }
            // Anything but "create" stops here, which includes a missing prompt or a dismissed
            // question. "manual" also opens the relay setup.
            if (choice != QStringLiteral("create")) {
                stopHere();
                if (choice == QStringLiteral("manual") && m_prompts.openRelaySetup) {
                    co_await m_prompts.openRelaySetup();
                }
                co_return;
            }
            rebuild = true;
        } else {
            std::optional<QString> choice;
            if (m_prompts.targetMismatch) {
                choice = co_await m_prompts.targetMismatch(expected, targets, players);
                if (!self || m_closed) {
                    co_return;
                }
            }
            // Rebuilding replaces the group's plan, so it needs an explicit "continue"; no answer
            // leaves the relays as they are.
            if (choice != QStringLiteral("continue")) {
                stopHere();
                co_return;
            }
            rebuild = true;
        }
        if (rebuild) {
            try {
                m_state.relays = co_await repository.createRelaysForGroup(players, groupId, targets);
            } catch (const competition::RelaysLockedException& refused) {
                if (self) {
                    message(refused.message(), SetupMessageKind::error);
                    stopHere();
                }
                co_return;
            } catch (const std::exception& e) {
                if (self) {
                    compSetupLog(QStringLiteral("Relay rebuild failed: ") + errorText(e));
                    message(errorText(e), SetupMessageKind::error);
                    stopHere();
                }
                co_return;
            }
            if (!self || m_closed) {
                co_return;
            }
            m_groupRelayCount = static_cast<int>(m_state.relays.size());
            // New relays start without lanes, so the players are dealt out before the assignments
            // are read back.
            co_await distributePlayersToLanes();
            if (!self || m_closed) {
                co_return;
            }
        }
        co_await loadAssignments();
    } else {
        // For a single relay, the list is narrowed to the stored copy of the chosen one. No relays
        // are rebuilt on this path.
        m_state.relays.clear();
        for (const competition::Relay& relay : existing) {
            if (relay.id == m_state.selectedRelay->id) {
                m_state.relays.append(relay);
            }
        }
        co_await loadAssignments();
        if (!self || m_closed) {
            co_return;
        }
        // A relay with nobody on its lanes first goes to the lane assignment. Loading is switched
        // off meanwhile so that the user can work there.
        if (!m_state.relays.isEmpty()
            && m_state.assignmentsByRelay.value(m_state.relays.first().id).isEmpty()) {
            const competition::Relay relay = m_state.relays.first();
            m_state.isLoading = false;
            update();
            co_await openLaneAssignment(relay);
            if (!self || m_closed) {
                co_return;
            }
            m_state.isLoading = true;
            // Read again whether or not anything was saved, so the roster shows what is stored.
            m_state.assignmentsByRelay[relay.id] = co_await repository.getAssignmentsForRelay(relay.id);
        }
    }
    if (!self || m_closed) {
        co_return;
    }
    m_state.currentStep = 3;
    m_state.isLoading = false;
    update();
}

// Offers the connected lanes, sorted and without duplicates: devices on lanes 5, 2, 2 and one
// without a lane give 2 and 5.
QCoro::Task<> CompSetupFlow::openLaneAssignment(competition::Relay relay)
{
    QPointer<CompSetupFlow> self(this);
    QList<int> lanes;
    for (const target::DiscoveredDevice& device : std::as_const(m_state.connectedTargets)) {
        const int lane = laneOfDevice(device);
        if (lane >= 0 && !lanes.contains(lane)) {
            lanes.append(lane);
        }
    }
    std::sort(lanes.begin(), lanes.end());
    if (lanes.isEmpty()) {
        message(QStringLiteral("Connect targets before assigning lanes"), SetupMessageKind::error);
        co_return;
    }
    if (!m_prompts.openLaneAssignment) {
        co_return;
    }
    const bool saved = co_await m_prompts.openLaneAssignment(relay, lanes);
    if (!self || m_closed || !saved) {
        co_return;
    }
    m_state.assignmentsByRelay[relay.id] = co_await m_services.repository->getAssignmentsForRelay(relay.id);
    if (self) {
        update();
    }
}

QCoro::Task<> CompSetupFlow::reloadAssignments()
{
    co_await loadAssignments();
}

// Marks a lane as not started and reloads just that relay. An assignment without an id has no
// stored row to update and is ignored.
QCoro::Task<> CompSetupFlow::markAssignmentDns(competition::Assignment assignment)
{
    QPointer<CompSetupFlow> self(this);
    if (!assignment.id) {
        co_return;
    }
    co_await m_services.repository->updateAssignmentStatus(
        *assignment.id, competition::AssignmentStatus::dns);
    if (!self) {
        co_return;
    }
    m_state.assignmentsByRelay[assignment.relayId]
        = co_await m_services.repository->getAssignmentsForRelay(assignment.relayId);
    if (self) {
        update();
    }
}

void CompSetupFlow::pickSwapSource(competition::Assignment assignment)
{
    m_state.swapSource = assignment;
    update();
}

// Second half of a lane swap that pickSwapSource began. Tapping the picked row again cancels it,
// and rows marked dns do not react, so the pick stays open.
QCoro::Task<> CompSetupFlow::tapRosterRow(competition::Assignment assignment)
{
    QPointer<CompSetupFlow> self(this);
    if (assignment.status == competition::AssignmentStatus::dns || !m_state.swapSource) {
        co_return;
    }
    const competition::Assignment source = *m_state.swapSource;
    if (source.id == assignment.id) {
        m_state.swapSource.reset();
        update();
        co_return;
    }
    if (source.id && assignment.id) {
        // Each row is passed with the lane it holds now: a source on lane 3 and a tapped row on
        // lane 5 are handed over as 3 and 5.
        co_await m_services.repository->swapAssignmentLanes(
            *source.id, source.laneNumber, *assignment.id, assignment.laneNumber);
        if (!self) {
            co_return;
        }
        co_await reloadAssignments();
        if (!self) {
            co_return;
        }
    }
    m_state.swapSource.reset();
    update();
}

int CompSetupFlow::relayCountFor(const competition::Relay& relay) const
{
    Q_UNUSED(relay);
    // One chosen relay still counts the relays of its group, so the results read "Relay 3 of 8".
    if (m_state.selectedRelay) {
        // At least 1, so a relay is never numbered out of a total of zero.
        return std::max(1, m_groupRelayCount);
    }
    return static_cast<int>(m_state.relays.size());
}

// Hands over to the start sequence. The flag is raised before the first await, so a second press
// during the run returns at once.
QCoro::Task<> CompSetupFlow::start()
{
    // START acts once while it runs.
    if (m_starting) {
        co_return;
    }
    m_starting = true;
    update();
    QPointer<CompSetupFlow> self(this);
    co_await m_startSequence->run();
    // The flag is cleared only if the object outlived the run.
    if (self) {
        m_starting = false;
        update();
    }
}

// Closes off an unfinished relay the user did not resume, then shows the competition list. The
// relay becomes completed and its open lanes dnf, as far as the stored record names them.
QCoro::Task<> CompSetupFlow::startFresh(Json activeRelay)
{
    QPointer<CompSetupFlow> self(this);
    competition::CompetitionRepository& repository = *m_services.repository;
    const QString relayId = jsonText(activeRelay, "relayId");
    const QString groupId = jsonText(activeRelay, "relayGroupId");
    if (!relayId.isEmpty() && !groupId.isEmpty()) {
        const QList<competition::Relay> relays = co_await repository.getRelaysForGroup(groupId);
        if (!self) {
            co_return;
        }
        for (const competition::Relay& relay : relays) {
            if (relay.id == relayId) {
                // The list is const, so a copy carries the new status to the repository.
                competition::Relay ended = relay;
                ended.status = competition::RelayStatus::completed;
                ended.completedAt = QDateTime::currentDateTime();
                co_await repository.updateRelay(ended);
                break;
            }
        }
        if (!self) {
            co_return;
        }
    }
    if (!relayId.isEmpty()) {
        const QList<competition::Assignment> lanes = co_await repository.getAssignmentsForRelay(relayId);
        if (!self) {
            co_return;
        }
        for (const competition::Assignment& lane : lanes) {
            // Only lanes still assigned or shooting are changed; any other status, such as dns, is
            // kept.
            if (lane.id
                && (lane.status == competition::AssignmentStatus::assigned
                    || lane.status == competition::AssignmentStatus::shooting)) {
                co_await repository.updateAssignmentStatus(*lane.id, competition::AssignmentStatus::dnf);
                if (!self) {
                    co_return;
                }
            }
        }
    }
    // Its lanes' tablets no longer wait for it.
    if (m_services.controller && !relayId.isEmpty()) {
        m_services.controller->displays().endStoredLanesOf(relayId);
    }
    co_await loadCompetitions();
}

// Brings back the unfinished relay through crash recovery and mirrors its progress in the state.
// Without a controller or a resume object it falls back to the competition list.
QCoro::Task<> CompSetupFlow::resumeAndReconnect()
{
    QPointer<CompSetupFlow> self(this);
    range::RelayResume* resume = m_services.resume ? m_services.resume() : nullptr;
    if (!m_services.controller || resume == nullptr) {
        co_await loadCompetitions();
        co_return;
    }
    m_state.isLoading = true;
    m_state.isResumeMode = true;
    m_state.isRecovering = true;
    update();
    m_recovery = std::make_unique<range::CrashRecovery>(*m_services.controller, *resume,
        m_services.scanner.data(), m_services.repository.get(), m_services.recoveryTiming);
    range::CrashRecovery* recovery = m_recovery.get();
    // The signals are connected before recovery starts, so its first changes are not missed.
    connect(recovery, &range::CrashRecovery::changed, this, [this, recovery] {
        // Runs once, on the first change after restoring has ended: clearing isLoading makes the
        // test fail for later changes, which then update only the counts and targets.
        if (!recovery->isRestoring() && m_state.isLoading && m_state.isRecovering) {
            m_state.isLoading = false;
            m_state.selectedCompetition = recovery->restoredCompetition();
            m_state.selectedEvent = recovery->restoredEvent();
            m_state.selectedGroup = recovery->restoredGroup();
        }
        m_state.expectedTargetCount = recovery->expectedCount();
        m_state.reconnectedTargetCount = recovery->foundCount();
        for (const target::DiscoveredDevice& device : devices()) {
            // Recovery knows its targets by the device key while the state uses the address, so
            // the device list serves to translate between them.
            if (recovery->connectedTargets().contains(device.key())) {
                m_state.connectedTargets.insert(device.ip, device);
            }
        }
        update();
    });
    connect(recovery, &range::CrashRecovery::messageShown, this, [this](const QString& text, int durationMs) {
        // The kind of message is told from its opening words, so this text has to change together
        // with the one recovery sends.
        const bool none = text.startsWith(QStringLiteral("No targets found"));
        message(text, none ? SetupMessageKind::error : SetupMessageKind::warning, durationMs);
    });
    connect(recovery, &range::CrashRecovery::competitionListRequested, this, [this] {
        m_state.isRecovering = false;
        // Leaving resume mode lets back() and canPop() work normally again.
        m_state.isResumeMode = false;
        m_state.currentStep = 0;
        // Not awaited: a QCoro task starts running when called, and the list appears through
        // update() once it is loaded.
        loadCompetitions();
    });
    connect(recovery, &range::CrashRecovery::dashboardRequested, this, [this] {
        // Resume mode stays on here, unlike when the competition list is requested.
        m_state.isRecovering = false;
        update();
        if (!m_closed && m_prompts.openDashboard) {
            m_prompts.openDashboard();
        }
    });
    co_await recovery->recoverCrashedRelay();
}

} // namespace tarvex::range::contest

#include "moc_comp_setup_flow.cpp"
