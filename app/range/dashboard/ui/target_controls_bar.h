#pragma once

#include "range/dashboard/target_actions.h"
#include "range/dashboard/target_test_runner.h"
#include "target/discovered_device.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tarvex
{
class CoalescedCall;
} // namespace tarvex

namespace tarvex::target
{
class ConnectionModeBadge;
class ManualEntryPassword;
} // namespace tarvex::target

namespace tarvex::range
{

// What the bar reads from and hands to the dashboard. A part left empty
// draws its control greyed and the control does nothing.
struct TargetControlsHost {
    std::function<QSet<int>()> selectedLanes;
    std::function<void()> toggleSelectAllLanes;
    std::function<QSet<QString>()> selectedTargetIps;
    std::function<void(const QString& address)> toggleTargetSelection;
    // Selects every listed target, or none when all of them are selected.
    std::function<void(const QList<target::DiscoveredDevice>& listed)> toggleSelectAllTargets;
    std::function<void()> clearSelectedTargetIps;
    std::function<bool()> availableTargetsExpanded;
    std::function<void()> toggleAvailableTargetsExpanded;
    std::function<bool()> autoZoom;
    std::function<void()> toggleAutoZoom;
    std::function<void()> quickStartTargetLanes;
    std::function<void()> pauseTargetLanes;
    std::function<void()> resumeTargetLanes;
    std::function<void()> skipSightingTargetLanes;
    std::function<void()> stopTargetLanes;
};

struct TargetControlsParts {
    ControllerService* controller = nullptr;
    target::NetworkScan* scan = nullptr;
    // The process-wide one when empty.
    target::ManualEntryPassword* manualEntry = nullptr;
    TargetControlsHost host;
    TargetActionsTiming timing;
    TargetTestTiming testTiming;
};

// One available target: its lane number, its connection-mode badge and a
// CONNECT button; a tap elsewhere selects it.
class TargetCard : public QWidget
{
    Q_OBJECT

public:
    TargetCard(const target::DiscoveredDevice& device, QWidget* parent = nullptr);

    const target::DiscoveredDevice& device() const { return m_device; }
    // answering: the target answered the last scan. One that did not stays listed, marked, and its
    // CONNECT says it tries once more.
    void setState(bool selected, bool connectEnabled, bool answering = true);
    bool isAnswering() const { return m_answering; }
    bool isSelected() const { return m_selected; }
    QPushButton* connectButton() const { return m_connect; }
    target::ConnectionModeBadge* badge() const { return m_badge; }

Q_SIGNALS:
    void toggled();
    void connectRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    target::DiscoveredDevice m_device;
    QLabel* m_check;
    QPushButton* m_connect;
    target::ConnectionModeBadge* m_badge;
    QLabel* m_notAnswering;
    bool m_selected = false;
    bool m_answering = true;
};

// The strip under the lane grid: the targets the scan found that no lane
// uses, with their cards, and the row of bulk controls over the connected
// targets (tests, zoom, the practice session commands, clear), manual entry
// and a new scan. Redrawn when the scan's list, the lanes, the controller's
// mode or the actions' state change; at most once per event-loop turn.
class TargetControlsBar : public QWidget
{
    Q_OBJECT

public:
    TargetControlsBar(TargetControlsParts parts, QWidget* parent = nullptr);
    ~TargetControlsBar() override;

    TargetActions& actions() const { return *m_actions; }
    void setHost(TargetControlsHost host);

    // Redraws now (the dashboard's redraw calls it).
    void refresh();
    QList<TargetCard*> targetCards() const { return m_cards; }

    // A new runner over the current target lanes, as each test press makes one.
    TargetTestRunner testRunner() const;

    // The flows behind the controls, for the buttons and the dashboard's own callers.
    QCoro::Task<> openManualEntry();
    QCoro::Task<> runLedTest();
    QCoro::Task<> runPaperTest();

private:
    QPushButton* addControl(const QString& objectName);
    void scheduleRefresh();
    void rebuildCards(const QList<target::DiscoveredDevice>& available);
    void notice(const QString& text, NoticeTone tone, int durationMs);
    TestRunnerView testView();

    TargetControlsParts m_parts;
    // The bar's own password over the system keychain when it was handed none.
    std::shared_ptr<target::ManualEntryPassword> m_ownManualEntry;
    TargetActions* m_actions;
    bool m_refreshQueued = false;
    // Lane changes, a shot among them, redraw the bar a few times a second at most.
    CoalescedCall* m_laneRefresh = nullptr;
    // Lanes known, connected and shooting when last asked: a change of one redraws at once.
    std::array<int, 3> m_laneCounts { -1, -1, -1 };

    QPushButton* m_chevron;
    QLabel* m_title;
    QLabel* m_count;
    QPushButton* m_selectAllTargets;
    QHash<QString, QPushButton*> m_controls;
    QScrollArea* m_cardArea;
    QWidget* m_cardHost;
    QHBoxLayout* m_cardRow;
    QList<TargetCard*> m_cards;
    QStringList m_cardKeys;
};

// Fills the dashboard's slot with the bar (its only child) and gives it back.
TargetControlsBar* fillTargetControlsSlot(QWidget* slot, TargetControlsParts parts);

} // namespace tarvex::range
