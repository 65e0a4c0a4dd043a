#pragma once

#include "range/dashboard/ui/dashboard_flow_parts.h"
#include "range/dashboard/ui/relay_run_prompts.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

class QVBoxLayout;
class QWidget;

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::range::usb_backup
{
class UsbBackupService;
} // namespace tarvex::range::usb_backup

namespace tarvex::range
{

class LaneActionFlows;
class RelayClockHeader;
class RelayControlBar;
class TargetControlsBar;

// The dashboard's relay side: the relay clock header and the relay bar of a competition, the relay
// prompts and the lane action flows, and the relay bar's tools (the target tests and settings, the
// USB backup's export, check and settings).
class DashboardRelayFlow : public QObject
{
    Q_OBJECT

public:
    struct Parts : DashboardFlowParts {
        std::shared_ptr<competition::CompetitionRepository> competition;
        std::shared_ptr<shell::SystemActions> actions;
        RelayPromptTiming timing {};
        // The drive backup behind the relay bar's USB tools; may be absent.
        std::shared_ptr<range::usb_backup::UsbBackupService> usbBackup;
        // The target controls bar, made after the lane column.
        std::function<TargetControlsBar*()> targetBar;
        std::function<void(const QString& text, const QColor& colour, int durationMs)> notice;
    };

    DashboardRelayFlow(Parts parts, QWidget* screen);

    // The clock header (competition mode), the prompts and lane flows, then the relay bar
    // (competition mode), into the lane column; nothing without a controller.
    void build(QVBoxLayout* laneColumn);

    RelayClockHeader* clockHeader() const { return m_header; }
    RelayControlBar* bar() const { return m_bar; }
    RelayRunPrompts* prompts() const { return m_prompts; }
    LaneActionFlows* laneFlows() const { return m_laneFlows; }

    QCoro::Task<> exportToUsbNow();
    // A tool of the relay bar's menu ("sync_shots", "brightness", "usb_export", ...).
    void runTool(const QString& value);

private:
    void notice(const QString& text, const QColor& colour, int durationMs) const;
    QCoro::Task<> verifyUsbSync();
    QCoro::Task<> openUsbSettings();

    Parts m_parts;
    QPointer<QWidget> m_screen;
    RelayClockHeader* m_header = nullptr;
    RelayControlBar* m_bar = nullptr;
    RelayRunPrompts* m_prompts = nullptr;
    LaneActionFlows* m_laneFlows = nullptr;
};

} // namespace tarvex::range
