#pragma once

#include "range/controller/relay_end.h"
#include "range/dashboard/ui/dashboard_flow_parts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::range
{

class CompSession;
class ControllerService;
class RangeDashboardPresenter;

// The prompts' intervals; tests run them scaled.
struct RelayPromptTiming {
    // The Sighting Period Complete countdown: its start and its step.
    int autoStartSeconds = 60;
    int autoStartTickMs = 1000;
    // How often a match expiry looks again for lanes whose own time is not yet up.
    int timeUpRecheckMs = 1000;
    // Microseconds for the lanes' clocks; the lanes' own clock when empty.
    std::function<qint64()> clockUs;
};

// The modal prompts a running relay raises on the dashboard: Sighting Period Complete with its
// automatic start of the match, Match Time Expired, the End Relay dialog and the relay complete
// summary. Each kind is open at most once (the presenter's flags); every step after a wait checks
// that the dashboard is still shown.
class RelayRunPrompts : public QObject
{
    Q_OBJECT

public:
    struct Parts : DashboardFlowParts {
        std::shared_ptr<shell::SystemActions> actions;
        RelayPromptTiming timing;
    };

    explicit RelayRunPrompts(Parts parts, QObject* parent = nullptr);
    ~RelayRunPrompts() override;

    // The countdown of the open Sighting Period Complete prompt; none while it is closed.
    std::optional<int> autoStartCountdown() const;

    void onSightingExpired(bool expired);
    void onRelayLanesDone(const QList<int>& lanes);
    // Match Time Expired once every shooting relay lane's time is up; at most once per dashboard.
    void checkRelayTimeUp();
    QCoro::Task<> runSightingCompletePrompt();
    QCoro::Task<> promptRelayTimeUp();
    QCoro::Task<> runEndRelayDialog();
    // The relay end reports again, then their summary.
    void printRelayReports();
    QCoro::Task<> showRelayCompleteSummary(RelayEndSummary summary);
    void onRelayCompleted(bool completed);

private:
    bool shown() const;
    ControllerService* controller() const;
    qint64 nowUs() const;
    void replaceByRelayResults();

    Parts m_parts;
    QPointer<QWidget> m_screen;
    QPointer<RangeDashboardPresenter> m_presenter;
    QTimer m_timeUpRecheck;
    bool m_timeUpPrompted = false;
    // The countdown while the Sighting Period Complete prompt is open.
    std::shared_ptr<int> m_countdown;
    // Where the summary of a relay opens once the dashboard has handed over to the relay results.
    std::shared_ptr<QPointer<QWidget>> m_summaryHost;
    int m_relayCompletedListener = 0;
};

} // namespace tarvex::range
