#pragma once

#include "competition/competition_records.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::target
{
class NetworkScan;
} // namespace tarvex::target

namespace tarvex::range
{

class ControllerService;
class RelayResume;

// The recovery's waits, in milliseconds; the defaults are the protocol's.
struct CrashRecoveryTiming {
    int scanBudgetMs = 15000;
    int pollMs = 500;
    int noTargetsMessageMs = 5000;
    int partialMessageMs = 3000;
};

// The resume of a relay that was running when the controller stopped, as the
// competition set-up screen shows it: the relay rebuilt from the database, its
// lanes' targets found on the network and connected within the scan budget,
// then every reachable lane resumed. The screen reads the state and follows the
// requests it emits.
class CrashRecovery : public QObject
{
    Q_OBJECT

public:
    CrashRecovery(ControllerService& controller, RelayResume& resume, target::NetworkScan* scan,
        competition::CompetitionRepository* repository, CrashRecoveryTiming timing = {},
        QObject* parent = nullptr);

    QCoro::Task<> recoverCrashedRelay();

    bool isRestoring() const { return m_restoring; }
    bool isRecovering() const { return m_recovering; }
    bool isScanning() const { return m_scanning; }
    int expectedCount() const { return m_expected; }
    int foundCount() const { return m_found; }
    // Device key to lane of every target connected by the recovery.
    const QHash<QString, int>& connectedTargets() const { return m_connected; }
    const std::optional<competition::Competition>& restoredCompetition() const { return m_competition; }
    const std::optional<competition::CompEvent>& restoredEvent() const { return m_event; }
    const std::optional<competition::RelayGroup>& restoredGroup() const { return m_group; }
    // The message shown last, empty before the first.
    QString lastMessage() const { return m_lastMessage; }

    // The screen's cancel: the scan ends at its next round.
    void cancelScan();
    // The screen went away; the recovery stops at its next step.
    void screenClosed();

Q_SIGNALS:
    void changed();
    void messageShown(const QString& text, int durationMs);
    void competitionListRequested();
    // The recovery ended on a resumed relay: the range dashboard replaces the screen stack.
    void dashboardRequested();

private:
    void showMessage(const QString& text, int durationMs);
    void endWithoutRelay();
    QCoro::Task<> connectFound(QSet<int> relayLanes);

    ControllerService& m_controller;
    RelayResume& m_resume;
    QPointer<target::NetworkScan> m_scan;
    QPointer<competition::CompetitionRepository> m_repository;
    CrashRecoveryTiming m_timing;
    bool m_restoring = false;
    bool m_recovering = false;
    bool m_scanning = false;
    bool m_closed = false;
    int m_expected = 0;
    int m_found = 0;
    QHash<QString, int> m_connected;
    std::optional<competition::Competition> m_competition;
    std::optional<competition::CompEvent> m_event;
    std::optional<competition::RelayGroup> m_group;
    QString m_lastMessage;
};

} // namespace tarvex::range
