/*
 * Brings an interrupted relay back: the competition is restored from the database, the relay's
 * targets are found on the network and connected, and the relay is then resumed on those that
 * answered. recoverCrashedRelay drives the whole sequence and calls connectFound once per poll
 * until enough targets are connected, the time budget ends or the operator stops it. cancelScan
 * and screenClosed only set flags, which the sequence reads between its awaits. Since the object
 * may be destroyed during an await, a QPointer to it is tested before members are used again.
 */
#include "range/controller/crash_recovery.h"

#include "competition/competition_repository.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/controller/controller_service.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/relay_resume.h"
#include "target/network_scan.h"
#include "training/stored_names.h"

#include <QCoroTimer>
#include <QDeadlineTimer>

#include <chrono>

namespace tarvex::range
{

namespace
{

void recoveryLog(const QString& text)
{
    debugLog("CrashRecovery", text);
}

} // namespace

CrashRecovery::CrashRecovery(ControllerService& controller, RelayResume& resume, target::NetworkScan* scan,
    competition::CompetitionRepository* repository, CrashRecoveryTiming timing, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_resume(resume)
    , m_scan(scan)
    , m_repository(repository)
    , m_timing(timing)
{
}

// Ends the search, not the recovery: the poll loop sees the flag and goes on to resume with the
// targets connected so far, or ends without a relay if there are none.
void CrashRecovery::cancelScan()
{
    m_scanning = false;
    Q_EMIT changed();
}

// Unlike a cancelled scan, this stops the recovery before the resume, even when targets are
// already connected.
void CrashRecovery::screenClosed()
{
    m_closed = true;
}

void CrashRecovery::showMessage(const QString& text, int durationMs)
{
    m_lastMessage = text;
    Q_EMIT messageShown(text, durationMs);
}

void CrashRecovery::endWithoutRelay()
{
    // Nothing will be reconciled: shots kept back for the relay go on as they are.
    m_controller.shotIntake().releaseAllLiveShots();
    m_scanning = false;
    m_recovering = false;
    Q_EMIT changed();
    Q_EMIT competitionListRequested();
}

// Takes the lanes by value, so the set lives in the coroutine's own frame across its suspensions.
QCoro::Task<> CrashRecovery::connectFound(QSet<int> relayLanes)
{
    if (!m_scan) {
        co_return;
    }
    QPointer<CrashRecovery> self(this);
    QPointer<ControllerService> controller(&m_controller);
    for (const target::DiscoveredDevice& device : m_scan->devices()) {
        const int lane = TargetLinks::parseLaneNumber(device);
        const QString key = device.key();
        // Devices already connected are skipped on later polls; one that was refused or threw is
        // not in m_connected, so the next poll tries it again.
        if (lane < 1 || !relayLanes.contains(lane) || m_connected.contains(key)) {
            continue;
        }
        try {
            const bool accepted = co_await controller->links().registerTargetSocket(device, lane);
            if (!self || !controller) {
                co_return;
            }
            if (accepted) {
                m_connected.insert(key, lane);
                m_found = static_cast<int>(m_connected.size());
                Q_EMIT changed();
            }
        } catch (const std::exception& e) {
            recoveryLog(QStringLiteral("Connect failed: ") + errorText(e));
        }
    }
}

QCoro::Task<> CrashRecovery::recoverCrashedRelay()
{
    QPointer<CrashRecovery> self(this);
    m_restoring = true;
    m_recovering = true;
    m_scanning = true;
    m_closed = false;
    m_connected.clear();
    Q_EMIT changed();
    const bool restored = co_await m_resume.restoreCompetitionFromDb();
    if (!self) {
        co_return;
    }
    if (!restored) {
        m_restoring = false;
        endWithoutRelay();
        co_return;
    }
    const CompetitionContext& context = m_controller.competitionContext();
    m_competition = context.competition;
    m_event = context.event;
    m_group.reset();
    // The group is optional: if the lookup throws, m_group stays empty and the recovery continues.
    if (m_competition && m_event && m_repository) {
        try {
            m_group = co_await m_repository->getRelayGroupForEvent(
                m_competition->id, training::valueName(m_event->eventType));
        } catch (const std::exception& e) {
            recoveryLog(QStringLiteral("Relay group lookup failed: ") + errorText(e));
        }
        if (!self) {
            co_return;
        }
    }
    // A set, so a lane is expected once: assignments on lanes 3, 4 and 4 give m_expected = 2.
    QSet<int> relayLanes;
    for (const Assignment& assignment : m_controller.competitionContext().assignments) {
        relayLanes.insert(assignment.laneNumber);
    }
    m_restoring = false;
    m_expected = static_cast<int>(relayLanes.size());
    m_found = 0;
    Q_EMIT changed();

    if (m_scan) {
        // One discovery round; its devices are read as they come in.
        m_scan->startScan();
    }
    // The budget is tested only between polls, so a connection attempt under way is not cut short
    // by it.
    const QDeadlineTimer deadline(m_timing.scanBudgetMs);
    while (!deadline.hasExpired() && !m_closed && m_scanning) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(m_timing.pollMs));
        if (!self) {
            co_return;
        }
        // Either flag may have changed during the sleep; testing again here avoids starting
        // another round of connections.
        if (m_closed || !m_scanning) {
            break;
        }
        co_await connectFound(relayLanes);
        if (!self) {
            co_return;
        }
        // With no assignments this is 0 >= 0, so the loop ends after its first poll and the relay
        // is given up below.
        if (m_found >= m_expected) {
            break;
        }
    }
    // Tested before the results are looked at, so a closed screen gets no message and no dashboard
    // request.
    if (m_closed) {
        m_controller.shotIntake().releaseAllLiveShots();
        co_return;
    }
    if (m_connected.isEmpty()) {
        endWithoutRelay();
        showMessage(QStringLiteral("No targets found. Check targets are powered on and on the same network."),
            m_timing.noTargetsMessageMs);
        co_return;
    }
    if (m_found < m_expected) {
        showMessage(QStringLiteral("Found %1 of %2 targets. Resuming with available targets.")
                        .arg(m_found)
                        .arg(m_expected),
            m_timing.partialMessageMs);
    }
    // A failed resume is only logged; the flags are still cleared and the dashboard still opens.
    try {
        co_await m_resume.resumeRelay();
    } catch (const std::exception& e) {
        recoveryLog(QStringLiteral("Firmware resume failed: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    m_scanning = false;
    m_recovering = false;
    Q_EMIT changed();
    Q_EMIT dashboardRequested();
}

} // namespace tarvex::range

#include "moc_crash_recovery.cpp"
